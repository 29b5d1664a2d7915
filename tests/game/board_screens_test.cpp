// The game board as the caller and the sysop see it: the main menu's board,
// the menu repaint, the redraw key's repaint, the title box, the points box
// and the frame texts.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/board_screens.h"
#include "game/shell/shell.h"
#include "tests/game/board_screens_fixture.h"
#include "tests/game/shell_fixture.h"

namespace tumbla::testing {
namespace {

// attr() takes the foreground first: grey on blue is 7 | 1 << 4 = 0x17, and yellow on green below
// is 14 | 2 << 4 = 0x2E.
constexpr std::uint8_t kField = attr(kGrey, kBlue);
constexpr std::uint8_t kDiceFrame = attr(kYellow, kGreen);
constexpr std::uint8_t kDiceTitle = attr(kWhite, kGreen);
constexpr std::uint8_t kDiceField = attr(kGrey, kGreen);
// A shadow is a black block character, so its background is that of the field it falls on, and
// each ground needs its own value.
constexpr std::uint8_t kShadowOnBlue = attr(kBlack, kBlue);
constexpr std::uint8_t kShadowOnGreen = attr(kBlack, kGreen);
constexpr std::uint8_t kMenu = attr(kBlack, kGrey);
constexpr std::uint8_t kMenuKey = attr(kYellow, kGrey);
constexpr std::uint8_t kMenuWord = attr(kWhite, kGrey);
constexpr std::uint8_t kCardFrame = attr(kYellow, kGrey);
constexpr std::uint8_t kCardLabel = attr(kWhite, kGrey);
constexpr std::uint8_t kCardCaption = attr(kBlack, kGrey);
constexpr std::uint8_t kCardField = attr(kBlack, kGrey);
constexpr std::uint8_t kBlackField = attr(kGrey, kBlack);

// A run of cells on one row in one colour, rows and columns counted from 1. For a blank in
// `chars`, shows() compares only the background half of `colour`.
struct Span {
  int row;
  int col;
  std::string chars;
  std::uint8_t colour;
};

// Box-drawing codes lie above 127 and may turn negative as char; shows() casts them back to
// unsigned, so ch(213) still matches a cell holding 213.
std::string ch(int code, int count = 1) { return repeated(count, static_cast<char>(code)); }

// The frames, shadows and texts of the board that every form of it shows.
const Span kBoardFrame[] = {
    // the dice box and its shadow
    {2, 14, ch(213) + ch(205, 3) + ch(181) + " ", kDiceFrame},
    {2, 20, "The Game Board", kDiceTitle},
    {2, 34, " " + ch(198) + ch(205, 27) + ch(184), kDiceFrame},
    {3, 14, ch(179), kDiceFrame},
    {11, 14, ch(179), kDiceFrame},
    {3, 63, ch(179), kDiceFrame},
    {11, 63, ch(179), kDiceFrame},
    {12, 14, ch(212) + ch(205, 48) + ch(190), kDiceFrame},
    {3, 64, ch(219), kShadowOnBlue},
    {12, 64, ch(219), kShadowOnBlue},
    {13, 16, ch(223, 49), kShadowOnBlue},
    {13, 15, " ", kField},
    // the score card and its shadow
    {14, 16, ch(201) + ch(205, 44) + ch(187), kCardFrame},
    {15, 16, ch(186), kCardFrame},
    {21, 16, ch(186), kCardFrame},
    {15, 61, ch(186), kCardFrame},
    {21, 61, ch(186), kCardFrame},
    {22, 16, ch(200) + ch(205, 44) + ch(188), kCardFrame},
    {15, 62, " ", kBlackField},
    {21, 62, " ", kBlackField},
    {22, 62, ch(219), kShadowOnBlue},
    {23, 18, ch(223, 45), kShadowOnBlue},
    // the labels and captions
    {15, 18, "Ones  :", kCardLabel},
    {16, 18, "Twos  :", kCardLabel},
    {17, 18, "Threes:", kCardLabel},
    {18, 18, "Fours :", kCardLabel},
    {19, 18, "Fives :", kCardLabel},
    {20, 18, "Sixes :", kCardLabel},
    {15, 29, "Three of a kind:", kCardLabel},
    {16, 29, "Four of a kind :", kCardLabel},
    {17, 29, "Full House     :", kCardLabel},
    {18, 29, "Small Straight :", kCardLabel},
    {19, 29, "Large Straight :", kCardLabel},
    {20, 29, "Quintor        :", kCardLabel},
    {21, 29, "Chance         :", kCardLabel},
    {15, 50, "Left", kCardCaption},
    {16, 50, "Right", kCardCaption},
    {17, 50, "Bonus", kCardCaption},
    {18, 50, ch(196, 10), kCardCaption},
    {19, 50, "Total", kCardCaption},
    // the totals column
    {15, 57, "    ", kCardField},
    {19, 57, "    ", kCardField},
};

// The blue field to its corners, and the side panels.
const Span kBlueField[] = {
    {14, 62, " ", kField},
    {23, 17, " ", kField},
    {1, 3, repeated(76, ' '), kField},
    {23, 3, repeated(13, ' '), kField},
    {23, 63, repeated(16, ' '), kField},
    {5, 3, repeated(11, ' '), kField},
    {22, 3, repeated(11, ' '), kField},
    {16, 64, repeated(15, ' '), kField},
};

// The box covers columns 19 to 56 of rows 5 to 8: its bottom line is 1 + 36 + 1 = 38 cells. The
// shadow lies one column to the right and one row below, and the last spans check that the dice
// box around both is still blank green. The list therefore holds only while the dice box shows
// nothing but the menu.
const Span kMenuBox[] = {
    {5, 19, ch(218) + ch(196, 2) + ch(180) + " ", kMenu},
    {5, 24, "Please Select One", kMenu},
    {5, 41, " " + ch(195) + ch(196, 13) + ch(191), kMenu},
    {6, 19, ch(179) + "[", kMenu},
    {6, 21, "I", kMenuKey},
    {6, 22, "]", kMenu},
    {6, 23, "nstructions  ", kMenuWord},
    {6, 36, "[", kMenu},
    {6, 37, "S", kMenuKey},
    {6, 38, "]", kMenu},
    {6, 39, "tart The Game    ", kMenuWord},
    {6, 56, ch(179), kMenu},
    {7, 19, ch(179) + "[", kMenu},
    {7, 21, "H", kMenuKey},
    {7, 22, "]", kMenu},
    {7, 23, "igh Scores   ", kMenuWord},
    {7, 36, "[", kMenu},
    {7, 37, "E", kMenuKey},
    {7, 38, "]", kMenu},
    {7, 39, "xit Back to Board", kMenuWord},
    {7, 56, ch(179), kMenu},
    {8, 19, ch(192) + ch(196, 36) + ch(217), kMenu},
    {6, 57, ch(219), kShadowOnGreen},
    {8, 57, ch(219), kShadowOnGreen},
    {9, 21, ch(223, 37), kShadowOnGreen},
    {5, 57, " ", kDiceField},
    {9, 20, " ", kDiceField},
    {3, 15, repeated(48, ' '), kDiceField},
    {11, 15, repeated(48, ' '), kDiceField},
    {6, 15, repeated(4, ' '), kDiceField},
    {7, 58, repeated(5, ' '), kDiceField},
};

// Uses EXPECT, so one run reports each wrong span and not just the first.
void expectSpans(const pc::ScreenModel& screen, const Span* spans, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Span& s = spans[i];
    EXPECT_TRUE(shows(screen, s.row, s.col, s.chars, s.colour)) << "span at " << s.row << ";" << s.col;
  }
}

// Takes the count from the array type, so spans can be added to a list without changing a number
// anywhere.
template <std::size_t N>
void expectSpans(const pc::ScreenModel& screen, const Span (&spans)[N]) {
  expectSpans(screen, spans, N);
}

using MenuScreen = BoardScreenFixture;

TEST_F(MenuScreen, ShowsTheWholeBoardWithTheMenuBoxOverWhateverWasThere) {
  // With an x beforehand in the cells checked below, a cell the screen forgets to paint shows up
  // as a failure.
  fillWithGarbage();
  run([&] { sendMenuScreen(call.term); });
  expectSpans(screen(), kBoardFrame);
  expectSpans(screen(), kBlueField);
  expectSpans(screen(), kMenuBox);
  // The score cells are not in kBoardFrame, because the repaint test uses that list while scores
  // stand in them.
  EXPECT_TRUE(shows(screen(), 15, 26, "  ", kCardField));  // the score cells are blank
  EXPECT_TRUE(shows(screen(), 20, 26, "  ", kCardField));
  EXPECT_TRUE(shows(screen(), 15, 46, "  ", kCardField));
  EXPECT_TRUE(shows(screen(), 21, 46, "  ", kCardField));
  // The blue field spans columns 3 to 78, 76 cells; the two columns on either side and the rows
  // below 23 must be black.
  for (int row = 1; row <= 23; ++row) {
    EXPECT_TRUE(shows(screen(), row, 1, "  ", kBlackField));
    EXPECT_TRUE(shows(screen(), row, 79, "  ", kBlackField));
  }
  EXPECT_TRUE(shows(screen(), 24, 1, repeated(80, ' '), kBlackField));
  EXPECT_TRUE(shows(screen(), 25, 1, repeated(80, ' '), kBlackField));
}

TEST_F(MenuScreen, ReachesTheCallerAsItShowsLocally) {
  ShellFixture remote;
  // A real speed makes the call a remote one, so the bytes are also collected in link.sent; the
  // fixture's own "0 BA" is a local call.
  remote.call.term.info().speedText = "2400";
  run([&] { sendMenuScreen(remote.call.term); });
  // A second console plays the caller's terminal and draws only from the bytes sent over the link.
  pc::Console caller;
  caller.write(remote.link.sent);
  // Compares characters on all 25 rows; the colours are checked by the span lists that follow.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(caller.screen().rowText(row), remote.row(row)) << "row " << row;
  expectSpans(caller.screen(), kBoardFrame);
  expectSpans(caller.screen(), kMenuBox);
}

// Terminals that leave the cursor where it was on a clear show the same.
TEST(ScreensThatClear, PositionTheCursorAfterTheClear) {
  const std::string_view clear = "\x1b[2J";
  for (std::string_view bytes : {menuScreen(), supportScreen(), syntaxScreen()}) {
    const std::size_t at = bytes.find(clear);
    ASSERT_NE(at, std::string_view::npos);
    // `homing` takes the bytes as they are, and ANSI.SYS moves the cursor home on a clear.
    // `staying` gets the same bytes, but its cursor is put at 20;40 right after the clear. Text
    // written before the first positioning would land in different places on the two, and the cell
    // comparison would fail.
    pc::Console homing, staying;
    homing.write(bytes);
    // Cuts just behind the four bytes of the clear, so that the cursor move falls between it and
    // whatever follows.
    staying.write(bytes.substr(0, at + clear.size()));
    staying.write("\x1b[20;40H");
    staying.write(bytes.substr(at + clear.size()));
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(staying.screen().at(row, col), homing.screen().at(row, col)) << row << ";" << col;
    }
  }
}

