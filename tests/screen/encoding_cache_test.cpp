// The encoding cache: what it hands back is what the encoder writes for
// the same text over the same terminal, and a text drawn again over the
// same terminal is not encoded again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/encoding_cache.h"
#include "screen/text.h"

namespace screen {
namespace {

// Texts a menu cycles through: a box over a cleared screen, a prompt at
// the cursor, a page with the colours reset after it, a count that
// changes, and more than the cache holds so the oldest make room.
std::vector<ScreenText> cycleOfTexts() {
  std::vector<ScreenText> texts;
  texts.push_back(ScreenText().clearFirst(on(lightGrey, blue)).at(3, 10).colour(on(yellow, blue)).text("Menu"));
  texts.push_back(ScreenText().at(20, 1).colour(on(white, black)).text("Please Select One: ").cursorAfter(20, 20));
  texts.push_back(ScreenText().at(5, 5).colour(on(lightCyan, red)).blanks(30).at(5, 6).text("A page").resetAfter());
  // A row of its own over the page, then over the menu drawn again.
  texts.push_back(ScreenText().at(6, 1).colour(on(white, red)).text("Press Enter").cursorAfter(6, 12));
  for (int n = 0; n < 10; ++n) texts.push_back(ScreenText().at(22, 1).colour(on(lightGreen, black)).number(n * 7));
  return texts;
}

TEST(EncodingCache, HandsBackWhatTheEncoderWritesOverTheSameTerminal) {
  EncodingCache cache;
  TerminalState cachedState, plainState;
  Canvas cachedShown, plainShown;
  const std::vector<ScreenText> texts = cycleOfTexts();
  for (int round = 0; round < 3; ++round)
    for (const ScreenText& text : texts) {
      const std::string plain = text.encode(plainState, plainShown);
      const std::string cached = cache.encode(
          text.request(), cachedState, cachedShown,
          [&text](TerminalState& state, Canvas& shown, Bytes& out) { out.bytes = text.encode(state, shown); });
      EXPECT_EQ(cached, plain) << "round " << round;
      EXPECT_EQ(cachedState, plainState);
      EXPECT_EQ(cachedShown, plainShown);
    }
}

TEST(EncodingCache, EncodesOnlyWhatItHasNotSeenOverThatTerminal) {
  EncodingCache cache;
  const ScreenText prompt = ScreenText().at(20, 1).colour(on(white, black)).text("Continue? ");
  int encoded = 0;
  const auto encode = [&](TerminalState& state, Canvas& shown, Bytes& out) {
    ++encoded;
    out.bytes = prompt.encode(state, shown);
  };
  struct Case {
    const char* what;
    TerminalState state;
    Canvas shown;
    int encodedAfter;
  };
  TerminalState atPrompt;
  atPrompt.cursorKnown = true;
  atPrompt.row = 20;
  atPrompt.col = 11;
  // The same bounds as `board`, so only where their cells differ matters.
  Canvas board = clearedScreen(on(lightGrey, blue));
  Canvas otherRows = board, promptRow = board;
  otherRows.text(5, 1, on(yellow, blue), "Elsewhere");
  promptRow.text(20, 40, on(yellow, blue), "Here");
  const Case cases[] = {
      {"first time", TerminalState{}, Canvas{}, 1},
      {"same terminal", TerminalState{}, Canvas{}, 1},
      {"cursor known elsewhere", atPrompt, Canvas{}, 2},
      {"that terminal again", atPrompt, Canvas{}, 2},
      {"the first terminal again", TerminalState{}, Canvas{}, 2},
      {"over a board", TerminalState{}, board, 3},
      {"the board again", TerminalState{}, board, 3},
      {"other cells in rows it leaves alone", TerminalState{}, otherRows, 3},
      {"other cells in its row", TerminalState{}, promptRow, 4},
  };
  for (const Case& c : cases) {
    TerminalState state = c.state;
    Canvas shown = c.shown;
    TerminalState plainState = c.state;
    Canvas plainShown = c.shown;
    const std::string bytes = cache.encode(prompt.request(), state, shown, encode);
    EXPECT_EQ(encoded, c.encodedAfter) << c.what;
    EXPECT_EQ(bytes, prompt.encode(plainState, plainShown)) << c.what;
    EXPECT_EQ(state, plainState) << c.what;
    EXPECT_EQ(shown, plainShown) << c.what;
  }
}

// An entry keeps only the rows a text paints in: a text drawn over a screen
// that differs elsewhere is taken from the entry, and must be what the
// encoder writes over that screen. Screens and texts from a fixed seed.
TEST(EncodingCache, ATextOverAScreenThatDiffersOnlyInOtherRowsIsWhatTheEncoderWrites) {
  unsigned seed = 12345;
  const auto next = [&seed](unsigned below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  const auto scribble = [&](Canvas& c, int fromRow, int toRow) {
    for (int i = 0; i < 40; ++i) {
      const int row = fromRow + static_cast<int>(next(static_cast<unsigned>(toRow - fromRow + 1)));
      const int col = 1 + static_cast<int>(next(70));
      const Attr attr = static_cast<Attr>(next(128));
      c.text(row, col, attr, std::string(1 + next(10), static_cast<char>('A' + next(26))));
    }
  };
  for (int round = 0; round < 40; ++round) {
    const int top = 2 + static_cast<int>(next(20));
    const int bottom = top + static_cast<int>(next(3));
    ScreenText text;
    for (int row = top; row <= bottom; ++row)
      text.at(row, 1 + static_cast<int>(next(60)))
          .colour(static_cast<Attr>(next(128)))
          .text("Roll " + std::to_string(next(1000)))
          .colour(static_cast<Attr>(next(128)))
          .blanks(static_cast<int>(next(8)));
    Canvas first = clearedScreen(static_cast<Attr>(next(8) << 4));
    scribble(first, 1, kRows);
    Canvas second = first;
    if (top > 1) scribble(second, 1, top - 1);
    if (bottom < kRows) scribble(second, bottom + 1, kRows);

    EncodingCache cache;
    int encoded = 0;
    const auto encode = [&](TerminalState& state, Canvas& shown, Bytes& out) {
      ++encoded;
      out.bytes = text.encode(state, shown);
    };
    TerminalState state;
    cache.encode(text.request(), state, first, encode);
    TerminalState cachedState, plainState;
    Canvas cachedShown = second, plainShown = second;
    const std::string cached = cache.encode(text.request(), cachedState, cachedShown, encode);
    EXPECT_EQ(encoded, 1) << "round " << round;
    EXPECT_EQ(cached, text.encode(plainState, plainShown)) << "round " << round;
    EXPECT_EQ(cachedState, plainState) << "round " << round;
    EXPECT_EQ(cachedShown, plainShown) << "round " << round;
  }
}

}  // namespace
}  // namespace screen
