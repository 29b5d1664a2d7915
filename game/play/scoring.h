#pragma once
// The rules of the game: the hand key of five dice, the score each of the
// thirteen categories would give for them, and the totals with the bonuses.
// Nothing here draws or reads keys.

#include <string_view>

#include "game/play/dice_set.h"

namespace tumbla {

// Category numbers, 1 to 13, in the order the score card holds them.
namespace category {
constexpr int kOnes = 1, kTwos = 2, kThrees = 3, kFours = 4, kFives = 5, kSixes = 6;
constexpr int kThreeOfAKind = 7, kFourOfAKind = 8, kFullHouse = 9;
constexpr int kSmallStraight = 10, kLargeStraight = 11, kQuintor = 12, kChance = 13;
constexpr int kLastUpper = kSixes;
}  // namespace category

constexpr int kFullHouseScore = 25;
constexpr int kSmallStraightScore = 30;
constexpr int kLargeStraightScore = 40;
constexpr int kQuintorScore = 50;
constexpr int kUpperBonusThreshold = 63;
constexpr int kUpperBonus = 35;
constexpr int kExtraQuintorBonus = 100;

// The five values as digits in ascending order ("12334"). The dice stay as they are.
CountedString sortDice(const DiceSet& dice);

// Recomputes every candidate from the dice and their hand key, counts a
// five of a kind in quinCount, and leaves the dice in ascending order.
void evaluateHand(DiceSet& dice, std::string_view handKey, ScoreCard& card);

// Recomputes the totals and the bonus from the taken categories and
// quinCount; a category not taken scores 0.
void computeTotals(ScoreCard& card);

// The bonus for an upper total and a count of five-of-a-kind turns.
int bonusFor(int upperTotal, int quinCount);

}  // namespace tumbla
