#pragma once
// The caller at the far end of a door's TCP link: it waits for the door to
// connect (or dials a door that listens), renders what arrives on its own
// ANSI screen and types keys.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "loopback.h"
#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/screen_model.h"

namespace e2e {

// A loopback port no one listens on just now.
inline int freeLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(probe);
  return ntohs(addr.sin_port);
}

// Telnet commands out of what a telnet client receives: IAC and a
// negotiation, or a doubled IAC that stands for the byte FF. The commands
// are added to `commands`.
inline std::string withoutTelnet(const std::string& bytes, std::string& commands) {
  std::string data;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\xFF' || i + 1 >= bytes.size()) {
      data.push_back(bytes[i]);
    } else if (bytes[i + 1] == '\xFF') {
      data.push_back('\xFF');
      ++i;
    } else {
      commands.append(bytes, i, 3);
      i += 2;
    }
  }
  return data;
}

class TcpCaller {
 public:
  TcpCaller() = default;
  ~TcpCaller() {
    hangUp();
    if (listener_ >= 0) ::close(listener_);
  }
  TcpCaller(const TcpCaller&) = delete;
  TcpCaller& operator=(const TcpCaller&) = delete;

  // Listens on a loopback port for a door that connects; returns the port.
  int listen() { return listenOnLoopback(listener_); }
  // Waits for the door to connect (a guard only a broken door reaches).
  bool accept(int guardMs = 10000) {
    fd_ = acceptWithin(listener_, guardMs);
    return fd_ >= 0;
  }
  // Dials a door that listens, until it answers.
  bool dial(int port, int guardMs = 10000) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (std::chrono::steady_clock::now() < guard) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        fd_ = fd;
        return true;
      }
      ::close(fd);
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 10);  // the door is still starting
    }
    return false;
  }

  void type(const std::string& keys) { [[maybe_unused]] auto n = ::send(fd_, keys.data(), keys.size(), MSG_NOSIGNAL); }
  void hangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Reads until `done` holds for the screen (or the guard passes).
  bool waitFor(const std::function<bool(const pc::ScreenModel&)>& done, int guardMs = 10000) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (!done(screen_)) {
      if (std::chrono::steady_clock::now() > guard || !readSome(50)) return done(screen_);
    }
    return true;
  }
  bool waitForText(const std::string& text, int guardMs = 10000) {
    return waitFor([&](const pc::ScreenModel&) { return received_.find(text, seenFrom_) != std::string::npos; },
                   guardMs);
  }
  // Reads until the door closes the line.
  bool waitForEnd(int guardMs = 10000) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (std::chrono::steady_clock::now() < guard) {
      if (!readSome(50)) return true;
    }
    return false;
  }

  const pc::ScreenModel& screen() const { return screen_; }
  const std::string& received() const { return received_; }
  // Later text waits look only at what arrives from now on.
  void markSeen() { seenFrom_ = received_.size(); }
  // A filter for what arrives before it reaches the screen (telnet commands).
  void setFilter(std::function<std::string(const std::string&)> filter) { filter_ = std::move(filter); }

 private:
  // False when the line is closed.
  bool readSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    std::string bytes(buffer, static_cast<std::size_t>(n));
    if (filter_) bytes = filter_(bytes);
    received_ += bytes;
    ansi_.write(bytes);
    return true;
  }

  int listener_ = -1;
  int fd_ = -1;
  std::string received_;
  std::size_t seenFrom_ = 0;
  pc::ScreenModel screen_;
  pc::AnsiInterpreter ansi_{screen_};
  std::function<std::string(const std::string&)> filter_;
};

}  // namespace e2e
