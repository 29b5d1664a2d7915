#pragma once
// The caller's end of the line for the benchmarks that count bytes: a
// carrier that stays, no keys, and the count of what the door sends.

#include <cstddef>
#include <cstdint>

#include <string_view>
#include <vector>

#include "game/serial/remote_link.h"
#include "pc/host/link_utf8.h"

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
  void sendBytes(const char* text, std::size_t count) override {
    bytes += count;
    if (!countUtf8) return;
    converted.clear();
    pc::appendCp437AsUtf8(std::string_view(text, count), converted);
    utf8Bytes += converted.size();
  }
  std::size_t bytes = 0;
  // The same bytes as a UTF-8 line (,utf8) sends them, when asked for.
  bool countUtf8 = false;
  std::size_t utf8Bytes = 0;

 private:
  std::vector<char> converted;
};

}  // namespace bench
