// The score card on screen: browsing, refusals, the zero prompt, the
// commit and the totals, read from the screen model.
#include "game/play/score_card.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dice_table.h"
#include "game/play/scoring.h"

namespace tumbla {
namespace {

using namespace testing_support;

// Screen cells of one category, where label and score sit on the same row. The score starts one
// blank after the label: 18 + 7 + 1 = 26 on the left, 29 + 16 + 1 = 46 on the right.
struct Place {
  int row, labelCol, scoreCol, labelWidth;
};
// Rows 15-20 on the left, 15-21 on the right.
Place placeOfCategory(int c) { return c <= 6 ? Place{14 + c, 18, 26, 7} : Place{8 + c, 29, 46, 16}; }

// Indexed by category minus one. The padding counts: labelText reads exactly labelWidth cells, so
// left labels must be 7 characters long and right ones 16.
const char* const kLabels[13] = {
    "Ones  :",          "Twos  :",          "Threes:",          "Fours :",          "Fives :",
    "Sixes :",          "Three of a kind:", "Four of a kind :", "Full House     :", "Small Straight :",
    "Large Straight :", "Quintor        :", "Chance         :"};

// Tests prepare the card with deal and take, then call choose once to draw it and play the keys.
// What they check afterwards comes from table, either the final screen or the recorded ones.
class ScoreCardScreen : public ::testing::Test {
 protected:
  // The turn's dice: 2 2 3 3 3, a full house.
  void SetUp() override { deal({2, 2, 3, 3, 3}); }

  // Replaces the dice and works out the candidates again, leaving the taken flags alone. A test
  // may deal again over SetUp's hand, but must do so before choose.
  void deal(std::array<int, 5> values) {
    for (int i = 0; i < 5; ++i) table.game.dice.value[i] = static_cast<std::int16_t>(values[i]);
    evaluateHand(table.game.dice, sortDice(table.game.dice), table.game.card);
  }
  // Fills a category directly on the card, with no keys and no drawing, so it has to come before
  // choose. Categories count from 1, the arrays from 0.
  void take(int c, int score) {
    table.game.card.taken[c - 1] = true;
    table.game.card.categoryScore[c - 1] = static_cast<std::int16_t>(score);
  }
  // The card as the board shows it, then the choice.
  int choose(std::string_view keys) {
    for (int c = 1; c <= 13; ++c) writeLabel(table.call.term, table.game.card, c, false);
    // The keys are queued before the run starts. The tests expect -2 when they lead to a committed
    // category and -1 when they run out with the choice still open.
    table.type(keys);
    return table.t.run([&] { chooseCategory(table.call.term, table.game.card); });
  }
  std::uint8_t labelAttr(int c) const {
    const Place p = placeOfCategory(c);
    return table.cell(p.row, p.labelCol).attr;
  }
  std::string labelText(int c) const {
    const Place p = placeOfCategory(c);
    return table.text(p.row, p.labelCol, p.labelWidth);
  }
  std::string scoreCell(int c) const { return table.text(placeOfCategory(c).row, placeOfCategory(c).scoreCol, 2); }
  // The one label shown highlighted, or 0.
  int highlighted() const {
    int found = 0;
    for (int c = 1; c <= 13; ++c) {
      const std::uint8_t a = labelAttr(c);
      // Two colours mean highlighted: bright white on black for an open category, white on black
      // for a taken one. A second match fails the test but does not stop the scan, so the last
      // match is returned.
      if (a == attr::kBrightWhiteOnBlack || a == attr::kWhiteOnBlack) {
        EXPECT_EQ(found, 0) << "two labels highlighted";
        found = c;
      }
    }
    return found;
  }

