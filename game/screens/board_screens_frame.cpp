// The side panels' texts around the board: the keys of a turn, the month's
// and the caller's best games, and the captions of the time and turn counts.
#include <string_view>

#include "game/screens/screens.h"
#include "screen/canvas.h"

namespace tumbla {

namespace {

using namespace screen;

constexpr Attr kCaption = sgr("0;1;37;44");
constexpr Attr kValue = sgr("0;1;33;44");

// "<", the key, ">" and the rest: the key stands out.
void key(Canvas& c, int row, int col, char k, std::string_view rest) {
  c.put(row, col, kCaption, '<');
  c.put(row, col + 1, kValue, static_cast<std::uint8_t>(k));
  c.text(row, col + 2, kCaption, ">");
  c.text(row, col + 3, kCaption, rest);
}

// A best-game text from the player file: three columns, four for a best
// game over 999.
void value(Canvas& c, int row, int col, std::string_view text) { c.text(row, col, kValue, text.substr(0, 4)); }

}  // namespace

void drawBoardFrame(Terminal& term, const PlayerLookup& lookup) {
  Canvas c;
  key(c, 5, 5, 'Q', "uit");
  c.text(6, 6, kCaption, "Game");
  key(c, 5, 66, 'R', "edraw");
  c.text(6, 67, kCaption, "Screen");

  c.text(16, 64, kCaption, "  Highest");
  c.text(17, 64, kCaption, "   Game:");
  c.text(18, 64, kValue, "    ");
  value(c, 18, 68, lookup.monthBestText);
  c.text(20, 64, kCaption, "    Your");
  c.text(21, 64, kCaption, " High Game");
  value(c, 22, 68, lookup.yourBestText);

  c.text(16, 4, kCaption, " Time Left");
  c.text(20, 4, kCaption, "   Turns ");
  c.text(21, 4, kCaption, " Used:");
  c.text(22, 4, kCaption, " Left:");

  term.sendCanvas(c);
}

}  // namespace tumbla
