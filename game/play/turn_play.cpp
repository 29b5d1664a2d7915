// The turn loop: thirteen turns of up to three rolls, the take
// confirmation, the redraw key, and the scoring at the end of each turn.
#include "game/play/turn_play.h"

#include "game/play/score_card.h"
#include "game/play/scoring.h"
#include "game/screens/score_card_text.h"
#include "game/screens/turn_play_draw.h"
#include "game/screens/turn_play_layout.h"

namespace tumbla {
namespace {

constexpr int kTurns = 13;
constexpr int kRollsPerTurn = 3;

void writeTurnCounters(Door& door) {
  ScreenText().colour("0;1;33;44m").at(21, 12).number(door.turnsUsed + 1).send(door.term);
  ScreenText().colour("0;1;33;44m").at(22, 12).number(kTurns - 1 - door.turnsUsed).text(" ").send(door.term);
}

// After T: true when the caller takes the roll.
bool confirmTake(Door& door) {
  ScreenText().at(kPromptRow, kPromptCol).colour("0;1;37;42m Are you Sure-Y/N ").send(door.term);
  std::uint8_t key;
  do key = door.term.readKey();
  while (key != 'Y' && key != 'N');
  if (key == 'Y') {
    restorePromptEdge(door);
    return true;
  }
  writeTakeLabel(door);
  ScreenText().colour("0;1;33;42m").repeat(kPromptEdgeChar, 3).send(door.term);
  return false;
}

// The redraw key: the board again with everything the game has written on it.
void redraw(Door& door) {
  repaintBoard(door);
  writeTakenLabels(door);
  writeTotals(door);
  drawBoardFrame(door);
  --door.rollsThisTurn;  // the next pass shows the same roll again
  door.dice.rollFlag.fill(true);
}

// The rolls of one turn, from the first throw until the turn ends.
void playRolls(Door& door) {
  throwAllDice(door);
  door.rollsThisTurn = 0;
  std::uint8_t endedWith = 0;  // the key that ended the last selection
  for (;;) {
    watchTime(door);
    writeTurnCounters(door);
    drawDice(door);
    if (endedWith == 'T') {
      if (confirmTake(door)) return;
      door.rollsThisTurn -= 2;
      drawDice(door);
    } else if (door.rollsThisTurn >= kRollsPerTurn) {
      return;  // the third roll is final
    }
    selectDice(door);
    endedWith = door.term.lastKey();
    if (endedWith == 'R') redraw(door);
    if (endedWith == kEnter) rerollDice(door);
    // T, P and N: the next pass shows the dice as they are, all up again.
  }
}

void scoreTurn(Door& door) {
  restorePromptEdge(door);
  const CountedString key = sortDice(door.dice);
  evaluateHand(door.dice, key, door.card);
  chooseCategory(door);
}

}  // namespace

void drawDice(Door& door) {
  if (++door.rollsThisTurn == 1) door.dice.rollFlag.fill(true);
  // Also clears the title box's prompt line on a game's first roll.
  ScreenText().colour("1;30;42m").at(10, 20).repeat(' ', 34).send(door.term);
  for (int die = 1; die <= kDice; ++die)
    if (door.dice.rollFlag[die - 1]) drawDie(door, die, kUpperRow);
}

void playTurns(Door& door) {
  while (door.turnsUsed < kTurns) {
    playRolls(door);
    scoreTurn(door);
    ++door.turnsUsed;
  }
}

}  // namespace tumbla
