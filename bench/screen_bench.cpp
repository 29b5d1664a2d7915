// The local screen's cost: ANSI.SYS rendering a full colour screen, and the
// presenter mirroring a whole screen or a small change onto a terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "pc/bios/console.h"
#include "pc/host/presenter.h"

namespace {

// A framed, coloured full screen of the kind the programs send.
std::string colourScreen() {
  std::string s = "\x1b[0m\x1b[2J";
  for (int row = 1; row <= 25; ++row) {
    s += "\x1b[" + std::to_string(row) + ";1H\x1b[0;1;3" + std::to_string(row % 8) + ";4" +
         std::to_string((row + 3) % 8) + "m";
    s += '\xBA';
    for (int col = 2; col < 80; ++col) s += static_cast<char>(col % 3 == 0 ? '\xDB' : 'a' + col % 26);
    s += '\xBA';
  }
  return s;
}

void BM_AnsiFullScreen(benchmark::State& state) {
  const std::string screen = colourScreen();
  pc::Console console;
  for (auto _ : state) {
    console.write(screen);
    benchmark::DoNotOptimize(console.screen().at(25, 80));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * screen.size()));
}
BENCHMARK(BM_AnsiFullScreen);

void BM_PresentFullScreen(benchmark::State& state) {
  const int devNull = ::open("/dev/null", O_WRONLY);
  const std::string screen = colourScreen();
  pc::Console console;
  for (auto _ : state) {
    pc::Presenter presenter(devNull);  // a fresh presenter draws every cell
    console.write(screen);
    presenter.present(console.screen());
  }
  ::close(devNull);
}
BENCHMARK(BM_PresentFullScreen);

void BM_PresentSmallChange(benchmark::State& state) {
  const int devNull = ::open("/dev/null", O_WRONLY);
  pc::Console console;
  console.write(colourScreen());
  pc::Presenter presenter(devNull);
  presenter.present(console.screen());
  int minutes = 0;
  for (auto _ : state) {
    // The minutes-left field, as the game redraws it on every roll.
    console.write("\x1b[0;1;33;44m\x1b[17;6H" + std::to_string(minutes++ % 60) + " \x1b[0;1;37;44mmin.");
    presenter.present(console.screen());
  }
  ::close(devNull);
}
BENCHMARK(BM_PresentSmallChange);

}  // namespace

BENCHMARK_MAIN();
