#pragma once
// Turn play: the thirteen turns of a game, each up to three rolls of the
// five dice with the selection between them. playTurns is in door.h.

#include <cstdint>
#include <random>

#include "game/shell/door.h"

namespace tumbla {

// Counts a roll (the first of a turn sets every roll flag) and draws the
// dice whose roll flag is set, in the upper position.
void drawDice(Door& door);
// The dice selection of one roll; returns with lastKey holding the key that
// ended it: T, R, P, Enter, or N after a declined quit.
void selectDice(Door& door);
// Reseeds, then gives every die whose roll flag is set a new value.
void rerollDice(Door& door);

// The generator is reseeded from the time of day before every roll.
void reseedFromClock(Door& door);
// A uniform face 1..6, the same on every platform for a given seed.
int rollDie(std::mt19937& random);

// The turn's first throw: all five dice, from a fresh seed.
void throwAllDice(Door& door);

}  // namespace tumbla
