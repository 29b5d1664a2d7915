// A turn on screen: the dice pictures, the selection, the roll count, the
// take confirmation, redraw, the NumLock warning and the quit prompt.
#include "game/play/turn_play.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dice_table.h"
#include "game/play/score_card.h"
#include "game/play/scoring.h"
#include "game/screens/turn_play_draw.h"
#include "pc/bios/keyboard.h"

namespace tumbla {
namespace {

using namespace testing_support;

// Types keys into a test table, runs playTurns on it and reads the outcome back from screen cells
// and game state. The fixture turns the cells into short strings of U, D and arrows, so that a
// case is one line of keys and what they should leave behind. Expected dice come from a second
// table whose clock stands at the same time, because a roll depends on the time. In these tests a
// run gives -1 while a key is still awaited, 0 after quitting and -2 once the game is over.
constexpr std::array<int, 5> kPictureCols = {17, 26, 35, 44, 53};
// Upper pictures take rows 3 to 6 and lower ones rows 8 to 11, which leaves row 7 for the arrow
// and row 12 for the prompt.
constexpr int kUpper = 3, kLower = 8;

// Where each face has its pips: three face rows, cells 1 to 7.
const std::vector<std::vector<int>> kPips[6] = {
    {{}, {4}, {}},        {{2}, {}, {6}},        {{2}, {4}, {6}},
    {{2, 6}, {}, {2, 6}}, {{2, 6}, {4}, {2, 6}}, {{2, 6}, {2, 6}, {2, 6}},
};

// Face counts from 1 to 6, faceRow from 0 to 2 and cell from 1 to 7; nothing checks the ranges.
// For face 5 the middle row lists cell 4 alone, so hasPip(5, 1, 4) is true and hasPip(5, 1, 2) is
// false.
bool hasPip(int face, int faceRow, int cell) {
  for (int c : kPips[face - 1][faceRow]) {
    if (c == cell) return true;
  }
  return false;
}

class TurnScreen : public ::testing::Test {
 protected:
  // Each call enters playTurns afresh, while table.game carries over, so a test can prepare the
  // card or turnsUsed first.
  int play(std::string_view keys) {
    table.type(keys);
    return table.t.run([&] { playTurns(table.call, table.game, table.records.lookup); });
  }

  // The face of the die picture at `row`, 0 when the place is blank, -1 for anything else.
  int faceAt(int die, int row) const {
    const int col = kPictureCols[die - 1];
    // Blank means 4 rows by 8 columns of spaces, shadow and bottom edge included, so a half-erased
    // picture gives -1 and not 0.
    bool blank = true;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 8; ++c) blank &= table.cell(row + r, col + c).ch == ' ';
    }
    if (blank) return 0;
    for (int face = 1; face <= 6; ++face) {
      bool match = true;
      for (int r = 0; r < 3; ++r) {
        // Only the characters of the 3 by 7 face cells are matched: 223, the upper half block, for
        // a pip and 219, the full block, elsewhere. Colours and shadow are left to DicePicture.
        for (int c = 1; c <= 7; ++c) match &= table.cell(row + r, col + c - 1).ch == (hasPip(face, r, c) ? 223 : 219);
      }
      if (match) return face;
    }
    return -1;
  }

  // Per die: U held in the upper position, D down for rolling, ? neither.
  // Each must show the die's value.
  std::string positions() const {
    std::string out;
    for (int die = 1; die <= 5; ++die) {
      const int value = table.game.dice.value[die - 1];
      const int up = faceAt(die, kUpper), down = faceAt(die, kLower);
      // Both places are read for each die, so one that is drawn twice, or shows a face other than
      // its value, becomes a question mark.
      out += up == value && down == 0 ? 'U' : up == 0 && down == value ? 'D' : '?';
    }
    return out;
  }

