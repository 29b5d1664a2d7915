#include "screen/text.h"

namespace screen {

namespace {

constexpr int kWorthTrying = 200;

// A small text in one pass, or with the cells of one of its colours after
// the rest when that is cheaper: a die's shadow down its right edge costs
// one change of colours instead of one a row.
void encodeSmall(const Canvas& target, Canvas& shown, TerminalState& state, Bytes& out) {
  constexpr int kColoursTried = 4;
  int colours[kColoursTried] = {};
  int n = 0;
  for (int row = target.top(); row <= target.bottom(); ++row)
    for (int col = target.left(); col <= target.right(); ++col) {
      const Paint& p = target.at(row, col);
      if (!p.painted || p.ch == ' ') continue;
      bool seen = false;
      for (int i = 0; i < n; ++i) seen = seen || colours[i] == p.attr;
      if (!seen && n < kColoursTried) colours[n++] = p.attr;
    }
  int best = -1;
  std::size_t bestCount = 0;
  {
    Canvas trialShown = shown;
    TerminalState trial = state;
    ByteCount count;
    encodeOver(target, trialShown, trial, count);
    bestCount = count.count;
  }
  if (n > 1) {
    for (int i = 0; i < n; ++i) {
      TerminalState trial = state;
      ByteCount count;
      encoding::encodeInPasses(target, shown, trial, count,
                               encoding::layers({}, {encoding::cellsOf(static_cast<Attr>(colours[i]))}));
      if (count.count < bestCount) best = i, bestCount = count.count;
    }
  }
  if (best < 0) {
    encodeOver(target, shown, state, out);  // keeps `shown` as it goes
  } else {
    encoding::encodeInPasses(target, shown, state, out,
                             encoding::layers({}, {encoding::cellsOf(static_cast<Attr>(colours[best]))}));
    shown.overlay(target);
  }
}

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
      encodeSmall(canvas_, shown, state, out);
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
