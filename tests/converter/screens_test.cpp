// The banner, the syntax screen and the exit box as they stand on the screen.
#include <gtest/gtest.h>

#include "converter/screens/banner_screen.h"
#include "converter/screens/screen_output.h"
#include "converter/screens/syntax_screen.h"
#include "pc/bios/console.h"

namespace dropmend {
namespace {

// The tests draw on a console in memory and then read single cells back, a character code and a
// colour attribute for each. Rows and columns count from 1 on a screen of 80 columns. The stored
// screens are also checked as raw text before they are drawn, since they go out in pieces and each
// piece must hold whole control sequences. The exit box and the progress lines are drawn alone on
// a cleared console, though their positions are chosen to fit the banner.
constexpr std::uint8_t kUpperHalf = 223;

// These helpers take the row first, while text() on the screen takes the column first and then the
// row. Mixing the two up still compiles.
std::uint8_t charAt(const pc::Console& console, int row, int col) { return console.screen().at(row, col).ch; }
std::uint8_t attrAt(const pc::Console& console, int row, int col) { return console.screen().at(row, col).attr; }

// Each piece is one write of at most 255 bytes, cut between control
// sequences, never inside one.
void expectStoredPieces(const std::vector<std::string_view>& pieces) {
  // ASSERT leaves only this helper and not the test that called it. It also needs a function that
  // returns void.
  ASSERT_FALSE(pieces.empty());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_LE(pieces[i].size(), 255u) << "piece " << i + 1;
    // Only the last escape can be cut off by the end of the piece, so the earlier ones need no
    // look.
    const std::size_t esc = pieces[i].rfind('\x1b');
    if (esc != std::string_view::npos && esc + 1 < pieces[i].size() && pieces[i][esc + 1] == '[') {
      // A sequence ends at its first byte from 0x40 to 0x7E. The opening bracket is 0x5B and falls
      // in that range itself, so the search has to start behind it.
      std::size_t end = esc + 2;
      while (end < pieces[i].size() && !(pieces[i][end] >= 0x40 && pieces[i][end] <= 0x7E)) ++end;
      EXPECT_LT(end, pieces[i].size()) << "piece " << i + 1 << " ends inside a control sequence";
    }
  }
}

TEST(StoredScreens, BannerIsInPiecesOfAtMost255Bytes) { expectStoredPieces(bannerScreen()); }

TEST(StoredScreens, SyntaxScreenIsInPiecesOfAtMost255Bytes) { expectStoredPieces(syntaxScreen()); }

class BannerScreen : public ::testing::Test {
 protected:
  // The screen is cleared first so that cells the banner does not touch are known to be blank.
  // GoogleTest builds a new fixture for each test, so each starts with its own console.
  void SetUp() override {
    console.clearScreen();
    showAnsiScreen(console, bannerScreen());
  }
  pc::Console console;
};

TEST_F(BannerScreen, DrawsTheNameBoxAndTheProgressBox) {
  struct Corner {
    int row, col;
    std::uint8_t ch;
  };
  // The name box covers columns 4 to 45 and rows 1 to 6, the progress box columns 50 to 74 and
  // rows 1 to 5. The codes are the box characters of code page 437, with double lines across and
  // single lines down.
  const Corner corners[] = {{1, 4, 213},  {1, 45, 184}, {6, 4, 212},  {6, 45, 190},
                            {1, 50, 213}, {1, 74, 184}, {5, 50, 212}, {5, 74, 190}};
  for (const Corner& c : corners) EXPECT_EQ(charAt(console, c.row, c.col), c.ch) << c.row << "," << c.col;
  for (int col = 5; col <= 44; ++col) EXPECT_EQ(charAt(console, 1, col), 205) << col;
  for (int row = 2; row <= 5; ++row) {
    EXPECT_EQ(charAt(console, row, 4), 179) << row;
    EXPECT_EQ(charAt(console, row, 45), 179) << row;
  }
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(charAt(console, row, 50), 179) << row;
    EXPECT_EQ(charAt(console, row, 74), 179) << row;
    // The inside is 23 columns wide, from 51 to 73. It must be blank because the progress lines
    // are written into these three rows later.
    EXPECT_EQ(console.screen().text(51, row, 23), std::string(23, ' ')) << "the progress box is empty";
  }
}