  // Row 7 under each die: v arrow down, ^ arrow up, blank.
  std::string arrows() const {
    std::string out;
    for (int die = 1; die <= 5; ++die) {
      // Column + 3 is the middle of the seven face cells, column 20 for die 1. Codes 25 and 24 are
      // the down and up arrows of code page 437.
      const pc::Cell& c = table.cell(7, kPictureCols[die - 1] + 3);
      out += c.ch == 25 ? 'v' : c.ch == 24 ? '^' : c.ch == ' ' ? ' ' : '?';
      if (c.ch == 25 || c.ch == 24) {
        EXPECT_EQ(c.attr, attr::kBrightWhiteOnGreen) << "arrow of die " << die;
      }
    }
    return out;
  }

  std::array<int, 5> values() const {
    std::array<int, 5> v{};
    for (int i = 0; i < 5; ++i) v[i] = table.game.dice.value[i];
    return v;
  }

  std::string prompt(int length) const { return table.text(12, 31, length); }

  // The dice of the turn's first roll on the standing clock, from a table of their own.
  static std::array<int, 5> firstRoll() {
    // With no keys the run stops at the first selection. The result matches the fixture's dice
    // only as long as the fixture's clock has not moved before its own first roll.
    DiceTable fresh;
    fresh.t.run([&] { playTurns(fresh.call, fresh.game, fresh.records.lookup); });
    std::array<int, 5> v{};
    for (int i = 0; i < 5; ++i) v[i] = fresh.game.dice.value[i];
    return v;
  }

  DiceTable table;
};

// TurnScreen already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DicePicture : public TurnScreen, public ::testing::WithParamInterface<int> {};

TEST_P(DicePicture, IsDrawnCellByCell) {
  const int face = GetParam();
  table.game.dice.value[2] = static_cast<std::int16_t>(face);
  table.t.run([&] { drawDie(table.call.term, table.game.dice, 3, kLower); });
  const int col = kPictureCols[2];
  for (int r = 0; r < 3; ++r) {
    for (int c = 1; c <= 7; ++c) {
      const pc::Cell& cell = table.cell(kLower + r, col + c - 1);
      EXPECT_EQ(cell.ch, hasPip(face, r, c) ? 223 : 219) << "row " << r + 1 << " cell " << c;
      EXPECT_EQ(cell.attr, attr::kBrightWhiteOnBlack);
    }
    const pc::Cell& shadow = table.cell(kLower + r, col + 7);
    // The shadow starts half a cell down: 220 is the lower half block, and full blocks follow in
    // the two rows below.
    EXPECT_EQ(shadow.ch, r == 0 ? 220 : 219);
    EXPECT_EQ(shadow.attr, attr::kBlackOnGreen);
  }
  // The bottom row is half picture, half shadow. 223 paints the upper half white and lets the
  // background show beneath, green in the first cell and black in the next six; the last cell is a
  // blank on black, all shadow.
  const int bottom = kLower + 3;
  EXPECT_EQ(table.cell(bottom, col).ch, 223);
  EXPECT_EQ(table.cell(bottom, col).attr, attr::kBrightWhiteOnGreen);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(table.cell(bottom, col + c).ch, 223);
    EXPECT_EQ(table.cell(bottom, col + c).attr, attr::kBrightWhiteOnBlack);
  }
  EXPECT_EQ(table.cell(bottom, col + 7).ch, ' ');
  EXPECT_EQ(table.cell(bottom, col + 7).attr, attr::kBrightWhiteOnBlack);
}

// Range leaves out its end, so this runs faces 1 to 6.
INSTANTIATE_TEST_SUITE_P(TurnPlay, DicePicture, ::testing::Range(1, 7));

