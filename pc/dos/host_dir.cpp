#include "pc/dos/host_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

std::string directoryOf(const std::string& hostPath) {
  const auto slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

std::string nameOf(const std::string& hostPath) {
  const auto slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string inDirectory(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

namespace {

int syncOpened(const std::string& hostPath, int flags) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);  // read only: nothing to lose
  return error;
}

}  // namespace

int syncDirectory(const std::string& dir) { return syncOpened(dir, O_DIRECTORY); }

// Opened without waiting: a FIFO in a file's place is not waited on.
int syncFile(const std::string& hostPath) { return syncOpened(hostPath, O_NONBLOCK); }

}  // namespace pc
