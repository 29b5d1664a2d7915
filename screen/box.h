#pragma once
// Framed boxes: the corners, edges and sides of a frame drawn in one
// colour, in one of the line styles code page 437 has.

#include "screen/canvas.h"

namespace screen {

struct BoxStyle {
  glyph::Glyph topLeft, top, topRight, side, bottomLeft, bottom, bottomRight;
};

inline constexpr BoxStyle kSingleBox{glyph::topLeft,    glyph::horizontal, glyph::topRight,   glyph::vertical,
                                     glyph::bottomLeft, glyph::horizontal, glyph::bottomRight};
inline constexpr BoxStyle kDoubleBox{glyph::doubleTopLeft,    glyph::doubleHorizontal, glyph::doubleTopRight,
                                     glyph::doubleVertical,   glyph::doubleBottomLeft, glyph::doubleHorizontal,
                                     glyph::doubleBottomRight};
// Double lines across, single lines down.
inline constexpr BoxStyle kDoubleAcrossBox{
    glyph::singleDoubleTopLeft,    glyph::doubleHorizontal, glyph::singleDoubleTopRight,   glyph::vertical,
    glyph::singleDoubleBottomLeft, glyph::doubleHorizontal, glyph::singleDoubleBottomRight};

// The frame from (top, left) to (bottom, right), corners included; the
// inside is left alone.
constexpr void box(Canvas& c, int top, int left, int bottom, int right, Attr attr, const BoxStyle& style) {
  c.put(top, left, attr, style.topLeft);
  c.repeat(top, left + 1, right - left - 1, attr, style.top);
  c.put(top, right, attr, style.topRight);
  for (int row = top + 1; row < bottom; ++row) {
    c.put(row, left, attr, style.side);
    c.put(row, right, attr, style.side);
  }
  c.put(bottom, left, attr, style.bottomLeft);
  c.repeat(bottom, left + 1, right - left - 1, attr, style.bottom);
  c.put(bottom, right, attr, style.bottomRight);
}

// The same frame with its inside filled with blanks in `inside`.
constexpr void filledBox(Canvas& c, int top, int left, int bottom, int right, Attr frame, Attr inside,
                         const BoxStyle& style) {
  c.fill(top + 1, left + 1, bottom - 1, right - 1, inside);
  box(c, top, left, bottom, right, frame, style);
}

}  // namespace screen
