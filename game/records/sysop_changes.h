#pragma once
// The sysop's changes to the month's table, as data: who is in it, a
// caller let play once more today, a player taken out. The shell reads and
// writes the file around them under the game's lock.

#include <string_view>

#include "game/records/player_file.h"

namespace tumbla {

// The player's record, matched as the game matches a caller: the name
// as the file keeps it (storedName), same case, same blanks. A name typed
// in UTF-8 also finds a record written in code page 437.
PlayerRecord* findNamed(PlayerTable& table, std::string_view name);
// A record whose name differs only in case, for the sysop's hint; or null.
const PlayerRecord* findNamedAnyCase(const PlayerTable& table, std::string_view name);

enum class Change { done, unchanged, notFound };

// Lets the player play once more today: the last-played date goes back to
// the day before, or on the 1st to day 00 of the month, so the record
// stays in this month and the month's file is not started afresh. A player
// who has not played today is left as is (unchanged).
Change letPlayAgain(PlayerTable& table, std::string_view name, std::string_view today);
// Takes the player's record out; every other record keeps its place.
Change removePlayer(PlayerTable& table, std::string_view name);

// The date a record let play again takes: MM-DD-YYYY of the day before
// today within its month, or MM-00-YYYY on the 1st.
std::string dayBeforeInMonth(std::string_view today);

}  // namespace tumbla
