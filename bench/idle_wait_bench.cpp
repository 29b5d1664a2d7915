// A program polling an empty keyboard in a tight loop, as a door waiting at
// its menu does, must cost almost nothing: the PC idles in poll() until a
// key or the check's deadline (here a second away). Reports the share of a
// core used over 5 seconds.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include "pc/bios/console.h"
#include "pc/dos/clock.h"
#include "pc/dos/exit_chain.h"
#include "pc/host/host_keyboard.h"
#include "pc/host/idle.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_IdleKeyboardPolling(benchmark::State& state) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  pc::HostClock clock;
  pc::Console console;
  pc::ExitChain exits;
  pc::HostIdle idle(clock, console, exits);
  idle.setKeyboardFd(slave);
  pc::HostKeyboard keyboard(slave, clock, idle);
  const std::int64_t seconds = state.range(0);
  for (auto _ : state) {
    const double cpuBefore = cpuSeconds();
    const std::int64_t start = clock.monotonicMs();
    long checks = 0;
    while (clock.monotonicMs() - start < seconds * 1000) {
      benchmark::DoNotOptimize(keyboard.keyWaitingUntil(clock.monotonicMs() + 1000));
      ++checks;
    }
    const double cpu = cpuSeconds() - cpuBefore;
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / static_cast<double>(seconds);
    state.counters["key_checks"] = static_cast<double>(checks);
  }
  ::close(master);
  ::close(slave);
}
BENCHMARK(BM_IdleKeyboardPolling)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
