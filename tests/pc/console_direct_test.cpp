// Direct console writes keep their own colour and leave the ANSI colour
// state alone; both kinds of output share one screen and one cursor.

#include "pc/bios/console.h"

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

class ConsoleDirect : public ::testing::Test {
 protected:
  Console console;
  const ScreenModel& screen() const { return console.screen(); }
};

TEST_F(ConsoleDirect, DirectColourDoesNotDisturbAnsiColour) {
  // Bold adds 8 to ANSI yellow, which is PC colour 6, giving 0x0E. The direct pair is 15 on 1, or
  // 0x1F.
  console.write("\x1b[1;33m");
  console.textColor(15);
  console.textBackground(1);
  console.writeDirect("Hi");
  console.write("A");
  EXPECT_TRUE(cellIs(screen(), 1, 1, 'H', 0x1F));
  EXPECT_TRUE(cellIs(screen(), 1, 3, 'A', 0x0E));
  EXPECT_EQ(console.ansi().attribute(), 0x0E);
}

TEST_F(ConsoleDirect, AnsiColourDoesNotDisturbDirectColour) {
  console.textColor(0);
  console.textBackground(7);
  // ANSI and the PC number colours differently: ANSI red 1 is PC 4, and bold makes it 12; ANSI
  // blue 4 is PC 1. Together that is 0x1C.
  console.write("\x1b[0;1;31;44mX");
  console.writeDirect("Y");
  EXPECT_TRUE(cellIs(screen(), 1, 1, 'X', 0x1C));
  EXPECT_TRUE(cellIs(screen(), 1, 2, 'Y', 0x70));
}

TEST_F(ConsoleDirect, ClearScreenFillsWithTheDirectColourAndHomes) {
  // ANSI background 44 gives 0x17 while direct background 4 gives 0x47, so the cells show which of
  // the two colours the clear used.
  console.write("\x1b[10;10Hjunk\x1b[44m");
  console.textBackground(4);
  console.clearScreen();
  EXPECT_TRUE(cellIs(screen(), 1, 1, ' ', 0x47));
  EXPECT_TRUE(cellIs(screen(), 25, 80, ' ', 0x47));
  EXPECT_TRUE(cursorIs(screen(), 1, 1));
  EXPECT_EQ(console.ansi().attribute(), 0x17);
}

TEST_F(ConsoleDirect, GotoXYTakesColumnThenRow) {
  console.gotoXY(52, 25);
  console.writeDirect("9600");
  EXPECT_TRUE(rowIs(screen(), 25, std::string(51, ' ') + "9600"));
}

TEST_F(ConsoleDirect, GotoXYOffTheScreenIsIgnored) {
  console.gotoXY(5, 6);
  // Pairs are column then row, each one step outside 1..80 or 1..25. cursorIs takes row first, so
  // the unmoved cursor reads 6, 5.
  for (auto [col, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    console.gotoXY(col, row);
    EXPECT_TRUE(cursorIs(screen(), 6, 5)) << col << "," << row;
  }
}

TEST_F(ConsoleDirect, TextIsNotInterpreted) {
  console.writeDirect("\x1b[2J");
  EXPECT_TRUE(rowIs(screen(), 1, "\x1b[2J"));
}

TEST_F(ConsoleDirect, WritesShareTheCursor) {
  console.write("\x1b[3;3H");
  console.writeDirect("ab");
  console.write("cd");
  // The line end is part of this call, so the next ANSI write starts at column 1 of row 4.
  console.writeLineDirect("e");
  console.write("f");
  EXPECT_TRUE(rowIs(screen(), 3, "  abcde"));
  EXPECT_TRUE(rowIs(screen(), 4, "f"));
}

TEST_F(ConsoleDirect, DirectWritesWrapAndScrollInTheDirectColour) {
  console.textBackground(7);
  console.gotoXY(80, 25);
  // Filling the last cell scrolls at once: Z moves up to row 24, and the new bottom row is blank
  // in 0x77, grey on grey.
  console.writeDirect("Z");
  EXPECT_TRUE(cellIs(screen(), 24, 80, 'Z', 0x77));
  EXPECT_TRUE(cellIs(screen(), 25, 1, ' ', 0x77));
}

TEST_F(ConsoleDirect, BellsFromBothKindsOfOutputRing) {
  int rung = 0;
  console.setBell([&] { ++rung; });
  // A bell takes no cell, so b lands right after a.
  console.write("a\ab\a");
  console.writeDirect("\a");
  EXPECT_EQ(rung, 3);
  EXPECT_TRUE(rowIs(screen(), 1, "ab"));
}

struct DirectColourCase {
  int foreground, background;
  std::uint8_t attr;
};

class ConsoleDirectColour : public ::testing::TestWithParam<DirectColourCase> {};

TEST_P(ConsoleDirectColour, GivesTheAttribute) {
  const auto& c = GetParam();
  Console console;
  console.textColor(c.foreground);
  console.textBackground(c.background);
  EXPECT_EQ(console.directAttribute(), c.attr) << c.foreground << " on " << c.background;
}

// Foreground plus 128 sets the blink bit: 4 + 128 on 2 is 0x80 + 0x20 + 0x04 = 0xA4. A background
// keeps its low three bits, so 9 counts as 1 and 10 on 9 gives 0x1A.
INSTANTIATE_TEST_SUITE_P(Colours, ConsoleDirectColour,
                         ::testing::Values(DirectColourCase{7, 0, 0x07}, DirectColourCase{15, 0, 0x0F},
                                           DirectColourCase{0, 7, 0x70}, DirectColourCase{14, 1, 0x1E},
                                           DirectColourCase{15 + 128, 0, 0x8F}, DirectColourCase{4 + 128, 2, 0xA4},
                                           DirectColourCase{10, 9, 0x1A}));

}  // namespace
}  // namespace pc::testing
