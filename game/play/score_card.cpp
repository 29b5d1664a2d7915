// Placing the turn on the score card: browse, refuse a used category, ask
// before a zero, commit, and show the totals.
#include "game/play/score_card.h"

#include "game/play/scoring.h"
#include "game/screens/score_card_layout.h"
#include "screen/text.h"

namespace tumbla {

using screen::ScreenText;

namespace {

constexpr int kRefusalMs = 1500;
constexpr int kRefusalEdge = 35;     // covers the longest refusal
constexpr int kZeroPromptEdge = 36;  // covers the longest zero prompt

// Categories run from 1 to 13 but the card's arrays start at 0, hence the minus one here and in
// candidateOf.
bool isOpen(const ScoreCard& card, int c) { return !card.taken[c - 1]; }
const ScoreText& candidateOf(const ScoreCard& card, int c) { return card.candidate[c - 1]; }

void showCandidates(Terminal& term, const ScoreCard& card) {
  for (int c = 1; c <= kCategories; ++c) {
    // A candidate of "0" is not shown, so the caller first meets that zero in confirmZero.
    if (!isOpen(card, c) || candidateOf(card, c) == "0") continue;
    const CategoryPlace& p = placeOf(c);
    ScreenText().at(p.row, p.scoreCol).colour(card_style::kCandidate).text(candidateOf(card, c)).send(term);
  }
}

void restoreEdge(Terminal& term, int width) {
  ScreenText().colour(card_style::kEdge).at(kMessageRow, kMessageCol).repeat(kEdgeChar, width).send(term);
}

// Both steps wrap: 2 on category 13 goes to 1, and 8 on category 1 goes to 13.
int next(int c) { return c == kCategories ? 1 : c + 1; }
int previous(int c) { return c == 1 ? kCategories : c - 1; }

// Browses from Ones until Enter; returns the category under the cursor.
int browse(Terminal& term, const ScoreCard& card) {
  int cursor = 1;
  writeLabel(term, card, cursor, true);
  for (;;) {
    const std::uint8_t key = term.readKey();
    if (key == kEnter) return cursor;
    if (key != '2' && key != '8') continue;
    // The old label loses its highlight while cursor still names it; after the move, two labels
    // would stay lit.
    writeLabel(term, card, cursor, false);
    cursor = key == '2' ? next(cursor) : previous(cursor);
    writeLabel(term, card, cursor, true);
  }
}

void refuse(Terminal& term, const ScoreCard& card, int c) {
  // browse returns with the label still highlighted, and the next browse starts again at Ones, so
  // the highlight has to go here.
  writeLabel(term, card, c, false);
  ScreenText()
      .colour(card_style::kMessage)
      .at(kMessageRow, kMessageCol)
      .text(placeOf(c).label)
      .text(" Already Selected")
      .send(term);
  term.delay(kRefusalMs);
  restoreEdge(term, kRefusalEdge);
}

// The zero prompt; true when the caller takes the zero.
bool confirmZero(Terminal& term, int c) {
  ScreenText()
      .colour(card_style::kMessage)
      .at(kMessageRow, kMessageCol)
      .text("Take a \"0\" on ")
      .text(placeOf(c).label)
      .text(" Y/n")
      .send(term);
  std::uint8_t key;
  do key = term.readKey();
  while (key != 'Y' && key != 'N' && key != kEnter);
  restoreEdge(term, kZeroPromptEdge);
  // Y and Enter both take the zero. After N the category stays open, so its label is drawn again
  // without the highlight browse left on it.
  if (key == 'N') {
    const CategoryPlace& p = placeOf(c);
    ScreenText().colour("0;1;37;47m").at(p.row, p.labelCol).text(p.label).send(term);
    return false;
  }
  return true;
}

void writeScore(Terminal& term, int c, std::string_view score) {
  const CategoryPlace& p = placeOf(c);
  ScreenText().colour(card_style::kTaken).at(p.row, p.labelCol).text(p.label).text(" ").text(score).send(term);
}

void removeCandidates(Terminal& term, const ScoreCard& card) {
  for (int c = 1; c <= kCategories; ++c) {
    if (!isOpen(card, c)) continue;
    const CategoryPlace& p = placeOf(c);
    const bool upper = c <= category::kLastUpper;
    // Two blanks are enough, as no candidate exceeds 50.
    ScreenText()
        .colour(upper ? card_style::kUpperBlank : card_style::kLowerBlank)
        .at(p.row, p.scoreCol)
        .text("  ")
        .send(term);
  }
}

}  // namespace

// Needs candidates already filled by evaluateHand and at least one open category: with all
// thirteen taken, every choice is refused and the loop never ends.
void chooseCategory(Terminal& term, ScoreCard& card) {
  int chosen = 0;
  while (chosen == 0) {
    showCandidates(term, card);
    const int c = browse(term, card);
    if (!isOpen(card, c)) {
      refuse(term, card, c);
    } else if (candidateOf(card, c) == "0") {
      if (confirmZero(term, c)) {
        writeScore(term, c, "0");
        chosen = c;
      }
    } else {
      writeScore(term, c, candidateOf(card, c));
      chosen = c;
    }
  }
  // Marked before the calls below: removeCandidates would blank the score just written for a
  // category still open, and computeTotals would reset its score to 0.
  card.taken[chosen - 1] = true;
  card.categoryScore[chosen - 1] = static_cast<std::int16_t>(pc::decimalOrZero(card.candidate[chosen - 1]));
  removeCandidates(term, card);
  // Fills the texts that writeTotals shows, so it runs first. An upper total of 63 with a
  // quinCount of 2 gives a bonus of 135.
  computeTotals(card);
  writeTotals(term, card);
}

}  // namespace tumbla
