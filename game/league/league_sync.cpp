// Taking packets in and sending this board's out. A packet is read whole
// (bounded) from a regular file that is no link, checked by readPacket,
// then against the store: newer than the last taken from its board, of
// this month or the last. Every file is put in place by a rename, so
// binkd never sends, and no reader sees, half a file.
#include "game/league/league_sync.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tumbla {

namespace {

std::string storeDir(const LeagueConfig& config) { return config.doorDirectory + "/" + std::string(kLeagueStore); }
std::string keptPath(const LeagueConfig& config, std::string_view id) {
  return storeDir(config) + "/" + std::string(id) + ".tlg";
}

// The directory and those above it that are missing, as mkdir -p makes them.
bool makeDirectory(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  ::mkdir(path.c_str(), 0777);
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A regular file's bytes and permissions into a new file `to`; no half
// copy is left behind.
bool copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[8192];
  for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w > 0) done += w;
      ok = w > 0 || (w < 0 && errno == EINTR);
    }
  }
  ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
  const int error = errno;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) {
    ::unlink(to.c_str());
    errno = error;
  }
  return ok;
}

// The whole file, at most `limit` + 1 bytes of it; "" with `why` set when
// it is not a regular file that can be read.
bool readBounded(const std::string& path, std::size_t limit, std::string& bytes, std::string& why) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return false;
  }
  char buffer[4096];
  ssize_t n = 0;
  while (bytes.size() <= limit && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  const int error = errno;
  ::close(fd);
  if (n < 0) {
    why = std::strerror(error);
    return false;
  }
  return true;
}

// `bytes` as the file at `path`, put there by one rename from a file whose
// name starts with '.' (binkd leaves those alone).
bool placeFile(const std::string& folder, const std::string& name, std::string_view bytes, std::string& why) {
  const std::string temp = folder + "/." + name + ".tmp";
  const std::string path = folder + "/" + name;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot write in " + folder + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (std::string_view rest = bytes; ok && !rest.empty();) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ok = ok && ::fsync(fd) == 0;
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    why = "cannot write " + path + ": " + std::strerror(ok ? errno : error);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// The packet names in a folder, by board and then by sequence, oldest
// first; every other name is left alone (the folder may hold other mail).
std::vector<std::pair<std::string, PacketName>> packetsIn(const std::string& folder, std::string& why) {
  std::vector<std::pair<std::string, PacketName>> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    why = "cannot read the folder " + folder + ": " + std::strerror(errno);
    return found;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    if (const auto parsed = parsePacketName(name)) found.emplace_back(name, *parsed);
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.boardId != b.second.boardId ? a.second.boardId < b.second.boardId
                                                : a.second.sequence < b.second.sequence;
  });
  return found;
}

// The packet kept for a board, verified; false when there is none (or it
// no longer verifies, which counts as none).
bool keptPacket(const LeagueConfig& config, std::string_view id, LeaguePacket& packet) {
  std::string bytes, why;
  if (!readBounded(keptPath(config, id), kMaxPacketBytes, bytes, why)) return false;
  return readPacket(bytes, config, id, packet, PacketSource::stored).verdict == PacketVerdict::ok;
}

std::string reasonText(const PacketReading& reading, std::string_view id) {
  const std::string board(id);
  switch (reading.verdict) {
    case PacketVerdict::ok:
      return {};
    case PacketVerdict::tooLarge:
      return "too large (" + reading.detail + ")";
    case PacketVerdict::unsigned_:
      return "no signature at its end (cut short, or not a packet)";
    case PacketVerdict::notMember:
      return "from " + board + ", which is not a member of the league";
    case PacketVerdict::fromThisBoard:
      return "named for this board itself";
    case PacketVerdict::badSignature:
      return "the signature does not verify with the public key of " + board + " (forged or changed)";
    case PacketVerdict::malformed:
      return "signed by " + board + " but not laid out as a packet: " + reading.detail;
    case PacketVerdict::otherBoard:
      return "signed by " + board + " but naming another board (" + reading.detail + ")";
    case PacketVerdict::otherLeague:
      return "of another league, " + reading.detail;
  }
  return {};
}

