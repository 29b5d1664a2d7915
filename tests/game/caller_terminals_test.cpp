// A caller's terminal has colours of its own, which a reset gives back:
// light grey on black, black on white, green on black. Every screen of a
// call, from the menu through the instructions, the high scores and a whole
// game to the return to the board, shows the same cells on each.
#include <gtest/gtest.h>

#include <string>

#include "../screen/golden_screen.h"
#include "pc/bios/ansi_interpreter.h"
#include "shell_fixture.h"

namespace tumbla::testing {
namespace {

// A whole call's keys from the menu: the thirteen instruction pages, the
// high scores, then a game (two dice rolled again each turn, the next open
// category, Y to a zero), the points box and the high scores again.
std::string keysOfACall() {
  std::string keys = "I" + std::string(13, '\r') + "H\rS\r";
  for (int turn = 1; turn <= 13; ++turn) keys += "26662\r\r" + std::string(static_cast<std::size_t>(turn - 1), '2') + "\rY";
  return keys + "\r\r";
}

struct ColouredTerminal {
  explicit ColouredTerminal(const golden::DefaultColours& c) : colours(c), ansi(screen) {
    screen.clear(static_cast<std::uint8_t>(c.foreground | c.background << 4));
    ansi.setDefaultColours(c.foreground, c.background);
  }
  golden::DefaultColours colours;
  pc::ScreenModel screen;
  pc::AnsiInterpreter ansi;
};

TEST(DefaultColours, EveryScreenOfACallShowsTheSameCellsOnTerminalsOfAnyColours) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 10, 0, 0, 0);
  f.call.term.info().speedText = "2400";
  f.call.term.startTimeWatch();
  f.records.playerFile = f.home.file("tumbla.dat");
  f.t.keys.type(keysOfACall());
  const int code = f.t.run([&] { runMainMenu(f.call, f.game, f.records); });
  ASSERT_EQ(code, 0) << "the call ended at the board";
  ASSERT_EQ(f.game.turnsUsed, 13);

  ColouredTerminal reference(golden::kWhiteOnBlack), black(golden::kBlackOnWhite), green(golden::kGreenOnBlack);
  const std::string& sent = f.link.sent;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::uint64_t was = reference.screen.version();
    for (ColouredTerminal* t : {&reference, &black, &green}) t->ansi.write(std::string_view(&sent[i], 1));
    if (reference.screen.version() == was) continue;
    for (const ColouredTerminal* t : {&black, &green})
      for (int row = 1; row <= pc::ScreenModel::kRows; ++row)
        for (int col = 1; col <= pc::ScreenModel::kCols; ++col) {
          const pc::Cell& want = reference.screen.at(row, col);
          const pc::Cell& got = t->screen.at(row, col);
          const bool same = want.ch == ' ' ? (want.attr & 0x70) == (got.attr & 0x70) : want == got;
          ASSERT_TRUE(same) << t->colours.name << ": row " << row << ", column " << col << " after byte " << i
                            << " shows " << int(got.attr) << " for " << int(want.attr) << "\n"
                            << reference.screen.dump();
        }
  }
}

}  // namespace
}  // namespace tumbla::testing
