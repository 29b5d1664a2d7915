#pragma once
// What the whole-process benchmarks share: a door directory of its own, and
// the bench's end of one loopback line to a process, with the door's
// sysop screen (a pseudo-terminal) kept drained so it never blocks.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/loopback.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// tumbla.cfg for COM1, and a drop file for a caller at the given speed.
struct DoorFiles {
  explicit DoorFiles(const std::string& speedLine = "38400 BAUD,N,8,1") {
    char pattern[] = "/tmp/tumbla-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    std::filesystem::create_directory(root + "/caller");
    std::filesystem::create_directory(root + "/door");
    std::ofstream(root + "/door/tumbla.cfg", std::ios::binary) << "COM1\r\nNO\r\n";
    dropFile(speedLine);
  }
  ~DoorFiles() { std::filesystem::remove_all(root); }
  DoorFiles(const DoorFiles&) = delete;
  DoorFiles& operator=(const DoorFiles&) = delete;

  void dropFile(const std::string& speedLine) const {
    std::ofstream out(root + "/caller/DORINFO1.DEF", std::ios::binary);
    for (const std::string& line :
         {std::string("Bench BBS"), std::string("Sam"), std::string("Sysop"), std::string("COM1"), speedLine,
          std::string("0"), std::string("JOHN"), std::string("BENCH"), std::string("Springfield"), std::string("1"),
          std::string("100"), std::string("60")}) {
      out << line << "\r\n";
    }
  }
  std::string root;
};

class ProcessLine {
 public:
  ProcessLine() = default;
  ~ProcessLine() { stop(); }
  ProcessLine(const ProcessLine&) = delete;
  ProcessLine& operator=(const ProcessLine&) = delete;

  int listen() { return e2e::listenOnLoopback(listener_); }
  bool accept() {
    sock_ = e2e::acceptWithin(listener_, 10000);
    return sock_ >= 0;
  }

  // tumbla on a pseudo-terminal (the sysop's screen) in the files' door
  // directory, with `env` added.
  void startDoor(const std::string& binary, const DoorFiles& files, const std::vector<std::string>& env) {
    pid_ = ::forkpty(&pty_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (::chdir((files.root + "/door").c_str()) != 0) ::_exit(127);
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      const std::string caller = files.root + "/caller";
      const std::string door = files.root + "/door";
      ::execl(binary.c_str(), binary.c_str(), caller.c_str(), door.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::fcntl(pty_, F_SETFL, ::fcntl(pty_, F_GETFL) | O_NONBLOCK);
  }
  // Any other process on the line: `child` runs in it and ends it.
  template <typename Child>
  void startChild(Child child) {
    pid_ = ::fork();
    if (pid_ == 0) {
      child();
      ::_exit(127);
    }
  }

  void stop() {
    if (sock_ >= 0) ::close(sock_);
    sock_ = -1;
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (pty_ >= 0) ::close(pty_);
    pty_ = -1;
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

  pid_t pid() const { return pid_; }
  int socket() const { return sock_; }
  int pty() const { return pty_; }
  bool closed() const { return closed_; }

  void send(char key) { [[maybe_unused]] auto n = ::send(sock_, &key, 1, MSG_NOSIGNAL); }
  void send(const std::string& keys) {
    [[maybe_unused]] auto n = ::send(sock_, keys.data(), keys.size(), MSG_NOSIGNAL);
  }

  // One poll over the line and the screen; false on a time-out or a close.
  bool pump(std::string& got, int timeoutMs) {
    pollfd fds[2] = {{sock_, POLLIN, 0}, {pty_, POLLIN, 0}};
    const int ready = ::poll(fds, pty_ >= 0 ? 2 : 1, timeoutMs);
    if (ready <= 0) return false;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      const ssize_t n = ::recv(sock_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closed_ = true;
        return false;
      }
      got.append(buffer, static_cast<std::size_t>(n));
    }
    if (pty_ >= 0 && (fds[1].revents & POLLIN)) drainScreen();
    return true;
  }
  void drainScreen() {
    char buffer[65536];
    while (pty_ >= 0 && ::read(pty_, buffer, sizeof buffer) > 0) {
    }
  }
  // Reads until `text` came on the line.
  bool waitForText(const std::string& text, std::string& got, int guardMs = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(guardMs);
    while (got.find(text) == std::string::npos) {
      if (Clock::now() > end || closed_) return false;
      pump(got, 50);
    }
    return true;
  }
  bool waitForText(const std::string& text, int guardMs = 10000) {
    std::string got;
    return waitForText(text, got, guardMs);
  }
  // Reads until the line has been quiet for `quietMs`: an answer's length.
  std::string readUntilQuiet(int quietMs) {
    std::string got;
    while (pump(got, quietMs)) {
    }
    return got;
  }

 private:
  int listener_ = -1;
  int sock_ = -1;
  int pty_ = -1;
  pid_t pid_ = -1;
  bool closed_ = false;
};

}  // namespace bench
