// Making and loading a board's keys. The secret key file is created for its
// owner only and refused when anyone else may read it, as ssh does.
#include "game/league/league_keys.h"

#include <fcntl.h>
#include <string.h>  // explicit_bzero
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "game/league/league_packet.h"
#include "game/league/sodium_library.h"

namespace tumbla {

namespace {

std::string inDoor(const std::string& doorDirectory, std::string_view name) {
  return (doorDirectory.empty() ? std::string(".") : doorDirectory) + "/" + std::string(name);
}

// A write may take only part of the bytes, so the rest is offered again until none is left. An
// interrupted call is repeated; a write that takes nothing counts as a failure.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool writeNewFile(const std::string& path, std::string_view bytes, mode_t mode, std::string& failure) {
  // O_EXCL makes the creation fail if the name exists, even as a link, so this function never
  // overwrites a file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    failure = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  // The mode asked for, whatever the umask made of it.
  const bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved because the close below may change errno. The close comes first in the condition, so the
  // descriptor is released on success and failure alike.
  const int error = errno;
  if (::close(fd) != 0 || !ok) {
    failure = "cannot write " + path + ": " + std::strerror(ok ? errno : error);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

void forgetSecretKey(std::string& key) {
  // The wipe must come before clear(), which sets the size to 0 but may leave the bytes in memory.
  // Unlike a plain memset, explicit_bzero is not optimised away.
  if (!key.empty()) explicit_bzero(key.data(), key.size());
  key.clear();
}

std::string makeLeagueKeys(const std::string& doorDirectory, std::string& failure) {
  const SodiumLibrary* sodium = sodiumLibrary(&failure);
  if (sodium == nullptr) return {};
  const std::string secretPath = inDoor(doorDirectory, kSecretKeyFile);
  const std::string publicPath = inDoor(doorDirectory, kPublicKeyFile);
  struct stat st;
  // lstat also sees a link that points nowhere. O_EXCL in writeNewFile still decides if a file
  // appears between this check and the creation.
  if (::lstat(secretPath.c_str(), &st) == 0) {
    failure = secretPath + " already exists: a board keeps its key (remove it first to make a new one)";
    return {};
  }
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  sodium->signKeypair(pk, sk);
  std::string secretHex = toHex(std::string_view(reinterpret_cast<const char*>(sk), sizeof sk)) + "\n";
  explicit_bzero(sk, sizeof sk);
  const std::string publicHex = toHex(std::string_view(reinterpret_cast<const char*>(pk), sizeof pk));
  // The result is kept instead of returned at once, so the hex copy of the secret is wiped whether
  // or not the write succeeded. The old public key file is removed only once the new secret key is
  // stored.
  const bool written = writeNewFile(secretPath, secretHex, 0600, failure);
  explicit_bzero(secretHex.data(), secretHex.size());
  if (!written) return {};
  ::unlink(publicPath.c_str());  // only the public half: anyone may have it
  if (!writeNewFile(publicPath, publicHex + "\n", 0644, failure)) return {};
  return publicHex;
}

// `config` must come from a league file that was read without failure, since self() needs this
// board among the members.
std::string loadSecretKey(const LeagueConfig& config, std::string& failure) {
  const std::string path = inDoor(config.doorDirectory, kSecretKeyFile);
  if (sodiumLibrary(&failure) == nullptr) return {};
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failure = "cannot read the secret key " + path + ": " + std::strerror(errno) +
              (errno == ENOENT ? " (tumbla --league-keygen makes it)" : "");
    return {};
  }
  struct stat st;
  // The mask 077 covers the group's and others' bits: mode 0600 leaves 0 and passes, mode 0640
  // leaves 040 and is refused.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
    ::close(fd);
    failure = "the secret key " + path + " must be a file of this user's that no one else may read (chmod 600)";
    return {};
  }
  // Room for 128 digits, a line end and one byte more. A longer file fills all 130 bytes, so it
  // cannot come down to 128 digits and fails in fromHex.
  char text[2 * kSecretKeyBytes + 2] = {};
  std::size_t got = 0;
  for (ssize_t n; got < sizeof text && (n = ::read(fd, text + got, sizeof text - got)) > 0;) got += n;
  ::close(fd);
  std::string key;
  std::string_view hex(text, got);
  if (!hex.empty() && hex.back() == '\n') hex.remove_suffix(1);
  const bool read = fromHex(hex, kSecretKeyBytes, key);
  // `hex` is a view of this buffer, so it must not be used after the wipe.
  explicit_bzero(text, sizeof text);
  if (!read) {
    // fromHex may have decoded part of the key before it met a wrong digit.
    forgetSecretKey(key);
    failure = "the secret key " + path + " is not 128 hex digits";
    return {};
  }
  // libsodium's secret key ends with its public key.
  if (key.substr(kSecretKeyBytes - kPublicKeyBytes) != config.self().publicKey) {
    forgetSecretKey(key);
    failure = "the secret key " + path + " does not belong to the public key of this board's member line (" +
              config.boardId + ")";
    return {};
  }
  return key;
}

}  // namespace tumbla