// Moves a refused packet into the store's rejected folder, under a name of
// its own when one of that name is there already.
std::string moveAside(const LeagueConfig& config, const std::string& from, const std::string& name, std::string& why) {
  const std::string folder = storeDir(config) + "/rejected";
  if (!makeDirectory(folder)) {
    why = "cannot make " + folder;
    return {};
  }
  for (int n = 0; n < 1000; ++n) {
    const std::string to = folder + "/" + name + (n == 0 ? "" : "." + std::to_string(n));
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) continue;
    if (::rename(from.c_str(), to.c_str()) == 0) return to;
    if (errno != EXDEV) break;
    // Another file system: copied, then removed.
    if (copyFile(from, to) && ::unlink(from.c_str()) == 0) return to;
    break;
  }
  why = "cannot move " + from + " aside: " + std::strerror(errno);
  return {};
}

// This board's own packets not yet sent from a folder, except `keep`.
void removeUnsent(const std::string& folder, std::string_view boardId, const std::string& keep) {
  std::string why;
  for (const auto& [name, parsed] : packetsIn(folder, why)) {
    if (parsed.boardId == boardId && name != keep) ::unlink((folder + "/" + name).c_str());
  }
}

// Passes a taken packet on, unchanged, to every folder not leading back to
// its own board.
void relay(const LeagueConfig& config, const std::string& name, const std::string& boardId, std::string_view bytes,
           SyncResult& result) {
  for (const LeagueSend& send : config.sends) {
    if (send.boardId == boardId) continue;
    std::string why;
    if (placeFile(send.folder, name, bytes, why)) {
      removeUnsent(send.folder, boardId, name);
      result.relayed.push_back(name + " to " + send.folder);
    } else {
      result.failures.push_back(why);
    }
  }
}

bool sameStandings(const LeaguePacket& a, const LeaguePacket& b) {
  if (a.month != b.month || a.players.size() != b.players.size()) return false;
  for (std::size_t i = 0; i < a.players.size(); ++i) {
    const LeaguePlayer &p = a.players[i], &q = b.players[i];
    if (p.name != q.name || p.bestGame != q.bestGame || p.monthTotal != q.monthTotal || p.lastPlayed != q.lastPlayed)
      return false;
  }
  return true;
}

}  // namespace

LeagueNow leagueNow(pc::Clock& clock) {
  const pc::DosDate d = clock.date();
  const pc::DosTime t = clock.time();
  LeagueNow now;
  now.month = monthOf(d.year, d.month);
  const auto two = [](int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
  };
  now.today = two(d.month) + "-" + two(d.day) + "-" + std::to_string(d.year);
  now.seconds = static_cast<std::uint64_t>(pc::dayNumber(d)) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  return now;
}

std::vector<LeaguePlayer> leaguePlayers(const PlayerTable& table, std::string_view today) {
  std::vector<LeaguePlayer> players;
  for (const PlayerRecord& r : table) {
    if (players.size() == kMaxPacketPlayers) break;
    if (!sameMonth(r.lastPlayed, today)) continue;
    LeaguePlayer p;
    p.name = storedName(r.playerName).str();
    if (p.name.empty()) continue;
    p.bestGame = std::clamp(bestGameValue(r), 0L, kMaxBestGame);
    p.monthTotal = std::clamp(monthTotalValue(r), p.bestGame, kMaxMonthTotal);
    p.lastPlayed = r.lastPlayed.str();
    const bool seen =
        std::any_of(players.begin(), players.end(), [&](const LeaguePlayer& q) { return q.name == p.name; });
    if (!seen) players.push_back(std::move(p));
  }
  return players;
}

