// The serial path alone: a screen's bytes through the game's driver, its
// transmit ring, the UART's THR and one THR-empty interrupt a byte, the
// 8259, and out to a line that takes them as the host's link does (into
// its batch, written out when full). No system calls, no screen work.
//
//   serial_path_bench [--bytes N] [--rounds R]
//       prints ns a byte, min / median / max over R rounds of N bytes
//   serial_path_bench --once N
//       sends N bytes once and prints nothing: the instruction count of two
//       runs under callgrind, taken apart, is the cost of the bytes between
//
// A line of output: "serial-path <bytes> <min> <median> <max> <interrupts>".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/serial/serial_port.h"
#include "pc/machine/machine.h"

namespace {

// What the host's link does with a byte, without the host: a batch of
// bytes lent to the UART, emptied when full as a write would.
class BatchLink final : public pc::Link {
 public:
  BatchLink() : batch_(kBatch) { lendBatch(); }
  pc::ModemLines modemLines() const override { return {true, true, true, false}; }
  bool receive(std::uint8_t&) override { return false; }
  bool canSend() override { return true; }
  void send(std::uint8_t byte) override {
    written_ += lentUsed();
    lendBatch();
    batch_[0] = byte;
    lend(batch_.data() + 1, batch_.data() + batch_.size());
  }
  std::uint64_t taken() const { return written_ + lentUsed(); }

 private:
  static constexpr std::size_t kBatch = 32 * 1024;
  void lendBatch() { lend(batch_.data(), batch_.data() + batch_.size()); }
  std::size_t lentUsed() const { return static_cast<std::size_t>(lentNext() - batch_.data()); }
  std::vector<std::uint8_t> batch_;
  std::uint64_t written_ = 0;
};

// A screen's bytes: text, colour changes and positions, in 255-byte pieces
// as the screens are cut.
std::string screenBytes(std::size_t count) {
  static const char kPattern[] = "\x1b[1;33m\xdb\xdb Score \x1b[0;36m 12 \x1b[5;20H\xb3 Chance \xb3";
  std::string bytes;
  while (bytes.size() < count) bytes += kPattern;
  bytes.resize(count);
  return bytes;
}

void sendAll(tumbla::SerialPort& port, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    port.sendBytes(bytes.data() + at, std::min<std::size_t>(255, bytes.size() - at));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t bytes = 1 << 20;
  int rounds = 15;
  bool once = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--bytes") == 0) bytes = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--once") == 0) {
      bytes = std::strtoul(argv[i + 1], nullptr, 10);
      once = true;
    }
  }
  pc::Machine machine;
  BatchLink line;
  machine.attach(1, &line);
  tumbla::SerialPort port(machine);
  if (port.openPort(1) != 0) return 1;
  const std::string screen = screenBytes(bytes);
  if (once) {
    sendAll(port, screen);
    return line.taken() == bytes ? 0 : 1;
  }
  sendAll(port, screen);  // warm
  std::vector<double> nsPerByte;
  const std::uint64_t interruptsBefore = machine.interruptsDelivered();
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    sendAll(port, screen);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    nsPerByte.push_back(took.count() / static_cast<double>(bytes));
  }
  std::sort(nsPerByte.begin(), nsPerByte.end());
  const double interrupts = static_cast<double>(machine.interruptsDelivered() - interruptsBefore);
  std::printf("serial-path %zu %.2f %.2f %.2f %.4f\n", bytes, nsPerByte.front(), nsPerByte[nsPerByte.size() / 2],
              nsPerByte.back(), interrupts / static_cast<double>(bytes) / rounds);
  return line.taken() == bytes * static_cast<std::uint64_t>(rounds + 1) ? 0 : 1;  // the warm-up and the rounds
}
