#pragma once
// The game board as it is drawn: a blue field with the dice box above (the
// menu box inside it while the main menu shows) and the score card below.
// Rows and columns count from 1; characters are code page 437 codes.

#include <string_view>

#include "game/screens/board_screens_canvas.h"

namespace tumbla::screen {

namespace board {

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
    {18, "Fours :", "Small Straight :", "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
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
  c.fill(3, 15, 11, 62, kDiceField);
  c.put(2, 14, kDiceFrame, 213);
  c.repeat(2, 15, 3, kDiceFrame, 205);
  c.put(2, 18, kDiceFrame, 181);
  c.put(2, 19, kDiceFrame, ' ');
  c.text(2, 20, kDiceTitle, "The Game Board");
  c.put(2, 34, kDiceFrame, ' ');
  c.put(2, 35, kDiceFrame, 198);
  c.repeat(2, 36, 27, kDiceFrame, 205);
  c.put(2, 63, kDiceFrame, 184);
  for (int row = 3; row <= 11; ++row) {
    c.put(row, 14, kDiceFrame, 179);
    c.put(row, 63, kDiceFrame, 179);
  }
  c.put(12, 14, kDiceFrame, 212);
  c.repeat(12, 15, 48, kDiceFrame, 205);
  c.put(12, 63, kDiceFrame, 190);
}

constexpr void paintDiceBoxShadow(Canvas& c) {
  for (int row = 3; row <= 12; ++row) c.put(row, 64, kShadowOnBlue, 219);
  c.repeat(13, 16, 49, kShadowOnBlue, 223);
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
  c.fill(5, 19, 8, 56, kMenu);
  c.put(5, 19, kMenu, 218);
  c.repeat(5, 20, 2, kMenu, 196);
  c.put(5, 22, kMenu, 180);
  c.text(5, 24, kMenu, "Please Select One");
  c.put(5, 42, kMenu, 195);
  c.repeat(5, 43, 13, kMenu, 196);
  c.put(5, 56, kMenu, 191);
  for (int row = 6; row <= 7; ++row) {
    c.put(row, 19, kMenu, 179);
    c.put(row, 56, kMenu, 179);
  }
  paintChoice(c, 6, paintChoice(c, 6, 20, 'I', "nstructions  "), 'S', "tart The Game    ");
  paintChoice(c, 7, paintChoice(c, 7, 20, 'H', "igh Scores   "), 'E', "xit Back to Board");
  c.put(8, 19, kMenu, 192);
  c.repeat(8, 20, 36, kMenu, 196);
  c.put(8, 56, kMenu, 217);
  for (int row = 6; row <= 8; ++row) c.put(row, 57, kShadowOnGreen, 219);
  c.repeat(9, 21, 37, kShadowOnGreen, 223);
}

constexpr void paintScoreCard(Canvas& c) {
  c.fill(15, 17, 21, 60, kCardField);
  c.put(14, 16, kCardFrame, 201);
  c.repeat(14, 17, 44, kCardFrame, 205);
  c.put(14, 61, kCardFrame, 187);
  for (int row = 15; row <= 21; ++row) {
    c.put(row, 16, kCardFrame, 186);
    c.put(row, 61, kCardFrame, 186);
  }
  c.put(22, 16, kCardFrame, 200);
  c.repeat(22, 17, 44, kCardFrame, 205);
  c.put(22, 61, kCardFrame, 188);
  for (const CardRow& r : kCardRows) {
    c.text(r.row, kUpperLabelCol, kCardLabel, r.upper);
    c.text(r.row, kLowerLabelCol, kCardLabel, r.lower);
    c.text(r.row, kCaptionCol, kCardCaption, r.caption);
  }
  for (int row = 15; row <= 21; ++row) c.put(row, 62, kShadowOnBlack, ' ');
  c.put(22, 62, kShadowOnBlue, 219);
  c.repeat(23, 18, 45, kShadowOnBlue, 223);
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

}  // namespace board

}  // namespace tumbla::screen
