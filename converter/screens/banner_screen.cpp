/*
 * Draws the opening banner: coloured stripes, a box with the program's name in block letters, and
 * a second box for progress lines. bannerCanvas paints the picture cell by cell; bannerScreen
 * encodes it once as terminal output and hands out the same pieces on each call.
 */
#include "converter/screens/banner_screen.h"

#include <string>

#include "screen/box.h"
#include "screen/encoder.h"
#include "screen/pieces.h"

namespace dropmend {

namespace {

using namespace screen;

constexpr Attr kBox = sgr("1;37");
constexpr Attr kLetters = sgr("1;31");
constexpr Attr kVersion = sgr("1;34");

// The stripes of upper-half blocks, one colour a row.
struct Stripe {
  int row;
  Attr colour;
};
// Row 8 has no entry and stays clear between the two groups of stripes.
constexpr Stripe kStripes[] = {
    {1, sgr("1;33")}, {2, sgr("34")},   {3, sgr("31")}, {4, sgr("32")},  {5, sgr("36")},
    {6, sgr("35")},   {7, sgr("1;33")}, {9, sgr("31")}, {10, sgr("32")}, {11, sgr("36")},
};

// Dropmend in block letters from column 6: '#' a full block, '^' an upper
// half, '_' a lower half.
constexpr std::string_view kName[] = {
    "#^^_                                  #",
    "#  # #_^ _^^_ #^^_ #^_^_ _### #^^_ _^^#",
    "#__^ #   ^__^ #^^  # # # ^___ #  # ^__#",
};

// Later drawing covers earlier: the stripes run the full width, then each fill blanks the inside
// of a box before its frame and text go on top.
Canvas bannerCanvas() {
  Canvas c = clearedScreen();
  for (const Stripe& s : kStripes) c.repeat(s.row, 1, kCols, s.colour, glyph::upperHalf);
  c.fill(2, 5, 5, 44, on(lightGrey, black));
  box(c, 1, 4, 6, 45, kBox, kDoubleAcrossBox);
  // The three strings land on rows 2 to 4. Each has 39 cells, so from column 6 they end at column
  // 44, the last one inside the box; a longer name would overwrite the frame.
  for (int r = 0; r < 3; ++r) {
    int col = 6;
    for (char cell : kName[r])
      c.put(2 + r, col++, kLetters,
            cell == '#'   ? glyph::fullBlock
            : cell == '^' ? glyph::upperHalf
            : cell == '_' ? glyph::lowerHalf
                          : ' ');
  }
  c.text(5, 8, kVersion, "Version 3.7 - Drop File Converter");
  c.fill(2, 51, 4, 73, on(lightGrey, black));  // the progress lines go here
  box(c, 1, 50, 5, 74, kBox, kDoubleAcrossBox);
  return c;
}

}  // namespace

// The encoding starts from a cleared screen, so the console must be cleared before the pieces are
// shown. The pieces are views into bytes, which is why bytes is static and built first.
const std::vector<std::string_view>& bannerScreen() {
  static const std::string bytes = drawnOnce([](auto& out) {
    TerminalState state;
    encodeBest(bannerCanvas(), clearedScreen(), state, out);
    resetColour(state, out);
    setCursor(state, out, 23, 1);
  });
  static const std::vector<std::string_view> inPieces = pieces(bytes);
  return inPieces;
}

}  // namespace dropmend
