#pragma once
// Where the dice stand in the green dice area, and the pictures they show.

#include <array>
#include <string_view>

#include "game/play/dice_set.h"
#include "screen/glyph.h"

namespace tumbla {

inline constexpr std::array<int, kDice> kPictureCol = {17, 26, 35, 44, 53};
inline constexpr int kArrowOffset = 3;  // the arrow stands under the die's middle
inline int arrowColOf(int die) { return kPictureCol[die - 1] + kArrowOffset; }

inline constexpr int kUpperRow = 3;  // a held die: rows 3 to 6
inline constexpr int kLowerRow = 8;  // a die chosen for rolling: rows 8 to 11
inline constexpr int kArrowRow = 7;
inline constexpr int kPictureWidth = 8;  // seven columns of face, one of shadow
inline constexpr int kPictureHeight = 4;

inline constexpr unsigned char kArrowDown = screen::glyph::arrowDown;  // under a die in the upper position
inline constexpr unsigned char kArrowUp = screen::glyph::arrowUp;      // above a die in the lower position

// Each face row: '#' a solid cell (219), 'o' a pip (223).
inline constexpr std::array<std::array<std::string_view, 3>, 6> kFaces = {{
    {"#######", "###o###", "#######"},  // 1
    {"#o#####", "#######", "#####o#"},  // 2
    {"#o#####", "###o###", "#####o#"},  // 3
    {"#o###o#", "#######", "#o###o#"},  // 4
    {"#o###o#", "###o###", "#o###o#"},  // 5
    {"#o###o#", "#o###o#", "#o###o#"},  // 6
}};
inline constexpr unsigned char kSolid = screen::glyph::fullBlock, kPip = screen::glyph::upperHalf;
inline constexpr unsigned char kShadowTop = screen::glyph::lowerHalf, kShadow = screen::glyph::fullBlock,
                               kBottomEdge = screen::glyph::upperHalf;

namespace dice_style {
inline constexpr std::string_view kFace = "0;1;37;40m";
inline constexpr std::string_view kShadow = "0;30;42m";
inline constexpr std::string_view kBottomLeft = "0;1;37;42m";
inline constexpr std::string_view kBottom = "1;37;40m";
inline constexpr std::string_view kArea = "0;1;37;42m";  // green field, arrows and prompts
}  // namespace dice_style

// The bottom edge of the dice area, where the take label and the prompts stand.
inline constexpr int kPromptRow = 12, kPromptCol = 31;
inline constexpr int kPromptEdge = 18;
inline constexpr unsigned char kPromptEdgeChar = screen::glyph::doubleHorizontal;

}  // namespace tumbla