using MenuRepaint = BoardScreenFixture;

TEST_F(MenuRepaint, RestoresTheDiceBoxWithTheMenuAndTouchesNothingElse) {
  // The expected picture comes from the full menu screen, so the box painted alone cannot drift
  // from the one painted with the board.
  pc::Console board;
  board.write(menuScreen());
  fillWithGarbage();
  run([&] { sendMenuBox(call.term); });
  for (int row = 2; row <= 12; ++row)
    EXPECT_EQ(text(row, 14, 50), board.screen().text(14, row, 50)) << "row " << row << "\n" << t.dump();
  expectSpans(screen(), kMenuBox);
  EXPECT_TRUE(shows(screen(), 2, 20, "The Game Board", kDiceTitle));
  // These cells lie just outside rows 2 to 12 and columns 14 to 63. Column 64 is among them, so
  // the dice box's own shadow must not be repainted either.
  for (const auto& [row, col] : {std::pair{1, 14}, {13, 14}, {13, 63}, {2, 13}, {12, 13}, {2, 64}, {3, 64}, {12, 64}})
    EXPECT_EQ(cell(row, col).ch, 'x') << row << ";" << col;
}

struct RepaintFixture : BoardScreenFixture {
  // A game in progress: scores in the cells, a taken label, totals, a
  // die in the dice box.
  void playSome() {
    // The garbage goes first, as it would otherwise cover the scores.
    fillWithGarbage();
    // 30;47 is black on grey, the colour of the score cells. The scores stand in the first and
    // last cell of each column of the card.
    t.console.write("\x1b[0;30;47m\x1b[15;26H12\x1b[20;26H30\x1b[15;46H25\x1b[21;46H17");
    // Still black on grey, so "Ones" differs from the white of a label not yet taken, and the
    // repaint has to change it back. The totals written here must be blanked.
    t.console.write("\x1b[15;18HOnes  :\x1b[15;57H1234\x1b[19;57H 999");
  }
};

