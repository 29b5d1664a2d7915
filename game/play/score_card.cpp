// Placing the turn on the score card: browse, refuse a used category, ask
// before a zero, commit, and show the totals.
#include "game/play/score_card.h"

#include "game/play/scoring.h"
#include "game/screens/score_card_layout.h"
#include "game/screens/score_card_text.h"

namespace tumbla {
namespace {

constexpr int kRefusalMs = 1500;
constexpr int kRefusalEdge = 35;     // covers the longest refusal
constexpr int kZeroPromptEdge = 36;  // covers the longest zero prompt

bool isOpen(const Door& door, int c) { return !door.card.taken[c - 1]; }
const CountedString& candidateOf(const Door& door, int c) { return door.card.candidate[c - 1]; }

void showCandidates(Door& door) {
  for (int c = 1; c <= kCategories; ++c) {
    if (!isOpen(door, c) || candidateOf(door, c) == "0") continue;
    const CategoryPlace& p = placeOf(c);
    ScreenText().at(p.row, p.scoreCol).colour(card_style::kCandidate).text(candidateOf(door, c)).send(door.term);
  }
}

void restoreEdge(Door& door, int width) {
  ScreenText().colour(card_style::kEdge).at(kMessageRow, kMessageCol).repeat(kEdgeChar, width).send(door.term);
}

int next(int c) { return c == kCategories ? 1 : c + 1; }
int previous(int c) { return c == 1 ? kCategories : c - 1; }

// Browses from Ones until Enter; returns the category under the cursor.
int browse(Door& door) {
  int cursor = 1;
  writeLabel(door, cursor, true);
  for (;;) {
    const std::uint8_t key = door.term.readKey();
    if (key == kEnter) return cursor;
    if (key != '2' && key != '8') continue;
    writeLabel(door, cursor, false);
    cursor = key == '2' ? next(cursor) : previous(cursor);
    writeLabel(door, cursor, true);
  }
}

void refuse(Door& door, int c) {
  writeLabel(door, c, false);
  ScreenText()
      .colour(card_style::kMessage)
      .at(kMessageRow, kMessageCol)
      .text(placeOf(c).label)
      .text(" Already Selected")
      .send(door.term);
  door.term.delay(kRefusalMs);
  restoreEdge(door, kRefusalEdge);
}

// The zero prompt; true when the caller takes the zero.
bool confirmZero(Door& door, int c) {
  ScreenText()
      .colour(card_style::kMessage)
      .at(kMessageRow, kMessageCol)
      .text("Take a \"0\" on ")
      .text(placeOf(c).label)
      .text(" Y/n")
      .send(door.term);
  std::uint8_t key;
  do key = door.term.readKey();
  while (key != 'Y' && key != 'N' && key != kEnter);
  restoreEdge(door, kZeroPromptEdge);
  if (key == 'N') {
    const CategoryPlace& p = placeOf(c);
    ScreenText().colour("0;1;37;47m").at(p.row, p.labelCol).text(p.label).send(door.term);
    return false;
  }
  return true;
}

void writeScore(Door& door, int c, std::string_view score) {
  const CategoryPlace& p = placeOf(c);
  ScreenText().colour(card_style::kTaken).at(p.row, p.labelCol).text(p.label).text(" ").text(score).send(door.term);
}

void removeCandidates(Door& door) {
  for (int c = 1; c <= kCategories; ++c) {
    if (!isOpen(door, c)) continue;
    const CategoryPlace& p = placeOf(c);
    const bool upper = c <= category::kLastUpper;
    ScreenText()
        .colour(upper ? card_style::kUpperBlank : card_style::kLowerBlank)
        .at(p.row, p.scoreCol)
        .text("  ")
        .send(door.term);
  }
}

}  // namespace

void chooseCategory(Door& door) {
  int chosen = 0;
  while (chosen == 0) {
    showCandidates(door);
    const int c = browse(door);
    if (!isOpen(door, c)) {
      refuse(door, c);
    } else if (candidateOf(door, c) == "0") {
      if (confirmZero(door, c)) {
        writeScore(door, c, "0");
        chosen = c;
      }
    } else {
      writeScore(door, c, candidateOf(door, c));
      chosen = c;
    }
  }
  ScoreCard& card = door.card;
  card.taken[chosen - 1] = true;
  card.categoryScore[chosen - 1] = static_cast<std::int16_t>(pc::decimalOrZero(card.candidate[chosen - 1]));
  removeCandidates(door);
  computeTotals(card);
  writeTotals(door);
}

}  // namespace tumbla
