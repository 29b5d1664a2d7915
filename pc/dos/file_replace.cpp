#include "pc/dos/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/dos/host_dir.h"

namespace pc {

namespace {

constexpr std::string_view kTempMark = ".new-";

// A name beside the target that no other program uses at the same time:
// the process number keeps programs apart, the attempt number replacements
// within one program (and the leftover of a killed one with our number).
int createTemp(const std::string& target, mode_t perms, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, perms);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The process number in what follows a name's mark ("PID-N"), or 0.
long ownerAfterMark(std::string_view rest) {
  const std::string digits(rest);
  char* end = nullptr;
  const long pid = std::strtol(digits.c_str(), &end, 10);
  if (end == digits.c_str() || *end != '-' || pid <= 0) return 0;
  const std::string_view attempt(end + 1);
  if (attempt.empty() || attempt.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return pid;
}

// The process number of a temporary file of `name` ("name.new-PID-N"), or 0.
long tempOwner(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + kTempMark.size()) return 0;
  if (::strncasecmp(entry.data(), name.data(), name.size()) != 0) return 0;
  entry.remove_prefix(name.size());
  if (entry.substr(0, kTempMark.size()) != kTempMark) return 0;
  return ownerAfterMark(entry.substr(kTempMark.size()));
}

// The same for a temporary file of any name.
long anyTempOwner(std::string_view entry) {
  const std::size_t mark = entry.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  return ownerAfterMark(entry.substr(mark + kTempMark.size()));
}

bool processGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

bool isRegularFile(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Removes, beside `target`: the temporary files of `target`'s name whose
// program no longer runs, and (once the new file is in place) every other
// spelling of its name.
void tidyBeside(const std::string& target, bool otherSpellings) {
  const std::string dir = directoryOf(target);
  const std::string name = nameOf(target);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> doomed;
  while (dirent* entry = ::readdir(d)) {
    const std::string_view found = entry->d_name;
    if (found == name) continue;
    const long owner = tempOwner(found, name);
    const bool staleTemp = owner != 0 && owner != ::getpid() && processGone(owner);
    const bool spelling = otherSpellings && ::strcasecmp(entry->d_name, name.c_str()) == 0;
    if (staleTemp || spelling) doomed.push_back(inDirectory(dir, entry->d_name));
  }
  ::closedir(d);  // read only: a failed close loses nothing
  // Unchecked: a leftover that cannot be removed is tried again next time.
  for (const std::string& path : doomed) {
    if (isRegularFile(path)) ::unlink(path.c_str());
  }
}

}  // namespace

int FileReplacement::begin(std::string_view dosPath, FileAccess access, bool tidy) {
  discard();
  error_ = 0;
  finished_ = false;
  if (int fault = dos_.takeFault(Dos::Op::create)) return error_ = fault;
  std::string old;
  if (int error = dos_.resolveForCreate(dosPath, old)) return error_ = error;
  if (int error = dos_.resolveNewName(dosPath, target_)) return error_ = error;
  struct stat oldStat;
  const bool replacing = ::stat(old.c_str(), &oldStat) == 0;
  // A FIFO or a device would block or be destroyed by the rename.
  if (replacing && !S_ISREG(oldStat.st_mode)) return error_ = dos_.failed(EACCES, kAccessDenied);
  // A rename would put a new file in place of a read-only one; writing it
  // in place would be refused, and so is this.
  if (replacing && ((oldStat.st_mode & 0222) == 0 || ::access(old.c_str(), W_OK) != 0)) {
    return error_ = dos_.failed(EACCES, kAccessDenied);
  }
  if (tidy) tidyBeside(target_, false);
  const mode_t perms = access == FileAccess::ownerOnly ? 0600 : 0666;
  fd_ = createTemp(target_, perms, temp_);
  if (fd_ < 0) {
    temp_.clear();
    return error_ = dos_.failed(errno);
  }
  // The new file takes the rights of the one it replaces; a file for the
  // owner only was created so (the umask only takes rights away), so
  // nothing is checked there. Failing to keep a replaced file's narrower
  // rights would show it to others: that is a failure.
  if (access == FileAccess::ownerOnly) {
    ::fchmod(fd_, 0600);
  } else if (replacing && ::fchmod(fd_, oldStat.st_mode & 07777) != 0) {
    const int error = errno;
    discard();
    return error_ = dos_.failed(error);
  }
  // A sysop who runs a program as root on the BBS's files must not leave
  // them to root: the replaced file keeps its owner and group. Unchecked:
  // only root may give a file away, and anyone else's new file is theirs,
  // as the old one was.
  if (replacing && (oldStat.st_uid != ::geteuid() || oldStat.st_gid != ::getegid())) {
    (void)!::fchown(fd_, oldStat.st_uid, oldStat.st_gid);
  }
  return kDosOk;
}

int FileReplacement::write(std::string_view bytes) {
  if (error_ != 0) return error_;
  if (fd_ < 0) return error_ = kWriteFailed;
  if (int fault = dos_.takeFault(Dos::Op::write)) return error_ = fault;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return error_ = dos_.failed(n < 0 ? errno : ENOSPC, kWriteFailed);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return kDosOk;
}

void FileReplacement::startWriteback() {
  // Unchecked: only a hint; finishWriting's flush is what counts.
  if (fd_ >= 0 && error_ == 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int FileReplacement::finishWriting() {
  if (finished_) return error_;
  finished_ = true;
  if (fd_ < 0) return error_ != 0 ? error_ : (error_ = kWriteFailed);
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = dos_.failed(errno, kWriteFailed);
  if (::close(fd_) != 0 && error_ == 0) error_ = dos_.failed(errno, kWriteFailed);
  fd_ = -1;
  if (error_ != 0) discard();
  return error_;
}

int FileReplacement::putInPlace() {
  if (int error = finishWriting()) return error;
  if (temp_.empty()) return error_ = kWriteFailed;
  if (int fault = dos_.takeFault(Dos::Op::rename)) {
    error_ = fault;
  } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error_ = dos_.failed(errno);
  }
  if (error_ != 0) {
    discard();
    return error_;
  }
  temp_.clear();
  tidyBeside(target_, true);
  syncDirectory(directoryOf(target_));  // unchecked: the new file is in place, nothing to undo
  return kDosOk;
}

int FileReplacement::commit() { return putInPlace(); }

// Unchecked: the new file is given up, and nothing of the old one is touched.
void FileReplacement::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

int checkReplaceable(const Dos& dos, std::string_view dosPath) {
  std::string target;
  if (int error = dos.resolveForCreate(dosPath, target)) return error;
  const auto refused = [&dos](int hostErrno, const char* what) {
    return dos.failedFor(std::string(std::strerror(hostErrno)) + what, kAccessDenied);
  };
  const std::string dir = directoryOf(target);
  struct stat dirStat;
  if (::stat(dir.c_str(), &dirStat) != 0) return dos.failed(errno);
  if ((dirStat.st_mode & 0222) == 0) return refused(EACCES, " (the directory)");
  if (::access(dir.c_str(), W_OK) != 0) return refused(errno, " (the directory)");
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return errno == ENOENT ? kDosOk : dos.failed(errno);
  if (!S_ISREG(st.st_mode)) return dos.failedFor(kNotARegularFile, kAccessDenied);
  if ((st.st_mode & 0222) == 0) return refused(EACCES, "");
  if (::access(target.c_str(), W_OK) != 0) return refused(errno, "");
  if ((st.st_mode & 0444) == 0) return refused(EACCES, " (the file cannot be read)");
  if (::access(target.c_str(), R_OK) != 0) return refused(errno, " (the file cannot be read)");
  return kDosOk;
}

int replaceFile(const Dos& dos, std::string_view dosPath, std::string_view bytes, FileAccess access) {
  FileReplacement out(dos);
  if (int error = out.begin(dosPath, access)) return error;
  out.write(bytes);  // an error sticks: the commit reports it
  return out.commit();
}

bool isLeftover(std::string_view entryName) {
  const long owner = anyTempOwner(entryName);
  return owner != 0 && owner != ::getpid() && processGone(owner);
}

void removeLeftover(const std::string& hostPath) {
  if (isRegularFile(hostPath)) ::unlink(hostPath.c_str());
}

void removeLeftoversIn(const std::string& hostDir) {
  DIR* d = ::opendir(hostDir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> doomed;
  while (dirent* entry = ::readdir(d)) {
    if (isLeftover(entry->d_name)) doomed.push_back(inDirectory(hostDir, entry->d_name));
  }
  ::closedir(d);  // read only: a failed close loses nothing
  for (const std::string& path : doomed) removeLeftover(path);
}

int removeLeftovers(const Dos& dos, std::string_view dosPath) {
  std::string target;
  if (int error = dos.resolveNewName(dosPath, target)) return error;
  tidyBeside(target, false);
  return kDosOk;
}

}  // namespace pc
