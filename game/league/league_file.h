#pragma once
// The league file "tumbla-league.cfg" in the door directory: this board,
// the league, its members and the folders the packets travel through. One
// setting a line, a keyword first; blank lines and lines starting with '#'
// are comments:
//
//   league  NAME                  the league's name, the same on every board
//   board   ID NAME               this board: its id and the name others see
//   member  ID KEY NAME           a board of the league (this one too): its id,
//                                 its public key (64 hex digits), its name
//   send    ID|* FOLDER           packets for board ID (or for every board)
//                                 are put in FOLDER; repeatable
//   receive FOLDER                packets of other boards arrive in FOLDER;
//                                 repeatable
//   relay   yes|no                a hub: packets taken from one board are
//                                 passed on, unchanged, to the others' folders
//
// An id is 1 to 8 lower-case letters and digits. A relative folder is
// found from the door directory.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tumbla {

inline constexpr std::string_view kLeagueFile = "tumbla-league.cfg";
inline constexpr std::size_t kLeagueIdLength = 8;
inline constexpr std::size_t kLeagueNameLength = 22;  // a board's or the league's name, as a player's
inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kMaxMembers = 64;

struct LeagueMember {
  std::string id;
  std::string name;       // neutralised as a caller's name is, at most kLeagueNameLength
  std::string publicKey;  // kPublicKeyBytes raw bytes
};

struct LeagueSend {
  std::string boardId;  // empty: every board
  std::string folder;   // host path
};

struct LeagueConfig {
  std::string doorDirectory;  // host path the relative folders are found from
  std::string league;
  std::string boardId;
  std::vector<LeagueMember> members;
  std::vector<LeagueSend> sends;
  std::vector<std::string> receives;
  bool relay = false;

  const LeagueMember* member(std::string_view id) const;
  const LeagueMember& self() const { return *member(boardId); }
};

enum class LeagueFileState { absent, read, bad };

// Reads the league file of the door directory. A file that is there but
// wrong is `bad`, with `failure` naming the line and what is wrong.
LeagueFileState readLeagueFile(const std::string& doorDirectory, LeagueConfig& config, std::string& failure);
// The same from the file's text (tests, and the fuzz target).
LeagueFileState parseLeagueFile(std::string_view text, LeagueConfig& config, std::string& failure);

bool validLeagueId(std::string_view id);
// Hex digits to bytes; false when the text is not exactly `bytes` bytes of hex.
bool fromHex(std::string_view hex, std::size_t bytes, std::string& out);
std::string toHex(std::string_view bytes);
// A name from a league file or a packet as it may be shown and stored,
// neutralised as a caller's name is (storedName).
std::string leagueName(std::string_view name, std::size_t room);

}  // namespace tumbla
