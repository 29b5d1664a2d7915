// Teletype output as the BIOS does it under ANSI.SYS: control bytes that
// act, glyphs for every other byte, the wrap at column 80 and the scroll
// at the bottom.

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

// The cursor moves on as soon as column 80 is written, without waiting for another character as
// many terminals do.
TEST(TeletypeWrap, ColumnEightyMovesToTheNextRow) {
  ScreenScript s;
  s.push(std::string(80, 'a'));
  EXPECT_TRUE(s.cursor(2, 1));
  s.push("b");
  EXPECT_TRUE(s.row(1, std::string(80, 'a')));
  EXPECT_TRUE(s.row(2, "b"));
}

TEST(TeletypeWrap, EightyColumnLinesFollowOneAnother) {
  // Texts padded to 80 columns with no line ends, as the colour test sends them.
  ScreenScript s;
  // 38 characters and 42 blanks make 80, and below 25 and 55 do. A line end after them would leave
  // an empty row between the texts.
  const std::string first = "Due to the graphic nature of this game" + std::string(42, ' ');
  const std::string second = "installed on your system." + std::string(55, ' ');
  s.push(first).push(second).push("next");
  EXPECT_TRUE(s.row(1, "Due to the graphic nature of this game"));
  EXPECT_TRUE(s.row(2, "installed on your system."));
  EXPECT_TRUE(s.row(3, "next"));
}

TEST(TeletypeScroll, WritingTheLastCellScrollsAtOnce) {
  ScreenScript s;
  // "last row" and 72 dots are exactly 80 characters, so the final dot fills the last cell and
  // pushes "first" off the top.
  s.push("first\x1b[25;1Hlast row" + std::string(72, '.'));
  EXPECT_TRUE(s.cursor(25, 1));
  EXPECT_TRUE(s.row(1, ""));
  EXPECT_TRUE(s.row(24, "last row" + std::string(72, '.')));
  EXPECT_TRUE(s.row(25, ""));
}

TEST(TeletypeScroll, LineFeedOnTheLastRowScrollsInTheCurrentColour) {
  ScreenScript s;
  s.push("one\r\ntwo\x1b[25;5H\x1b[44mX\n");
  EXPECT_TRUE(s.row(1, "two"));
  EXPECT_TRUE(s.row(24, "    X"));
  // Blue background 1 and the default foreground 7 give 0x17, so the new row is filled with the
  // current attribute.
  EXPECT_TRUE(s.cell(25, 1, ' ', 0x17));
  EXPECT_TRUE(s.cursor(25, 6));  // a line feed keeps the column
}

TEST(TeletypeScroll, ManyLinesKeepTheLastTwentyFive) {
  ScreenScript s;
  for (int i = 1; i <= 30; ++i) s.push("line " + std::to_string(i) + "\r\n");
  EXPECT_TRUE(s.row(1, "line 7"));
  EXPECT_TRUE(s.row(24, "line 30"));
  EXPECT_TRUE(s.row(25, ""));
}

// row and col say where the cursor ends; row1 is what row 1 reads without its trailing blanks.
struct ControlCase {
  const char* name;
  std::string bytes;
  int row, col;
  const char* row1;
};

class TeletypeControl : public ::testing::TestWithParam<ControlCase> {};

TEST_P(TeletypeControl, Acts) {
  const ControlCase& c = GetParam();
  ScreenScript s;
  s.push(c.bytes);
  EXPECT_TRUE(s.cursor(c.row, c.col));
  EXPECT_TRUE(s.row(1, c.row1));
}

// Tab stops are at columns 9, 17 and so on: "ab" leaves the cursor in column 3, the tab takes it
// to 9, and X leaves it in 10.
INSTANTIATE_TEST_SUITE_P(Controls, TeletypeControl,
                         ::testing::Values(ControlCase{"CarriageReturn", "abc\rX", 1, 2, "Xbc"},
                                           ControlCase{"LineFeedKeepsTheColumn", "abc\nX", 2, 5, "abc"},
                                           ControlCase{"BackspaceMovesWithoutErasing", "abc\b\b", 1, 2, "abc"},
                                           ControlCase{"BackspaceOverwrites", "abc\bX", 1, 4, "abX"},
                                           ControlCase{"BackspaceStopsAtColumnOne", "\r\b\bX", 1, 2, "X"},
                                           ControlCase{"BackspaceStaysOnItsRow", "a\r\nb\b\bX", 2, 2, "a"},
                                           ControlCase{"TabToColumnNine", "ab\tX", 1, 10, "ab      X"},
                                           ControlCase{"TabFromATabStop", "\t\tX", 1, 18, "                X"},
                                           ControlCase{"BellIsNoGlyph", "a\ab", 1, 3, "ab"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Leading blanks count in the row check, so this also shows that X is in column 1.
TEST(TeletypeControl, TabAtColumnEightyWraps) {
  ScreenScript s;
  s.push("\x1b[1;80H\tX");
  EXPECT_TRUE(s.row(2, "X"));
}

TEST(TeletypeControl, BellsAreCounted) {
  ScreenScript s;
  s.push("\a\a\x1b[5;5H\a");
  EXPECT_EQ(s.bells(), 3);
  EXPECT_TRUE(s.cursor(5, 5));
}

TEST(TeletypeGlyphs, OtherControlBytesAreGlyphs) {
  ScreenScript s;
  // The length is given because the seventh byte is zero and would otherwise end the string after
  // six.
  s.push(std::string("\x01\x02\x0c\x0e\x1a\x7f\x00\xfe", 8));
  EXPECT_TRUE(s.row(1, std::string("\x01\x02\x0c\x0e\x1a\x7f\x00\xfe", 8)));
  EXPECT_TRUE(s.cursor(1, 9));
}

}  // namespace
}  // namespace pc::testing
