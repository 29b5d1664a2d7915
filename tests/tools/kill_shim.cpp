// Loaded with LD_PRELOAD into a program under test: counts the calls that
// make a file's state lasting or change a directory (rename, unlink,
// fsync and their relatives) and kills the program with SIGKILL at one of
// them, before or after the call, as a power cut or kill -9 would.
//
//   SHIM_KILL_AT=N        the Nth such call, counting from 1 (unset: none)
//   SHIM_KILL_WHEN=before the call is not made; "after" (the default): it is
//   SHIM_TRACE=FILE       each call appended as a line: "rename a b"
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long callsSoFar = 0;

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string pathOfFd(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
}

void trace(const std::string& line) {
  const char* file = std::getenv("SHIM_TRACE");
  if (file == nullptr) return;
  const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) < 0) {
  }
  ::close(fd);
}

// Whether this call is the one to die at, before or after it.
bool dieAt(const char* when) {
  const char* at = std::getenv("SHIM_KILL_AT");
  if (at == nullptr || std::atol(at) != callsSoFar) return false;
  const char* set = std::getenv("SHIM_KILL_WHEN");
  return std::strcmp(set != nullptr ? set : "after", when) == 0;
}

template <typename Call>
int point(const std::string& what, Call call) {
  ++callsSoFar;
  trace(what);
  if (dieAt("before")) ::raise(SIGKILL);
  const int result = call();
  if (dieAt("after")) ::raise(SIGKILL);
  return result;
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  return point(std::string("rename ") + from + " " + to,
               [&] { return real<int (*)(const char*, const char*)>("rename")(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  return point(std::string("renameat ") + from + " " + to,
               [&] { return real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to); });
}

int unlink(const char* path) {
  return point(std::string("unlink ") + path, [&] { return real<int (*)(const char*)>("unlink")(path); });
}

int unlinkat(int dir, const char* path, int flags) {
  return point(std::string("unlinkat ") + path,
               [&] { return real<int (*)(int, const char*, int)>("unlinkat")(dir, path, flags); });
}

int fsync(int fd) {
  return point("fsync " + pathOfFd(fd), [&] { return real<int (*)(int)>("fsync")(fd); });
}

int fdatasync(int fd) {
  return point("fdatasync " + pathOfFd(fd), [&] { return real<int (*)(int)>("fdatasync")(fd); });
}
}
