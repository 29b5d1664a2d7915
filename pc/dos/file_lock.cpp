#include "pc/dos/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

namespace {

// Opened without waiting: a FIFO in the file's place opens at once and is
// then refused, as is anything that is not a regular file. A reader that
// does not create the file opens it for reading only.
int openForLock(const Dos& dos, const std::string& hostPath, bool create, int& error) {
  int fd = create ? ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666) : -1;
  if (!create || (fd < 0 && (errno == EACCES || errno == EROFS)))
    fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = dos.failed(errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);  // only opened, never written: the close cannot lose anything
    error = dos.failedFor(kNotARegularFile, kAccessDenied);
    return -1;
  }
  return fd;
}

// Whether the descriptor still names the file at the path: a holder before
// us may have renamed a new file over the one we waited on.
bool stillInPlace(int fd, const std::string& hostPath) {
  struct stat held, named;
  if (::fstat(fd, &held) != 0 || ::stat(hostPath.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

int FileLock::acquire(std::string_view dosPath, bool wait, bool create) {
  unlock();
  for (;;) {
    std::string host;
    if (int error = create ? dos_.resolveForCreate(dosPath, host) : dos_.resolveExisting(dosPath, host)) return error;
    int openError = 0;
    const int fd = openForLock(dos_, host, create, openError);
    if (fd < 0) return openError;
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int error = errno == EWOULDBLOCK ? kAccessDenied : dos_.failed(errno);
      ::close(fd);  // as above: only opened
      return error;
    }
    if (stillInPlace(fd, host)) {
      fd_ = fd;
      return kDosOk;
    }
    ::close(fd);  // the file was replaced meanwhile: try its successor
  }
}

int FileLock::lock(std::string_view dosPath) { return acquire(dosPath, true); }

int FileLock::tryLock(std::string_view dosPath) { return acquire(dosPath, false); }

int FileLock::lockExisting(std::string_view dosPath) { return acquire(dosPath, true, false); }

void FileLock::unlock() {
  if (fd_ < 0) return;
  // Unchecked: the close releases the lock in any case, and the lock file
  // itself holds nothing.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace pc
