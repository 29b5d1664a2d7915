#pragma once
// A local call on the test PC for the board screen tests, and checks of
// what the screen model shows. A blank shows only its background, so a
// blank cell is checked for its background alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "game/play/turn_play.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace tumbla::testing {

// Attributes as the PC has them: foreground in the low nibble.
inline constexpr std::uint8_t attr(int fg, int bg) { return static_cast<std::uint8_t>(fg | (bg << 4)); }
enum Colour : int { kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kBrown = 6, kGrey = 7, kDarkGrey = 8 };
inline constexpr int kBright = 8;
inline constexpr int kYellow = kBrown + kBright;
inline constexpr int kWhite = kGrey + kBright;

struct BoardScreen {
  BoardScreen() { call.term.info().speedText = "0 BA"; }

  const pc::ScreenModel& screen() const { return t.console.screen(); }
  const pc::Cell& cell(int row, int col) const { return screen().at(row, col); }
  std::string text(int row, int col, int length) const { return screen().text(col, row, length); }

  // Covers the whole screen with something no screen draws.
  void fillWithGarbage() {
    t.console.write("\x1b[0;1;35;46m\x1b[1;1H");
    for (int i = 0; i < 80 * 25 - 1; ++i) t.console.write("x");
  }

  // Runs a piece of the game until it returns, ends or waits for a key
  // the script does not have.
  template <typename F>
  int run(F&& f) {
    return t.run(std::forward<F>(f));
  }

  pc::TestPc t;
  NoLink link;
  Call call{t.pc, link};
  Game game;
  Records records;
};

struct BoardScreenFixture : ::testing::Test, BoardScreen {};

// Each cell of `chars` from (row, col) on shows that character in `colour`.
inline ::testing::AssertionResult shows(const pc::ScreenModel& screen, int row, int col, std::string_view chars,
                                        std::uint8_t colour) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const int c = col + static_cast<int>(i);
    const pc::Cell& cell = screen.at(row, c);
    const auto want = static_cast<std::uint8_t>(chars[i]);
    const bool attrOk = want == ' ' ? (cell.attr & 0xF0) == (colour & 0xF0) : cell.attr == colour;
    if (cell.ch != want || !attrOk) {
      return ::testing::AssertionFailure() << "at row " << row << ", column " << c << ": character " << int(cell.ch)
                                           << " attribute " << std::hex << int(cell.attr) << ", wanted " << std::dec
                                           << int(want) << " attribute " << std::hex << int(colour) << "\n"
                                           << screen.dump();
    }
  }
  return ::testing::AssertionSuccess();
}

inline std::string repeated(int count, char c) { return std::string(static_cast<std::size_t>(count), c); }

}  // namespace tumbla::testing