  DiceTable table;
};

struct BrowseCase {
  const char* keys;
  int cursor;
};
// GoogleTest finds PrintTo by the argument's type, so it has to stay in the same namespace as
// BrowseCase.
void PrintTo(const BrowseCase& c, std::ostream* os) { *os << "keys \"" << shownKeys(c.keys) << "\""; }

class Browsing : public ScoreCardScreen, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(Browsing, MovesTheHighlightWithWrap) {
  // No case contains Enter, so the choice is still open when the keys end.
  EXPECT_EQ(choose(GetParam().keys), -1);
  EXPECT_EQ(highlighted(), GetParam().cursor);
  const int c = GetParam().cursor;
  EXPECT_EQ(labelText(c), kLabels[c - 1]);
  EXPECT_EQ(labelAttr(c), attr::kBrightWhiteOnBlack);
}

// 8 steps back and 2 steps forward through 13 categories in a ring. From Ones, one 8 wraps to 13,
// six 2s cross from the left column to 7, and thirteen of either key return to 1. Other keys leave
// the highlight where it is.
INSTANTIATE_TEST_SUITE_P(ScoreCard, Browsing,
                         ::testing::Values(BrowseCase{"", 1}, BrowseCase{"8", 13}, BrowseCase{"88", 12},
                                           BrowseCase{"82", 1}, BrowseCase{"8888888888888", 1}, BrowseCase{"22222", 6},
                                           BrowseCase{"222222", 7}, BrowseCase{"2222228", 6},
                                           BrowseCase{"2222222222222", 1}, BrowseCase{"x5713Y N", 1}));

TEST_F(ScoreCardScreen, ShowsTheCandidatesOfOpenCategoriesOnly) {
  take(9, 25);  // Full House used earlier: its candidate is not offered
  // No keys are needed: the candidates are on screen before the first one is read.
  choose("");
  // For 2 2 3 3 3, Twos give 4, Threes 9, and Three of a kind and Chance the sum 13. Candidates of
  // zero are left blank.
  const std::array<const char*, 13> shown = {"  ", "4 ", "9 ", "  ", "  ", "  ", "13",
                                             "  ", "  ", "  ", "  ", "  ", "13"};
  for (int c = 1; c <= 13; ++c) {
    EXPECT_EQ(scoreCell(c), shown[c - 1]) << kLabels[c - 1];
    if (shown[c - 1][0] != ' ') {
      EXPECT_EQ(table.cell(placeOfCategory(c).row, placeOfCategory(c).scoreCol).attr, attr::kYellowOnWhite);
    }
  }
}

TEST_F(ScoreCardScreen, EnterOnAScoreCommitsItAndShowsTheTotals) {
  take(2, 4);
  // Eight steps forward from Ones land on 9. Twos is already taken but still counts as a step.
  EXPECT_EQ(choose("22222222\r"), -2);  // Full House
  const ScoreCard& card = table.game.card;
  EXPECT_TRUE(card.taken[8]);
  EXPECT_EQ(card.categoryScore[8], 25);
  EXPECT_EQ(labelText(9), "Full House     :");
  EXPECT_EQ(labelAttr(9), attr::kBlackOnWhite);
  EXPECT_EQ(table.text(17, 29, 19), "Full House     : 25");
  EXPECT_EQ(table.cell(17, 46).attr, attr::kBlackOnWhite);
  EXPECT_EQ(highlighted(), 0) << "no category stays highlighted";
  // Every other open candidate is gone.
  for (int c : {3, 7, 13}) EXPECT_EQ(scoreCell(c), "  ") << kLabels[c - 1];
  // The left sum is the 4 of Twos and the right sum the 25 just committed. With no bonus the total
  // is 29.
  EXPECT_EQ(table.text(15, 57, 1), "4");   // left
  EXPECT_EQ(table.text(16, 57, 2), "25");  // right
  EXPECT_EQ(table.text(17, 57, 1), "0");   // bonus
  EXPECT_EQ(table.text(19, 57, 2), "29");  // total
  EXPECT_EQ(table.cell(19, 57).attr, attr::kBlackOnWhite);
}

struct RefusalCase {
  int category;
  const char* keys;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << "keys \"" << shownKeys(c.keys) << "\""; }

class Refusal : public ScoreCardScreen, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ShowsAlreadySelectedForASecondAndAHalf) {
  const int c = GetParam().category;
  // Taken with a score of 0, so the refusal has to depend on the taken flag and not on a nonzero
  // score.
  take(c, 0);
  const auto before = table.t.clock.monotonicMs();
  EXPECT_EQ(choose(GetParam().keys), -1);
  const std::string message = std::string(kLabels[c - 1]) + " Already Selected";
  bool shownInRed = false;
  // The message is gone again when the run ends, so it is looked for in the recorded screens. Mind
  // the argument order: the screen model's text takes column then row, its at takes row then
  // column, and table.text takes row first.
  for (const pc::ScreenModel& s : table.recorder.shots)
    shownInRed |= s.text(23, 14, static_cast<int>(message.size())) == message && s.at(14, 23).attr == attr::kRedOnWhite;
  EXPECT_TRUE(shownInRed);
  EXPECT_EQ(table.t.clock.monotonicMs() - before, 1500);
  // The edge is whole again, nothing was taken, and browsing starts over from Ones.
  EXPECT_EQ(table.text(14, 23, 35), std::string(35, '\xCD'));
  EXPECT_EQ(table.cell(14, 23).attr, attr::kYellowOnWhite);
  // Browsing restarts on Ones, so a refused Ones is highlighted again in the colour of a taken
  // category, while a refused Chance goes back to plain.
  EXPECT_EQ(labelAttr(c), c == 1 ? attr::kWhiteOnBlack : attr::kBlackOnWhite);
  EXPECT_EQ(highlighted(), 1);
  for (int other = 1; other <= 13; ++other) {
    if (other != c) {
      EXPECT_FALSE(table.game.card.taken[other - 1]) << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ScoreCard, Refusal, ::testing::Values(RefusalCase{1, "\r"}, RefusalCase{13, "8\r"}));

struct ZeroCase {
  const char* keys;
  bool takesZero;
};
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << "keys \"" << shownKeys(c.keys) << "\""; }

class ZeroPrompt : public ScoreCardScreen, public ::testing::WithParamInterface<ZeroCase> {};

// Three 8s go from Ones through 13 and 12 to 11, and Enter there opens the prompt. The keys of the
// case then answer it.
TEST_P(ZeroPrompt, AsksBeforeAZero) {
  // Large Straight is "0" for 2 2 3 3 3.
  const int result = choose(std::string("888\r~") + GetParam().keys);
  EXPECT_TRUE(table.recorder.sawText(14, 23, "Take a \"0\" on Large Straight : Y/n"));
  const ScoreCard& card = table.game.card;
  EXPECT_EQ(card.taken[10], GetParam().takesZero);
  if (GetParam().takesZero) {
    EXPECT_EQ(result, -2);
    EXPECT_EQ(table.text(19, 29, 18), "Large Straight : 0");
    EXPECT_EQ(card.categoryScore[10], 0);
    EXPECT_EQ(table.text(19, 57, 1), "0");
  } else {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(highlighted(), 1);
    // Refusing the zero leaves the label in the colour of an open category. A committed one would
    // be black on white.
    EXPECT_EQ(labelAttr(11), attr::kBrightWhiteOnWhite);
  }
  EXPECT_EQ(table.text(14, 23, 36), std::string(36, '\xCD'));
}

// Y and Enter accept, N refuses, and other keys are passed over. In x2T8Y the 2 and the 8 do not
// move the highlight, or the zero would land on another category.
INSTANTIATE_TEST_SUITE_P(ScoreCard, ZeroPrompt,
                         ::testing::Values(ZeroCase{"Y", true}, ZeroCase{"\r", true}, ZeroCase{"x2T8Y", true},
                                           ZeroCase{"N", false}, ZeroCase{"qN", false}));

TEST_F(ScoreCardScreen, ZeroPromptNamesTheCategory) {
  deal({1, 2, 3, 5, 6});
  // Five 8s step back from Ones to 9. With no answer queued the prompt is still up at the end, so
  // it can be read from the final screen.
  EXPECT_EQ(choose("88888\r"), -1);  // Full House, then no answer yet
  EXPECT_EQ(table.text(14, 23, 34), std::string("Take a \"0\" on ") + kLabels[8] + " Y/n");
  EXPECT_EQ(table.cell(14, 23).attr, attr::kRedOnWhite);
}

// Chance is the sum of five dice, at least 5, so it cannot be zero. Enter alone commits it, here
// with 1 + 2 + 3 + 5 + 6 = 17.
TEST_F(ScoreCardScreen, ChanceNeverAsks) {
  deal({1, 2, 3, 5, 6});
  EXPECT_EQ(choose("8\r"), -2);
  EXPECT_EQ(table.text(21, 29, 19), "Chance         : 17");
}

struct BonusCase {
  int upperTaken;  // Ones..Sixes taken with three of each face
  int quinCount;
  const char* bonus;
};

class BonusOnScreen : public ScoreCardScreen, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusOnScreen, ShowsTheBonusText) {
  // Four sixes and a five are not five of a kind, so dealing does not raise quinCount, which is
  // set below.
  deal({6, 6, 6, 6, 5});
  // Three of each face up to Fives make 45, below the 63 needed for the bonus. With Sixes they
  // make exactly 63.
  for (int f = 1; f <= GetParam().upperTaken; ++f) take(f, 3 * f);
  table.game.card.quinCount = static_cast<std::int16_t>(GetParam().quinCount);
  choose("8\r");  // Chance
  // One cell more than the bonus is read and must be blank, so a longer number such as 350 cannot
  // pass for 35.
  EXPECT_EQ(table.text(17, 57, static_cast<int>(std::string(GetParam().bonus).size()) + 1),
            std::string(GetParam().bonus) + " ");
}

// The upper bonus of 35 and 100 for each five of a kind after the first add up: 35 + 4 * 100 = 435
// for five of them.
INSTANTIATE_TEST_SUITE_P(ScoreCard, BonusOnScreen,
                         ::testing::Values(BonusCase{5, 0, "0"}, BonusCase{6, 0, "35"}, BonusCase{5, 2, "100"},
                                           BonusCase{6, 2, "135"}, BonusCase{6, 5, "435"}));

}  // namespace
}  // namespace tumbla
