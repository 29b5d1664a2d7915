// The league's top ten: the ten best month totals across every board of the
// league, in the top-ten screen's style, and the menu's line that leads to
// it on a board that is in a league.
//
//   rows 1-4   the banner
//   row 5      "- League Top Ten -"
//   row 8      the league's name, and how many boards have players
//   row 10     Name 8, Board 31, High Game 56, Total 68
//   rows 12-21 the ranks, right-aligned to column 3, and their rows:
//              name 5, board 29, high game 59, total 68
//   row 23     the prompt for Enter
#include <string>

#include "game/league/league_table.h"
#include "game/screens/banner.h"
#include "game/screens/board_screens_layout.h"
#include "game/screens/screens.h"
#include "screen/layout.h"
#include "screen/text.h"

namespace tumbla {

namespace {

using namespace screen;

constexpr Attr kBanner = sgr("0;1;33");
constexpr Attr kTitle = sgr("0;1;36");
constexpr Attr kRule = sgr("0;34");
constexpr Attr kRank = sgr("0;1;32");
constexpr Attr kRecord = sgr("1;37");
constexpr Attr kPlaceholder = sgr("1;30");
constexpr Attr kPrompt = sgr("1;34");

constexpr Text kLabels[] = {
    {5, 32, kTitle, "- League Top Ten -"},
    {8, 8, kBanner, "League "},
    {8, 52, kBanner, "Boards "},
    {10, 8, kTitle, "Name"},
    {10, 31, kTitle, "Board"},
    {10, 56, kTitle, "High Game"},
    {10, 68, kTitle, "Total"},
};

constexpr int kFirstRow = 12;
constexpr int kNameCol = 5, kBoardCol = 29, kBestCol = 59, kTotalCol = 68;

constexpr encoding::Passes kLayers =
    encoding::layers({encoding::cellsOf(kRule), encoding::cellsOf(kPrompt), encoding::cellsOf(kTitle)},
                     {encoding::cellsOf(kBanner), encoding::cellsOf(kRecord), encoding::cellsOf(kPlaceholder),
                      encoding::blanksOf(black)});

Canvas leagueFrame() {
  Canvas c;
  paintBanner(c, kBanner);
  paint(c, kLabels);
  c.put(8, 15, kBanner, glyph::square);
  c.put(8, 59, kBanner, glyph::square);
  for (int row : {6, 9, 11}) c.repeat(row, 2, 78, kRule, glyph::horizontal);
  for (int rank = 1; rank <= kTopTenRows; ++rank) {
    const std::string digits = std::to_string(rank);
    c.text(kFirstRow + rank - 1, 4 - static_cast<int>(digits.size()), kRank, digits);
  }
  return c;
}

// The menu's line for the league, in the dice box under the menu.
constexpr int kChoiceRow = 10, kChoiceCol = 31;

}  // namespace

Canvas leagueTopTenCanvas(const LeagueTopTen& top) {
  Canvas c = leagueFrame();
  c.text(8, 17, kRecord, shownName(top.league).view());
  c.text(8, 61, kRecord, std::to_string(top.boards));
  int row = kFirstRow;
  for (const LeagueTopTenRow& r : top.rows) {
    const Attr colour = r.placeholder ? kPlaceholder : kRecord;
    // Every field shown is neutralised, and cut to its room.
    c.text(row, kNameCol, colour, shownName(r.name.substr(0, kBoardCol - kNameCol - 2)).view());
    c.text(row, kBoardCol, colour, shownName(r.board.substr(0, kBestCol - kBoardCol - 2)).view());
    c.text(row, kBestCol, colour, shownName(r.bestGame.substr(0, kTotalCol - kBestCol - 1)).view());
    c.text(row, kTotalCol, colour, shownName(r.total.substr(0, 80 - kTotalCol)).view());
    ++row;
  }
  return c;
}

void showLeagueTopTen(Terminal& term, const LeagueTopTen& top) {
  Canvas c = leagueTopTenCanvas(top);
  c.text(23, 27, kPrompt, "Press ");
  c.text(23, 33, kRecord, "[");
  c.text(23, 34, kPrompt, "Enter");
  c.text(23, 39, kRecord, "]");
  c.text(23, 40, kPrompt, " to Continue:");
  ScreenText().clearFirst(on(lightGrey, black)).paint(c).layers(kLayers).cursorAfter(23, 53).send(term);
  while (term.readKey() != kEnter) {
  }
}

void sendLeagueChoice(Terminal& term) {
  Canvas c;
  c.put(kChoiceRow, kChoiceCol, board::kDiceTitle, '[');
  c.put(kChoiceRow, kChoiceCol + 1, board::kDiceFrame, 'L');
  c.put(kChoiceRow, kChoiceCol + 2, board::kDiceTitle, ']');
  c.text(kChoiceRow, kChoiceCol + 3, board::kDiceTitle, "eague Top Ten");
  term.sendCanvas(c);
}

}  // namespace tumbla
