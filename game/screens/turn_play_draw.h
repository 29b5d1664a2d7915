#pragma once
// The drawing pieces of turn play: die pictures, the take label, the
// prompt edge and the selection area.

#include "game/shell/door.h"

namespace tumbla {

// Die 1..5 at its picture column, rows `row` to `row` + 3, showing its value.
void drawDie(Door& door, int die, int row);
// Four rows of green blanks where die 1..5 stood.
void blankDie(Door& door, int die, int row);

// "<T>ake This Roll" on the bottom edge of the dice area.
void writeTakeLabel(Door& door);
// The bottom edge again where the take label and the prompts stood.
void restorePromptEdge(Door& door);

// Rows 7 to 11 blanked after a selection. After T row 7 is blanked as
// wide as the rest; after the other keys it is shorter and the colours are
// reset at the end.
enum class SelectionEnd { kTake, kOther };
void clearSelectionArea(Door& door, SelectionEnd end);

}  // namespace tumbla
