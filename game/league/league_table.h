#pragma once
// The league's standings of the month: this board's players from its own
// player file, every other board's from the last packet taken from it, all
// ranked by month total. The top ten as the league screen and the league
// bulletins show it.

#include <array>
#include <string>
#include <vector>

#include "game/league/league_file.h"
#include "game/league/league_packet.h"
#include "game/records/top_ten.h"

namespace tumbla {

struct LeagueStanding {
  std::string name;
  std::string boardId;
  std::string boardName;
  long bestGame = 0;
  long monthTotal = 0;
};

// Every player of the month, highest total first; equal totals by best
// game, then in the order of the league file's members, then by name.
std::vector<LeagueStanding> leagueStandings(const LeagueConfig& config, const std::vector<LeaguePlayer>& ownPlayers,
                                            const std::vector<LeaguePacket>& packets, std::string_view month);

struct LeagueTopTenRow {
  bool placeholder = false;  // no player: "Tumbla", "-", 0, 0
  std::string name;
  std::string board;  // the board's name
  std::string bestGame;
  std::string total;  // thousands grouped (12,345)
};

struct LeagueTopTen {
  std::string league;
  std::array<LeagueTopTenRow, kTopTenRows> rows;
  int boards = 0;  // boards with a player this month
};

LeagueTopTen leagueTopTen(const LeagueConfig& config, const std::vector<LeagueStanding>& standings);

}  // namespace tumbla