TEST_F(RepaintFixture, KeepsTheScoresAndRepaintsEverythingElseWithoutTheMenu) {
  playSome();
  run([&] { repaintBoard(call.term); });
  expectSpans(screen(), kBoardFrame);  // labels in the not-taken style, totals blank
  expectSpans(screen(), kBlueField);
  EXPECT_EQ(text(15, 26, 2), "12");
  EXPECT_EQ(text(20, 26, 2), "30");
  EXPECT_EQ(text(15, 46, 2), "25");
  EXPECT_EQ(text(21, 46, 2), "17");
  // Garbage surviving here shows that the repaint keeps scores by not writing the cells, not by
  // reading and redrawing them.
  EXPECT_EQ(cell(16, 26).ch, 'x');  // score cells are left as they were
  EXPECT_EQ(cell(16, 47).ch, 'x');
  EXPECT_TRUE(shows(screen(), 21, 26, "  ", kCardField));  // row 21 has no upper category
  // The 48 columns inside the dice box frame must be empty: neither garbage nor the menu box may
  // be left.
  for (int row = 3; row <= 11; ++row) EXPECT_TRUE(shows(screen(), row, 15, repeated(48, ' '), kDiceField)) << row;
  // no clear first: outside the board nothing changes
  EXPECT_EQ(cell(24, 1).ch, 'x');
  EXPECT_EQ(cell(1, 1).ch, 'x');
  EXPECT_EQ(cell(12, 80).ch, 'x');
}

