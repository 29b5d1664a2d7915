#include "pc/dos/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

namespace {

std::string directoryOf(const std::string& hostPath) {
  const auto slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

// A rename is only lasting once the directory itself is on the disk.
void syncDirectory(const std::string& hostPath) {
  const int dir = ::open(directoryOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// A name beside the target that no other program uses at the same time:
// the process number keeps programs apart, the attempt number replacements
// within one program (and the leftover of a killed one with our number).
int createTemp(const std::string& target, mode_t perms, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, perms);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int FileReplacement::begin(std::string_view dosPath, FileAccess access) {
  discard();
  error_ = 0;
  if (int fault = dos_.takeFault(Dos::Op::create)) return error_ = fault;
  if (int error = dos_.resolveForCreate(dosPath, target_)) return error_ = error;
  struct stat old;
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return error_ = kAccessDenied;
  // A rename would put a new file in place of a read-only one; writing it
  // in place would be refused, and so is this.
  const bool readOnly = (old.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0;
  if (replacing && readOnly) return error_ = kAccessDenied;
  const mode_t perms = access == FileAccess::ownerOnly ? 0600 : 0666;
  fd_ = createTemp(target_, perms, temp_);
  if (fd_ < 0) return error_ = dosErrorFromErrno(errno);
  if (access == FileAccess::ownerOnly) {
    ::fchmod(fd_, 0600);
  } else if (replacing) {
    ::fchmod(fd_, old.st_mode & 07777);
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
    if (n <= 0) return error_ = kWriteFailed;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return kDosOk;
}

int FileReplacement::commit() {
  if (fd_ < 0) return error_ != 0 ? error_ : kWriteFailed;
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = kWriteFailed;
  if (::close(fd_) != 0 && error_ == 0) error_ = kWriteFailed;
  fd_ = -1;
  if (error_ == 0) {
    if (int fault = dos_.takeFault(Dos::Op::rename)) {
      error_ = fault;
    } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      error_ = dosErrorFromErrno(errno);
    }
  }
  if (error_ != 0) {
    ::unlink(temp_.c_str());
  } else {
    syncDirectory(target_);
  }
  temp_.clear();
  return error_;
}

void FileReplacement::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

int replaceFile(const Dos& dos, std::string_view dosPath, std::string_view bytes, FileAccess access) {
  FileReplacement out(dos);
  if (int error = out.begin(dosPath, access)) return error;
  out.write(bytes);
  return out.commit();
}

}  // namespace pc
