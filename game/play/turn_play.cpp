// The turn loop: thirteen turns of up to three rolls, the take
// confirmation, the redraw key, and the scoring at the end of each turn.
#include "game/play/turn_play.h"

#include "game/play/score_card.h"
#include "game/play/scoring.h"
#include "game/screens/screens.h"
#include "game/screens/turn_play_draw.h"
#include "game/screens/turn_play_layout.h"
#include "game/shell/shell.h"
#include "screen/text.h"

namespace tumbla {

using screen::ScreenText;

namespace {

constexpr int kTurns = 13;
constexpr int kRollsPerTurn = 3;

void writeTurnCounters(Terminal& term, const Game& game) {
  ScreenText().colour("0;1;33;44m").at(21, 12).number(game.turnsUsed + 1).send(term);
  ScreenText().colour("0;1;33;44m").at(22, 12).number(kTurns - 1 - game.turnsUsed).text(" ").send(term);
}

// After T: true when the caller takes the roll.
bool confirmTake(Terminal& term) {
  ScreenText().at(kPromptRow, kPromptCol).colour("0;1;37;42m").text(" Are you Sure-Y/N ").send(term);
  std::uint8_t key;
  do key = term.readKey();
  while (key != 'Y' && key != 'N');
  if (key == 'Y') {
    restorePromptEdge(term);
    return true;
  }
  writeTakeLabel(term);
  // The edge again where " Are you Sure-Y/N " was longer than the label.
  ScreenText().colour("0;1;33;42m").at(kPromptRow, kPromptCol + 16).repeat(kPromptEdgeChar, 3).send(term);
  return false;
}

// The redraw key: the board again with everything the game has written on it.
void redraw(Terminal& term, Game& game, const PlayerLookup& lookup) {
  repaintBoard(term);
  writeTakenLabels(term, game.card);
  writeTotals(term, game.card);
  drawBoardFrame(term, lookup);
  --game.rollsThisTurn;  // the next pass shows the same roll again
  game.dice.rollFlag.fill(true);
}

// The rolls of one turn, from the first throw until the turn ends.
void playRolls(Call& call, Game& game, const PlayerLookup& lookup) {
  Terminal& term = call.term;
  pc::Clock& clock = term.pc().clock();
  throwAllDice(clock, game);
  game.rollsThisTurn = 0;
  std::uint8_t endedWith = 0;  // the key that ended the last selection
  for (;;) {
    watchTime(call);
    writeTurnCounters(term, game);
    drawDice(term, game);
    if (endedWith == 'T') {
      if (confirmTake(term)) return;
      game.rollsThisTurn -= 2;
      drawDice(term, game);
    } else if (game.rollsThisTurn >= kRollsPerTurn) {
      return;  // the third roll is final
    }
    selectDice(term, game);
    endedWith = term.lastKey();
    if (endedWith == 'R') redraw(term, game, lookup);
    if (endedWith == kEnter) rerollDice(clock, game);
    // T, P and N: the next pass shows the dice as they are, all up again.
  }
}

void scoreTurn(Terminal& term, Game& game) {
  restorePromptEdge(term);
  const CountedString key = sortDice(game.dice);
  evaluateHand(game.dice, key, game.card);
  chooseCategory(term, game.card);
}

}  // namespace

void drawDice(Terminal& term, Game& game) {
  if (++game.rollsThisTurn == 1) game.dice.rollFlag.fill(true);
  // Also clears the title box's prompt line on a game's first roll.
  ScreenText().colour("1;30;42m").at(10, 20).repeat(' ', 34).send(term);
  for (int die = 1; die <= kDice; ++die)
    if (game.dice.rollFlag[die - 1]) drawDie(term, game.dice, die, kUpperRow);
}

void playTurns(Call& call, Game& game, const PlayerLookup& lookup) {
  while (game.turnsUsed < kTurns) {
    playRolls(call, game, lookup);
    scoreTurn(call.term, game);
    ++game.turnsUsed;
  }
}

}  // namespace tumbla
