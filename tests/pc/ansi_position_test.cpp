// Cursor position and moves: CSI H and f, A B C D.

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

// Sends one sequence with the cursor at row 10, column 10 and checks where it lands. Starting away
// from home and the edges makes relative moves measurable and shows that absolute ones do not
// depend on the old position.
struct PositionCase {
  const char* name;
  const char* bytes;
  int row, col;
};

class AnsiPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(AnsiPosition, PutsTheCursorThere) {
  const PositionCase& c = GetParam();
  ScreenScript s;
  s.push("\x1b[10;10H").push(c.bytes);
  // The + 1 skips the ESC, so a failure message does not carry a live sequence to the terminal.
  EXPECT_TRUE(s.cursor(c.row, c.col)) << c.bytes + 1;
}

// A missing or zero parameter counts as 1, and targets past the screen stop at row 25 or column
// 80. The twenty-digit row is too large for 64 bits and must still end at 25, not wrap to a small
// number.
INSTANTIATE_TEST_SUITE_P(
    Positions, AnsiPosition,
    ::testing::Values(
        PositionCase{"Home", "\x1b[H", 1, 1}, PositionCase{"RowAndColumn", "\x1b[5;20H", 5, 20},
        PositionCase{"WithF", "\x1b[5;20f", 5, 20}, PositionCase{"RowOnly", "\x1b[7H", 7, 1},
        PositionCase{"RowAndEmptyColumn", "\x1b[7;H", 7, 1}, PositionCase{"ColumnOnly", "\x1b[;30H", 1, 30},
        PositionCase{"Zeros", "\x1b[0;0H", 1, 1}, PositionCase{"LastCell", "\x1b[25;80H", 25, 80},
        PositionCase{"PastTheEdges", "\x1b[26;81H", 25, 80},
        PositionCase{"FarPastTheEdgesWithF", "\x1b[99;200f", 25, 80},
        PositionCase{"HugeNumbers", "\x1b[99999999999999999999;3H", 25, 3}, PositionCase{"Up", "\x1b[A", 9, 10},
        PositionCase{"UpThree", "\x1b[3A", 7, 10}, PositionCase{"UpZeroMovesOne", "\x1b[0A", 9, 10},
        PositionCase{"UpStopsAtTheTop", "\x1b[30A", 1, 10}, PositionCase{"Down", "\x1b[B", 11, 10},
        PositionCase{"DownStopsAtTheBottom", "\x1b[30B", 25, 10}, PositionCase{"Forward", "\x1b[5C", 10, 15},
        PositionCase{"ForwardStopsAtTheEdge", "\x1b[99C", 10, 80}, PositionCase{"Back", "\x1b[D", 10, 9},
        PositionCase{"BackStopsAtColumnOne", "\x1b[99D", 10, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AnsiPositionText, TextLandsAtThePosition) {
  ScreenScript s;
  s.push("\x1b[13;25HNow returning you to...");
  EXPECT_TRUE(s.row(13, std::string(24, ' ') + "Now returning you to..."));
  // The text has 23 characters, so from column 25 the cursor comes to 48.
  EXPECT_TRUE(s.cursor(13, 48));
}

TEST(AnsiPositionText, MovesNeitherWrapNorScroll) {
  ScreenScript s;
  s.push("top\x1b[25;80H\x1b[5B\x1b[5C");
  // Both moves start in the last cell; a scroll would have carried "top" off row 1.
  EXPECT_TRUE(s.cursor(25, 80));
  EXPECT_TRUE(s.row(1, "top"));
}

}  // namespace
}  // namespace pc::testing
