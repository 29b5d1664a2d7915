// Erasing: 2J clears the screen in the current colour and homes the
// cursor; K erases from the cursor to the end of its row.

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

// Fills the screen with x, parks the cursor in the middle at row 12, column 40, and checks which
// cells an erase sequence blanks, in what colour, and where the cursor ends up. Expected row texts
// leave out trailing blanks, so an empty string means a cleared row.
class AnsiErase : public ::testing::Test {
 protected:
  AnsiErase() {
    // Each row is addressed on its own, so the fill does not rely on what happens after column 80.
    for (int row = 1; row <= 25; ++row) s.push("\x1b[" + std::to_string(row) + ";1H" + std::string(80, 'x'));
    s.push("\x1b[12;40H");
  }
  ScreenScript s;
};

TEST_F(AnsiErase, TwoJClearsAndHomes) {
  s.push("\x1b[2J");
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(s.row(row, ""));
  EXPECT_TRUE(s.cursor(1, 1));
}

TEST_F(AnsiErase, TwoJFillsWithTheCurrentColour) {
  s.push("\x1b[44m\x1b[2J");
  // 0x17 is blue background, 1 in the high nibble, with the default foreground 7 kept.
  EXPECT_TRUE(s.cell(1, 1, ' ', 0x17));
  EXPECT_TRUE(s.cell(25, 80, ' ', 0x17));
}

TEST_F(AnsiErase, TextAfterTwoJStartsAtHome) {
  s.push("\x1b[0m\x1b[2JYou are set");
  EXPECT_TRUE(s.row(1, "You are set"));
}

TEST_F(AnsiErase, OtherEraseDisplayFormsAreIgnored) {
  for (const char* bytes : {"\x1b[J", "\x1b[0J", "\x1b[1J", "\x1b[3J"}) {
    s.push(bytes);
    EXPECT_TRUE(s.row(1, std::string(80, 'x'))) << bytes + 1;
    EXPECT_TRUE(s.cursor(12, 40)) << bytes + 1;
  }
}

TEST_F(AnsiErase, KErasesFromTheCursorToTheEndOfTheRow) {
  s.push("\x1b[1;34m\x1b[K");
  EXPECT_TRUE(s.row(12, std::string(39, 'x')));
  EXPECT_TRUE(s.cell(12, 39, 'x', 0x07));
  // 0x09 is blue, 1, plus 8 for bright. Column 39 keeps 0x07, so the erase begins exactly at the
  // cursor.
  EXPECT_TRUE(s.cell(12, 40, ' ', 0x09));
  EXPECT_TRUE(s.cell(12, 80, ' ', 0x09));
  EXPECT_TRUE(s.cursor(12, 40));
  EXPECT_TRUE(s.row(11, std::string(80, 'x')));
  EXPECT_TRUE(s.row(13, std::string(80, 'x')));
}

TEST_F(AnsiErase, KWithZeroIsTheSame) {
  s.push("\x1b[0K");
  EXPECT_TRUE(s.row(12, std::string(39, 'x')));
}

TEST_F(AnsiErase, KAtColumnEightyErasesOneCell) {
  s.push("\x1b[3;80H\x1b[K");
  EXPECT_TRUE(s.row(3, std::string(79, 'x')));
}

TEST_F(AnsiErase, RowsWipedFromTheBottomUp) {
  // The exit wipe: each row from column 10 on, rows 15 up to 1.
  for (int row = 15; row >= 1; --row) s.push("\x1b[" + std::to_string(row) + ";10H\x1b[K");
  for (int row = 1; row <= 15; ++row) EXPECT_TRUE(s.row(row, std::string(9, 'x')));
  EXPECT_TRUE(s.row(16, std::string(80, 'x')));
  // K leaves the cursor where it is, so it stays where the last wipe, on row 1, began.
  EXPECT_TRUE(s.cursor(1, 10));
}

}  // namespace
}  // namespace pc::testing
