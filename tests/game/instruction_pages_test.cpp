// The instruction pages over the main menu's dice box: what each page
// shows, and how the caller turns them and leaves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/screens/board_screens.h"
#include "tests/game/board_screens_fixture.h"

namespace tumbla::testing {
namespace {

// White on green is the colour of the page text, the title and the prompts; the frame around them
// is checked in yellow on green.
constexpr std::uint8_t kPage = attr(kWhite, kGreen);
// The one page that ends in "Press Enter" instead of "More". Reaching it from page 1 takes
// kLastPage - 1 = 12 page turns.
constexpr int kLastPage = 13;

// One row that a page writes into the box. Entries must stay in page order, because expectedRows
// stops at the first entry of a later page. A row that a page does not list keeps what an earlier
// page left there, so an empty text is an entry in its own right: it wipes the row. Row 10 of page
// 5 wipes the last line of page 4 this way, and page 6 then finds that row blank.
struct Line {
  int page;
  int row;
  std::string text;  // from column 16, padded to 46 columns unless said
  // False for text that covers only its own length. Page 10 puts 16 blanks on row 3, enough to
  // wipe the 13 characters of "SCORING cont."; the cells after them are already blank from page
  // 9's padding.
  bool padded = true;
};

// Pages 2 to 13 word for word.
const std::vector<Line> kLines = {
    {2, 3, "OBJECT OF THE GAME"},
    {2, 4, ""},
    {2, 5, "On a turn, you may roll the dice up to three"},
    {2, 6, "times to obtain a scoring combination. After"},
    {2, 7, "your turn, you MUST place a score (or a Zero)"},
    {2, 8, "in one of the scoring categories. The game"},
    {2, 9, "ends after a players has taken 13 turns."},
    {3, 3, "A TURN"},
    {3, 5, "On the first roll of your turn, you must roll"},
    {3, 6, "all five dice. On the second and third rolls,"},
    {3, 7, "you may roll ANY or ALL of the dice again."},
    {3, 8, "You may chose to stop after the first or"},
    {3, 9, "second roll, but you may take NO MORE THAN"},
    {3, 10, "THREE rolls in a turn."},
    {4, 3, "SCORING"},
    {4, 5, "The left side of the score card contain the"},
    {4, 6, "categories Ones, Twos, Threes, Fours, Fives,"},
    {4, 7, "and Sixes.  When selecting one of these"},
    {4, 8, "categories, your score for that category is"},
    {4, 9, "determined by the number of dice which have"},
    {4, 10, "the same number showing as the category name."},
    {5, 3, "SCORING cont."},
    {5, 4, ""},
    {5, 5, "For example: a roll of  2, 5, 5, 5, 4 would"},
    {5, 6, "score 2 points in the Twos category (one die"},
    {5, 7, "x 2), or 4 points in the Fours category (one"},
    {5, 8, "die x 4), or 15 points in the Fives category"},
    {5, 9, "(3 dice x 5)."},
    {5, 10, ""},
    {6, 3, "SCORING cont."},
    {6, 5, "A bonus of 35 points can be earned for the"},
    {6, 6, "left side if your score from Ones through"},
    {6, 7, "Sixes totals at least 63 points (Scoring three"},
    {6, 8, "dice in each of the six categories will add"},
    {6, 9, "up to exactly 63 points)."},
    {7, 3, "SCORING cont."},
    {7, 5, "THREE OF A KIND means three dice of any one"},
    {7, 6, "number (three ones, three twos, etc.), and"},
    {7, 7, "scores the sum of ALL five dice in the roll."},
    {7, 8, "FOUR OF A KIND means four dice of any one"},
    {7, 9, "number (four ones four twos, etc.), and"},
    {7, 10, "scores the sum of ALL five dice in the roll."},
    {8, 3, "SCORING cont."},
    {8, 5, "FULL HOUSE is three of one number, and two"},
    {8, 6, "of another (Three fours and two fives, for"},
    {8, 7, "example). Score is 25 points."},
    {8, 8, "SMALL STRAIGHT is four dice in numerical"},
    {8, 9, "sequence (1, 2, 3, 4, or 2, 3, 4, 5, or 3,"},
    {8, 10, "4, 5, 6). Score is 30 points."},
    {9, 3, "SCORING cont."},
    {9, 5, "LARGE STRAIGHT is five dice in numerical"},
    {9, 6, "sequence (1, 2, 3, 4, 5, or 2, 3, 4, 5, 6)."},
    {9, 7, "Score is 35 points."},
    {9, 8, "A QUIN is five dice of the same number (five"},
    {9, 9, "ones, five twos, etc). Score is 50 points."},
    {9, 10, ""},
    {10, 3, repeated(16, ' '), false},
    {10, 4, "For every additional Quintor you roll after"},
    {10, 5, "having scored 50 points in your quintor"},
    {10, 6, "category, you will get an additional bonus"},
    {10, 7, "of 100 points. If you have taken a zero in"},
    {10, 8, "your Quintor category, you receive no bonus."},
    {10, 9, "CHANCE is simply the total of all five dice."},
    {10, 10, "Any combination of dice is valid."},
    {11, 3, "GAME CONTROLS"},
    {11, 4, ""},
    {11, 5, "Most of the control of Tumbla is accomplished"},
    {11, 6, "with the cursor keys (NUM LOCK MUST BE ON)."},
    {11, 7, "To De-select a Die hit the down arrow (2),"},
    {11, 8, "to Re-select a Die hit the up arrow (8) and"},
    {11, 9, "move left or right with the Left arrow (4)"},
    {11, 10, "and right arrow (6) keys."},
    {12, 3, "GAME CONTROLS cont."},
    {12, 5, "Hit Enter <Return> to roll the dice after"},
    {12, 6, "selecting/de-selecting your dice. If you are"},
    {12, 7, "happy with your roll after 1 or two turns"},
    {12, 8, "just hit the \"T\" key and \"T\"ake the current"},
    {12, 9, "roll. You will be prompted with:"},
    {12, 10, "          \"Are You Sure-Y/n\""},
    {13, 3, "GAME CONTROLS cont."},
    {13, 5, "Once you take a roll or roll 3 times all the"},
    {13, 6, "possible scores are shown in Yellow next to"},
    {13, 7, "each scoring category. Use the arrow keys to"},
    {13, 8, "select your best score and hit Enter. On the"},
    {13, 9, "far right side is shown your totals for left"},
    {13, 10, "and right side categories. Enjoy the Game..."},
};

// Fills a text up to the 46 columns from 16 to 61, so that it covers whatever the row held:
// "OBJECT OF THE GAME" has 18 characters and gets 28 blanks. A text may not be longer than 46, or
// the count of blanks turns negative; row 7 of page 6 has exactly 46 and gets none.
std::string padded(const std::string& text) { return text + repeated(46 - static_cast<int>(text.size()), ' '); }

struct PagesCall : BoardScreen {
  // The pages from the main menu, with the keys typed at its prompts.
  int showWith(const std::string& keys) {
    // The keys are queued before the run because the prompts read them during it. The result is -1
    // when the keys run out at a prompt that still waits, and -2 when showInstructions returns.
    t.keys.type(keys);
    return run([&] {
      // The menu has to be on the screen first: the pages are drawn over its dice box.
      sendMenuScreen(call.term);
      showInstructions(call.term);
    });
  }