TEST_F(BannerScreen, ShowsTheNameInBlocksAndTheVersionInLightBlue) {
  for (int row = 2; row <= 4; ++row) {
    for (char c : console.screen().text(5, row, 40)) {
      // The blocks have codes above 127, which are negative where char is signed, so the value is
      // made unsigned before it is compared.
      const auto ch = static_cast<std::uint8_t>(c);
      EXPECT_TRUE(ch == ' ' || ch == 219 || ch == 220 || ch == 223) << "row " << row << ": " << int(ch);
    }
  }
  const std::string row5 = console.screen().text(5, 5, 40);
  const std::size_t at = row5.find("Version 3.7 - ");
  ASSERT_NE(at, std::string::npos) << row5;
  // The text was read from column 5, so the position found in it is counted from there.
  EXPECT_EQ(attrAt(console, 5, 5 + static_cast<int>(at)), 0x09);
}

TEST_F(BannerScreen, RunsStripesBesideTheBoxesAndAcrossFourRows) {
  // The first cell sets the colour for the whole stripe, and the other cells must match it.
  // Attribute 0x00 is ruled out because black on black would not be seen.
  auto expectStripe = [&](int row, int from, int to) {
    const std::uint8_t colour = attrAt(console, row, from);
    EXPECT_NE(colour, 0x00) << "row " << row;
    for (int col = from; col <= to; ++col) {
      EXPECT_EQ(charAt(console, row, col), kUpperHalf) << row << "," << col;
      EXPECT_EQ(attrAt(console, row, col), colour) << "one colour per row: " << row << "," << col;
    }
  };
  // The stripes fill the gaps left by the boxes: columns 1 to 3, 46 to 49 and 75 to 80.
  for (int row = 1; row <= 5; ++row) {
    expectStripe(row, 1, 3);
    expectStripe(row, 46, 49);
    expectStripe(row, 75, 80);
  }
  // The progress box ends one row above the name box, so in row 6 the stripe runs from column 46
  // to the edge without a break.
  expectStripe(6, 46, 80);
  for (int row : {7, 9, 10, 11}) expectStripe(row, 1, 80);
  EXPECT_EQ(console.screen().rowText(8), std::string(80, ' '));
  const std::uint8_t yellow = 0x0E, blue = 0x01, red = 0x04, green = 0x02, cyan = 0x03, magenta = 0x05;
  const std::uint8_t rowColours[] = {yellow, blue, red, green, cyan, magenta};
  // Column 80 lies in the right-hand stripe in all six rows, so one cell is enough to read the
  // colour of each row.
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(attrAt(console, row, 80), rowColours[row - 1]) << row;
}

TEST_F(BannerScreen, LeavesTheCursorAtTheStartOfRow23) {
  EXPECT_EQ(console.screen().cursorRow(), 23);
  EXPECT_EQ(console.screen().cursorCol(), 1);
}

class SyntaxScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    console.clearScreen();
    showAnsiScreen(console, syntaxScreen());
  }
  std::string text(int col, int row, int length) const { return console.screen().text(col, row, length); }
  pc::Console console;
};

