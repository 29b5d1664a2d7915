// The notice the exit sequence shows before the caller goes back to the
// board: where to get help with the game.
#include "game/screens/board_screens.h"
#include "game/screens/screens.h"
#include "screen/box.h"
#include "screen/encoder.h"

namespace tumbla {

using namespace screen;

namespace {

constexpr Attr kFrame = sgr("1;36;44");
constexpr Attr kTitle = sgr("1;33;44");
constexpr Attr kText = sgr("1;37;44");
constexpr Attr kShadow = sgr("1;30;40");

// A double frame over rows 1 to 9, columns 19 to 52, and its shadow one
// column right and one row down.
constexpr Canvas supportCanvas() {
  Canvas c;
  c.fill(2, 20, 8, 51, kText);
  box(c, 1, 19, 9, 52, kFrame, kDoubleBox);
  // The rule under the title.
  c.put(3, 19, kFrame, glyph::doubleSingleTeeRight);
  c.repeat(3, 20, 32, kFrame, glyph::horizontal);
  c.put(3, 52, kFrame, glyph::doubleSingleTeeLeft);

  c.text(2, 26, kTitle, "Tumbla On-Line Game");
  c.text(4, 22, kText, "Questions or trouble with");
  c.text(5, 22, kText, "this game? Leave a message");
  c.text(6, 22, kText, "for the sysop of this BBS,");
  c.text(7, 22, kText, "who will help you or pass");
  c.text(8, 22, kText, "it on to the game's author.");

  for (int row = 2; row <= 9; ++row) c.put(row, 53, kShadow, glyph::fullBlock);
  c.repeat(10, 20, 34, kShadow, glyph::upperHalf);
  return c;
}

// The shadow after the frame, in one change of colours.
constexpr encoding::Passes kLayers = encoding::layers({}, {encoding::cellsOf(kShadow), encoding::blanksOf(black)});

const auto drawSupport = [](auto& out) {
  TerminalState state;
  encodeScreen(supportCanvas(), state, out, Effort::kPlainOrders, &kLayers);
  // What follows writes in its own foreground over a black screen.
  setBackground(state, out, sgr("40"));
};

}  // namespace

std::string_view supportScreen() {
  static const std::string bytes = drawnOnce(drawSupport);
  return bytes;
}

void sendSupportScreen(Terminal& term) {
  static const Canvas shows = [] {
    Canvas c = clearedScreen();
    c.overlay(supportCanvas());
    return c;
  }();
  term.sendScreen(supportScreen(), shows);
}

}  // namespace tumbla
