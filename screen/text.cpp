#include "screen/text.h"

namespace screen {

namespace {

constexpr int kWorthTrying = 200;

// A small text in one pass, or with the cells of one of its colours after
// the rest, or in the order its layout gives, whichever is cheapest: a
// die's shadow down its right edge costs one change of colours instead of
// one a row.
void encodeSmall(const Canvas& target, Canvas& shown, TerminalState& state, Bytes& out,
                 const encoding::Passes* layers) {
  constexpr int kColoursTried = 4;
  encoding::Passes orders[kColoursTried + 1];
  int colours = 0;
  for (int row = target.top(); row <= target.bottom(); ++row)
    for (int col = target.left(); col <= target.right(); ++col) {
      const Paint& p = target.at(row, col);
      if (!p.painted || p.ch == ' ') continue;
      const encoding::Passes last = encoding::layers({}, {encoding::cellsOf(p.attr)});
      bool seen = false;
      for (int i = 0; i < colours; ++i) seen = seen || orders[i] == last;
      if (!seen && colours < kColoursTried) orders[colours++] = last;
    }
  int n = colours > 1 ? colours : 0;  // one colour: one pass is the order
  if (layers != nullptr) orders[n++] = *layers;
  int best = -1;
  std::size_t bestCount = 0;
  {
    Canvas trialShown = shown;
    TerminalState trial = state;
    ByteCount count;
    encodeOver(target, trialShown, trial, count);
    bestCount = count.count;
  }
  for (int i = 0; i < n; ++i) {
    TerminalState trial = state;
    ByteCount count;
    encoding::encodeInPasses(target, shown, trial, count, orders[i]);
    if (count.count < bestCount) best = i, bestCount = count.count;
  }
  if (best < 0) {
    encodeOver(target, shown, state, out);  // keeps `shown` as it goes
  } else {
    encoding::encodeInPasses(target, shown, state, out, orders[best]);
    shown.overlay(target);
  }
}

}  // namespace

std::string ScreenText::encode(TerminalState& state, Canvas& shown) const {
  Bytes out;
  const encoding::Passes* layers = layers_ == encoding::Passes{} ? nullptr : &layers_;
  if (clear_) {
    Canvas full = clearedScreen(clearAttr_);
    full.overlay(canvas_);
    encodeScreen(full, state, out, Effort::kPlainOrders, layers);
    shown = full;
  } else {
    // A small text is not worth the trials of encodeBest.
    int cells = 0;
    for (int row = canvas_.top(); row <= canvas_.bottom(); ++row)
      for (int col = canvas_.left(); col <= canvas_.right(); ++col) cells += canvas_.at(row, col).painted ? 1 : 0;
    if (cells < kWorthTrying) {
      encodeSmall(canvas_, shown, state, out, layers);
    } else {
      encodeBest(canvas_, shown, state, out, Effort::kPlainOrders, layers);
      shown.overlay(canvas_);
    }
  }
  if (cursorRow_ != 0) setCursor(state, out, cursorRow_, cursorCol_);
  if (reset_) resetColour(state, out);
  return std::move(out.bytes);
}

}  // namespace screen
