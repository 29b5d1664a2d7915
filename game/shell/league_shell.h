#pragma once
// The league in the game: the league file read at start-up, the board's
// packet sent and the others' taken in after a recorded game, and the
// league's top ten for the screen and the bulletins.

#include <string>
#include <vector>

#include "game/league/league_sync.h"
#include "game/league/league_table.h"
#include "game/records/records.h"
#include "pc/dos/error_report.h"
#include "pc/pc.h"

namespace tumbla {

// Reads the league file of the door directory into `records.league`. A
// wrong file is reported and the game goes on as a board's own.
void loadLeague(pc::Pc& pc, Records& records);

// Takes the packets that came in, then (with `send`) writes this board's
// standings for the others. Rejections and failures are reported.
SyncResult syncLeague(const pc::Dos& dos, pc::Clock& clock, pc::ErrorReport& errors, const LeagueConfig& config,
                      const std::string& playerFile, bool send);

// The league's top ten as it stands, after taking in what came.
LeagueTopTen leagueTopTenNow(const pc::Dos& dos, pc::Clock& clock, pc::ErrorReport& errors, const LeagueConfig& config,
                             const std::string& playerFile);

// The log lines of a sync's rejections and failures.
std::vector<std::string> syncProblems(const SyncResult& result);

}  // namespace tumbla