TEST_F(SyntaxScreen, DrawsThePanelFrameAndShadow) {
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(charAt(console, row, 3), 177) << row;
    EXPECT_EQ(charAt(console, row, 77), 177) << row;
    EXPECT_EQ(charAt(console, row, 2), ' ') << row;
    // Right of the panel the screen stays black, whatever the card's rows erased with.
    for (int col = 78; col <= 80; ++col) {
      EXPECT_EQ(charAt(console, row, col), ' ') << row << "," << col;
      // The mask keeps the background bits. On a blank cell the foreground colour cannot be seen
      // and may be anything.
      EXPECT_EQ(attrAt(console, row, col) & 0x70, 0x00) << row << "," << col;
    }
  }
  for (int col = 3; col <= 77; ++col) {
    EXPECT_EQ(charAt(console, 1, col), 177) << col;
    EXPECT_EQ(charAt(console, 23, col), 177) << col;
  }
  struct Mark {
    int row, col;
    std::uint8_t ch;
  };
  // The card inside the panel covers columns 5 to 73 and rows 2 to 21 with a double frame. The
  // marks at row 5 are the joints where a line across divides the title from the rest.
  const Mark marks[] = {{2, 5, 201},  {2, 73, 187}, {21, 5, 200},  {21, 73, 188}, {5, 5, 204},
                        {5, 73, 185}, {12, 5, 186}, {12, 73, 186}, {2, 30, 205},  {21, 30, 205}};
  for (const Mark& m : marks) EXPECT_EQ(charAt(console, m.row, m.col), m.ch) << m.row << "," << m.col;
  // The shadow lies one cell to the right of the card and one below it, so it starts a row lower
  // and a column further in than the card does.
  for (int row = 3; row <= 22; ++row) EXPECT_EQ(charAt(console, row, 74), 178) << row;
  for (int col = 6; col <= 74; ++col) EXPECT_EQ(charAt(console, 22, col), 178) << col;
  EXPECT_EQ(attrAt(console, 22, 40) & 0x0F, 0x00) << "the shadow is black";
  EXPECT_EQ(attrAt(console, 12, 30), 0x70) << "the card is light grey";
}

TEST_F(SyntaxScreen, ShowsTheTexts) {
  struct Text {
    int row, col;
    const char* text;
    std::uint8_t attr;
  };
  // The colour of each star carries meaning and must agree with the key in row 20. A red star,
  // with 4 as its low digit, marks a parameter that must be given, and a black one, with 0, an
  // optional one. A parameter that changes from one kind to the other needs its star changed too.
  const Text texts[] = {
      {3, 15, "\xFE  Dropmend Ver 3.7 Door Converter for Wildcat  \xFE", 0x7E},
      {6, 8, "Syntax->", 0x30},
      {6, 17, "Dropmend [Doortype] [Path] [Filetype] [Flags] [#]", 0x7F},
      {8, 18, "\xFE Description of Command Line Parameters \xFE", 0x7E},
      {9, 8, "*", 0x74},
      {9, 9, "[Doortype] = ", 0x7F},
      {9, 22, "Doortype to write", 0x70},
      {9, 39, ".......", 0x7F},
      {9, 46, "(0=RA/Quick/RBBS)", 0x70},
      {10, 46, "(1=PCBoard v12)", 0x70},
      {11, 46, "(2=PCBoard v 14)", 0x70},
      {12, 46, "(3=DoorWay) (4=GAP)", 0x70},
      {13, 46, "(5=GT) (6=Wildcat 2.x)", 0x70},
      {14, 8, "*", 0x74},
      {14, 9, "[Path] = Path to write Userfiles.....", 0x7F},
      {14, 46, "(Ex: D:\\RA)", 0x70},
      {15, 8, "*", 0x74},
      {15, 9, "[FileType]= Wildcat v 2.x or 3.0.....", 0x7F},
      {15, 46, "(/C or /D ver 2.x/3.0)", 0x70},
      {16, 8, "*", 0x70},
      {16, 9, "[Flags] = The word \"Flags\" or Omit...", 0x7F},
      {16, 46, "(Set Flags in RA mode)", 0x70},
      {17, 8, "*", 0x70},
      {17, 9, "[#] = Use \"Dmend#.cfg\"..............", 0x7F},
      {17, 46, "(Default = Dropmend.cfg)", 0x70},
      {18, 8, "Example: Dropmend 0 D:\\RA /C Flags", 0x7E},
      {20, 8, "* ", 0x34},
      {20, 10, "Parameter must be given", 0x3F},
      {20, 36, "* ", 0x30},
      {20, 38, "Optional Parameter", 0x3F},
  };
  for (const Text& t : texts) {
    const std::string expected = t.text;
    EXPECT_EQ(text(t.col, t.row, static_cast<int>(expected.size())), expected) << "row " << t.row;
    // The first character's colour; mixed runs are checked by their start.
    EXPECT_EQ(attrAt(console, t.row, t.col), t.attr) << "row " << t.row << " col " << t.col;
  }
  // A bar of full blocks stands at column 70 beside the descriptions, so texts in these rows have
  // to end before it.
  for (int row = 9; row <= 18; ++row) EXPECT_EQ(charAt(console, row, 70), 219) << row;
}

