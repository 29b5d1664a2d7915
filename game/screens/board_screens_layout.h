#pragma once
// The game board as it is drawn: a blue field with the dice box above (the
// menu box inside it while the main menu shows) and the score card below.
// Rows and columns count from 1; characters are code page 437 codes.

#include <string_view>

#include "screen/box.h"
#include "screen/canvas.h"

namespace tumbla::board {

using namespace screen;

inline constexpr Attr kField = sgr("44");
inline constexpr Attr kShadowOnBlue = sgr("0;30;44");
inline constexpr Attr kShadowOnBlack = sgr("40");

inline constexpr Attr kDiceField = sgr("42");
inline constexpr Attr kDiceFrame = sgr("1;33;42");
inline constexpr Attr kDiceTitle = sgr("1;37;42");

inline constexpr Attr kMenu = sgr("0;30;47");
inline constexpr Attr kMenuKey = sgr("1;33;47");
inline constexpr Attr kMenuWord = sgr("1;37;47");
inline constexpr Attr kShadowOnGreen = sgr("0;30;42");

inline constexpr Attr kCardField = sgr("47");
inline constexpr Attr kCardFrame = sgr("1;33;47");
inline constexpr Attr kCardLabel = sgr("1;37;47");  // a category not yet taken
inline constexpr Attr kCardCaption = sgr("0;30;47");

// The score card's texts: the categories at columns 18 and 29, the
// captions of the totals at column 50.
struct CardRow {
  int row;
  std::string_view upper;
  std::string_view lower;
  std::string_view caption;
};

inline constexpr CardRow kCardRows[] = {
    {15, "Ones  :", "Three of a kind:", "Left"},
    {16, "Twos  :", "Four of a kind :", "Right"},
    {17, "Threes:", "Full House     :", "Bonus"},
    {18, "Fours :", "Small Straight :", ""},  // the rule
    {19, "Fives :", "Large Straight :", "Total"},
    {20, "Sixes :", "Quintor        :", ""},
    {21, "", "Chance         :", ""},
};

inline constexpr int kUpperLabelCol = 18;
inline constexpr int kLowerLabelCol = 29;
inline constexpr int kCaptionCol = 50;

// The score cells, where the scores of the categories are written.
inline constexpr int kUpperScoreCol = 26;  // two columns, rows 15 to 20
inline constexpr int kLowerScoreCol = 46;  // two columns, rows 15 to 21

constexpr void paintDiceBox(Canvas& c) {
  filledBox(c, 2, 14, 12, 63, kDiceFrame, kDiceField, kDoubleAcrossBox);
  // The title stands in the top edge between two tees.
  c.put(2, 18, kDiceFrame, glyph::singleDoubleTeeLeft);
  c.put(2, 19, kDiceFrame, ' ');
  c.text(2, 20, kDiceTitle, "The Game Board");
  c.put(2, 34, kDiceFrame, ' ');
  c.put(2, 35, kDiceFrame, glyph::singleDoubleTeeRight);
}

constexpr void paintDiceBoxShadow(Canvas& c) {
  for (int row = 3; row <= 12; ++row) c.put(row, 64, kShadowOnBlue, glyph::fullBlock);
  c.repeat(13, 16, 49, kShadowOnBlue, glyph::upperHalf);
}

// "[", the key, "]" and the rest of the word: the key stands out.
constexpr int paintChoice(Canvas& c, int row, int col, char key, std::string_view rest) {
  c.put(row, col, kMenu, '[');
  c.put(row, col + 1, kMenuKey, static_cast<std::uint8_t>(key));
  c.put(row, col + 2, kMenu, ']');
  c.text(row, col + 3, kMenuWord, rest);
  return col + 3 + static_cast<int>(rest.size());
}

constexpr void paintMenuBox(Canvas& c) {
  filledBox(c, 5, 19, 8, 56, kMenu, kMenu, kSingleBox);
  // The title stands in the top edge between two tees.
  c.put(5, 22, kMenu, glyph::teeLeft);
  c.put(5, 23, kMenu, ' ');
  c.text(5, 24, kMenu, "Please Select One");
  c.put(5, 41, kMenu, ' ');
  c.put(5, 42, kMenu, glyph::teeRight);
  paintChoice(c, 6, paintChoice(c, 6, 20, 'I', "nstructions  "), 'S', "tart The Game    ");
  paintChoice(c, 7, paintChoice(c, 7, 20, 'H', "igh Scores   "), 'E', "xit Back to Board");
  for (int row = 6; row <= 8; ++row) c.put(row, 57, kShadowOnGreen, glyph::fullBlock);
  c.repeat(9, 21, 37, kShadowOnGreen, glyph::upperHalf);
}

constexpr void paintScoreCard(Canvas& c) {
  filledBox(c, 14, 16, 22, 61, kCardFrame, kCardField, kDoubleBox);
  for (const CardRow& r : kCardRows) {
    c.text(r.row, kUpperLabelCol, kCardLabel, r.upper);
    c.text(r.row, kLowerLabelCol, kCardLabel, r.lower);
    c.text(r.row, kCaptionCol, kCardCaption, r.caption);
  }
  c.repeat(18, kCaptionCol, 10, kCardCaption, glyph::horizontal);  // the rule above the total
  for (int row = 15; row <= 21; ++row) c.put(row, 62, kShadowOnBlack, ' ');
  c.put(22, 62, kShadowOnBlue, glyph::fullBlock);
  c.repeat(23, 18, 45, kShadowOnBlue, glyph::upperHalf);
}

// The whole board without the menu box: the dice box empty.
constexpr Canvas boardCanvas() {
  Canvas c;
  c.fill(1, 3, 23, 78, kField);
  paintDiceBox(c);
  paintDiceBoxShadow(c);
  paintScoreCard(c);
  return c;
}

// The board as the main menu shows it.
constexpr Canvas menuBoardCanvas() {
  Canvas c = boardCanvas();
  paintMenuBox(c);
  return c;
}

}  // namespace tumbla::board
