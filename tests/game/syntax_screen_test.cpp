// The syntax screen of a wrong command line: every row of its boxes word
// for word, on the local console.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/shell.h"
#include "tests/game/board_screens_fixture.h"

namespace tumbla::testing {
namespace {

struct SyntaxScreen : BoardScreenFixture {
  SyntaxScreen() {
    // The screen is filled first, so a blank cell in the tests proves that the syntax screen
    // cleared it.
    fillWithGarbage();
    showSyntaxScreen(t.console);
  }
};

// Where a row of text is, the frame character left of it and how wide the
// inside of its box is.
struct BoxRow {
  int row;
  int frameCol;
  int inside;
  std::string text;
};

TEST_F(SyntaxScreen, ShowsEveryRowExactlyInItsBox) {
  const BoxRow kRows[] = {
      {4, 6, 28, "Correct Syntax is..."},
      {5, 6, 28, "Tumbla <Path1> <Path2>"},
      {9, 6, 28, "Where <Path1> is the"},
      {10, 6, 28, "path to Dorinfo1.def"},
      {11, 6, 28, "and <Paht2> is the path"},
      {12, 6, 28, "to Tumbla.cfg"},
      {16, 6, 28, "Ex.  C:\\RA C:\\Tumbla"},
      {4, 45, 28, "Easy Enough,"},
      {5, 45, 28, "Huh?..."},
      {9, 45, 28, "-Sample Batch File:-"},
      {10, 45, 28, "Echo off"},
      {11, 45, 28, "CD\\RA\\DOORS\\TUMBLA"},
      {12, 45, 28, "TUMBLA D:\\RA D:\\Tumbla"},
      {13, 45, 28, "CD\\RA"},
  };
  for (const BoxRow& r : kRows) {
    // The two extra columns are the frame characters. One blank precedes the text, so "Easy
    // Enough," with 12 characters is followed by 28 - 1 - 12 = 15 blanks up to the right frame.
    EXPECT_EQ(text(r.row, r.frameCol, r.inside + 2),
              "\xB3 " + r.text + repeated(r.inside - 1 - static_cast<int>(r.text.size()), ' ') + "\xB3")
        << "row " << r.row << "\n"
        << t.dump();
  }
  EXPECT_EQ(screen().rowText(21), "Please read the DOCS for full explanation of the Command line and batch examples");
}

TEST_F(SyntaxScreen, FramesEveryBox) {
  struct Box {
    int top, left, bottom, right;
  };
  for (const Box& b :
       {Box{3, 6, 6, 35}, Box{8, 6, 13, 35}, Box{15, 6, 17, 35}, Box{3, 45, 6, 74}, Box{8, 45, 14, 74}}) {
    // Corners of the single-line frame in code page 437, clockwise from the top left except that
    // the bottom left comes before the bottom right.
    EXPECT_EQ(cell(b.top, b.left).ch, 218);
    EXPECT_EQ(cell(b.top, b.right).ch, 191);
    EXPECT_EQ(cell(b.bottom, b.left).ch, 192);
    EXPECT_EQ(cell(b.bottom, b.right).ch, 217);
    // The corners are left out of the edge: for columns 6 to 35 that makes 35 - 6 - 1 = 28 line
    // characters.
    EXPECT_EQ(text(b.top, b.left + 1, b.right - b.left - 1), repeated(b.right - b.left - 1, '\xC4'));
  }
}

TEST_F(SyntaxScreen, NamesTheGameInItsTitleBarAndLeavesTheShellAClearPlace) {
  EXPECT_EQ(text(1, 3, 19), "Tumbla On-Line Game");
  EXPECT_NE(text(1, 23, 40), repeated(40, ' '));  // the credit
  // The mask keeps the background half of the attribute, so the title and the credit may differ in
  // foreground.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(cell(1, col).attr & 0xF0, attr(kGrey, kBlue) & 0xF0) << col;
  for (int row : {2, 7, 18, 19, 20, 22, 23, 24, 25}) EXPECT_EQ(screen().rowText(row), repeated(80, ' ')) << row;
  // The shell's prompt appears where the cursor is left, in the grey on black of attribute 0x07.
  EXPECT_EQ(screen().cursorRow(), 23);
  EXPECT_EQ(screen().cursorCol(), 1);
  EXPECT_EQ(t.console.ansi().attribute(), 0x07);
}

}  // namespace
}  // namespace tumbla::testing
