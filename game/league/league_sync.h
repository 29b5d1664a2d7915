#pragma once
// The league's packets on their way: this board's standings written out for
// the others, the packets that came in taken, checked and kept, the ones
// that fail moved aside. Everything is kept in the folder "tumbla-league" of
// the door directory:
//
//   tumbla-league/ID.tlg      the last packet taken from board ID (this
//                             board's own: the last one it sent)
//   tumbla-league/rejected/   packets refused, as they came
//   tumbla-league/unsent      a packet could not be put in every folder
//
// A board's rows are its last packet: a packet can change no other board's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/league/league_file.h"
#include "game/league/league_packet.h"
#include "game/records/player_file.h"
#include "pc/dos/clock.h"

namespace tumbla {

inline constexpr std::string_view kLeagueStore = "tumbla-league";

// The month and the moment as the league counts them.
struct LeagueNow {
  std::string month;          // YYYY-MM
  std::string today;          // MM-DD-YYYY
  std::uint64_t seconds = 0;  // since 1970, local time: a floor for sequence numbers
};
LeagueNow leagueNow(pc::Clock& clock);

struct RejectedPacket {
  std::string packet;  // its name
  std::string folder;  // where it came
  std::string reason;
  std::string movedTo;  // empty when it could not be moved
};

struct SyncResult {
  std::vector<std::string> taken;  // names of the packets taken
  std::vector<RejectedPacket> rejected;
  std::vector<std::string> relayed;  // packets passed on, as "NAME to FOLDER"
  std::string written;               // this board's new packet, if one was written
  std::size_t writtenBytes = 0;
  std::vector<std::string> failures;  // what could not be done (a folder missing, a full disk)
};

// The players of the player file as a packet carries them: this month's
// records, best first as the file keeps them, at most a packet's worth.
std::vector<LeaguePlayer> leaguePlayers(const PlayerTable& table, std::string_view today);

// Takes in every packet in the receive folders.
void takePackets(const LeagueConfig& config, const LeagueNow& now, SyncResult& result);
// Writes this board's packet of the month into every send folder, in place
// of its own packets not yet sent, unless the last one sent already says
// the same (or `always`). After a folder that could not be written, the
// next call sends again.
void sendStandings(const LeagueConfig& config, std::string_view secretKey, const std::vector<LeaguePlayer>& players,
                   const LeagueNow& now, bool always, SyncResult& result);

// The last packet kept of each member but this board, read and verified
// again; a damaged one is left out.
std::vector<LeaguePacket> keptPackets(const LeagueConfig& config);

// The lock every change of the store is made under (several nodes, cron).
class LeagueLock {
 public:
  explicit LeagueLock(const LeagueConfig& config);
  ~LeagueLock();
  LeagueLock(const LeagueLock&) = delete;
  LeagueLock& operator=(const LeagueLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tumbla
