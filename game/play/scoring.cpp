#include "game/play/scoring.h"

#include <array>

namespace tumbla {
namespace {

// The sorted hands that hold each pattern, looked up by hand key. Held as
// texts, not views of them: a table of pointers is relocated at start-up
// into each process's own memory.
using HandKey = char[6];
constexpr HandKey kQuintorKeys[] = {"11111", "22222", "33333", "44444", "55555", "66666"};
constexpr HandKey kLargeStraightKeys[] = {"12345", "23456"};
// Every sorted hand with a run of four that is not a large straight.
constexpr HandKey kSmallStraightKeys[] = {"11234", "12234", "12334", "12344", "12346", "22345", "23345",
                                          "23445", "23455", "33456", "34456", "34556", "34566", "13456"};

template <std::size_t N>
bool listed(const HandKey (&keys)[N], std::string_view key) {
  for (const HandKey& k : keys)
    if (std::string_view(k) == key) return true;
  return false;
}

// The bonus by count of five-of-a-kind turns: below and at or above the upper threshold.
struct BonusRow {
  int below;
  int atOrAbove;
};
// The first five of a kind earns no bonus and each later one 100; the second column adds 35 for
// the upper section.
constexpr std::array<BonusRow, 5> kBonusTable = {{
    {0, 35},     // 0
    {0, 35},     // 1
    {100, 135},  // 2
    {200, 235},  // 3
    {300, 335},  // 4
}};

void setCandidate(ScoreCard& card, int category, int score) { card.candidate[category - 1] = ScoreText(score); }

}  // namespace

// Collects the dice face by face, so 5 2 5 1 2 gives "12255". A value outside 1..6 is skipped and
// makes the key shorter.
CountedString sortDice(const DiceSet& dice) {
  CountedString key;
  for (int face = 1; face <= 6; ++face)
    for (std::int16_t v : dice.value)
      if (v == face) key += static_cast<char>('0' + face);
  return key;
}

void evaluateHand(DiceSet& dice, std::string_view handKey, ScoreCard& card) {
  using namespace category;
  // d[0] <= ... <= d[4], from the key; a short key leaves zeros that match nothing.
  std::array<int, kDice> d{};
  for (std::size_t i = 0; i < d.size() && i < handKey.size(); ++i) d[i] = handKey[i] - '0';
  int sum = 0;
  for (int v : d) sum += v;

  for (ScoreText& c : card.candidate) c = ScoreText(0);

  for (int face = 1; face <= 6; ++face) {
    int count = 0;
    for (int v : d) count += v == face;
    if (count > 0) setCandidate(card, face, face * count);
  }

  for (std::size_t i = 0; i < d.size() && i < handKey.size(); ++i) dice.value[i] = static_cast<std::int16_t>(d[i]);

  if (listed(kQuintorKeys, handKey)) {
    ++card.quinCount;
    setCandidate(card, kQuintor, kQuintorScore);
    setCandidate(card, kThreeOfAKind, sum);
    setCandidate(card, kFourOfAKind, sum);
    setCandidate(card, kFullHouse, kFullHouseScore);
  }
  if ((d[0] == d[1] && d[1] == d[2]) || (d[1] == d[2] && d[2] == d[3]) || (d[2] == d[3] && d[3] == d[4]))
    setCandidate(card, kThreeOfAKind, sum);
  if ((d[0] == d[1] && d[1] == d[2] && d[2] == d[3]) || (d[1] == d[2] && d[2] == d[3] && d[3] == d[4])) {
    setCandidate(card, kThreeOfAKind, sum);
    setCandidate(card, kFourOfAKind, sum);
  }
  if ((d[0] == d[1] && d[2] == d[3] && d[3] == d[4]) || (d[0] == d[1] && d[1] == d[2] && d[3] == d[4])) {
    setCandidate(card, kThreeOfAKind, sum);
    setCandidate(card, kFullHouse, kFullHouseScore);
  }
  if (listed(kLargeStraightKeys, handKey)) {
    setCandidate(card, kSmallStraight, kSmallStraightScore);
    setCandidate(card, kLargeStraight, kLargeStraightScore);
  }
  if (listed(kSmallStraightKeys, handKey)) setCandidate(card, kSmallStraight, kSmallStraightScore);
  setCandidate(card, kChance, sum);
}

// With an upper total of 63 and five fives of a kind, the last row gives 335 and the one beyond it
// adds 100, so the bonus is 435.
int bonusFor(int upperTotal, int quinCount) {
  const bool upperEarned = upperTotal >= kUpperBonusThreshold;
  if (quinCount < 0) quinCount = 0;
  const int last = static_cast<int>(kBonusTable.size()) - 1;
  const BonusRow& row = kBonusTable[quinCount < last ? quinCount : last];
  // Past the table every further five of a kind adds the same 100.
  const int beyond = quinCount > last ? (quinCount - last) * kExtraQuintorBonus : 0;
  return (upperEarned ? row.atOrAbove : row.below) + beyond;
}

void computeTotals(ScoreCard& card) {
  int upper = 0, lower = 0;
  for (int c = 1; c <= kCategories; ++c) {
    std::int16_t& score = card.categoryScore[c - 1];
    if (!card.taken[c - 1]) score = 0;
    (c <= category::kLastUpper ? upper : lower) += score;
  }
  const int bonus = bonusFor(upper, card.quinCount);
  card.upperTotal = static_cast<std::int16_t>(upper);
  card.lowerTotal = static_cast<std::int16_t>(lower);
  card.bonus = static_cast<std::int16_t>(bonus);
  card.grandTotal = static_cast<std::int16_t>(upper + lower + bonus);
  card.upperTotalText = ScoreText(card.upperTotal);
  card.lowerTotalText = ScoreText(card.lowerTotal);
  card.bonusText = ScoreText(card.bonus);
  card.grandTotalText = ScoreText(card.grandTotal);
}

}  // namespace tumbla