void takePackets(const LeagueConfig& config, const LeagueNow& now, SyncResult& result) {
  if (config.receives.empty()) return;
  if (!makeDirectory(storeDir(config))) {
    result.failures.push_back("cannot make the folder " + storeDir(config));
    return;
  }
  const std::string lastMonth = monthBefore(now.month);
  for (const std::string& folder : config.receives) {
    std::string why;
    const auto found = packetsIn(folder, why);
    if (!why.empty()) result.failures.push_back(why);
    for (const auto& [name, parsed] : found) {
      const std::string path = folder + "/" + name;
      std::string bytes, reason;
      LeaguePacket packet;
      if (!readBounded(path, kMaxPacketBytes, bytes, why)) {
        reason = "cannot be read: " + why;
      } else {
        const PacketReading reading = readPacket(bytes, config, parsed.boardId, packet);
        reason = reasonText(reading, parsed.boardId);
      }
      LeaguePacket kept;
      const bool hasKept = reason.empty() && keptPacket(config, parsed.boardId, kept);
      if (!reason.empty()) {
        // refused as it stands
      } else if (packet.sequence != parsed.sequence) {
        reason =
            "named for sequence " + std::to_string(parsed.sequence) + " but holding " + std::to_string(packet.sequence);
      } else if (hasKept && packet.sequence <= kept.sequence) {
        reason = "sequence " + std::to_string(packet.sequence) + " is not newer than " + std::to_string(kept.sequence) +
                 ", already taken from " + parsed.boardId + " (a replay or a late copy)";
      } else if (packet.month != now.month && packet.month != lastMonth) {
        reason = "of the month " + packet.month + ", neither this month (" + now.month + ") nor the last";
      }
      if (!reason.empty()) {
        RejectedPacket r{name, folder, reason, {}};
        r.movedTo = moveAside(config, path, name, why);
        if (r.movedTo.empty()) result.failures.push_back(why);
        result.rejected.push_back(std::move(r));
        continue;
      }
      if (!placeFile(storeDir(config), parsed.boardId + ".tlg", bytes, why)) {
        result.failures.push_back(why);  // left where it is, for the next time
        continue;
      }
      ::unlink(path.c_str());
      result.taken.push_back(name);
      if (config.relay) relay(config, name, parsed.boardId, bytes, result);
    }
  }
}

void sendStandings(const LeagueConfig& config, std::string_view secretKey, const std::vector<LeaguePlayer>& players,
                   const LeagueNow& now, bool always, SyncResult& result) {
  if (!makeDirectory(storeDir(config))) {
    result.failures.push_back("cannot make the folder " + storeDir(config));
    return;
  }
  LeaguePacket packet;
  packet.league = config.league;
  packet.boardId = config.boardId;
  packet.month = now.month;
  packet.players = players;
  LeaguePacket last;
  const bool hasLast = keptPacket(config, config.boardId, last);
  // A packet that could not be put in every folder is sent again, changed
  // or not.
  const std::string unsent = storeDir(config) + "/unsent";
  struct stat st;
  const bool retry = ::lstat(unsent.c_str(), &st) == 0;
  if (hasLast && !always && !retry && sameStandings(packet, last)) return;
  // Never below the clock's count of seconds: a board whose store was lost
  // still sends packets the others take.
  packet.sequence = std::max<std::uint64_t>(hasLast ? last.sequence + 1 : 1, now.seconds);
  const std::string bytes = writePacket(packet, secretKey);
  if (bytes.empty()) {
    result.failures.push_back("cannot sign the packet");
    return;
  }
  const std::string name = packetName(config.boardId, packet.sequence);
  std::string why;
  if (!placeFile(storeDir(config), config.boardId + ".tlg", bytes, why)) {
    result.failures.push_back(why);
    return;
  }
  bool everywhere = true;
  for (const LeagueSend& send : config.sends) {
    if (placeFile(send.folder, name, bytes, why)) {
      removeUnsent(send.folder, config.boardId, name);
    } else {
      result.failures.push_back(why);
      everywhere = false;
    }
  }
  if (everywhere) {
    ::unlink(unsent.c_str());
  } else if (!placeFile(storeDir(config), "unsent", "", why)) {
    result.failures.push_back(why);
  }
  result.written = name;
  result.writtenBytes = bytes.size();
}

std::vector<LeaguePacket> keptPackets(const LeagueConfig& config) {
  std::vector<LeaguePacket> packets;
  for (const LeagueMember& m : config.members) {
    LeaguePacket packet;
    if (m.id != config.boardId && keptPacket(config, m.id, packet)) packets.push_back(std::move(packet));
  }
  return packets;
}

LeagueLock::LeagueLock(const LeagueConfig& config) {
  if (!makeDirectory(storeDir(config))) return;
  const std::string path = storeDir(config) + "/lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

LeagueLock::~LeagueLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tumbla
