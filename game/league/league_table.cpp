// Ranking the league's players of the month.
#include "game/league/league_table.h"

#include <algorithm>
#include <set>

namespace tumbla {

std::vector<LeagueStanding> leagueStandings(const LeagueConfig& config, const std::vector<LeaguePlayer>& ownPlayers,
                                            const std::vector<LeaguePacket>& packets, std::string_view month) {
  std::vector<LeagueStanding> all;
  const auto add = [&](const LeagueMember& board, const std::vector<LeaguePlayer>& players) {
    for (const LeaguePlayer& p : players) all.push_back({p.name, board.id, board.name, p.bestGame, p.monthTotal});
  };
  // This board's rows go in first and without a month check, so the caller must pass only players
  // of `month`.
  add(config.self(), ownPlayers);
  for (const LeaguePacket& packet : packets) {
    const LeagueMember* board = config.member(packet.boardId);
    // Only the rows of a board that is still a member, of this month, and
    // never a second set for this board or any other.
    if (board == nullptr || board->id == config.boardId || packet.month != month) continue;
    // Looks for rows, not packets: the first packet with players wins, while an empty one does not
    // block a later one from the same board.
    const bool seen =
        std::any_of(all.begin(), all.end(), [&](const LeagueStanding& s) { return s.boardId == board->id; });
    if (!seen) add(*board, packet.players);
  }
  // An id not among the members gets the list's size, which ranks it after them all.
  const auto order = [&](const std::string& id) {
    for (std::size_t i = 0; i < config.members.size(); ++i) {
      if (config.members[i].id == id) return i;
    }
    return config.members.size();
  };
  // Two totals of 900 with best games of 300 and 250 put the 300 first; member order counts only
  // when both tie.
  std::stable_sort(all.begin(), all.end(), [&](const LeagueStanding& a, const LeagueStanding& b) {
    if (a.monthTotal != b.monthTotal) return a.monthTotal > b.monthTotal;
    if (a.bestGame != b.bestGame) return a.bestGame > b.bestGame;
    if (a.boardId != b.boardId) return order(a.boardId) < order(b.boardId);
    return a.name < b.name;
  });
  return all;
}

// Copies from the front without sorting, so `standings` must already be ranked.
LeagueTopTen leagueTopTen(const LeagueConfig& config, const std::vector<LeagueStanding>& standings) {
  LeagueTopTen top;
  top.league = config.league;
  // A set counts a board once however many players it has, including boards with nobody in the top
  // rows.
  std::set<std::string> boards;
  for (const LeagueStanding& s : standings) boards.insert(s.boardId);
  top.boards = static_cast<int>(boards.size());
  for (std::size_t i = 0; i < top.rows.size(); ++i) {
    LeagueTopTenRow& row = top.rows[i];
    // With 3 standings, rows from index 3 on become placeholders.
    if (i >= standings.size()) {
      row = {true, "Tumbla", "-", "0", "0"};
      continue;
    }
    const LeagueStanding& s = standings[i];
    row = {false, s.name, s.boardName, std::to_string(s.bestGame), thousandsText(std::to_string(s.monthTotal))};
  }
  return top;
}

}  // namespace tumbla