using TitleBox = BoardScreenFixture;

// The box takes rows 3 to 10 and columns 16 to 61; the last loop checks one cell beyond each of
// its four sides.
TEST_F(TitleBox, ShowsTheBannerAndThePromptOverTheDiceBoxAndEndsReset) {
  fillWithGarbage();
  run([&] { sendTitleBox(call.term); });
  // Character 219 fills its cell with the foreground, so these cells look green although their
  // background is black.
  constexpr std::uint8_t kGreenBlock = attr(kGreen, kBlack);
  constexpr std::uint8_t kBanner = attr(kRed + kBright, kRed);
  constexpr std::uint8_t kText = attr(kWhite, kGreen);
  for (const auto& [row, col] : {std::pair{3, 16}, {3, 61}, {10, 16}, {10, 61}, {7, 30}, {4, 17}, {6, 60}})
    EXPECT_TRUE(shows(screen(), row, col, ch(219), kGreenBlock)) << row << ";" << col;
  EXPECT_TRUE(shows(screen(), 5, 24, "Tumbla - version 1.3", kText));
  EXPECT_TRUE(shows(screen(), 10, 26, "Press [Enter] to Roll...", kText));
  // The banner area is checked by rule rather than as a picture: each cell is a full block, a
  // lower half block or a blank, in the banner's colours.
  for (int row = 4; row <= 6; ++row) {
    for (int col = 18; col <= 59; ++col) {
      const pc::Cell& c = cell(row, col);
      if ((c.attr & 0xF0) == (kText & 0xF0)) continue;  // the title's field
      EXPECT_TRUE(c.ch == 219 || c.ch == 220 || c.ch == ' ') << row << ";" << col;
      // A blank shows only its background, so for it 0x4C is reduced to 0x40; a block must match
      // in both halves.
      EXPECT_EQ(c.ch == ' ' ? c.attr & 0xF0 : c.attr, c.ch == ' ' ? kBanner & 0xF0 : kBanner) << row << ";" << col;
    }
  }
  // 0x07 is grey on black, the state after a reset; text written next must not inherit the box's
  // colours.
  EXPECT_EQ(t.console.ansi().attribute(), 0x07);
  for (const auto& [row, col] : {std::pair{2, 16}, {11, 16}, {3, 15}, {10, 62}})
    EXPECT_EQ(cell(row, col).ch, 'x') << row << ";" << col;
}

using PointsBox = BoardScreenFixture;

