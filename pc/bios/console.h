#pragma once
// The local console: the CON device through ANSI.SYS, and direct video
// writes (the Crt way: clear, position, colour, text) that keep their own
// colour and leave the ANSI colour state alone. Both draw on one screen
// model with one cursor. On a mirrored console, what goes to CON waits
// until anything looks at the screen or the PC next waits, so a program's
// answer reaches its caller before ANSI.SYS has drawn it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/screen_model.h"

namespace pc {

class Presenter;

class Console {
 public:
  Console() : ansi_(screen_) {}

  // Text written to CON, escape sequences rendered by ANSI.SYS.
  void write(std::string_view bytes);
  // Renders what waits for ANSI.SYS; everything below does it first.
  void sync() const;

  // Direct writes.
  void clearScreen();               // the direct background, cursor home
  void gotoXY(int col, int row);    // 1-based
  void textColor(int colour);       // 0..15, +128 blinks
  void textBackground(int colour);  // 0..7
  void writeDirect(std::string_view text);
  void writeLineDirect(std::string_view text);  // text, then CR LF
  std::uint8_t directAttribute() const { return directAttr_; }

  ScreenModel& screen() {
    sync();
    return screen_;
  }
  const ScreenModel& screen() const {
    sync();
    return screen_;
  }
  const AnsiInterpreter& ansi() const {
    sync();
    return ansi_;
  }

  // Where the screen is mirrored (none when there is no local terminal).
  void setPresenter(Presenter* presenter) {
    sync();
    presenter_ = presenter;
  }
  Presenter* presenter() const { return presenter_; }
  // Whether anybody sees this screen: not with no local screen at all
  // (PC_CONSOLE=none), and a pause made for reading it is then time lost.
  void setWatched(bool watched) { watched_ = watched; }
  bool watched() const { return watched_; }
  // Mirrors what changed; the PC calls it while it waits and at the end.
  void flush();
  // Whether the mirror shows less than the screen holds; renders what
  // waits for ANSI.SYS first (the PC asks before it waits).
  bool unshown() const;
  // Called for each bell written to the console.
  void setBell(std::function<void()> bell) { bell_ = std::move(bell); }

 private:
  // Rendering what waits changes the screen but not what it is: a look at
  // a screen that is up to date.
  mutable ScreenModel screen_;
  mutable AnsiInterpreter ansi_;
  mutable std::string pending_;  // written to CON, not yet rendered
  std::uint8_t directAttr_ = 0x07;
  Presenter* presenter_ = nullptr;
  bool watched_ = true;
  std::function<void()> bell_;
};

}  // namespace pc
