// Reading the league file: one setting a line, checked as it is read, so a
// wrong file is refused whole with the line that is wrong.
#include "game/league/league_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/records/player_file.h"

namespace tumbla {

namespace {

// A league file is a few dozen lines; anything far larger is not one.
constexpr std::size_t kMaxLeagueFileBytes = 64 * 1024;

// A carriage return is dropped at the end only, so a line ending in CR LF reads the same as one
// ending in LF.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// The first word of `rest`, taken off it.
std::string word(std::string& rest) {
  // `rest` is left trimmed as well, so callers can test it for empty to find a missing value, or
  // take it whole as a name or folder that contains blanks.
  rest = trimmed(rest);
  const std::size_t end = rest.find_first_of(" \t");
  std::string first = rest.substr(0, end);
  rest = end == std::string::npos ? std::string() : trimmed(rest.substr(end));
  return first;
}

// A path with no empty or "." parts and no "name/.." pairs, taken apart by
// its text alone (no link is followed): "door/./in//" is "door/in/",
// "door/../in" is "in", "a/.." is ".".
std::string lexicallyNormal(const std::string& path) {
  if (path.empty()) return path;
  const bool rooted = path[0] == '/';
  // The parts are views into `path`, which must stay unchanged until they are joined again below.
  std::vector<std::string_view> kept;
  bool endsAsDirectory = false;
  for (std::size_t at = 0; at < path.size();) {
    if (path[at] == '/') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part(path.data() + at, end - at);
    at = end;
    // A part with a slash after it names a directory. Only the last part's answer survives the
    // loop, and it decides whether the result ends in a slash.
    endsAsDirectory = end < path.size();
    if (part == ".") {
      endsAsDirectory = true;
    } else if (part == ".." && !kept.empty() && kept.back() != "..") {
      // The ".." cancels the name before it, and what remains is a directory: "a/b/.." becomes
      // "a/".
      kept.pop_back();
      endsAsDirectory = true;
    } else if (part != ".." || !rooted || !kept.empty()) {
      kept.push_back(part);  // a ".." above the root is the root
    }
  }
  std::string normal = rooted ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) normal += '/';
    normal += kept[i];
  }
  // No slash is put after a trailing "..", so "../" becomes "..".
  if (endsAsDirectory && !kept.empty() && kept.back() != "..") normal += '/';
  return normal.empty() ? "." : normal;
}

// An absolute folder is returned untouched, not even normalised. A relative one is joined first:
// "../in" from "/bbs/door" becomes "/bbs/in".
std::string hostFolder(const std::string& doorDirectory, const std::string& folder) {
  if (folder.empty() || folder[0] == '/' || doorDirectory.empty()) return folder;
  return lexicallyNormal(doorDirectory + "/" + folder);
}

}  // namespace