TEST_F(PointsBox, DrawsTheBluePanelWithItsShadow) {
  run([&] {
    // The shadow is checked against the ground it falls on, so the board has to be there before
    // the box.
    sendMenuScreen(call.term);
    sendPointsBox(call.term);
  });
  constexpr std::uint8_t kPanel = attr(kBlue, kBlue);
  EXPECT_TRUE(shows(screen(), 8, 20, repeated(36, ' '), kPanel));
  EXPECT_TRUE(shows(screen(), 9, 20, repeated(36, ' '), kPanel));
  // 220 fills the lower half of a cell, so the shadow on the right starts half a row below the top
  // of the panel.
  EXPECT_TRUE(shows(screen(), 8, 56, ch(220), attr(kBlack, kGreen)));
  EXPECT_TRUE(shows(screen(), 9, 56, ch(219), attr(kBlack, kGreen)));
  // The upper half of row 10 stays blue, which makes the panel half a row taller. The lower half
  // is green in column 20 and black from 21 on, since the shadow is shifted to the right.
  EXPECT_TRUE(shows(screen(), 10, 20, ch(220), attr(kGreen, kBlue)));
  EXPECT_TRUE(shows(screen(), 10, 21, ch(220, 35), attr(kBlack, kBlue)));
  EXPECT_TRUE(shows(screen(), 10, 56, ch(219), attr(kBlack, kBlue)));
  EXPECT_TRUE(shows(screen(), 8, 18, " ", kDiceField));
  EXPECT_TRUE(shows(screen(), 8, 57, ch(219), kShadowOnGreen));  // the menu box's shadow, untouched
}

struct BoardFrame : BoardScreenFixture {
  // Sets the two texts directly instead of reading a player file. The menu screen is painted
  // first, because the tests check the blue ground and that the board and menu stay as they were.
  void draw(std::string_view monthBest, std::string_view yourBest) {
    records.lookup.monthBestText = monthBest;
    records.lookup.yourBestText = yourBest;
    run([&] {
      sendMenuScreen(call.term);
      drawBoardFrame(call.term, records.lookup);
    });
  }
};

constexpr std::uint8_t kCaption = attr(kWhite, kBlue);
constexpr std::uint8_t kValue = attr(kYellow, kBlue);

TEST_F(BoardFrame, WritesEveryCaptionAndBothBestGames) {
  // Both values start at column 68; the first is expected with the four blanks before it, the
  // second without.
  draw("245", "-0-");
  const Span kTexts[] = {
      {5, 5, "<", kCaption},
      {5, 6, "Q", kValue},
      {5, 7, ">uit", kCaption},
      {6, 6, "Game", kCaption},
      {5, 66, "<", kCaption},
      {5, 67, "R", kValue},
      {5, 68, ">edraw", kCaption},
      {6, 67, "Screen", kCaption},
      {16, 64, "  Highest", kCaption},
      {17, 64, "   Game:", kCaption},
      {18, 64, "    245", kValue},
      {20, 64, "    Your", kCaption},
      {21, 64, " High Game", kCaption},
      {22, 68, "-0-", kValue},
      {16, 4, " Time Left", kCaption},
      {20, 4, "   Turns ", kCaption},
      {21, 4, " Used:", kCaption},
      {22, 4, " Left:", kCaption},
  };
  expectSpans(screen(), kTexts);
  expectSpans(screen(), kBoardFrame);  // the board itself is not touched
  expectSpans(screen(), kMenuBox);
}

TEST_F(BoardFrame, ShowsControlCodesInBestGamesAsBlanks) {
  // The first text is split because a hex escape takes in each hex digit that follows: "\x1b9"
  // would be read as one number.
  draw(
      "9\x1b"
      "9",
      "\x07\x1b[");
  EXPECT_TRUE(shows(screen(), 18, 68, "9 9", kValue));
  // Sent as it is, ESC and [ would start a control sequence and could disturb the board; each
  // control code must take up one blank cell instead.
  EXPECT_TRUE(shows(screen(), 22, 68, "  [", kValue));
  expectSpans(screen(), kBoardFrame);
}

TEST_F(BoardFrame, AnEmptyMonthBestLeavesItsPlaceBlank) {
  draw("", "87");
  // Columns 64 to 70 must be plain blue field, while the caller's own best game is still written.
  EXPECT_TRUE(shows(screen(), 18, 64, repeated(7, ' '), kField));
  EXPECT_TRUE(shows(screen(), 22, 68, "87", kValue));
}

}  // namespace
}  // namespace tumbla::testing
