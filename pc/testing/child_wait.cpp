/*
 * Alternates a non-blocking waitpid() with a poll() that sleeps until the child ends or the guard
 * runs out.
 */
#include "pc/testing/child_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace pc {

bool waitForChild(pid_t pid, int& status, int guardMs) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
  // A descriptor that turns readable when the child ends: the wait sleeps
  // in poll() rather than spinning.
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // A result of 0 means the child still runs; like EINTR, it goes on to the guard check.
    if (done == pid || (done < 0 && errno != EINTR)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(guard - std::chrono::steady_clock::now());
    // Comes after waitpid(), so a child already ended counts as in time even with guardMs 0.
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      if (pidFd >= 0) ::close(pidFd);
      return false;
    }
    // Without a pidfd, poll() watches nothing and just sleeps 5 ms before the next waitpid().
    pollfd ended{pidFd, POLLIN, 0};
    ::poll(pidFd >= 0 ? &ended : nullptr, pidFd >= 0 ? 1 : 0, pidFd >= 0 ? static_cast<int>(left.count()) : 5);
  }
  if (pidFd >= 0) ::close(pidFd);
  return true;
}

}  // namespace pc