TEST_F(TurnScreen, FirstRollShowsAllFiveDiceUpAndTheTakeLabel) {
  EXPECT_EQ(play(""), -1);
  EXPECT_EQ(table.game.rollsThisTurn, 1);
  EXPECT_EQ(positions(), "UUUUU");
  EXPECT_EQ(arrows(), "v    ");
  EXPECT_EQ(prompt(16), "<T>ake This Roll");
  EXPECT_EQ(table.cell(12, 31).attr, attr::kYellowOnGreen);
  EXPECT_EQ(table.cell(12, 32).attr, attr::kBlackOnGreen);
  EXPECT_EQ(table.cell(12, 33).attr, attr::kYellowOnGreen);
  EXPECT_EQ(table.cell(12, 34).attr, attr::kBlackOnGreen);
  // Turn 1 leaves 12 to play; the two counters add up to 13.
  EXPECT_EQ(table.text(21, 12, 2), "1 ");
  EXPECT_EQ(table.text(22, 12, 3), "12 ");
  EXPECT_EQ(table.cell(21, 12).attr, attr::kYellowOnBlue);
}

struct SelectCase {
  const char* keys;
  const char* positions;
  const char* arrows;
};
// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// SelectCase. A failure then names the keys of its case.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << "keys \"" << shownKeys(c.keys) << "\""; }

class Selection : public TurnScreen, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(Selection, MovesTheDiceBetweenTheRowsUnderTheArrow) {
  const std::array<int, 5> first = firstRoll();
  EXPECT_EQ(play(GetParam().keys), -1);
  EXPECT_EQ(positions(), GetParam().positions);
  EXPECT_EQ(arrows(), GetParam().arrows);
  EXPECT_EQ(values(), first) << "selecting never changes a value";
  EXPECT_EQ(table.game.rollsThisTurn, 1);
  // The expected string doubles as the expected roll flags: a die shown in the lower row must be
  // one the next roll would change.
  for (int die = 1; die <= 5; ++die) {
    EXPECT_EQ(table.game.dice.rollFlag[die - 1], GetParam().positions[die - 1] == 'D') << die;
  }
}

// 6 and 4 move the arrow and wrap at the ends, 2 lowers a die and 8 raises it. In "426" the 4 goes
// from die 1 round to die 5, the 2 lowers that die, and the 6 wraps back to die 1, which is still
// up and so has the arrow pointing down.
INSTANTIATE_TEST_SUITE_P(TurnPlay, Selection,
                         ::testing::Values(SelectCase{"2", "DUUUU", "^    "}, SelectCase{"28", "UUUUU", "v    "},
                                           SelectCase{"22", "DUUUU", "^    "}, SelectCase{"62", "UDUUU", " ^   "},
                                           SelectCase{"626", "UDUUU", "  v  "}, SelectCase{"6264", "UDUUU", " ^   "},
                                           SelectCase{"4", "UUUUU", "    v"}, SelectCase{"42", "UUUUD", "    ^"},
                                           SelectCase{"426", "UUUUD", "v    "}, SelectCase{"66666", "UUUUU", "v    "},
                                           SelectCase{"44444", "UUUUU", "v    "},
                                           SelectCase{"2626262626", "DDDDD", "^    "},
                                           SelectCase{"26262626268", "UDDDD", "v    "},
                                           SelectCase{"x90Z", "UUUUU", "v    "}));

TEST_F(TurnScreen, ReselectLeavesTheLowerPlaceGreen) {
  play("28");
  const int col = kPictureCols[0];
  // positions() compares characters only and would miss black shadow cells left behind, so the
  // colour of the whole 4 by 8 place is checked here.
  for (int r = kLower; r < kLower + 4; ++r) {
    for (int c = col; c < col + 8; ++c) EXPECT_EQ(table.cell(r, c).attr, attr::kBrightWhiteOnGreen) << r << "," << c;
  }
}

// What stands on the bottom edge of the dice area.
const std::string kTakeLabel = "<T>ake This Roll";
// With its outer blanks this prompt is 18 cells wide, two more than the label. The quit prompt has
// no blanks and a small n, so a test can tell the two questions apart.
const std::string kTakePrompt = " Are you Sure-Y/N ";
const std::string kQuitPrompt = "Are you Sure-Y/n";

