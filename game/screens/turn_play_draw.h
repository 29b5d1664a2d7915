#pragma once
// The drawing pieces of turn play: die pictures, the take label, the
// prompt edge and the selection area.

#include "game/play/dice_set.h"
#include "game/shell/terminal.h"

namespace tumbla {

// Die 1..5 at its picture column, rows `row` to `row` + 3, showing its value.
void drawDie(Terminal& term, const DiceSet& dice, int die, int row);
// Four rows of green blanks where die 1..5 stood.
void blankDie(Terminal& term, int die, int row);

// "<T>ake This Roll" on the bottom edge of the dice area.
void writeTakeLabel(Terminal& term);
// The bottom edge again where the take label and the prompts stood.
void restorePromptEdge(Terminal& term);

// Rows 7 to 11 blanked after a selection. After T row 7 is blanked as
// wide as the rest; after the other keys it is shorter and the colours are
// reset at the end.
enum class SelectionEnd { kTake, kOther };
void clearSelectionArea(Terminal& term, SelectionEnd end);

}  // namespace tumbla