TEST_F(SyntaxScreen, LeavesTheCursorNearTheEndOfRow23) {
  EXPECT_EQ(console.screen().cursorRow(), 23);
  // Only a lower limit is set, so the test holds for small changes in where the last piece ends.
  EXPECT_GE(console.screen().cursorCol(), 70);
}

TEST(ExitBox, StandsBelowTheBanner) {
  pc::Console console;
  console.clearScreen();
  showExitBox(console);
  // The box is 1 + 39 + 1 = 41 columns wide, from column 20 to column 60.
  EXPECT_EQ(console.screen().text(20, 8, 41), "\xD5" + std::string(39, '\xCD') + "\xB8");
  EXPECT_EQ(console.screen().text(20, 9, 41), "\xB3 Thanks for Using Dropmend version 3.7 \xB3");
  EXPECT_EQ(console.screen().text(20, 10, 41), "\xD4" + std::string(39, '\xCD') + "\xBE");
  // The shadow is moved two columns right and one row down. Its bottom row is as wide as the box
  // and runs from 22 to 62, and beside the box it fills columns 61 and 62.
  EXPECT_EQ(console.screen().text(22, 11, 41), std::string(41, '\xDF'));
  EXPECT_EQ(console.screen().text(61, 9, 2), "\xDF\xDF");
  EXPECT_EQ(console.screen().text(61, 10, 2), "\xDF\xDF");
  EXPECT_EQ(attrAt(console, 8, 20), 0x0F);
  EXPECT_EQ(attrAt(console, 9, 40), 0x0F);
  EXPECT_EQ(attrAt(console, 9, 61), 0x06);
  EXPECT_EQ(attrAt(console, 10, 62), 0x01);
  EXPECT_EQ(attrAt(console, 11, 22), 0x04);
  // Column 63 is the first one past the shadow and has to stay blank.
  EXPECT_EQ(console.screen().text(63, 11, 1), " ");
}

TEST(ProgressLine, LinesUpTheColonsInItsColours) {
  pc::Console console;
  console.clearScreen();
  progressLine(console, kModeRow, "Wildcat 2.xx");
  progressLine(console, kReadingRow, "Door.sys");
  progressLine(console, kWritingRow, "PCBoard.sys");
  // The last argument adds blanks after the bracket. Users is 11 - 5 = 6 characters shorter than
  // the name before it, and without the six blanks the end of that name would stay on the screen.
  progressLine(console, kWritingRow, "Users", 6);
  EXPECT_EQ(console.screen().text(54, 2, 20), "Mode: [Wildcat 2.xx]");
  EXPECT_EQ(console.screen().text(51, 3, 19), "Reading: [Door.sys]");
  EXPECT_EQ(console.screen().text(51, 4, 22), "Writing: [Users]      ");
  // The shorter label starts further right so that the colons meet: Mode begins at 54 and has its
  // colon at 54 + 4 = 58, Reading and Writing begin at 51 and have theirs at 51 + 7 = 58.
  for (int row = 2; row <= 4; ++row) EXPECT_EQ(console.screen().text(58, row, 1), ":") << row;
  struct Colour {
    int col;
    std::uint8_t attr;
  };
  // The columns are the first and last of the label, the colon, the opening bracket at 51 + 9 =
  // 60, the first letter of the name, and the closing bracket at 61 + 5 = 66.
  const Colour colours[] = {{51, 0x0A}, {57, 0x0A}, {58, 0x0F}, {60, 0x0E}, {61, 0x0F}, {66, 0x0E}};
  for (const Colour& c : colours) EXPECT_EQ(attrAt(console, 4, c.col), c.attr) << c.col;
}

}  // namespace
}  // namespace dropmend
