#pragma once
// The rules of the game's records: the five dice and the score card of one
// game. The computations on them live in scoring.h.

#include <array>
#include <cstdint>

#include "pc/dos/counted_string.h"

namespace tumbla {

using pc::CountedString;

constexpr int kDice = 5;
constexpr int kCategories = 13;

struct DiceSet {
  std::array<std::int16_t, kDice> value{1, 1, 1, 1, 1};  // faces 1..6, die 1 leftmost
  std::array<bool, kDice> rollFlag{true, true, true, true, true};
};

struct ScoreCard {
  std::array<CountedString, kCategories> candidate{};
  std::array<bool, kCategories> taken{};
  std::array<std::int16_t, kCategories> categoryScore{};
  std::int16_t upperTotal = 0;
  std::int16_t lowerTotal = 0;
  std::int16_t bonus = 0;
  std::int16_t grandTotal = 0;
  CountedString upperTotalText, lowerTotalText, bonusText, grandTotalText;
  // Turns of this game whose final dice were five of a kind, whatever
  // category they were then placed in: each one after the first earns 100.
  std::int16_t quinCount = 0;
};

}  // namespace tumbla
