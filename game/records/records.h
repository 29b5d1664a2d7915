#pragma once
// The player records of one call: where the player file is and what the
// start-up's look into it found. The program entry owns them.

#include <optional>
#include <string>

#include "game/league/league_file.h"
#include "game/play/dice_set.h"
#include "game/records/first_records.h"
#include "game/records/player_lookup.h"
#include "game/shell/terminal.h"

namespace tumbla {

struct Records {
  std::string playerFile = "tumbla.dat";  // a DOS name: in the DOS's current directory
  PlayerLookup lookup;
  // The league this board is in: read at start-up from the league file;
  // none without one (the game is then exactly the game of one board).
  std::optional<LeagueConfig> league;
  // What the top ten last read of the file: a copy, not the call's state.
  mutable FirstRecords firstRecords;
};

// The caller's record, the month's best game, and a new month's restart.
// Returns what kept it from reading the whole file (empty when nothing
// did): the file is then left as it is.
std::string lookUpPlayer(Terminal& term, Records& records);
// Shows the refusal and ends the program when the caller played today.
bool checkOncePerDay(Terminal& term, const Records& records);
// Folds the finished game's score into the player file. Returns why the
// game could not be recorded (empty when it was): the old file then stays
// as it was, byte for byte.
std::string recordGame(Terminal& term, const ScoreCard& card, const Records& records);
// Whether the player file can be replaced at the end of a game (checked
// before the caller may play); returns why not, or empty.
std::string checkPlayerFile(pc::Dos& dos, const Records& records);

}  // namespace tumbla