  // Rows 3 to 11, columns 16 to 61, as page `page` leaves them: the menu's
  // dice box, then every page up to it written over it. The overview's
  // own wording (rows 5 to 9 of page 1) is left out.
  static std::map<int, std::string> expectedRows(int page) {
    // A console of its own renders the menu's bytes, so the expected rows do not come from the
    // screen being tested.
    pc::Console menu;
    menu.write(menuScreen());
    std::map<int, std::string> rows;
    // The screen model takes the column before the row, while the fixture's text() and cell() take
    // the row first.
    for (int row = 3; row <= 11; ++row) rows[row] = menu.screen().text(16, row, 46);
    // Page 1 writes just the eight letters of its heading; the rest of row 3 stays the menu's
    // until page 2 pads the row.
    rows[3].replace(0, 8, "Overview");
    // An empty string means that the wording is not checked. Page 2 has a line for all five rows,
    // so from there on they hold real text.
    for (int row = 5; row <= 9; ++row) rows[row] = "";
    for (const Line& line : kLines) {
      if (line.page > page) break;
      if (line.padded) {
        rows[line.row] = padded(line.text);
      } else {
        // Overwrites as many cells as the text has, which keeps the row 46 columns wide.
        rows[line.row].replace(0, line.text.size(), line.text);
      }
    }
    return rows;
  }

  // The box spans columns 14 to 63 of rows 2 to 12: a border and a blank on either side of the 46
  // text columns. The prompt sits in the bottom border from column 43, and its wording tells the
  // last page from the others.
  void expectFrameAround(const std::string& prompt) {
    EXPECT_TRUE(shows(screen(), 2, 20, " Instructions ", kPage));
    EXPECT_TRUE(shows(screen(), 12, 43, prompt, kPage));
    EXPECT_TRUE(shows(screen(), 2, 14, "\xD5\xCD\xCD\xCD\xB5", attr(kYellow, kGreen)));
    EXPECT_TRUE(shows(screen(), 2, 35, "\xC6", attr(kYellow, kGreen)));
    EXPECT_TRUE(shows(screen(), 12, 14, "\xD4\xCD", attr(kYellow, kGreen)));
    for (int row = 3; row <= 11; ++row) {
      EXPECT_TRUE(shows(screen(), row, 14, "\xB3 ", attr(kYellow, kGreen))) << row;
      EXPECT_TRUE(shows(screen(), row, 62, " \xB3", attr(kYellow, kGreen))) << row;
    }
  }

