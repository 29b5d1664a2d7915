#pragma once
// A league packet: one board's standings of one month, signed by the board.
// A text of lines ended by LF:
//
//   tumbla league packet 1
//   league   NAME                      the league's name
//   board    ID                        the board that wrote it
//   sequence N                         grows with every packet of the board
//   month    YYYY-MM                   the month of the standings
//   player   BEST TOTAL MM-DD-YYYY NAME   one line a player, at most 100
//   signature HEX                      Ed25519 over every byte before this line
//
// The packet's file is named ID-N.tlg: the board and the sequence, so no
// two packets ever share a name on the way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/league/league_file.h"

namespace tumbla {

inline constexpr std::size_t kMaxPacketBytes = 16 * 1024;
inline constexpr std::size_t kMaxPacketPlayers = 100;
inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kSecretKeyBytes = 64;
inline constexpr std::uint64_t kMaxSequence = 999'999'999'999'999'999ULL;

struct LeaguePlayer {
  std::string name;  // as the player file stores a caller's name
  long bestGame = 0;
  long monthTotal = 0;
  std::string lastPlayed;  // MM-DD-YYYY
};

struct LeaguePacket {
  std::string league;
  std::string boardId;
  std::uint64_t sequence = 0;
  std::string month;  // YYYY-MM
  std::vector<LeaguePlayer> players;
};

// The packet's file name, and the board and sequence a name stands for:
// none for a name that is not exactly a packet's.
std::string packetName(std::string_view boardId, std::uint64_t sequence);
struct PacketName {
  std::string boardId;
  std::uint64_t sequence = 0;
};
std::optional<PacketName> parsePacketName(std::string_view name);

// The signed packet's bytes. `secretKey` is libsodium's 64-byte key.
std::string writePacket(const LeaguePacket& packet, std::string_view secretKey);

// Why a packet is refused; `ok` when it is taken.
enum class PacketVerdict {
  ok,
  tooLarge,
  unsigned_,      // no signature line at its end: cut short, or not a packet
  notMember,      // named for a board the league does not have
  fromThisBoard,  // named for this board itself
  badSignature,   // does not verify against the member's key
  malformed,      // signed, but not a packet's layout
  otherBoard,     // signed by the board it is named for, but says another
  otherLeague,
};

struct PacketReading {
  PacketVerdict verdict = PacketVerdict::ok;
  std::string detail;  // what was wrong, for the log line
};

// Where the bytes come from: a folder packets arrive in (where this
// board's own id is refused), or this board's own store of packets taken.
enum class PacketSource { arrived, stored };

// Reads the bytes of the packet that came under `boardId` (its file's
// name). The signature is checked against that member's key before
// anything else of the bytes is looked at; names are neutralised as a
// caller's are.
PacketReading readPacket(std::string_view bytes, const LeagueConfig& config, std::string_view boardId,
                         LeaguePacket& packet, PacketSource source = PacketSource::arrived);

// "YYYY-MM" of a date, and of the month before.
std::string monthOf(int year, int month);
std::string monthBefore(std::string_view month);

}  // namespace tumbla
