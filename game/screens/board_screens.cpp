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
const auto drawMenuScreen = [](auto& out) {
  TerminalState state;
  encodeScreen(board::menuBoardCanvas(), state, out);
};

// From whatever an instruction page left: the dice box only.
const auto drawMenuBox = [](auto& out) {
  Canvas box = board::menuBoardCanvas();
  box.keepOnly(2, 14, 12, 63);
  TerminalState state;
  encodeBest(box, Canvas{}, state, out);
};

// Over a game in progress: the scores already written stay.
const auto drawBoardRepaint = [](auto& out) {
  Canvas c = board::boardCanvas();
  c.leave(15, board::kUpperScoreCol, 20, board::kUpperScoreCol + 1);
  c.leave(15, board::kLowerScoreCol, 21, board::kLowerScoreCol + 1);
  TerminalState state;
  encodeBest(c, Canvas{}, state, out);
};

}  // namespace

std::string_view menuScreen() {
  static const std::string bytes = drawnOnce(drawMenuScreen);
  return bytes;
}
std::string_view menuBoxScreen() {
  static const std::string bytes = drawnOnce(drawMenuBox);
  return bytes;
}
std::string_view boardRepaint() {
  static const std::string bytes = drawnOnce(drawBoardRepaint);
  return bytes;
}

void sendMenuScreen(Terminal& term) { term.sendScreen(menuScreen()); }
void sendMenuBox(Terminal& term) { term.sendScreen(menuBoxScreen()); }
void repaintBoard(Terminal& term) { term.sendScreen(boardRepaint()); }

}  // namespace tumbla
