// The league's turns in a call and in the sysop's commands.
#include "game/shell/league_shell.h"

#include "game/league/league_keys.h"
#include "pc/dos/files.h"

namespace tumbla {

namespace {

std::string doorDirectoryOf(const pc::Dos& dos) {
  return dos.currentDirectory().empty() ? pc::workingDirectory() : dos.currentDirectory();
}

std::vector<LeaguePlayer> ownPlayers(const pc::Dos& dos, const std::string& playerFile, const LeagueNow& now) {
  // At most kMaxPacketPlayers records are read, for the packet sent and for the board's own part
  // in the table alike.
  return leaguePlayers(readFirstRecords(dos, playerFile, kMaxPacketPlayers), now.today);
}

}  // namespace

void loadLeague(pc::Pc& pc, Records& records) {
  LeagueConfig config;
  std::string failure;
  switch (readLeagueFile(doorDirectoryOf(pc.dos()), config, failure)) {
    case LeagueFileState::absent:
      return;
    case LeagueFileState::bad:
      // `records.league` stays unset here, and that is what the menu and finishGame test, so
      // choice L and the sync after a game are simply left out.
      pc.errors().report("bad league file " + failure + ": the game goes on without the league");
      return;
    case LeagueFileState::read:
      records.league = std::move(config);
      return;
  }
}

std::vector<std::string> syncProblems(const SyncResult& result) {
  std::vector<std::string> lines;
  for (const RejectedPacket& r : result.rejected) {
    // A line reads "league packet P from F rejected: R; moved to M", and its last part is dropped
    // when the packet was not moved.
    lines.push_back("league packet " + r.packet + " from " + r.folder + " rejected: " + r.reason +
                    (r.movedTo.empty() ? "" : "; moved to " + r.movedTo));
  }
  for (const std::string& f : result.failures) lines.push_back("league: " + f);
  return lines;
}

SyncResult syncLeague(const pc::Dos& dos, pc::Clock& clock, pc::ErrorReport& errors, const LeagueConfig& config,
                      const std::string& playerFile, bool send) {
  SyncResult result;
  // The time is taken once, so the packets taken in and the standings sent are judged by the same
  // day and month.
  const LeagueNow now = leagueNow(clock);
  {
    // One lock covers both taking and sending. It ends with this block, before the reports are
    // written.
    LeagueLock lock(config);
    takePackets(config, now, result);
    if (send) {
      std::string failure;
      std::string key = loadSecretKey(config, failure);
      if (key.empty()) {
        // A missing key stops only the sending; the packets taken in above still count.
        result.failures.push_back("no packet sent: " + failure);
      } else {
        sendStandings(config, key, ownPlayers(dos, playerFile, now), now, false, result);
      }
      // The key is not const so that it can be wiped here, once sendStandings is done with it.
      forgetSecretKey(key);
    }
  }
  for (const std::string& line : syncProblems(result)) errors.report(line);
  return result;
}

LeagueTopTen leagueTopTenNow(const pc::Dos& dos, pc::Clock& clock, pc::ErrorReport& errors, const LeagueConfig& config,
                             const std::string& playerFile) {
  // The result can be dropped because syncLeague reports its own problems. With `false` no secret
  // key is loaded.
  syncLeague(dos, clock, errors, config, playerFile, false);
  const LeagueNow now = leagueNow(clock);
  std::vector<LeaguePacket> packets;
  {
    // syncLeague has released its lock by now. This second one is held just while the kept packets
    // are read, not while the table is worked out.
    LeagueLock lock(config);
    packets = keptPackets(config);
  }
  return leagueTopTen(config, leagueStandings(config, ownPlayers(dos, playerFile, now), packets, now.month));
}

}  // namespace tumbla
