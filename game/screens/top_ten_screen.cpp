// The top-ten screen: the month's first ten players in file order, grey
// placeholder rows below them, and the month's highest single game.
#include <string>

#include "game/records/top_ten_table.h"
#include "game/screens/banner.h"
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
    {5, 32, kTitle, "- Top Ten Scores -"},
    {8, 8, kBanner, "This Month's Highest Game "},
    {8, 40, kBanner, "Points "},
    {8, 48, kBanner, " By:"},
    {10, 8, kTitle, "Name"},
    {10, 26, kTitle, "Last Played"},
    {10, 48, kTitle, "High Game"},
    {10, 68, kTitle, "Total"},
};

constexpr int kFirstRow = 12;

// Cheapest written in layers: the rules, the prompt and the titles first,
// then the ranks, then the banner, the records, the placeholders and the
// blanks.
constexpr encoding::Passes kLayers =
    encoding::layers({encoding::cellsOf(kRule), encoding::cellsOf(kPrompt), encoding::cellsOf(kTitle)},
                     {encoding::cellsOf(kBanner), encoding::cellsOf(kRecord), encoding::cellsOf(kPlaceholder),
                      encoding::blanksOf(black)});

// The fixed part: rows 1-4 the banner, 5 the title, 6 a rule, 8 the
// highest game, 9 a rule, 10 the column heads, 11 a rule, 12-21 the ranks.
Canvas topTenCanvas() {
  Canvas c;
  paintBanner(c, kBanner);
  paint(c, kLabels);
  c.put(8, 34, kBanner, glyph::square);
  c.put(8, 47, kBanner, glyph::square);
  for (int row : {6, 9, 11}) c.repeat(row, 2, 78, kRule, glyph::horizontal);
  // The ranks, right-aligned to column 3.
  for (int rank = 1; rank <= kTopTenRows; ++rank) {
    const std::string digits = std::to_string(rank);
    c.text(kFirstRow + rank - 1, 4 - static_cast<int>(digits.size()), kRank, digits);
  }
  return c;
}

}  // namespace

Canvas topTenCanvas(const TopTenTable& top) {
  Canvas c = topTenCanvas();
  int row = kFirstRow;
  for (const TopTenRow& r : top.rows) {
    const Attr colour = r.placeholder ? kPlaceholder : kRecord;
    c.text(row, 5, colour, r.name);
    c.text(row, 27, colour, r.lastPlayed);
    c.text(row, 51, colour, r.bestGame);
    c.text(row, 68, colour, r.total);
    ++row;
  }
  c.text(8, 36, kRecord, top.highestGame);
  c.text(8, 53, kRecord, top.highestBy);
  return c;
}

void showTopTen(Terminal& term, const Records& records) {
  Canvas c = topTenCanvas(topTenTable(records.firstRecords.read(term.pc().dos(), records.playerFile, kTopTenRows)));
  c.text(23, 27, kPrompt, "Press ");
  c.text(23, 33, kRecord, "[");
  c.text(23, 34, kPrompt, "Enter");
  c.text(23, 39, kRecord, "]");
  c.text(23, 40, kPrompt, " to Continue:");
  ScreenText().clearFirst(on(lightGrey, black)).paint(c).layers(kLayers).cursorAfter(23, 53).send(term);
  while (term.readKey() != kEnter) {
  }
}

}  // namespace tumbla