// The pointer leads into `members`, so adding a member may invalidate it. Null means an unknown
// id, which self() does not test for: it relies on the membership check at the end of
// parseLeagueFile.
const LeagueMember* LeagueConfig::member(std::string_view id) const {
  for (const LeagueMember& m : members) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

bool validLeagueId(std::string_view id) {
  if (id.empty() || id.size() > kLeagueIdLength) return false;
  // A dash is not allowed in an id, which lets parsePacketName split a file name at its first
  // dash.
  return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool fromHex(std::string_view hex, std::size_t bytes, std::string& out) {
  if (hex.size() != bytes * 2) return false;
  const auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // `out` is overwritten as soon as the length fits, so after a bad digit it holds the bytes
  // converted up to there. A caller decoding a secret must wipe it on failure too.
  out.assign(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) {
    const int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<char>(high << 4 | low);
  }
  return true;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Without the unsigned cast a byte of 0x80 or more could be negative and index outside the
    // digit table.
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string leagueName(std::string_view name, std::size_t room) {
  // As the player file keeps a caller's name: no control characters, one
  // blank between words, none at the ends.
  std::string out = storedName(name).str();
  // The cut can fall just after a word, so blanks are stripped again: "Blue Moon" in a room of 5
  // is cut to "Blue " and ends as "Blue".
  if (out.size() > room) out.resize(room);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

LeagueFileState parseLeagueFile(std::string_view text, LeagueConfig& config, std::string& failure) {
  // Everything but the door directory starts afresh, so no setting of an earlier read survives.
  // After a `bad` result the config holds whatever was parsed before the wrong line and should not
  // be used.
  const std::string doorDirectory = config.doorDirectory;
  config = LeagueConfig{};
  config.doorDirectory = doorDirectory;
  int number = 0;
  const auto bad = [&](const std::string& why) {
    failure = "line " + std::to_string(number) + ": " + why;
    return LeagueFileState::bad;
  };
  while (!text.empty()) {
    // The last line may lack its line end: `end` is then the text's size, and the limit in
    // remove_prefix below keeps it from going past the end.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string rest = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    // Comments and blank lines are skipped after being counted, so the number in a failure matches
    // the line seen in an editor.
    if (rest.empty() || rest[0] == '#') continue;
    const std::string key = word(rest);
    if (key == "league") {
      // A second league, board or relay line replaces the first, unlike a member named twice,
      // which is refused.
      config.league = leagueName(rest, kLeagueNameLength);
      if (config.league.empty()) return bad("the league has no name");
    } else if (key == "board") {
      config.boardId = word(rest);
      if (!validLeagueId(config.boardId)) return bad("a board id is 1 to 8 lower-case letters and digits");
    } else if (key == "member") {
      LeagueMember m;
      m.id = word(rest);
      const std::string hex = word(rest);
      m.name = leagueName(rest, kLeagueNameLength);
      if (!validLeagueId(m.id)) return bad("a board id is 1 to 8 lower-case letters and digits");
      if (!fromHex(hex, kPublicKeyBytes, m.publicKey)) return bad("a member's public key is 64 hex digits");
      if (m.name.empty()) return bad("the member " + m.id + " has no name");
      if (config.member(m.id) != nullptr) return bad("the member " + m.id + " is named twice");
      // Tested before the member is added, so the 64th is accepted and the 65th refused.
      if (config.members.size() == kMaxMembers) return bad("more than 64 members");
      config.members.push_back(std::move(m));
    } else if (key == "send") {
      LeagueSend s;
      s.boardId = word(rest);
      // From here on an empty id means every board. A bare "send" also leaves the id empty, but is
      // caught below by its missing folder.
      if (s.boardId == "*") s.boardId.clear();
      if (!s.boardId.empty() && !validLeagueId(s.boardId)) return bad("send takes a board id or *, then a folder");
      if (rest.empty()) return bad("send takes a board id or *, then a folder");
      s.folder = hostFolder(doorDirectory, rest);
      config.sends.push_back(std::move(s));
    } else if (key == "receive") {
      if (rest.empty()) return bad("receive takes a folder");
      config.receives.push_back(hostFolder(doorDirectory, rest));
    } else if (key == "relay") {
      if (rest != "yes" && rest != "no") return bad("relay is yes or no");
      config.relay = rest == "yes";
    } else {
      // The unknown word goes through leagueName, so control characters from the file do not reach
      // the message and at most 20 characters are quoted.
      return bad("unknown setting \"" + leagueName(key, 20) + "\"");
    }
  }
  number = 0;
  if (config.league.empty()) return bad("no league line");
  if (config.boardId.empty()) return bad("no board line");
  if (config.member(config.boardId) == nullptr) return bad("this board " + config.boardId + " is not a member");
  // Checked only after the last line, so a send line may stand before the member line it refers
  // to.
  for (const LeagueSend& s : config.sends) {
    if (!s.boardId.empty() && config.member(s.boardId) == nullptr)
      return bad("send to " + s.boardId + ", not a member");
  }
  failure.clear();
  return LeagueFileState::read;
}

LeagueFileState readLeagueFile(const std::string& doorDirectory, LeagueConfig& config, std::string& failure) {
  const std::string path = (doorDirectory.empty() ? std::string(".") : doorDirectory) + "/" + std::string(kLeagueFile);
  // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; the file type is
  // checked on the descriptor afterwards.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // An absent file is a state of its own: `config` and `failure` are left untouched.
    if (errno == ENOENT) return LeagueFileState::absent;
    failure = path + ": " + std::strerror(errno);
    return LeagueFileState::bad;
  }
  struct stat st;
  std::string text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxLeagueFileBytes) {
    ::close(fd);
    failure = path + ": not a regular file of at most 64 KB";
    return LeagueFileState::bad;
  }
  char buffer[4096];
  // The size is limited again here because the file may grow after fstat; the text can pass the
  // limit by less than one buffer before reading stops.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxLeagueFileBytes;)
    text.append(buffer, n);
  ::close(fd);
  config.doorDirectory = doorDirectory.empty() ? "." : doorDirectory;
  const LeagueFileState state = parseLeagueFile(text, config, failure);
  if (state == LeagueFileState::bad) failure = path + ": " + failure;
  return state;
}

}  // namespace tumbla
