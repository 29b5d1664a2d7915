#pragma once
// The dice game of one call: the dice, the score card, the turn counters
// and the random source. The program entry owns it.

#include <random>

#include "game/play/dice_set.h"

namespace tumbla {

struct Game {
  DiceSet dice;
  ScoreCard card;
  int turnsUsed = 0;
  int rollsThisTurn = 0;  // rolls shown so far in the current turn, 0..3
  std::mt19937 random{std::random_device{}()};
};

}  // namespace tumbla
