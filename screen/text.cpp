#include "screen/text.h"

namespace screen {

std::string ScreenText::encode(TerminalState& state) const {
  Bytes out;
  if (clear_) {
    Canvas full = clearedScreen(clearAttr_);
    full.overlay(canvas_);
    encodeScreen(full, state, out);
  } else {
    encodeBest(canvas_, Canvas{}, state, out);
  }
  if (cursorRow_ != 0) setCursor(state, out, cursorRow_, cursorCol_);
  if (reset_) resetColour(state, out);
  return std::move(out.bytes);
}

}  // namespace screen
