// The thirteen instruction pages, written over the dice box of the main
// menu's board in bright white on green. Each page writes only the cells
// that differ from the page before it (the first from the menu's board),
// so turning a page costs the caller little.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "game/screens/board_screens_layout.h"
#include "game/screens/screens.h"
#include "screen/encoder.h"

namespace tumbla {

using namespace screen;

namespace {

constexpr Attr kPageColour = sgr("0;1;37;42");
constexpr int kTextCol = 16;
constexpr int kTextWidth = 46;  // columns 16 to 61: a line covers the one before it
constexpr int kPageCount = 13;

// A line of a page: text from column 16 padded to 46 columns, or, where a
// column is given, the text alone at that column.
struct PageLine {
  constexpr PageLine(int onPage, int atRow, std::string_view lineText) : page(onPage), row(atRow), text(lineText) {}
  constexpr PageLine(int onPage, int atRow, int atCol, std::string_view lineText)
      : page(onPage), row(atRow), col(atCol), width(static_cast<int>(lineText.size())), text(lineText) {}
  int page;
  int row;
  int col = kTextCol;
  int width = kTextWidth;
  std::string_view text;
};

constexpr PageLine kPages[] = {
    {1, 2, 20, " Instructions "},  // over "The Game Board" on the top edge
    {1, 3, kTextCol, "Overview"},
    {1, 5, "Tumbla is a traditional dice game, played"},
    {1, 6, "with five dice. This computer version keeps"},
    {1, 7, "to the game's traditional rules."},
    {1, 8, "Tumbla is a multi-player game: the object is"},
    {1, 9, "to finish with the highest score of all."},
    {1, 12, 43, " More [Y/n] "},  // on the bottom edge, for every page after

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

    {10, 3, kTextCol, "                "},  // takes "SCORING cont." away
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
    {13, 12, 43, " Press Enter "},  // over the "More" prompt: the last page
};

constexpr bool linesFit() {
  for (const PageLine& line : kPages)
    if (static_cast<int>(line.text.size()) > line.width) return false;
  return true;
}
static_assert(linesFit());

constexpr Canvas pageCanvas(int page) {
  Canvas c;
  for (const PageLine& line : kPages) {
    if (line.page != page) continue;
    c.repeat(line.row, line.col, line.width, kPageColour, ' ');
    c.text(line.row, line.col, kPageColour, line.text);
  }
  return c;
}

// What the dice box shows when a page is sent: the menu's board with the
// pages before it written over it.
constexpr Canvas shownBefore(int page) {
  Canvas shown = board::menuBoardCanvas();
  for (int p = 1; p < page; ++p) shown.overlay(pageCanvas(p));
  return shown;
}

// Every cell of a page is in the page colour, so it stays set from the
// first page on.
std::string drawPage(int page) {
  return drawnOnce([page](auto& out) {
    TerminalState state;
    if (page == 1) {
      setColour(state, out, kPageColour);
    } else {
      state.attrKnown = true;
      state.attr = kPageColour;
    }
    encodeBest(pageCanvas(page), shownBefore(page), state, out);
  });
}

// A page's bytes and the cells they paint.
struct Page {
  std::string bytes;
  Canvas shows;
};

// Each page is drawn when it is first shown: a caller who reads only the
// first page does not wait for the search of the other twelve. Its cells
// are painted then too; painted by the compiler they would be thirteen
// images of 6 KB in the program's data, mapped into every node.
Page makePage(int number) {
  Page page;
  page.bytes = drawPage(number);
  page.shows = pageCanvas(number);
  return page;
}

template <int Number>
const Page& pageOf() {
  static const Page page = makePage(Number);
  return page;
}

template <int... Index>
constexpr auto pageTable(std::integer_sequence<int, Index...>) {
  return std::array<const Page& (*)(), sizeof...(Index)>{&pageOf<Index + 1>...};
}

const Page& drawnPage(int number) {
  static constexpr auto kTable = pageTable(std::make_integer_sequence<int, kPageCount>{});
  return kTable[static_cast<std::size_t>(number - 1)]();
}

void sendPage(Terminal& term, int number) { term.sendScreen(drawnPage(number).bytes, drawnPage(number).shows); }

}  // namespace

void showInstructions(Terminal& term) {
  for (int page = 1; page < kPageCount; ++page) {
    sendPage(term, page);
    term.askContinue();
    if (term.lastKey() == 'N') {  // the menu box comes back at once
      sendMenuBox(term);
      return;
    }
  }
  sendPage(term, kPageCount);
  while (term.readKey() != kEnter) {
  }
  sendMenuBox(term);
}

}  // namespace tumbla
