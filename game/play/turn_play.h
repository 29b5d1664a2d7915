#pragma once
// Turn play: the thirteen turns of a game, each up to three rolls of the
// five dice with the selection between them.

#include <cstdint>
#include <random>

#include "game/play/game.h"
#include "game/records/player_lookup.h"
#include "game/shell/call.h"

namespace tumbla {

// The thirteen turns; returns after the last. The lookup gives the best
// games the redraw key shows again.
void playTurns(Call& call, Game& game, const PlayerLookup& lookup);

// Counts a roll (the first of a turn sets every roll flag) and draws the
// dice whose roll flag is set, in the upper position.
void drawDice(Terminal& term, Game& game);
// The dice selection of one roll; returns with lastKey holding the key that
// ended it: T, R, P, Enter, or N after a declined quit.
void selectDice(Terminal& term, Game& game);
// Reseeds, then gives every die whose roll flag is set a new value.
void rerollDice(pc::Clock& clock, Game& game);

// The generator is reseeded from the time of day before every roll.
void reseedFromClock(pc::Clock& clock, std::mt19937& random);
// A uniform face 1..6, the same on every platform for a given seed.
int rollDie(std::mt19937& random);

// The turn's first throw: all five dice, from a fresh seed.
void throwAllDice(pc::Clock& clock, Game& game);

}  // namespace tumbla
