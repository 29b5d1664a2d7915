// The dice selection between rolls: the arrow moves with 4 and 6, 2 sends
// the die under it down to be rolled, 8 brings it back up; T, Enter, R, P
// and Q end the selection.
#include "game/play/turn_play.h"
#include "game/screens/score_card_text.h"
#include "game/screens/turn_play_draw.h"
#include "game/screens/turn_play_layout.h"

namespace tumbla {
namespace {

constexpr int kNumLockMs = 2000;
constexpr int kFarewellMs = 2500;

void writeArrow(Door& door, int die) {
  ScreenText t;
  t.at(kArrowRow, arrowColOf(die));
  if (door.dice.rollFlag[die - 1]) {
    t.repeat(kArrowUp, 1);
  } else {
    t.colour(dice_style::kArea).repeat(kArrowDown, 1);
  }
  t.send(door.term);
}

void moveArrow(Door& door, int from, int to) {
  ScreenText().at(kArrowRow, arrowColOf(from)).text(" ").send(door.term);
  writeArrow(door, to);
}

void deselect(Door& door, int die) {
  door.dice.rollFlag[die - 1] = true;
  blankDie(door, die, kUpperRow);
  drawDie(door, die, kLowerRow);
  ScreenText().at(kArrowRow, arrowColOf(die)).colour(dice_style::kArea).repeat(kArrowUp, 1).send(door.term);
}

void reselect(Door& door, int die) {
  door.dice.rollFlag[die - 1] = false;
  blankDie(door, die, kLowerRow);
  drawDie(door, die, kUpperRow);
  ScreenText().at(kArrowRow, arrowColOf(die)).colour(dice_style::kArea).repeat(kArrowDown, 1).send(door.term);
}

void numLockWarning(Door& door) {
  ScreenText().at(kPromptRow, kPromptCol).colour("0;1;37;42mTurn NumLock on!").send(door.term);
  door.term.delay(kNumLockMs);
  writeTakeLabel(door);
  --door.rollsThisTurn;  // the next pass counts this roll again
  clearSelectionArea(door, SelectionEnd::kOther);
}

// The quit prompt: Y or Enter ends the program, N returns to the turn.
void confirmQuit(Door& door) {
  ScreenText().at(kPromptRow, kPromptCol).colour("0;1;37;42mAre you Sure-Y/n").send(door.term);
  std::uint8_t key;
  do key = door.term.readKey();
  while (key != 'Y' && key != kEnter && key != 'N');
  if (key == 'N') {
    --door.rollsThisTurn;
    clearSelectionArea(door, SelectionEnd::kOther);
    return;
  }
  ScreenText()
      .at(kPromptRow, kPromptCol)
      .text(" Goodbye ")
      .text(shownName(door.info.callerFirstName))
      .colour("0;1;33;42m")
      .text(" ")
      .repeat(kPromptEdgeChar, 6)
      .send(door.term);
  ScreenText().csi("0m").send(door.term);
  door.term.delay(kFarewellMs);
  door.pc.exit(0);  // nothing of the game is recorded
}

}  // namespace

void selectDice(Door& door) {
  door.dice.rollFlag.fill(false);
  writeTakeLabel(door);
  ScreenText().at(kArrowRow, arrowColOf(1)).colour(dice_style::kArea).repeat(kArrowDown, 1).send(door.term);
  int die = 1;  // the die under the arrow
  for (;;) {
    switch (door.term.readKey()) {
      case '4': {
        const int to = die == 1 ? kDice : die - 1;
        moveArrow(door, die, to);
        die = to;
        break;
      }
      case '6': {
        const int to = die == kDice ? 1 : die + 1;
        moveArrow(door, die, to);
        die = to;
        break;
      }
      case '2':
        deselect(door, die);
        break;
      case '8':
        reselect(door, die);
        break;
      case 'T':
        clearSelectionArea(door, SelectionEnd::kTake);
        return;
      case kEnter:
      case 'R':
        clearSelectionArea(door, SelectionEnd::kOther);
        return;
      case 'P':
        numLockWarning(door);
        return;
      case 'Q':
        confirmQuit(door);  // returns only when the caller stays
        return;
      default:
        break;
    }
  }
}

}  // namespace tumbla
