// The player file's work for a month of 10, 100 and 1000 players: the
// start-up lookup, a finished game folded in and the file replaced (with
// its flush to the disk), and the top-ten screen.
#include <benchmark/benchmark.h>

#include "game/records/player_file.h"
#include "game/records/top_ten.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace {

// Builds the file's content in memory, one record per player. The third argument cycles through
// 100 to 299 and the last falls by one each time, so player 250 gets 150 and 99750.
std::string monthOf(int players) {
  std::string file;
  for (int i = 0; i < players; ++i) {
    writeRecord(file, tumbla::makeRecord("Player " + std::to_string(i), "12-20-2026", 100 + i % 200, 100000 - i));
  }
  return file;
}

// The caller Ann Lee matches none of the "Player N" names from monthOf. The directory passed in
// must outlive the session, which works inside it.
struct Session {
  explicit Session(const pc::TempDir& dir) {
    t.dos.setCurrentDirectory(dir.path());
    call.term.info().speedText = "0 BA";
    call.term.info().callerFirstName = "Ann";
    call.term.info().callerLastName = "Lee";
    t.clock.set(2026, 12, 22, 12, 0);
    call.term.currentDateText();
  }
  // Members are built in declaration order, so the PC and the link must stay above the call that
  // is constructed from them.
  pc::TestPc t;
  tumbla::NoLink link;
  tumbla::Call call{t.pc, link};
  tumbla::Game game;
  tumbla::Records records;
};

void BM_LookUpPlayer(benchmark::State& state) {
  pc::TempDir dir;
  dir.write("tumbla.dat", monthOf(static_cast<int>(state.range(0))));
  Session s(dir);
  for (auto _ : state) {
    tumbla::lookUpPlayer(s.call.term, s.records);
    benchmark::DoNotOptimize(s.records.lookup.monthBestText);
  }
}
BENCHMARK(BM_LookUpPlayer)->Arg(10)->Arg(100)->Arg(1000);

void BM_RecordGame(benchmark::State& state) {
  pc::TempDir dir;
  const std::string month = monthOf(static_cast<int>(state.range(0)));
  Session s(dir);
  s.game.card.grandTotal = 250;
  for (auto _ : state) {
    // Recording changes the file, so each pass starts from the same month again, with the rewrite
    // kept out of the measured time.
    state.PauseTiming();
    dir.write("tumbla.dat", month);
    state.ResumeTiming();
    tumbla::recordGame(s.call.term, s.game.card, s.records);
  }
}
BENCHMARK(BM_RecordGame)->Arg(10)->Arg(100)->Arg(1000);

void BM_ShowTopTen(benchmark::State& state) {
  pc::TempDir dir;
  dir.write("tumbla.dat", monthOf(static_cast<int>(state.range(0))));
  Session s(dir);
  for (auto _ : state) {
    s.t.keys.type("\r");
    tumbla::showTopTen(s.call.term, s.records);
  }
}
BENCHMARK(BM_ShowTopTen)->Arg(10)->Arg(1000);

// Works on a table in memory, without a file. With 1000 players "Player 500" is already in the
// table.
void BM_FoldGame(benchmark::State& state) {
  tumbla::PlayerTable month;
  for (int i = 0; i < state.range(0); ++i) {
    month.push_back(tumbla::makeRecord("Player " + std::to_string(i), "12-20-2026", 100, 100000 - i));
  }
  for (auto _ : state) {
    // A fresh copy keeps one pass's fold out of the next; the copying is part of the measured
    // time.
    tumbla::PlayerTable table = month;
    tumbla::foldGame(table, "Player 500", "12-22-2026", 250);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_FoldGame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
