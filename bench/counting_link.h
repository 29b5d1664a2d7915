#pragma once
// The caller's end of the line for the benchmarks that count bytes: a
// carrier that stays, no keys, and the count of what the door sends.

#include <cstddef>
#include <cstdint>

#include "game/serial/remote_link.h"

namespace bench {

class CountingLink final : public tumbla::RemoteLink {
 public:
  int openPort(int) override { return 0; }
  void closePort() override {}
  void setLineFormat(int, int) override {}
  void setSpeed(long) override {}
  void clearReceiveBuffer() override {}
  void clearTransmitBuffer() override {}
  bool carrierPresent() override { return true; }
  bool receiveBufferEmpty() override { return true; }
  std::uint8_t receiveByte() override { return 0; }
  void sendBytes(const char*, std::size_t count) override { bytes += count; }
  std::size_t bytes = 0;
};

}  // namespace bench
