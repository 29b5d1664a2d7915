// The ANSI bulletin: the top-ten screen itself, as the caller sees it,
// without the prompt for Enter; the cursor is left below the table, where
// the BBS writes its own prompt.
#include "game/records/bulletin.h"
#include "game/screens/screens.h"
#include "screen/text.h"

namespace tumbla {

std::string ansiBulletin(const TopTenTable& top) {
  screen::TerminalState state;
  screen::Canvas shown;
  return screen::ScreenText()
      .clearFirst(screen::on(screen::lightGrey, screen::black))
      .paint(topTenCanvas(top))
      .cursorAfter(23, 1)
      .resetAfter()
      .encode(state, shown);
}

}  // namespace tumbla
