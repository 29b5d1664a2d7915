// The converter's own work, apart from its fixed pauses: a whole run on the
// test PC (configuration, banner, DOOR.SYS read, GAP DOOR.SYS or
// CALLINFO.BBS written, exit box), and the two stored screens rendered.
#include <benchmark/benchmark.h>

#include "converter/run_converter.h"
#include "converter/screens/banner_screen.h"
#include "converter/screens/screen_output.h"
#include "converter/screens/syntax_screen.h"
#include "pc/testing/test_pc.h"

namespace {

const char* const kConfig = "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\n\r\n";
const char* const kDoorSys =
    "COM1:\r\n19200\r\nY\r\nY\r\nY\r\nY\r\nY\r\nY\r\nY\r\nJOHN Q PUBLIC\r\nSPRINGFIELD\r\n555-1111\r\n"
    "555-2222\r\nSECRET\r\n50\r\n0\r\n0\r\n0\r\n45\r\nGR\r\n24\r\n";

void BM_ConverterRun(benchmark::State& state, const char* doorType) {
  pc::TempDir dir;
  dir.write("dropmend.cfg", kConfig);
  dir.write("DOOR.SYS", kDoorSys);
  const std::vector<std::string> params{doorType, dir.path(), "/D"};
  for (auto _ : state) {
    pc::TestPc test;
    test.dos.setCurrentDirectory(dir.path());
    const int code = test.run([&] { dropmend::runConverter(test.pc, params); });
    if (code != 0) state.SkipWithError("the run failed");
  }
}
BENCHMARK_CAPTURE(BM_ConverterRun, gap_door_sys, "4");
BENCHMARK_CAPTURE(BM_ConverterRun, callinfo, "6");

void BM_StoredScreens(benchmark::State& state) {
  pc::Console console;
  for (auto _ : state) {
    console.clearScreen();
    dropmend::showAnsiScreen(console, dropmend::bannerScreen());
    console.clearScreen();
    dropmend::showAnsiScreen(console, dropmend::syntaxScreen());
    benchmark::DoNotOptimize(console.screen().at(1, 1));
  }
}
BENCHMARK(BM_StoredScreens);

}  // namespace

BENCHMARK_MAIN();
