#pragma once
// Where the score card box of the board shows each category, its score and
// the totals, and in which colours.

#include <array>
#include <string_view>

#include "game/play/dice_set.h"
#include "screen/glyph.h"

namespace tumbla {

struct CategoryPlace {
  std::string_view label;  // the card label, ending in a colon
  int row;
  int labelCol;
  int scoreCol;  // the label, one blank, then the score starts here
};

// Upper categories on rows 15-20 of the left column, lower on rows 15-21 of the right.
inline constexpr std::array<CategoryPlace, kCategories> kCategoryPlaces = {{
    {"Ones  :", 15, 18, 26},
    {"Twos  :", 16, 18, 26},
    {"Threes:", 17, 18, 26},
    {"Fours :", 18, 18, 26},
    {"Fives :", 19, 18, 26},
    {"Sixes :", 20, 18, 26},
    {"Three of a kind:", 15, 29, 46},
    {"Four of a kind :", 16, 29, 46},
    {"Full House     :", 17, 29, 46},
    {"Small Straight :", 18, 29, 46},
    {"Large Straight :", 19, 29, 46},
    {"Quintor        :", 20, 29, 46},
    {"Chance         :", 21, 29, 46},
}};

inline const CategoryPlace& placeOf(int category) { return kCategoryPlaces[category - 1]; }

namespace card_style {
inline constexpr std::string_view kOpen = "1;37;47m";         // bright white on white
inline constexpr std::string_view kOpenCursor = "1;37;40m";   // bright white on black
inline constexpr std::string_view kTaken = "0;30;47m";        // black on white
inline constexpr std::string_view kTakenCursor = "0;37;40m";  // white on black
inline constexpr std::string_view kCandidate = "1;33;47m";    // bright yellow on white
inline constexpr std::string_view kMessage = "0;31;47m";      // red on white
inline constexpr std::string_view kEdge = "0;1;33;47m";       // the box's frame
inline constexpr std::string_view kTotal = "0;30;47m";
// Blanks over a removed candidate: the two columns differ only in the unseen foreground.
inline constexpr std::string_view kUpperBlank = "1;37;47m";
inline constexpr std::string_view kLowerBlank = "1;30;47m";
}  // namespace card_style

// The message line lies on the box's top edge.
inline constexpr int kMessageRow = 14, kMessageCol = 23;
inline constexpr unsigned char kEdgeChar = screen::glyph::doubleHorizontal;

// The totals column, beside the board's "Left", "Right", "Bonus" and "Total".
inline constexpr int kTotalsCol = 57;
inline constexpr int kUpperTotalRow = 15, kLowerTotalRow = 16, kBonusRow = 17, kGrandTotalRow = 19;

}  // namespace tumbla
