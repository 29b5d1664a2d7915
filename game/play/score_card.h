#pragma once
// The score card: placing a turn in one of the thirteen categories, and the
// drawing of labels and totals that the redraw key also needs.

#include "game/play/dice_set.h"
#include "game/shell/terminal.h"

namespace tumbla {

// Shows the open categories' candidates, lets the caller browse with 8 and 2
// and choose with Enter (asking before a zero), commits the choice and shows
// the totals. On return exactly one more category is taken.
void chooseCategory(Terminal& term, ScoreCard& card);

// One category's label, in the style its taken state and the cursor give it.
void writeLabel(Terminal& term, const ScoreCard& card, int category, bool highlighted);
// Every taken category's label, black on white again (after a repaint).
void writeTakenLabels(Terminal& term, const ScoreCard& card);
// The four totals in the totals column, from the card's texts.
void writeTotals(Terminal& term, const ScoreCard& card);

}  // namespace tumbla
