// The dice selection between rolls: the arrow moves with 4 and 6, 2 sends
// the die under it down to be rolled, 8 brings it back up; T, Enter, R, P
// and Q end the selection.
#include "game/play/turn_play.h"
#include "game/screens/turn_play_draw.h"
#include "game/screens/turn_play_layout.h"
#include "screen/text.h"

namespace tumbla {

using screen::ScreenText;

namespace {

constexpr int kNumLockMs = 2000;
constexpr int kFarewellMs = 2500;

void writeArrow(Terminal& term, const DiceSet& dice, int die) {
  ScreenText()
      .at(kArrowRow, arrowColOf(die))
      .colour(dice_style::kArea)
      .repeat(dice.rollFlag[die - 1] ? kArrowUp : kArrowDown, 1)
      .send(term);
}

void moveArrow(Terminal& term, const DiceSet& dice, int from, int to) {
  ScreenText().at(kArrowRow, arrowColOf(from)).colour(dice_style::kArea).text(" ").send(term);
  writeArrow(term, dice, to);
}

void deselect(Terminal& term, DiceSet& dice, int die) {
  dice.rollFlag[die - 1] = true;
  blankDie(term, die, kUpperRow);
  drawDie(term, dice, die, kLowerRow);
  ScreenText().at(kArrowRow, arrowColOf(die)).colour(dice_style::kArea).repeat(kArrowUp, 1).send(term);
}

void reselect(Terminal& term, DiceSet& dice, int die) {
  dice.rollFlag[die - 1] = false;
  blankDie(term, die, kLowerRow);
  drawDie(term, dice, die, kUpperRow);
  ScreenText().at(kArrowRow, arrowColOf(die)).colour(dice_style::kArea).repeat(kArrowDown, 1).send(term);
}

void numLockWarning(Terminal& term, Game& game) {
  ScreenText().at(kPromptRow, kPromptCol).colour("0;1;37;42m").text("Turn NumLock on!").send(term);
  term.delay(kNumLockMs);
  writeTakeLabel(term);
  --game.rollsThisTurn;  // the next pass counts this roll again
  clearSelectionArea(term, SelectionEnd::kOther);
}

// The quit prompt: Y or Enter ends the program, N returns to the turn.
void confirmQuit(Terminal& term, Game& game) {
  ScreenText().at(kPromptRow, kPromptCol).colour("0;1;37;42m").text("Are you Sure-Y/n").send(term);
  std::uint8_t key;
  do key = term.readKey();
  while (key != 'Y' && key != kEnter && key != 'N');
  if (key == 'N') {
    --game.rollsThisTurn;
    clearSelectionArea(term, SelectionEnd::kOther);
    return;
  }
  ScreenText()
      .at(kPromptRow, kPromptCol)
      .colour(dice_style::kArea)
      .text(" Goodbye ")
      .text(shownName(term.info().callerFirstName))
      .colour("0;1;33;42m")
      .text(" ")
      .repeat(kPromptEdgeChar, 6)
      .send(term);
  ScreenText().resetAfter().send(term);
  term.delay(kFarewellMs);
  term.pc().exit(0);  // nothing of the game is recorded
}

}  // namespace

void selectDice(Terminal& term, Game& game) {
  game.dice.rollFlag.fill(false);
  writeTakeLabel(term);
  ScreenText().at(kArrowRow, arrowColOf(1)).colour(dice_style::kArea).repeat(kArrowDown, 1).send(term);
  int die = 1;  // the die under the arrow
  for (;;) {
    switch (term.readKey()) {
      case '4': {
        const int to = die == 1 ? kDice : die - 1;
        moveArrow(term, game.dice, die, to);
        die = to;
        break;
      }
      case '6': {
        const int to = die == kDice ? 1 : die + 1;
        moveArrow(term, game.dice, die, to);
        die = to;
        break;
      }
      case '2':
        deselect(term, game.dice, die);
        break;
      case '8':
        reselect(term, game.dice, die);
        break;
      case 'T':
        clearSelectionArea(term, SelectionEnd::kTake);
        return;
      case kEnter:
      case 'R':
        clearSelectionArea(term, SelectionEnd::kOther);
        return;
      case 'P':
        numLockWarning(term, game);
        return;
      case 'Q':
        confirmQuit(term, game);  // returns only when the caller stays
        return;
      default:
        break;
    }
  }
}

}  // namespace tumbla
