#pragma once
// A link held in memory, for tests: the test is the caller. It types bytes,
// reads what the program sent, hangs up, and can play a slow line that takes
// only so many bytes between two services of the PC's idle wait.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "pc/host/idle.h"
#include "pc/machine/link.h"

namespace pc {

class MemoryLink final : public Link, public IdleSource {
 public:
  // The caller's bytes arrive now (the port sees them at once).
  void callerSends(std::string_view bytes);
  // What the program sent, all of it or since the last take.
  const std::string& sent() const { return sent_; }
  std::string takeSent();
  std::size_t waitingForProgram() const { return fromCaller_.size(); }

  void hangUp();   // carrier and DSR drop
  void connect();  // carrier and DSR come up (the state a link starts in)
  void setLines(ModemLines lines);

  // A slow line: at most `bytes` are taken between two services (0: no limit).
  void setWindow(std::size_t bytes) { window_ = bytes; }
  const LineSettings& settings() const { return settings_; }
  int configureCount() const { return configureCount_; }

  // Link
  ModemLines modemLines() const override { return lines_; }
  bool receive(std::uint8_t& byte) override;
  bool canSend() override;
  void send(std::uint8_t byte) override;
  bool offer(std::uint8_t byte) override;
  void configure(const LineSettings& settings) override;

  // IdleSource: each service is a moment the caller reads the line.
  int pollFd() const override { return -1; }
  short pollEvents() const override { return 0; }
  void onReady(short revents) override;

 private:
  ModemLines lines_{true, true, true, false};
  std::deque<std::uint8_t> fromCaller_;
  std::string sent_;
  std::size_t taken_ = 0;  // bytes sent since the last service
  std::size_t window_ = 0;
  LineSettings settings_;
  int configureCount_ = 0;
};

}  // namespace pc
