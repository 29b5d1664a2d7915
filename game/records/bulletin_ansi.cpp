// The ANSI bulletin: the top-ten screen itself, as the caller sees it,
// without the prompt for Enter; the cursor is left below the table, where
// the BBS writes its own prompt.
#include "game/records/bulletin.h"
#include "game/screens/screens.h"

namespace tumbla {

std::string ansiBulletin(const TopTenTable& top) {
  std::string out;
  for (const std::string& text : topTenTexts(top)) out += text;
  out += "\x1b[0m\x1b[23;1H";
  return out;
}

}  // namespace tumbla