struct RollCase {
  const char* keys;  // '~' lets a second pass
  int rolls;         // rollsThisTurn afterwards
  const char* positions;
  bool firstValues;  // the dice still show the first roll
  std::string prompt;
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << "keys \"" << shownKeys(c.keys) << "\""; }

class RollCount : public TurnScreen, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollCount, FollowsTheKeysThatEndASelection) {
  const RollCase& rc = GetParam();
  const std::array<int, 5> first = firstRoll();
  EXPECT_EQ(play(rc.keys), -1);
  EXPECT_EQ(table.game.rollsThisTurn, rc.rolls);
  EXPECT_EQ(positions(), rc.positions);
  // When the flag is false nothing is claimed about the values, since a rolled die may show its
  // old face again. EnterRollsOnlyTheDeselectedDice checks the exact dice.
  if (rc.firstValues) {
    EXPECT_EQ(values(), first);
  }
  EXPECT_EQ(prompt(static_cast<int>(rc.prompt.size())), rc.prompt);
}

// T raises the count before it asks, and N takes that back: "TN" ends at 1, "\rTN" at 2. The \xCD
// characters after the label are the double line of the box edge, which must be whole again where
// the wider prompt stood.
INSTANTIATE_TEST_SUITE_P(
    TurnPlay, RollCount,
    ::testing::Values(
        // Enter with nothing chosen still uses a roll.
        RollCase{"\r", 2, "UUUUU", true, kTakeLabel}, RollCase{"T", 2, "UUUUU", true, kTakePrompt},
        // T then N: back to the selection with the count as before T.
        RollCase{"TN", 1, "UUUUU", true, kTakeLabel + "\xCD\xCD\xCD"}, RollCase{"\rTN", 2, "UUUUU", true, kTakeLabel},
        // Only Y and N count at the take confirmation.
        RollCase{"T\rx2Q", 2, "UUUUU", true, kTakePrompt},
        // A de-selected die comes back up unrolled when the roll is taken.
        RollCase{"2T", 2, "UUUUU", true, kTakePrompt},
        // Redraw keeps values and count and drops the selection.
        RollCase{"2R", 1, "UUUUU", true, kTakeLabel}, RollCase{"\r26R", 2, "UUUUU", true, kTakeLabel},
        RollCase{"2P", 1, "UUUUU", true, kTakeLabel}, RollCase{"2QN", 1, "UUUUU", true, kTakeLabel},
        RollCase{"Q", 1, "UUUUU", true, kQuitPrompt}, RollCase{"Qx2TR8", 1, "UUUUU", true, kQuitPrompt},
        RollCase{"2~\r", 2, "UUUUU", false, kTakeLabel}));

TEST_F(TurnScreen, EnterRollsOnlyTheDeselectedDice) {
  const std::array<int, 5> first = firstRoll();
  play("262~\r");                   // dice 1 and 2, a second later
  std::mt19937 generator(3600100);  // 10:00:01.00 in hundredths of the day
  // The order of the two draws matters: the lowered dice take the generator's numbers from left to
  // right, and the held dice use up none.
  const int die1 = rollDie(generator), die2 = rollDie(generator);
  EXPECT_EQ(values(), (std::array<int, 5>{die1, die2, first[2], first[3], first[4]}));
  EXPECT_EQ(positions(), "UUUUU");
}

TEST_F(TurnScreen, NumLockWarningShowsForTwoSeconds) {
  // Read before the keys are played, so that the difference is the time the turn itself spent
  // waiting.
  const auto before = table.t.clock.monotonicMs();
  play("P");
  EXPECT_TRUE(table.recorder.sawText(12, 31, "Turn NumLock on!"));
  EXPECT_EQ(table.t.clock.monotonicMs() - before, 2000);
  EXPECT_EQ(arrows(), "v    ");
}

