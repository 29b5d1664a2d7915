#include "screen/text.h"

namespace screen {

std::string ScreenText::encode(TerminalState& state, Canvas& shown) const {
  Bytes out;
  if (clear_) {
    Canvas full = clearedScreen(clearAttr_);
    full.overlay(canvas_);
    encodeScreen(full, state, out);
    shown = full;
  } else {
    encodeBest(canvas_, shown, state, out);
    shown.overlay(canvas_);
  }
  if (cursorRow_ != 0) setCursor(state, out, cursorRow_, cursorCol_);
  if (reset_) resetColour(state, out);
  return std::move(out.bytes);
}

}  // namespace screen
