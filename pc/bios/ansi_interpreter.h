#pragma once
// ANSI.SYS: the console driver that renders escape sequences onto the text
// screen. CSI row;col H and f, cursor up/down/forward/back (A B C D), 2J
// (which also homes the cursor), K, SGR 0 1 5 7 30-37 40-47, save and
// restore cursor (s u). Everything else is consumed and ignored; key
// reassignment (ESC [ ... p) in particular is never carried out.

#include <cstdint>
#include <string_view>

#include "pc/bios/screen_model.h"

namespace pc {

class AnsiInterpreter {
 public:
  explicit AnsiInterpreter(ScreenModel& screen) : screen_(screen) {}

  // Returns the number of bells among the bytes (the console sounds them).
  int write(std::string_view bytes);

  std::uint8_t attribute() const { return attr_; }

  // The colours a reset gives (PC colours 0 to 7). ANSI.SYS has light grey
  // on black; a caller's terminal may have its own (black on white), and
  // a model of one sets them here.
  void setDefaultColours(std::uint8_t foreground, std::uint8_t background);

 private:
  enum class State : std::uint8_t { kText, kEscape, kParams, kQuoted };
  void take(std::uint8_t byte, int& bells);
  void digit(std::uint8_t byte);  // of a parameter
  void separator();               // between parameters
  void perform(std::uint8_t command);
  void selectGraphicRendition();
  int param(int i, int missing) const;
  void updateAttribute();

  ScreenModel& screen_;
  std::uint8_t attr_ = 0x07;
  // The colour state SGR works on; the attribute is built from it.
  std::uint8_t foreground_ = 7;  // PC colour 0..7
  std::uint8_t background_ = 0;
  std::uint8_t defaultForeground_ = 7;
  std::uint8_t defaultBackground_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  // Parser state, kept here so a sequence may be split across writes.
  static constexpr int kMaxParams = 16;
  static constexpr int kMissing = -1;
  State state_ = State::kText;
  int params_[kMaxParams] = {};
  int paramCount_ = 0;
  bool privateMarker_ = false;
  std::uint8_t quote_ = 0;
  int savedRow_ = 1;
  int savedCol_ = 1;
};

}  // namespace pc
