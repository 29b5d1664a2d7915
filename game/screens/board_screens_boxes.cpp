// The boxes drawn over the board: the title box when a game starts and the
// points box at its end.
#include "game/screens/board_screens.h"
#include "game/screens/screens.h"
#include "screen/encoder.h"
#include "screen/text.h"

namespace tumbla {

using namespace screen;

namespace {

constexpr Attr kField = sgr("32");  // full blocks: green
constexpr Attr kBanner = sgr("1;31;41");
constexpr Attr kText = sgr("1;37;42");

// Rows 3 to 10, columns 16 to 61, over the dice box: a green field with a
// red banner holding the title, and the prompt to start.
constexpr Canvas titleBoxCanvas() {
  Canvas c;
  c.fill(3, 16, 10, 61, kField, glyph::fullBlock);
  c.repeat(4, 18, 42, kBanner, glyph::lowerHalf);
  c.put(5, 18, kBanner, glyph::fullBlock);
  c.repeat(5, 19, 40, kBanner, ' ');
  c.put(5, 59, kBanner, glyph::fullBlock);
  c.put(6, 18, kBanner, glyph::fullBlock);
  c.repeat(6, 19, 40, kBanner, glyph::lowerHalf);
  c.put(6, 59, kBanner, glyph::fullBlock);
  c.text(5, 23, kText, " Tumbla - version 1.3 ");
  c.text(10, 26, kText, "Press [Enter] to Roll...");
  return c;
}

// The green field first: the banner and the texts over it after.
constexpr encoding::Passes kTitleBoxLayers = encoding::layers({encoding::cellsOf(kField)}, {});

const auto drawTitleBox = [](auto& out) {
  TerminalState state;
  encodeBest(titleBoxCanvas(), Canvas{}, state, out, Effort::kPlainOrders, &kTitleBoxLayers);
  resetColour(state, out);
};

// A blue panel on rows 8 and 9 from column 20, with its shadow on the right
// and below, half a row down.
constexpr Canvas pointsBoxCanvas() {
  Canvas c;
  c.fill(8, 20, 9, 55, sgr("0;34;44"));
  c.put(8, 56, sgr("0;30;42"), glyph::lowerHalf);
  c.put(9, 56, sgr("0;30;42"), glyph::fullBlock);
  c.put(10, 20, sgr("0;32;44"), glyph::lowerHalf);
  c.repeat(10, 21, 35, sgr("0;30;44"), glyph::lowerHalf);
  c.put(10, 56, sgr("0;30;44"), glyph::fullBlock);
  return c;
}

const auto drawPointsBox = [](auto& out) {
  TerminalState state;
  encodeBest(pointsBoxCanvas(), Canvas{}, state, out);
};

}  // namespace

std::string_view titleBoxScreen() {
  static const std::string bytes = drawnOnce(drawTitleBox);
  return bytes;
}
std::string_view pointsBoxScreen() {
  static const std::string bytes = drawnOnce(drawPointsBox);
  return bytes;
}

// Drawn from what the board before it left, so its first colour is a
// change from the board's last; it ends with the colours reset.
void sendTitleBox(Terminal& term) {
  static const Canvas box = titleBoxCanvas();
  term.sendCanvas(box, Effort::kPlainOrders, kTitleBoxLayers);
  ScreenText().resetAfter().send(term);
}
void sendPointsBox(Terminal& term) {
  static const Canvas shows = pointsBoxCanvas();
  term.sendScreen(pointsBoxScreen(), shows);
}

}  // namespace tumbla
