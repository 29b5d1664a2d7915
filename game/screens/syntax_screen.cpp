// The screen a wrong command line gets: how to start the game, with a
// sample door batch file. It goes to the local console only.
#include <string_view>

#include "game/screens/board_screens.h"
#include "game/screens/screens.h"
#include "screen/box.h"
#include "screen/encoder.h"

namespace tumbla {

namespace {

using namespace screen;

constexpr Attr kBar = sgr("1;37;44");
constexpr Attr kCredit = sgr("0;36;44");
constexpr Attr kFrame = sgr("0;36");
constexpr Attr kHeading = sgr("1;33");
constexpr Attr kText = sgr("1;37");
constexpr Attr kAside = sgr("1;35");
constexpr Attr kNote = sgr("1;36");

// A single-line frame with `lines` rows of text at its top row + 1,
// written from two columns in.
struct Box {
  int top;
  int left;
  int width;
};

constexpr void frame(Canvas& c, const Box& box, int lines) {
  filledBox(c, box.top, box.left, box.top + lines + 1, box.left + box.width - 1, kFrame, kFrame, kSingleBox);
}

constexpr void line(Canvas& c, const Box& box, int n, Attr attr, std::string_view text) {
  c.text(box.top + n, box.left + 2, attr, text);
}

constexpr Box kSyntaxBox{3, 6, 30};
constexpr Box kExplanationBox{8, 6, 30};
constexpr Box kExampleBox{15, 6, 30};
constexpr Box kAsideBox{3, 45, 30};
constexpr Box kBatchBox{8, 45, 30};
constexpr int kBottomRow = 21;

constexpr Canvas syntaxCanvas() {
  Canvas c;
  c.fill(1, 1, 1, kCols, kBar);
  c.text(1, 3, kBar, "Tumbla On-Line Game");
  c.text(1, 24, kCredit, "- five dice for the callers of your BBS -");

  frame(c, kSyntaxBox, 2);
  line(c, kSyntaxBox, 1, kHeading, "Correct Syntax is...");
  line(c, kSyntaxBox, 2, kText, "Tumbla <Path1> <Path2>");

  frame(c, kExplanationBox, 4);
  line(c, kExplanationBox, 1, kText, "Where <Path1> is the");
  line(c, kExplanationBox, 2, kText, "path to Dorinfo1.def");
  line(c, kExplanationBox, 3, kText, "and <Paht2> is the path");
  line(c, kExplanationBox, 4, kText, "to Tumbla.cfg");

  frame(c, kExampleBox, 1);
  line(c, kExampleBox, 1, kHeading, "Ex.  C:\\RA C:\\Tumbla");

  frame(c, kAsideBox, 2);
  line(c, kAsideBox, 1, kAside, "Easy Enough,");
  line(c, kAsideBox, 2, kAside, "Huh?...");

  frame(c, kBatchBox, 5);
  line(c, kBatchBox, 1, kHeading, "-Sample Batch File:-");
  line(c, kBatchBox, 2, kText, "Echo off");
  line(c, kBatchBox, 3, kText, "CD\\RA\\DOORS\\TUMBLA");
  line(c, kBatchBox, 4, kText, "TUMBLA D:\\RA D:\\Tumbla");
  line(c, kBatchBox, 5, kText, "CD\\RA");

  c.text(kBottomRow, 1, kNote, "Please read the DOCS for full explanation of the Command line and batch examples");
  return c;
}

const auto drawSyntax = [](auto& out) {
  TerminalState state;
  encodeScreen(syntaxCanvas(), state, out);
  // The shell's prompt follows, below the screen and in its own colours.
  resetColour(state, out);
  setCursor(state, out, kBottomRow + 2, 1);
};

}  // namespace

std::string_view syntaxScreen() {
  static const std::string bytes = drawnOnce(drawSyntax);
  return bytes;
}

void showSyntaxScreen(pc::Console& console) { console.write(syntaxScreen()); }

}  // namespace tumbla
