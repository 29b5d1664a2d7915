// The cost of the UART driver on the machine model: every byte sent goes
// through the transmit ring, an interrupt and the UART's registers, as on
// the PC; every byte received through the handler into the receive ring.
#include <benchmark/benchmark.h>

#include <string>

#include "game/serial/serial_port.h"
#include "pc/machine/machine.h"
#include "pc/testing/link_memory.h"

namespace {

void BM_SendScreenPieces(benchmark::State& state) {
  pc::Machine machine;
  pc::MemoryLink line;
  machine.attach(1, &line);
  tumbla::SerialPort port(machine);
  port.openPort(1);
  const std::string piece(255, 'x');
  for (auto _ : state) {
    port.sendBytes(piece);
    if (line.sent().size() > (1 << 20)) line.takeSent();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 255);
}
BENCHMARK(BM_SendScreenPieces);

void BM_ReceiveKeys(benchmark::State& state) {
  pc::Machine machine;
  pc::MemoryLink line;
  machine.attach(1, &line);
  tumbla::SerialPort port(machine);
  port.openPort(1);
  const std::string keys(64, 'k');
  for (auto _ : state) {
    line.callerSends(keys);
    while (!port.receiveBufferEmpty()) benchmark::DoNotOptimize(port.receiveByte());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_ReceiveKeys);

}  // namespace

BENCHMARK_MAIN();
