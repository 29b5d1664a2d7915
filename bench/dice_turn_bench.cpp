// The dice game's costs: scoring every ordered roll, and the bytes one turn
// sends to a caller (at 2400 bps every 240 bytes are a second of waiting).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/counting_link.h"
#include "game/play/scoring.h"
#include "game/play/turn_play.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace {

void BM_ScoreEveryOrderedRoll(benchmark::State& state) {
  for (auto _ : state) {
    for (int code = 0; code < 7776; ++code) {
      tumbla::DiceSet dice;
      for (int i = 0, c = code; i < 5; ++i, c /= 6) dice.value[i] = static_cast<std::int16_t>(c % 6 + 1);
      tumbla::ScoreCard card;
      tumbla::evaluateHand(dice, tumbla::sortDice(dice), card);
      benchmark::DoNotOptimize(card);
    }
  }
  state.SetItemsProcessed(state.iterations() * 7776);
}
BENCHMARK(BM_ScoreEveryOrderedRoll);

using bench::CountingLink;

// One turn: the first roll, two dice down and rolled, the third roll, and
// the score card (Chance).
void BM_BytesOfOneTurn(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    pc::TestPc t;
    CountingLink link;
    tumbla::Call call{t.pc, link};
    tumbla::Game game;
    tumbla::Records records;
    call.term.info().speedText = "2400";
    call.term.info().callerFirstName = "JOHN";
    call.term.info().timeLimitText = "60";
    t.clock.set(1992, 3, 7, 10, 0);
    call.term.startTimeWatch();
    call.term.updateMinutesLeft();
    game.turnsUsed = 12;
    for (int c = 1; c <= 12; ++c) game.card.taken[c - 1] = true;
    t.keys.type("26662\r\r\r");
    t.run([&] { tumbla::playTurns(call, game, records.lookup); });
    bytes = link.bytes;
  }
  state.counters["bytes_per_turn"] = static_cast<double>(bytes);
  state.counters["seconds_at_2400_bps"] = static_cast<double>(bytes) / 240.0;
}
BENCHMARK(BM_BytesOfOneTurn);

}  // namespace

BENCHMARK_MAIN();
