// A sequence split across writes renders as if written whole: the console
// gets text in pieces of at most 255 bytes, cut anywhere.

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

// Renders the same stream whole and in pieces, each time on a new screen, and compares the
// results. A snapshot holds the cells, the cursor and the current attribute, so a difference that
// has not yet shown in a cell is caught too.
struct Rendered {
  std::string cells;  // character and attribute of every cell
  int row, col;
  std::uint8_t attr;
  friend bool operator==(const Rendered&, const Rendered&) = default;
};

Rendered render(const std::vector<std::string_view>& pieces) {
  ScreenModel screen;
  AnsiInterpreter ansi(screen);
  // One interpreter takes the pieces in order, so a sequence cut in two has to be remembered from
  // one write to the next.
  for (auto piece : pieces) ansi.write(piece);
  Rendered r{"", screen.cursorRow(), screen.cursorCol(), ansi.attribute()};
  for (int row = 1; row <= ScreenModel::kRows; ++row)
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      r.cells += static_cast<char>(screen.at(row, col).ch);
      r.cells += static_cast<char>(screen.at(row, col).attr);
    }
  return r;
}

const char* const kStreams[] = {
    "\x1b[0;1;33;44m\x1b[17;6H12 \x1b[0;1;37;44mmin.",
    "\x1b[2J\x1b[0mYou are set\x1b[13;25HNow\x1b[K",
    "\x1b[5;10H\x1b[sabc\x1b[u\x1b[3Cd\x1b[2A\x1b[Be",
    // Split so that the escape \x1b does not take "CD" as more hex digits.
    ("\x1b[0;68;\"dir\";13pA\x1b[=7hB\x1b"
     "CD"),
    "\x1b[44m\x1b[2J\x1b[25;80HX\x1b[1;7mY",
    // More parameters than are kept, numbers past any screen, missing ones.
    "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;31mX\x1b[99999;99999HY\x1b[;5HZ\x1b[?25l\x1b[2;3H\x1b[;;44mW",
    // Runs of text that wrap, scroll and meet the bytes that act.
    "\x1b[24;75H0123456789\x1b[1;31mwrap and scroll\x1b[25;78Habcdef\tq\bw\rr\ns\a\x7f\x01z",
};

class AnsiSplit : public ::testing::TestWithParam<const char*> {};

TEST_P(AnsiSplit, AtEveryPointRendersAsWhole) {
  const std::string_view stream = GetParam();
  const Rendered whole = render({stream});
  // Cuts run from 1 to size - 1, so neither piece is empty.
  for (std::size_t cut = 1; cut < stream.size(); ++cut)
    EXPECT_EQ(render({stream.substr(0, cut), stream.substr(cut)}), whole) << "cut after byte " << cut;
}

TEST_P(AnsiSplit, ByteByByteRendersAsWhole) {
  const std::string_view stream = GetParam();
  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < stream.size(); ++i) bytes.push_back(stream.substr(i, 1));
  EXPECT_EQ(render(bytes), render({stream}));
}

INSTANTIATE_TEST_SUITE_P(Streams, AnsiSplit, ::testing::ValuesIn(kStreams));

}  // namespace
}  // namespace pc::testing
