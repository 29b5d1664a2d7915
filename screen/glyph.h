#pragma once
// The code page 437 characters the screens draw with, by name. A screen
// says glyph::doubleTopLeft where the layout shows the corner, never 201.

#include <cstdint>

namespace screen::glyph {

using Glyph = std::uint8_t;

// Arrows in the control range: shown as glyphs when written to the screen.
inline constexpr Glyph arrowUp = 24;
inline constexpr Glyph arrowDown = 25;

// A glyph in the control range: ANSI.SYS and SyncTERM show it and move on,
// a terminal that takes it as the control it is (under luit, say) shows
// nothing and leaves its cursor where it was.
constexpr bool inControlRange(Glyph g) { return g < 0x20 || g == 0x7F; }

// Shades and blocks.
inline constexpr Glyph lightShade = 176;
inline constexpr Glyph mediumShade = 177;
inline constexpr Glyph darkShade = 178;
inline constexpr Glyph fullBlock = 219;
inline constexpr Glyph lowerHalf = 220;
inline constexpr Glyph leftHalf = 221;
inline constexpr Glyph rightHalf = 222;
inline constexpr Glyph upperHalf = 223;
inline constexpr Glyph square = 254;

// Single lines.
inline constexpr Glyph vertical = 179;
inline constexpr Glyph teeLeft = 180;  // ┤
inline constexpr Glyph topRight = 191;
inline constexpr Glyph bottomLeft = 192;
inline constexpr Glyph teeUp = 193;
inline constexpr Glyph teeDown = 194;
inline constexpr Glyph teeRight = 195;  // ├
inline constexpr Glyph horizontal = 196;
inline constexpr Glyph cross = 197;
inline constexpr Glyph bottomRight = 217;
inline constexpr Glyph topLeft = 218;

// Double lines.
inline constexpr Glyph doubleTeeLeft = 185;  // ╣
inline constexpr Glyph doubleVertical = 186;
inline constexpr Glyph doubleTopRight = 187;
inline constexpr Glyph doubleBottomRight = 188;
inline constexpr Glyph doubleBottomLeft = 200;
inline constexpr Glyph doubleTopLeft = 201;
inline constexpr Glyph doubleTeeRight = 204;  // ╠
inline constexpr Glyph doubleHorizontal = 205;

// Double horizontal lines meeting single vertical ones.
inline constexpr Glyph singleDoubleTeeLeft = 181;      // ╡
inline constexpr Glyph singleDoubleTopRight = 184;     // ╕
inline constexpr Glyph singleDoubleBottomRight = 190;  // ╛
inline constexpr Glyph singleDoubleTeeRight = 198;     // ╞
inline constexpr Glyph singleDoubleBottomLeft = 212;   // ╘
inline constexpr Glyph singleDoubleTopLeft = 213;      // ╒

// Single horizontal lines meeting double vertical ones.
inline constexpr Glyph doubleSingleTeeLeft = 182;   // ╢
inline constexpr Glyph doubleSingleTeeRight = 199;  // ╟

}  // namespace screen::glyph
