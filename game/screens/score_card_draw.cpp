// Labels and totals of the score card box.
#include <string_view>

#include "game/play/score_card.h"
#include "game/screens/score_card_layout.h"
#include "screen/text.h"

namespace tumbla {

using screen::ScreenText;

// Categories count from 1 and the taken flags from 0: category 7 reads taken[6] and lands on row
// 15, column 29. A category outside 1 to kCategories would index past both tables. Only the label
// is rewritten, not the score beside it.
void writeLabel(Terminal& term, const ScoreCard& card, int category, bool highlighted) {
  using namespace card_style;
  const CategoryPlace& p = placeOf(category);
  const bool taken = card.taken[category - 1];
  const std::string_view style = taken ? (highlighted ? kTakenCursor : kTaken) : (highlighted ? kOpenCursor : kOpen);
  ScreenText().colour(style).at(p.row, p.labelCol).text(p.label).send(term);
}

// Open categories are skipped and keep what the screen shows. Taken ones get the style without the
// cursor.
void writeTakenLabels(Terminal& term, const ScoreCard& card) {
  for (int c = 1; c <= kCategories; ++c) {
    if (!card.taken[c - 1]) continue;
    const CategoryPlace& p = placeOf(c);
    ScreenText().at(p.row, p.labelCol).colour(card_style::kTaken).text(p.label).send(term);
  }
}

void writeTotals(Terminal& term, const ScoreCard& card) {
  // The texts are views into the card, used before the call returns.
  struct Total {
    int row;
    std::string_view text;
  };
  const Total totals[] = {
      {kUpperTotalRow, card.upperTotalText},
      {kLowerTotalRow, card.lowerTotalText},
      {kBonusRow, card.bonusText},
      {kGrandTotalRow, card.grandTotalText},
  };
  // Written over what stood there: totals only grow, so no digit is left behind.
  for (const Total& t : totals) ScreenText().colour(card_style::kTotal).at(t.row, kTotalsCol).text(t.text).send(term);
}

}  // namespace tumbla
