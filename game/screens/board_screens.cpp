// The board screens: the main menu's board, the menu repaint and the board
// repaint of the redraw key.
#include "game/screens/board_screens.h"

#include "game/screens/board_screens_layout.h"
#include "game/screens/screens.h"
#include "screen/encoder.h"

namespace tumbla {

namespace {

using namespace screen;

// The whole screen: cleared, then the board with the menu box.
constexpr Canvas menuScreenCanvas() {
  Canvas c = clearedScreen();
  c.overlay(board::menuBoardCanvas());
  return c;
}

// It is cheapest written in layers: the black on grey of the menu box and
// the card's captions and the shadow on green first, then the rest, then
// the shadows on the blue field, the field's blanks and the black margins.
// (A search of every order comes to these; given, they spare the first
// show that search: the encoder tries only its plain orders besides.)
constexpr encoding::Passes kMenuScreenLayers =
    encoding::layers({encoding::cellsOf(board::kMenu), encoding::cellsOf(board::kShadowOnGreen)},
                     {encoding::cellsOf(board::kShadowOnBlue), encoding::blanksOf(blue), encoding::blanksOf(black)});

const auto drawMenuScreen = [](auto& out, TerminalState& state) {
  encodeScreen(menuScreenCanvas(), state, out, Effort::kPlainOrders, &kMenuScreenLayers);
};

const Drawn& menuScreenDrawn() {
  static const Drawn drawn = drawnWithEnd(drawMenuScreen);
  return drawn;
}

// From whatever an instruction page left: the dice box only.
constexpr Canvas menuBoxCanvas() {
  Canvas box = board::menuBoardCanvas();
  box.keepOnly(2, 14, 12, 63);
  return box;
}

// The same layers as the board's, the menu's key letters last.
constexpr encoding::Passes kMenuBoxLayers = encoding::layers(
    {encoding::cellsOf(board::kMenu), encoding::cellsOf(board::kShadowOnGreen)}, {encoding::cellsOf(board::kMenuKey)});

const auto drawMenuBox = [](auto& out) {
  TerminalState state;
  encodeBest(menuBoxCanvas(), Canvas{}, state, out, Effort::kPlainOrders, &kMenuBoxLayers);
};

// Over a game in progress: the scores already written stay.
constexpr Canvas boardRepaintCanvas() {
  Canvas c = board::boardCanvas();
  c.leave(15, board::kUpperScoreCol, 20, board::kUpperScoreCol + 1);
  c.leave(15, board::kLowerScoreCol, 21, board::kLowerScoreCol + 1);
  return c;
}

// The dice box's frame first.
constexpr encoding::Passes kBoardRepaintLayers = encoding::layers({encoding::cellsOf(board::kDiceFrame)}, {});

const auto drawBoardRepaint = [](auto& out, TerminalState& state) {
  encodeBest(boardRepaintCanvas(), Canvas{}, state, out, Effort::kPlainOrders, &kBoardRepaintLayers);
};

const Drawn& boardRepaintDrawn() {
  static const Drawn drawn = drawnWithEnd(drawBoardRepaint);
  return drawn;
}

}  // namespace

std::string_view menuScreen() { return menuScreenDrawn().bytes; }
std::string_view menuBoxScreen() {
  static const std::string bytes = drawnOnce(drawMenuBox);
  return bytes;
}
std::string_view boardRepaint() { return boardRepaintDrawn().bytes; }

void sendMenuScreen(Terminal& term) {
  static const Canvas shows = menuScreenCanvas();
  term.sendScreen(menuScreenDrawn(), shows);
}
// Over an instruction page the terminal is known to show: only what
// differs is sent.
void sendMenuBox(Terminal& term) {
  static const Canvas box = menuBoxCanvas();
  term.sendCanvas(box, Effort::kPlainOrders, kMenuBoxLayers);
}
void repaintBoard(Terminal& term) {
  static const Canvas shows = boardRepaintCanvas();
  term.sendScreen(boardRepaintDrawn(), shows);
}

}  // namespace tumbla