  // Compares the characters of the whole box, 50 columns wide, with a freshly rendered menu.
  // Colours are compared at the title only.
  void expectMenuBack() {
    pc::Console menu;
    menu.write(menuScreen());
    for (int row = 2; row <= 12; ++row) EXPECT_EQ(text(row, 14, 50), menu.screen().text(14, row, 50)) << "row " << row;
    EXPECT_TRUE(shows(screen(), 2, 20, "The Game Board", attr(kWhite, kGreen)));
  }
};

TEST(InstructionPages, TheOverviewOpensThemOverTheMenu) {
  PagesCall pages;
  EXPECT_EQ(pages.showWith(""), -1);  // waiting at the first "More"
  pages.expectFrameAround(" More [Y/n] ");
  const pc::ScreenModel& screen = pages.screen();
  EXPECT_TRUE(shows(screen, 3, 16, "Overview", kPage));
  for (int row = 5; row <= 9; ++row) {
    EXPECT_NE(pages.text(row, 16, 46), repeated(46, ' ')) << row;
    EXPECT_TRUE(shows(screen, row, 15, " ", kPage)) << row;  // no cell of the menu box is left
    EXPECT_TRUE(shows(screen, row, 62, " ", kPage)) << row;
    for (int col = 16; col <= 61; ++col) {
      const pc::Cell& c = pages.cell(row, col);
      // A blank shows no foreground, so only its background, the high four bits, has to match; a
      // visible character must match in both colours.
      EXPECT_EQ(c.ch == ' ' ? c.attr & 0xF0 : c.attr, c.ch == ' ' ? kPage & 0xF0 : kPage) << row << ";" << col;
    }
  }
  // 48 columns from 15 reach to 62, the full inside of the frame.
  EXPECT_TRUE(shows(screen, 4, 15, repeated(48, ' '), kPage));
  EXPECT_TRUE(shows(screen, 10, 15, repeated(48, ' '), kPage));
  EXPECT_TRUE(shows(screen, 11, 15, repeated(48, ' '), kPage));
}

TEST(InstructionPages, EachPageShowsItsLinesOverThoseBefore) {
  for (int page = 2; page <= kLastPage; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    PagesCall pages;
    // Page 1 is up before any key is read, so page - 1 keys lead to the page, where the run stops
    // at the unanswered prompt.
    EXPECT_EQ(pages.showWith(repeated(page - 1, 'Y')), -1);
    pages.expectFrameAround(page == kLastPage ? " Press Enter " : " More [Y/n] ");
    for (const auto& [row, want] : PagesCall::expectedRows(page)) {
      if (want.empty()) continue;
      EXPECT_EQ(pages.text(row, 16, 46), want) << "row " << row << "\n" << pages.t.dump();
    }
    // The rows above were compared as characters, leftovers of earlier pages included; this adds
    // the colours of the rows the page writes itself.
    for (const Line& line : kLines) {
      if (line.page != page) continue;
      EXPECT_TRUE(shows(pages.screen(), line.row, 16, line.padded ? padded(line.text) : line.text, kPage));
    }
  }
}

TEST(InstructionPages, EnterTurnsThePageAsYDoesAndOtherKeysWait) {
  PagesCall pages;
  // Enter turns to page 2, then X, 7 and the blank are ignored, and the small y turns to page 3,
  // whose heading is "A TURN".
  EXPECT_EQ(pages.showWith("\rX7 y"), -1);
  EXPECT_TRUE(shows(pages.screen(), 3, 16, padded("A TURN"), kPage));
}

TEST(InstructionPages, NoAtAnyMoreBringsTheMenuBack) {
  for (int page = 1; page < kLastPage; ++page) {
    SCOPED_TRACE("N on page " + std::to_string(page));
    PagesCall pages;
    // Odd pages are left with N and even ones with n, so both cases are tried.
    EXPECT_EQ(pages.showWith(repeated(page - 1, 'Y') + (page % 2 ? "N" : "n")), -2);  // back to the menu's loop
    pages.expectMenuBack();
    EXPECT_TRUE(pages.t.keys.empty());
  }
}

TEST(InstructionPages, OnlyEnterLeavesTheLastPage) {
  PagesCall pages;
  // Twelve turns reach page 13, where Y, N and n are all ignored and the run ends still waiting.
  EXPECT_EQ(pages.showWith(repeated(kLastPage - 1, 'Y') + "YNn"), -1);
  EXPECT_TRUE(shows(pages.screen(), 12, 43, " Press Enter ", kPage));
  PagesCall leaving;
  EXPECT_EQ(leaving.showWith(repeated(kLastPage - 1, 'Y') + "YN\r"), -2);
  leaving.expectMenuBack();
}

}  // namespace
}  // namespace tumbla::testing
