#pragma once
// ANSI.SYS: the console driver that renders escape sequences onto the text
// screen. CSI row;col H and f, cursor up/down/forward/back (A B C D), 2J
// (which also homes the cursor), K, SGR 0 1 5 7 30-37 40-47, save and
// restore cursor (s u). Everything else is consumed and ignored; key
// reassignment (ESC [ ... p) in particular is never carried out.

#include <cstdint>
#include <string_view>

#include "pc/screen_model.h"

namespace pc {

class AnsiInterpreter {
 public:
  explicit AnsiInterpreter(ScreenModel& screen) : screen_(screen) {}

  // Returns the number of bells among the bytes (the console sounds them).
  int write(std::string_view bytes);

  std::uint8_t attribute() const { return attr_; }

 private:
  ScreenModel& screen_;
  std::uint8_t attr_ = 0x07;
  // parser state is the implementer's; kept here so a sequence may be split
  // across writes
  int state_ = 0;
  int params_[16] = {};
  int paramCount_ = 0;
  bool privateMarker_ = false;
  int savedRow_ = 1;
  int savedCol_ = 1;
};

}  // namespace pc
