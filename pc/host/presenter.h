#pragma once
// Mirrors the screen model onto a host terminal in UTF-8: only the cells
// that changed since the last look, in the top-left 80x25 of the terminal,
// on its normal screen (not the alternate one), so what a program showed
// last stays in view after it ends.

#include <string>

#include "pc/bios/screen_model.h"

namespace pc {

class Presenter {
 public:
  explicit Presenter(int fd) : fd_(fd) {}
  void present(const ScreenModel& screen);
  // Whether the terminal shows less than the screen holds.
  bool behind(const ScreenModel& screen) const { return !drawnOnce_ || screen.version() != shownVersion_; }
  // At the end of the program: colours reset, cursor shown below the
  // last drawn row, so the shell prompt does not overwrite the screen.
  void finish(const ScreenModel& screen);

 private:
  void drawChanges(const ScreenModel& screen, std::string& body);
  void flushOut();
  int fd_;
  bool drawnOnce_ = false;
  ScreenModel shown_;  // what the terminal shows, cursor included
  std::uint64_t shownVersion_ = ~0ULL;
  std::string out_;
};

}  // namespace pc
