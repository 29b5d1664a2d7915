#pragma once
// A built program started on a pseudo-terminal, as a sysop starts it in a
// terminal window: the test reads what it draws and types its keys.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

class PtyProcess {
 public:
  // Starts `argv` in `directory` with `env` added to the environment; its
  // stderr goes to the terminal too, or appends to `stderrFile` when one is
  // named (a host that keeps its doors' stderr in its own log).
  PtyProcess(const std::vector<std::string>& argv, const std::string& directory,
             const std::vector<std::string>& env = {}, const std::string& stderrFile = "") {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    ::tcgetattr(slave_, &original_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, 0);
      ::dup2(slave_, 1);
      if (stderrFile.empty()) {
        ::dup2(slave_, 2);
      } else {
        const int log = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log < 0) ::_exit(127);
        ::dup2(log, 2);
      }
      ::close(master_);
      if (::chdir(directory.c_str()) != 0) ::_exit(127);
      for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ~PtyProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }

  // Reads output until `text` has appeared (or the guard of a few seconds
  // passes, which only a broken program reaches).
  bool waitFor(const std::string& text, int guardMs = 10000) {
    for (int waited = 0; output_.find(text) == std::string::npos; waited += 50) {
      if (waited > guardMs) return false;
      readSome(50);
    }
    return true;
  }
  // Reads output until `shown(output)` holds.
  template <typename Condition>
  bool waitUntil(Condition shown, int guardMs = 10000) {
    for (int waited = 0; !shown(output_); waited += 50) {
      if (waited > guardMs) return false;
      readSome(50);
    }
    return true;
  }
  void type(const std::string& keys) { [[maybe_unused]] auto n = ::write(master_, keys.data(), keys.size()); }
  void signal(int sig) { ::kill(pid_, sig); }
  pid_t pid() const { return pid_; }
  // The host closes its end of the terminal, as a host does when its
  // caller is gone: the kernel hangs the terminal up.
  void closeTerminal() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  // Waits for the end of the program; returns its exit code, or 128 + signal,
  // or kStillRunning when it had not ended by the guard (then it is killed).
  static constexpr int kStillRunning = -1;
  int wait(int guardMs = 30000) {
    int status = 0;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    for (;;) {
      readSome(20);
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() > guard) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
        return kStillRunning;
      }
    }
    exited_ = true;
    status_ = status;
    readSome(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // After wait(): whether the program was ended by `sig` itself (a crash),
  // not by an exit with a code.
  bool killedBy(int sig) const { return WIFSIGNALED(status_) && WTERMSIG(status_) == sig; }

  termios terminalMode() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode;
  }
  const termios& originalMode() const { return original_; }
  const std::string& output() const { return output_; }
  void clearOutput() { output_.clear(); }

 private:
  void readSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    while (::poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
      timeoutMs = 0;
    }
  }
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  termios original_{};
  std::string output_;
};

inline bool sameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

}  // namespace e2e