// The local keyboard's arrows are the keypad digits; its other extended
// keys are nothing at all. The cursor down key is 0 and then P, and that P
// is no NumLock warning.
TEST_F(TurnScreen, TheLocalArrowKeysActAsTheKeypadDigits) {
  struct Case {
    std::vector<std::uint8_t> scanCodes;
    const char* digits;
  };
  using namespace pc::scan;
  const Case cases[] = {{{kDown}, "2"},
                        {{kRight, kDown, kRight, kDown}, "6262"},
                        {{kDown, kUp, kLeft, kDown}, "2842"},
                        {{kHome, kF1 + 1, kEnd, kPgUp, kDel}, ""},
                        {{kRight, kF1 + 3, kDown}, "62"}};
  for (const Case& c : cases) {
    // The digits and the arrow keys each get a table of their own, and the whole screens are
    // compared. Where digits is empty, the screen must equal that of a turn in which nothing was
    // pressed.
    DiceTable byDigits;
    byDigits.type(c.digits);
    byDigits.t.run([&] { playTurns(byDigits.call, byDigits.game, byDigits.records.lookup); });
    DiceTable byArrows;
    for (std::uint8_t scanCode : c.scanCodes) byArrows.t.keys.extended(scanCode);
    EXPECT_EQ(byArrows.t.run([&] { playTurns(byArrows.call, byArrows.game, byArrows.records.lookup); }), -1);
    EXPECT_FALSE(byArrows.recorder.sawText(12, 31, "Turn NumLock on!")) << c.digits;
    EXPECT_EQ(byArrows.screen().dump(), byDigits.screen().dump()) << c.digits;
    EXPECT_EQ(byArrows.game.dice.rollFlag, byDigits.game.dice.rollFlag) << c.digits;
    EXPECT_EQ(byArrows.game.rollsThisTurn, 1);
  }
}

TEST_F(TurnScreen, RedrawBringsBackTheTakenLabelsAndTheTotals) {
  // An earlier turn placed 1 1 2 3 4 in Ones.
  for (int i = 0; i < 5; ++i) table.game.dice.value[i] = static_cast<std::int16_t>(std::array{1, 1, 2, 3, 4}[i]);
  // The placing is done by the game's own functions, so labels and totals are in the state a real
  // turn leaves. Enter takes the highlighted Ones, and the two 1s score 2.
  evaluateHand(table.game.dice, sortDice(table.game.dice), table.game.card);
  table.type("\r");
  table.t.run([&] { chooseCategory(table.call.term, table.game.card); });
  ASSERT_TRUE(table.game.card.taken[0]);
  // Placing the score must not have moved the clock, or this roll would differ from the one play
  // makes next.
  const std::array<int, 5> first = firstRoll();
  EXPECT_EQ(play("2R"), -1);
  EXPECT_EQ(table.text(15, 18, 7), "Ones  :");
  EXPECT_EQ(table.cell(15, 18).attr, attr::kBlackOnWhite);
  EXPECT_EQ(table.text(15, 26, 1), "2");
  EXPECT_EQ(table.text(15, 57, 1), "2");
  EXPECT_EQ(table.text(19, 57, 1), "2");
  EXPECT_EQ(table.cell(19, 57).attr, attr::kBlackOnWhite);
  EXPECT_EQ(positions(), "UUUUU");
  EXPECT_EQ(values(), first);
  EXPECT_EQ(table.game.rollsThisTurn, 1);
}

