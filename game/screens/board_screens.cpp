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
constexpr auto drawMenuScreen = [](auto& out) {
  TerminalState state;
  encodeScreen(board::menuBoardCanvas(), state, out);
};
constexpr auto kMenuScreen = bytesOf<countOf(drawMenuScreen)>(drawMenuScreen);

// From whatever an instruction page left: the dice box only.
constexpr auto drawMenuBox = [](auto& out) {
  Canvas box = board::menuBoardCanvas();
  box.keepOnly(2, 14, 12, 63);
  TerminalState state;
  encode(box, Canvas{}, state, out);
};
constexpr auto kMenuBox = bytesOf<countOf(drawMenuBox)>(drawMenuBox);

// Over a game in progress: the scores already written stay.
constexpr auto drawBoardRepaint = [](auto& out) {
  Canvas c = board::boardCanvas();
  c.leave(15, board::kUpperScoreCol, 20, board::kUpperScoreCol + 1);
  c.leave(15, board::kLowerScoreCol, 21, board::kLowerScoreCol + 1);
  TerminalState state;
  encode(c, Canvas{}, state, out);
};
constexpr auto kBoardRepaint = bytesOf<countOf(drawBoardRepaint)>(drawBoardRepaint);

}  // namespace

std::string_view menuScreen() { return kMenuScreen.view(); }
std::string_view menuBoxScreen() { return kMenuBox.view(); }
std::string_view boardRepaint() { return kBoardRepaint.view(); }

void sendMenuScreen(Terminal& term) { term.sendScreen(menuScreen()); }
void sendMenuBox(Terminal& term) { term.sendScreen(menuBoxScreen()); }
void repaintBoard(Terminal& term) { term.sendScreen(boardRepaint()); }

}  // namespace tumbla
