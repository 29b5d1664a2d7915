// The rules checked against a statement of them in counts of each face,
// which shares nothing with the key tables of the game.
#include "game/play/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace tumbla {
namespace {

using Roll = std::array<int, 5>;

DiceSet diceOf(const Roll& roll) {
  DiceSet dice;
  for (int i = 0; i < 5; ++i) dice.value[i] = static_cast<std::int16_t>(roll[i]);
  return dice;
}

// Expected candidates of every category from the counts of each face.
std::array<int, 13> expectedScores(const Roll& roll) {
  // Indexed by face, so slot 0 stays unused and the searches below start at begin() + 1.
  std::array<int, 7> count{};
  int sum = 0;
  for (int v : roll) ++count[v], sum += v;
  const int most = *std::max_element(count.begin() + 1, count.end());
  // Exactly three, and below exactly two. Four of a kind with an odd die has neither, so it is no
  // full house.
  const bool hasThree = std::find(count.begin() + 1, count.end(), 3) != count.end();
  const bool hasPair = std::find(count.begin() + 1, count.end(), 2) != count.end();
  // True when every face of the run appears at least once. Other dice do not matter: 1 3 4 5 6
  // holds the run of four from 3.
  auto run = [&](int from, int length) {
    for (int f = from; f < from + length; ++f)
      if (count[f] == 0) return false;
    return true;
  };
  std::array<int, 13> s{};
  for (int f = 1; f <= 6; ++f) s[f - 1] = f * count[f];
  s[6] = most >= 3 ? sum : 0;
  s[7] = most >= 4 ? sum : 0;
  // Five of a kind also scores as a full house, though it has no separate pair.
  s[8] = (hasThree && hasPair) || most == 5 ? 25 : 0;
  s[9] = run(1, 4) || run(2, 4) || run(3, 4) ? 30 : 0;
  s[10] = run(1, 5) || run(2, 5) ? 40 : 0;
  s[11] = most == 5 ? 50 : 0;
  s[12] = sum;
  return s;
}

TEST(Scoring, EveryOrderedRollMatchesTheCountedRules) {
  int quins = 0;
  // Each code from 0 to 7775 is one ordered roll, its five base 6 digits plus one being the dice,
  // lowest digit first. Code 7 has digits 1 1 0 0 0 and gives 2 2 1 1 1.
  for (int code = 0; code < 6 * 6 * 6 * 6 * 6; ++code) {
    Roll roll;
    for (int i = 0, c = code; i < 5; ++i, c /= 6) roll[i] = c % 6 + 1;
    Roll sorted = roll;
    std::sort(sorted.begin(), sorted.end());
    std::string expectedKey;
    // The key is the five faces as digits in ascending order, so 5 1 3 2 4 becomes 12345.
    for (int v : sorted) expectedKey += static_cast<char>('0' + v);
    const std::array<int, 13> expected = expectedScores(roll);

    DiceSet dice = diceOf(roll);
    const CountedString key = sortDice(dice);
    ASSERT_EQ(key.view(), expectedKey);
    // sortDice only builds the key and must leave the dice as rolled. It is evaluateHand that puts
    // them in order, as checked at the end of the loop.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(dice.value[i], roll[i]) << "sortDice changed the dice";

    ScoreCard card;
    // Starting from 7 tells counting up from setting: a five of a kind must give 8, and any other
    // roll must leave 7.
    card.quinCount = 7;
    evaluateHand(dice, key, card);
    for (int c = 0; c < 13; ++c)
      ASSERT_EQ(card.candidate[c].view(), std::to_string(expected[c]))
          << "roll " << expectedKey << " category " << c + 1;
    ASSERT_EQ(card.quinCount, expected[11] ? 8 : 7) << expectedKey;
    quins += expected[11] != 0;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(dice.value[i], sorted[i]) << "dice not left in order";
  }
  // One roll for each face. This also guards the expected scores, which would otherwise be
  // compared only with the game's.
  EXPECT_EQ(quins, 6);
}

// Scores written out by hand, so these cases rely on neither expectedScores nor the game's tables.
struct HandCase {
  Roll roll;
  const char* key;
  std::array<int, 13> scores;  // Ones..Sixes, 3K, 4K, FH, SS, LS, Quintor, Chance
};

class ListedHands : public ::testing::TestWithParam<HandCase> {};

TEST_P(ListedHands, GiveTheirCandidates) {
  const HandCase& h = GetParam();
  DiceSet dice = diceOf(h.roll);
  const CountedString key = sortDice(dice);
  EXPECT_EQ(key.view(), h.key);
  ScoreCard card;
  evaluateHand(dice, key, card);
  for (int c = 0; c < 13; ++c) EXPECT_EQ(card.candidate[c].view(), std::to_string(h.scores[c])) << "category " << c + 1;
}

// In 1 1 1 1 2, Three and Four of a kind both score all five dice, 6, and not just the matching
// ones. In 1 2 3 5 6 the gap at 4 leaves no straight, so only single faces and Chance score.
INSTANTIATE_TEST_SUITE_P(
    Scoring, ListedHands,
    ::testing::Values(HandCase{{4, 4, 4, 4, 4}, "44444", {0, 0, 0, 20, 0, 0, 20, 20, 25, 0, 0, 50, 20}},
                      HandCase{{5, 1, 3, 2, 4}, "12345", {1, 2, 3, 4, 5, 0, 0, 0, 0, 30, 40, 0, 15}},
                      HandCase{{6, 4, 3, 1, 5}, "13456", {1, 0, 3, 4, 5, 6, 0, 0, 0, 30, 0, 0, 19}},
                      HandCase{{1, 2, 3, 5, 6}, "12356", {1, 2, 3, 0, 5, 6, 0, 0, 0, 0, 0, 0, 17}},
                      HandCase{{2, 2, 3, 3, 3}, "22333", {0, 4, 9, 0, 0, 0, 13, 0, 25, 0, 0, 0, 13}},
                      HandCase{{1, 1, 1, 1, 2}, "11112", {4, 2, 0, 0, 0, 0, 6, 6, 0, 0, 0, 0, 6}},
                      HandCase{{6, 5, 4, 3, 2}, "23456", {0, 2, 3, 4, 5, 6, 0, 0, 0, 30, 40, 0, 20}}));

// One card is kept over three turns and no category is ever taken, so the count follows the rolls
// and not the use of Quintor.
TEST(Scoring, FiveOfAKindCountsEachTime) {
  ScoreCard card;
  for (int turn = 1; turn <= 3; ++turn) {
    DiceSet dice = diceOf({6, 6, 6, 6, 6});
    evaluateHand(dice, sortDice(dice), card);
    EXPECT_EQ(card.quinCount, turn);
  }
}

// A card with the given categories taken at the given scores.
struct TotalsCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::array<int, 13> score;  // -1: not taken
  // Given apart from the scores, because five of a kind can be rolled without Quintor holding 50.
  int quinCount;
  int upper, lower, bonus, grand;
};

