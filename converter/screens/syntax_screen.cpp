/*
 * Draws the command-line help on a canvas in memory and turns it into an ANSI byte stream, once,
 * on the first call. syntaxCanvas lays down the background first and the texts last, since later
 * cells overwrite earlier ones. syntaxScreen encodes the result as the difference from a cleared
 * screen, so the screen must be cleared before the pieces are sent.
 */
#include "converter/screens/syntax_screen.h"

#include <string>

#include "screen/box.h"
#include "screen/encoder.h"
#include "screen/layout.h"
#include "screen/pieces.h"

namespace dropmend {

namespace {

using namespace screen;

// This one sets a foreground alone; the others also name a background and start with 0 or 1 to fix
// the intensity.
constexpr Attr kPanel = sgr("36");        // the shaded cyan panel
constexpr Attr kCard = sgr("0;30;47");    // black on light grey
constexpr Attr kShadow = sgr("0;30;46");  // the card's shadow on the panel
constexpr Attr kTitle = sgr("1;33;47");
constexpr Attr kWord = sgr("1;37;47");
constexpr Attr kMust = sgr("0;31;47");
constexpr Attr kEdge = sgr("1;30;47");  // the grey area's own shadow

// The card's texts: row, column, colour, text.
constexpr Text kTexts[] = {
    {3, 17, kTitle, " Dropmend Ver 3.7 Door Converter for Wildcat "},
    {6, 8, kShadow, "Syntax->"},
    {6, 17, kWord, "Dropmend [Doortype] [Path] [Filetype] [Flags] [#]"},
    {8, 19, kTitle, " Description of Command Line Parameters "},
    {9, 8, kMust, "*"},
    {9, 9, kWord, "[Doortype] = "},
    {9, 22, kCard, "Doortype to write"},
    {9, 39, kWord, "......."},
    {9, 46, kCard, "(0=RA/Quick/RBBS)"},
    {10, 46, kCard, "(1=PCBoard v12)"},
    {11, 46, kCard, "(2=PCBoard v 14)"},
    {12, 46, kCard, "(3=DoorWay) (4=GAP)"},
    {13, 46, kCard, "(5=GT) (6=Wildcat 2.x)"},
    {14, 8, kMust, "*"},
    {14, 9, kWord, "[Path] = "},
    {14, 18, kCard, "Path to write Userfiles"},
    {14, 41, kWord, "....."},
    {14, 46, kCard, "(Ex: D:\\RA)"},
    {15, 8, kMust, "*"},
    {15, 9, kWord, "[FileType]= "},
    {15, 21, kCard, "Wildcat v 2.x or 3.0"},
    {15, 41, kWord, "....."},
    {15, 46, kCard, "(/C or /D ver 2.x/3.0)"},
    {16, 8, kCard, "*"},
    {16, 9, kWord, "[Flags] = "},
    {16, 19, kCard, "The word \"Flags\" or Omit"},
    {16, 43, kWord, "..."},
    {16, 46, kCard, "(Set Flags in RA mode)"},
    {17, 8, kCard, "*"},
    {17, 9, kWord, "[#] = "},
    {17, 15, kCard, "Use \"Dmend#.cfg\""},
    {17, 31, kWord, ".............."},
    {17, 46, kCard, "(Default = Dropmend.cfg)"},
    {18, 8, kTitle, "Example: Dropmend 0 D:\\RA /C Flags"},
    {20, 8, sgr("0;31;46"), "* "},
    {20, 10, sgr("1;37;46"), "Parameter must be given   "},
    {20, 36, kShadow, "* "},
    {20, 38, sgr("1;37;46"), "Optional Parameter"},
};

Canvas syntaxCanvas() {
  Canvas c = clearedScreen();
  c.fill(1, 3, 23, 77, kPanel, glyph::mediumShade);
  filledBox(c, 2, 5, 21, 73, kCard, kCard, kDoubleBox);
  c.put(5, 5, kCard, glyph::doubleTeeRight);  // the divider under the title
  // 67 bars fill columns 6 to 72, between the tees on the frame's sides at columns 5 and 73.
  c.repeat(5, 6, 67, kCard, glyph::doubleHorizontal);
  c.put(5, 73, kCard, glyph::doubleTeeLeft);
  // The shadow sits one cell right of and below the card: column 74 from row 3, then row 22 from
  // column 6 to 74, so the two strips meet in the corner.
  for (int row = 3; row <= 21; ++row) c.put(row, 74, kShadow, glyph::darkShade);
  c.repeat(22, 6, 69, kShadow, glyph::darkShade);
  // Column 70 is the first one free of the right-hand texts: "(Default = Dropmend.cfg)" starts at
  // 46 and takes 24 cells, up to 69.
  for (int row = 9; row <= 18; ++row) c.put(row, 70, kEdge, glyph::fullBlock);
  paint(c, kTexts);
  // The squares around the two titles.
  c.put(3, 15, kTitle, glyph::square);
  c.put(3, 63, kTitle, glyph::square);
  // This title carries its own outer blanks and fills columns 19 to 58, so the squares touch it at
  // 18 and 59.
  c.put(8, 18, kTitle, glyph::square);
  c.put(8, 59, kTitle, glyph::square);
  return c;
}

}  // namespace

const std::vector<std::string_view>& syntaxScreen() {
  // Must stay static: the pieces are views into these bytes and are handed out by reference for
  // the rest of the run.
  static const std::string bytes = drawnOnce([](auto& out) {
    TerminalState state;
    // One state goes through all three calls, so the colour reset and the cursor move follow on
    // from where the drawing ended.
    encodeBest(syntaxCanvas(), clearedScreen(), state, out);
    resetColour(state, out);
    setCursor(state, out, 23, 79);
  });
  static const std::vector<std::string_view> inPieces = pieces(bytes);
  return inPieces;
}

}  // namespace dropmend
