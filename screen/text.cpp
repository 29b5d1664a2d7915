#include "screen/text.h"

namespace screen {

std::string ScreenText::encode(TerminalState& state) const {
  Bytes out;
  Canvas before;
  if (clear_) {
    setBackground(state, out, clearAttr_);
    csi::clearScreen(out);
    state.cursorKnown = false;
    state.wrapPending = false;
    before = clearedScreen(state.attr);
  }
  screen::encode(canvas_, before, state, out);
  if (cursorRow_ != 0) setCursor(state, out, cursorRow_, cursorCol_);
  if (reset_) resetColour(state, out);
  return std::move(out.bytes);
}

}  // namespace screen
