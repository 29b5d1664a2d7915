// Die pictures and the fixed pieces of the dice area.
#include "game/screens/turn_play_draw.h"

#include "game/screens/turn_play_layout.h"
#include "screen/text.h"

namespace tumbla {

using screen::ScreenText;

void drawDie(Terminal& term, const DiceSet& dice, int die, int row) {
  const int col = kPictureCol[die - 1];
  const int face = dice.value[die - 1];
  // A value off the faces cannot come from a roll; it shows as a blank face.
  static constexpr std::array<std::string_view, 3> kBlankFace = {"#######", "#######", "#######"};
  const auto& faceRows = face >= 1 && face <= 6 ? kFaces[face - 1] : kBlankFace;
  ScreenText t;
  for (int r = 0; r < 3; ++r) {
    // Position and face colour are set again for each row, because the row before ended in the
    // shadow colour.
    t.at(row + r, col).colour(dice_style::kFace);
    for (char cell : faceRows[r]) t.repeat(cell == 'o' ? kPip : kSolid, 1);
    // The eighth column is shadow; its top cell is a lower half block, so the shadow starts half a
    // cell below the die's top.
    t.colour(dice_style::kShadow).repeat(r == 0 ? kShadowTop : kShadow, 1);
  }
  // Upper half blocks finish the face while their background fills the lower half: green under the
  // first cell, black shadow under the other six. The final blank keeps the black background and
  // closes the shadow's corner, 1 + 6 + 1 = 8 columns.
  t.at(row + 3, col)
      .colour(dice_style::kBottomLeft)
      .repeat(kBottomEdge, 1)
      .colour(dice_style::kBottom)
      .repeat(kBottomEdge, 6)
      .text(" ");
  t.send(term);
}

// Covers the same 8 by 4 cells that drawDie fills, shadow included.
void blankDie(Terminal& term, int die, int row) {
  ScreenText t;
  t.colour(dice_style::kArea);
  for (int r = 0; r < kPictureHeight; ++r) t.at(row + r, kPictureCol[die - 1]).repeat(' ', kPictureWidth);
  t.send(term);
}

void writeTakeLabel(Terminal& term) {
  ScreenText()
      .colour("0;1;33;42m")
      .at(kPromptRow, kPromptCol)
      .text("<")
      .colour("0;30;42m")
      .text("T")
      .colour("0;1;33;42m")
      .text(">")
      .colour("0;30;42m")
      .text("ake This Roll")
      .send(term);
}

void restorePromptEdge(Terminal& term) {
  // 18 cells from column 31 reach column 48, past the 16-character take label.
  ScreenText().colour("0;1;33;42m").at(kPromptRow, kPromptCol).repeat(kPromptEdgeChar, kPromptEdge).send(term);
}

void clearSelectionArea(Terminal& term, SelectionEnd end) {
  // 45 columns from 16 end at 60, the fifth die's shadow; 41 end at 56, its arrow.
  constexpr int kFromCol = 16, kWidth = 45, kArrowRowWidth = 41;
  for (int row = kArrowRow; row <= kLowerRow + kPictureHeight - 1; ++row) {
    const int width = end == SelectionEnd::kOther && row == kArrowRow ? kArrowRowWidth : kWidth;
    ScreenText().at(row, kFromCol).colour(dice_style::kArea).repeat(' ', width).send(term);
  }
  if (end == SelectionEnd::kOther) ScreenText().resetAfter().send(term);
}

}  // namespace tumbla