TEST_F(TurnScreen, ThirdRollEndsTheTurnAtOnce) {
  // The first roll needs no key, so two Enters make three rolls, and the category choice opens
  // without T or its confirmation.
  EXPECT_EQ(play("\r\r"), -1);
  EXPECT_EQ(table.game.rollsThisTurn, 3);
  // The score card is being browsed: Ones highlighted, no arrow, no label.
  EXPECT_EQ(table.cell(15, 18).attr, attr::kBrightWhiteOnBlack);
  EXPECT_EQ(table.text(15, 18, 7), "Ones  :");
  EXPECT_EQ(arrows(), "     ");
  // 18 cells is the width of the take prompt, so neither it nor the shorter label may have left
  // anything on the edge.
  EXPECT_EQ(prompt(18), std::string(18, '\xCD'));
  int sum = 0;
  for (int v : values()) sum += v;
  // Chance is category 13, shown at row 21, and its offer is the plain sum of the dice.
  EXPECT_EQ(table.text(21, 46, 2), std::to_string(sum)) << "Chance offered";
}

TEST_F(TurnScreen, TakingARollEndsTheTurnWithTheDiceAsTheyAre) {
  const std::array<int, 5> first = firstRoll();
  // Die 1 is lowered when T is pressed, yet Y takes the roll without rolling it. The count still
  // rises to 2, and Chance is offered the sum of the first roll.
  EXPECT_EQ(play("2TY"), -1);
  EXPECT_EQ(table.game.rollsThisTurn, 2);
  int sum = 0;
  for (int v : first) sum += v;
  EXPECT_EQ(table.game.card.candidate[12], std::to_string(sum));
  EXPECT_EQ(prompt(18), std::string(18, '\xCD'));
  EXPECT_EQ(table.cell(15, 18).attr, attr::kBrightWhiteOnBlack);
}

class Quit : public TurnScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(Quit, EndsTheProgramWithGoodbye) {
  const auto before = table.t.clock.monotonicMs();
  EXPECT_EQ(play(GetParam()), 0);
  // The farewell fills columns 31 to 44 with its blanks, so column 45 is the first cell of the
  // edge and keeps the edge's yellow.
  EXPECT_EQ(prompt(20), " Goodbye JOHN \xCD\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(table.cell(12, 32).attr, attr::kBrightWhiteOnGreen);
  EXPECT_EQ(table.cell(12, 45).attr, attr::kYellowOnGreen);
  EXPECT_EQ(table.t.clock.monotonicMs() - before, 2500);
}

// Enter counts as yes here, unlike at the take confirmation. Other keys leave the question open,
// and quitting also works after a second roll with a die lowered.
INSTANTIATE_TEST_SUITE_P(TurnPlay, Quit, ::testing::Values("QY", "Q\r", "Q2xQY", "\r2Q\r"));

TEST_F(TurnScreen, TheFarewellShowsNoControlCharactersOfTheName) {
  // Sent as it is, the ESC would open a 2J sequence and clear the screen. It must come out as a
  // blank, with the rest of the name as plain text.
  table.call.term.info().callerFirstName = "JO\x1b[2JHN";
  EXPECT_EQ(play("QY"), 0);
  EXPECT_EQ(prompt(17), " Goodbye JO [2JHN");
}

TEST_F(TurnScreen, TheLastTurnCountsThirteenAndNone) {
  // Twelve turns used and categories 2 to 13 taken leave a single turn with Ones open.
  table.game.turnsUsed = 12;
  for (int c = 2; c <= 13; ++c) table.game.card.taken[c - 1] = true;
  EXPECT_EQ(play("~"), -1);
  EXPECT_EQ(table.text(21, 12, 2), "13");
  EXPECT_EQ(table.text(22, 12, 2), "0 ");
  // Ones is the only place left; the turn ends there and the game is over.
  table.type("\r\r\rY");
  // playTurns starts again with a first roll: two Enters use up the rolls, the third picks Ones,
  // and Y is there for the question asked when the score is zero.
  EXPECT_EQ(table.t.run([&] { playTurns(table.call, table.game, table.records.lookup); }), -2);
  EXPECT_EQ(table.game.turnsUsed, 13);
  EXPECT_TRUE(table.game.card.taken[0]);
}

}  // namespace
}  // namespace tumbla
