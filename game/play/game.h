#pragma once
// The dice game of one call: the dice, the score card, the turn counters
// and the random source. The program entry owns it.

#include <memory>
#include <random>

#include "game/play/dice_set.h"

namespace tumbla {

struct Game {
  DiceSet dice;
  ScoreCard card;
  int turnsUsed = 0;
  int rollsThisTurn = 0;  // rolls shown so far in the current turn, 0..3
  // The dice's engine, made at the first roll and held apart: it is seeded
  // from the clock before every roll, so a node that never rolls never
  // holds its 5 KB of state.
  std::unique_ptr<std::mt19937> engine;
  std::mt19937& random() {
    if (!engine) engine = std::make_unique<std::mt19937>();
    return *engine;
  }
};

}  // namespace tumbla