class Totals : public ::testing::TestWithParam<TotalsCase> {};

// Cannot be 0, because a category taken for zero is used up and differs from an open one.
constexpr int kOpen = -1;

TEST_P(Totals, FollowTheTakenCategoriesAndTheBonusTable) {
  const TotalsCase& t = GetParam();
  ScoreCard card;
  for (int c = 0; c < 13; ++c) {
    card.taken[c] = t.score[c] != kOpen;
    // An open category may hold a stale value; it must not count.
    card.categoryScore[c] = static_cast<std::int16_t>(t.score[c] == kOpen ? 99 : t.score[c]);
  }
  card.quinCount = static_cast<std::int16_t>(t.quinCount);
  computeTotals(card);
  EXPECT_EQ(card.upperTotal, t.upper);
  EXPECT_EQ(card.lowerTotal, t.lower);
  EXPECT_EQ(card.bonus, t.bonus);
  EXPECT_EQ(card.grandTotal, t.grand);
  EXPECT_EQ(card.upperTotalText.view(), std::to_string(t.upper));
  EXPECT_EQ(card.lowerTotalText.view(), std::to_string(t.lower));
  EXPECT_EQ(card.bonusText.view(), std::to_string(t.bonus));
  EXPECT_EQ(card.grandTotalText.view(), std::to_string(t.grand));
  for (int c = 0; c < 13; ++c)
    if (t.score[c] == kOpen) {
      // computeTotals also clears the score of an open category, so the 99 put there must be gone
      // and not merely left out of the sums.
      EXPECT_EQ(card.categoryScore[c], 0) << "category " << c + 1;
    }
}

