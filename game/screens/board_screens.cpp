// The board screens: the main menu's board, the menu repaint and the board
// repaint of the redraw key.
#include "game/screens/board_screens.h"

#include "game/screens/board_screens_encoder.h"
#include "game/screens/board_screens_layout.h"
#include "game/screens/screens.h"

namespace tumbla {

namespace {

using namespace screen;

constexpr std::string_view kClear = "\x1b[40m\x1b[2J";

constexpr auto kMenuScreenDraft = [] {
  ScreenBytes<4096> out;
  out.add(kClear);
  TerminalState state;  // the cursor and the foreground are unknown after the clear
  encode(board::menuBoardCanvas(), clearedScreen(), state, out);
  return out;
}();
static_assert(kMenuScreenDraft.fits());
constexpr auto kMenuScreen = fixedScreen<kMenuScreenDraft.size()>(kMenuScreenDraft);

// From whatever an instruction page left: the dice box only.
constexpr auto kMenuBoxDraft = [] {
  Canvas box = board::menuBoardCanvas();
  box.keepOnly(2, 14, 12, 63);
  ScreenBytes<2048> out;
  TerminalState state;
  encode(box, Canvas{}, state, out);
  return out;
}();
static_assert(kMenuBoxDraft.fits());
constexpr auto kMenuBox = fixedScreen<kMenuBoxDraft.size()>(kMenuBoxDraft);

// Over a game in progress: the scores already written stay.
constexpr auto kBoardRepaintDraft = [] {
  Canvas c = board::boardCanvas();
  c.leave(15, board::kUpperScoreCol, 20, board::kUpperScoreCol + 1);
  c.leave(15, board::kLowerScoreCol, 21, board::kLowerScoreCol + 1);
  ScreenBytes<4096> out;
  TerminalState state;
  encode(c, Canvas{}, state, out);
  return out;
}();
static_assert(kBoardRepaintDraft.fits());
constexpr auto kBoardRepaint = fixedScreen<kBoardRepaintDraft.size()>(kBoardRepaintDraft);

}  // namespace

std::string_view menuScreen() { return kMenuScreen.view(); }
std::string_view menuBoxScreen() { return kMenuBox.view(); }
std::string_view boardRepaint() { return kBoardRepaint.view(); }

void sendMenuScreen(Terminal& term) { term.sendScreen(menuScreen()); }
void sendMenuBox(Terminal& term) { term.sendScreen(menuBoxScreen()); }
void repaintBoard(Terminal& term) { term.sendScreen(boardRepaint()); }

}  // namespace tumbla
