// The top-ten screen: the month's first ten players in file order, grey
// placeholder rows below them, and the month's highest single game.
#include <array>
#include <string>
#include <vector>

#include "game/records/top_ten_table.h"
#include "game/screens/screens.h"

namespace tumbla {

namespace {

// The fixed screen in four pieces. Rows: 1-4 the banner, 5 the title,
// 6 a rule, 8 the highest game, 9 a rule, 10 the column heads, 11 a rule,
// 12-21 the ranks. The banner's letters are code page 437 blocks.
#define RULE(row)                                                                                                    \
  "\x1b[" #row                                                                                                       \
  ";2H\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"                              \
  "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4" \
  "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4" \
  "\xC4\xC4"

constexpr std::array<std::string_view, 4> kScreen = {
    // The banner: TUMBLA in block letters, columns 23 to 57.
    "\x1b[40m\x1b[2J\x1b[1;1H\x1b[0;1;33m"
    "\x1b[1;23H\xDB\xDB\xDB\xDB\xDB \xDB   \xDB \xDB\xDC \xDC\xDB \xDB\xDB\xDB\xDB\xDC \xDB     \xDC\xDB\xDB\xDB\xDC"
    "\x1b[2;23H  \xDB   \xDB   \xDB \xDB \xDF \xDB \xDB\xDC\xDC\xDC\xDF \xDB     \xDB   \xDB"
    "\x1b[3;23H  \xDB   \xDB   \xDB \xDB   \xDB \xDB   \xDB \xDB     \xDB\xDB\xDB\xDB\xDB"
    "\x1b[4;23H  \xDB   \xDF\xDB\xDB\xDB\xDF \xDB   \xDB \xDB\xDB\xDB\xDB\xDF \xDB\xDB\xDB\xDB\xDB \xDB   \xDB",
    // The title and the highest game's labels.
    "\x1b[0;1;36m\x1b[5;32H- Top Ten Scores -"
    "\x1b[0;34m" RULE(6)
    "\x1b[0;1;33m\x1b[8;8HThis Month's Highest Game \xFE"
    "\x1b[8;40HPoints \xFE By:",
    // The column heads.
    "\x1b[0;34m" RULE(9)
    "\x1b[0;1;36m\x1b[10;8HName\x1b[10;26HLast Played\x1b[10;48HHigh Game\x1b[10;68HTotal"
    "\x1b[0;34m" RULE(11),
    // The ranks, right-aligned to column 3.
    "\x1b[0;1;32m"
    "\x1b[12;3H1\x1b[13;3H2\x1b[14;3H3\x1b[15;3H4\x1b[16;3H5"
    "\x1b[17;3H6\x1b[18;3H7\x1b[19;3H8\x1b[20;3H9\x1b[21;2H10",
};
#undef RULE

static_assert([] {
  for (std::string_view piece : kScreen) {
    if (piece.size() > 255) return false;
  }
  return true;
}());

constexpr int kFirstRow = 12;

std::string at(int row, int col) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; }

}  // namespace

std::vector<std::string> topTenTexts(const TopTenTable& top) {
  std::vector<std::string> texts(kScreen.begin(), kScreen.end());
  int row = kFirstRow;
  for (const TopTenRow& r : top.rows) {
    texts.push_back((r.placeholder ? "\x1b[1;30m" : "\x1b[1;37m") + at(row, 5) + r.name);
    texts.push_back(at(row, 27) + r.lastPlayed);
    texts.push_back(at(row, 51) + r.bestGame);
    texts.push_back(at(row, 68) + r.total);
    ++row;
  }
  texts.push_back("\x1b[1;37m\x1b[8;36H" + top.highestGame);
  texts.push_back("\x1b[8;53H" + top.highestBy);
  return texts;
}

void showTopTen(Terminal& term, const Records& records) {
  const TopTenTable top = topTenTable(readPlayerFile(term.pc().dos(), records.playerFile));
  for (const std::string& text : topTenTexts(top)) term.sendText(text);
  term.sendText("\x1b[1;34m\x1b[23;27HPress \x1b[1;37m[\x1b[1;34mEnter\x1b[1;37m]");
  term.sendText("\x1b[1;34m to Continue:");
  while (term.readKey() != kEnter) {
  }
}

}  // namespace tumbla