// The first five of a kind adds nothing to the bonus and each later one adds 100, even with a zero
// in Quintor: 30 + 0 + 100 = 130. The upper bonus of 35 starts at 63, so five of them with that
// bonus give 63 + 50 + 435 = 548.
INSTANTIATE_TEST_SUITE_P(
    Scoring, Totals,
    ::testing::Values(
        TotalsCase{"UpperOf63EarnsTheBonus",
                   {3, 6, 9, 12, 15, 18, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen},
                   0,
                   63,
                   0,
                   35,
                   98},
        TotalsCase{"UpperOf62DoesNot",
                   {2, 6, 9, 12, 15, 18, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen},
                   0,
                   62,
                   0,
                   0,
                   62},
        TotalsCase{"OneQuinAloneEarnsNothingExtra",
                   {kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, 50, kOpen},
                   1,
                   0,
                   50,
                   0,
                   50},
        TotalsCase{"SecondQuinAfterAZeroInQuintor",
                   {kOpen, kOpen, kOpen, kOpen, kOpen, 30, kOpen, kOpen, kOpen, kOpen, kOpen, 0, kOpen},
                   2,
                   30,
                   0,
                   100,
                   130},
        TotalsCase{"SecondQuinWithTheUpperBonus",
                   {3, 6, 9, 12, 15, 18, kOpen, kOpen, kOpen, kOpen, kOpen, 50, 30},
                   2,
                   63,
                   80,
                   135,
                   278},
        TotalsCase{"ThirdAndFourthQuin",
                   {kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, 50, kOpen},
                   4,
                   0,
                   50,
                   300,
                   350},
        TotalsCase{"FifthQuinAddsAnother100",
                   {3, 6, 9, 12, 15, 18, kOpen, kOpen, kOpen, kOpen, kOpen, 50, kOpen},
                   5,
                   63,
                   50,
                   435,
                   548},
        TotalsCase{"SixthQuinAddsAnother100",
                   {kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, 50, kOpen},
                   6,
                   0,
                   50,
                   500,
                   550},
        TotalsCase{"AllZeros", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0},
        TotalsCase{"NothingTaken",
                   {kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen},
                   0,
                   0,
                   0,
                   0,
                   0}),
    [](const ::testing::TestParamInfo<TotalsCase>& test) { return std::string(test.param.name); });

TEST(Scoring, TheBonusNeverDropsAsFiveOfAKindsAccumulate) {
  // 62 and 63 lie on either side of the upper bonus, and 105 is the highest upper sum, five of
  // each face.
  for (int upper : {0, 62, 63, 105}) {
    int previous = bonusFor(upper, 0);
    for (int quins = 1; quins <= 13; ++quins) {
      const int bonus = bonusFor(upper, quins);
      // The step from none to one is left out because the first five of a kind earns no bonus.
      // From the second on, each must add exactly 100, up to one in each of 13 turns.
      if (quins >= 2) {
        EXPECT_EQ(bonus, previous + 100) << upper << " " << quins;
      }
      previous = bonus;
    }
  }
}

}  // namespace
}  // namespace tumbla
