#include "screen/text.h"

namespace screen {

namespace {
constexpr int kWorthTrying = 200;
}  // namespace

std::string ScreenText::encode(TerminalState& state, Canvas& shown) const {
  Bytes out;
  if (clear_) {
    Canvas full = clearedScreen(clearAttr_);
    full.overlay(canvas_);
    encodeScreen(full, state, out, Effort::kPlainOrders);
    shown = full;
  } else {
    // A small text is not worth the trials of encodeBest.
    int cells = 0;
    for (int row = canvas_.top(); row <= canvas_.bottom(); ++row)
      for (int col = canvas_.left(); col <= canvas_.right(); ++col) cells += canvas_.at(row, col).painted ? 1 : 0;
    if (cells < kWorthTrying) {
      encodeOver(canvas_, shown, state, out);  // keeps `shown` as it goes
    } else {
      encodeBest(canvas_, shown, state, out, Effort::kPlainOrders);
      shown.overlay(canvas_);
    }
  }
  if (cursorRow_ != 0) setCursor(state, out, cursorRow_, cursorCol_);
  if (reset_) resetColour(state, out);
  return std::move(out.bytes);
}

}  // namespace screen
