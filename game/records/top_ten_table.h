#pragma once
// The month's top ten as the caller sees it on the top-ten screen, and as
// the bulletins show it: ten rows, the month's records in file order and
// grey placeholder rows below them, and the month's highest single game.

#include <array>
#include <string>

#include "game/records/player_file.h"
#include "game/records/top_ten.h"

namespace tumbla {

struct TopTenRow {
  bool placeholder = false;  // no record: "Tumbla", 00-00-0000, 0, 0
  std::string name;          // a record's name columns, blanks included
  std::string lastPlayed;
  std::string bestGame;  // as stored, blanks included
  std::string total;     // thousands grouped (12,345)
};

struct TopTenTable {
  std::array<TopTenRow, kTopTenRows> rows;
  // The first row from the top with the highest best game; with no record
  // at all, the first placeholder row's.
  std::string highestGame;
  std::string highestBy;
};

// Every field as it may be shown: no control characters, none longer than
// its room on the screen's row.
TopTenTable topTenTable(const PlayerTable& table);

}  // namespace tumbla
