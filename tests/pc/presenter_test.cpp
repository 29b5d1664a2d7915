// The presenter's output, read back through a small model of the host
// terminal (UTF-8 text, cursor position, SGR colours): what the terminal
// shows must be what the screen model holds.

#include "pc/host/presenter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "pc/bios/console.h"
#include "pc/bios/cp437.h"

namespace pc {
namespace {

// A host terminal wider than the PC's screen.
class HostTerminal {
 public:
  // The 20 columns beyond the PC's 80 let a test see whether the first clear reaches the rest of
  // the terminal.
  static constexpr int kRows = 25, kCols = 100;
  struct Cell {
    char32_t glyph = U'?';  // never drawn
    int fg = 7, bg = 0;     // ANSI colour numbers
    bool bright = false, blink = false;
  };

  // Position, pen and cells carry over from one call to the next, but a partly received sequence
  // or character does not, so the bytes must end on a whole one.
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<std::uint8_t>(bytes[i]);
      if (b == 0x1B) {
        i = sequence(bytes, i);
      } else if (b == '\r') {
        col = 1, ++i;
      } else if (b == '\n') {
        // A line feed stops at the bottom row; this model does not scroll.
        row = std::min(row + 1, kRows), ++i;
      } else if (b < 0x20) {
        // Counts control bytes other than ESC, CR and LF, which a real terminal would act on
        // instead of drawing.
        ++rawControls, ++i;
      } else {
        i = text(bytes, i);
      }
    }
  }

  // Rows and columns count from 1 and cells are stored row by row: (1, 90) is index 89 and (2, 1)
  // is index 100.
  const Cell& at(int r, int c) const { return cells_[(r - 1) * kCols + (c - 1)]; }
  int row = 1, col = 1;
  Cell pen;
  bool cursorShown = true;
  int rawControls = 0;

 private:
  // Handles one sequence that starts at i and returns the index just after its final byte. The
  // first two bytes are taken to be ESC and '[', and the parameters run up to the first byte from
  // 0x40 to 0x7E.
  std::size_t sequence(std::string_view s, std::size_t i) {
    std::size_t j = i + 2;
    while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
    const std::string params(s.substr(i + 2, j - i - 2));
    const char final = s[j];
    std::vector<int> p;
    // Private parameters such as ?25 are not split into numbers; they are compared as text further
    // down.
    if (!params.empty() && params[0] != '?') {
      std::size_t start = 0;
      for (;;) {
        const std::size_t semi = params.find(';', start);
        // An empty field becomes 0. For the last field semi is npos, so the length is larger than
        // what is left and substr() stops at the end: "1;33;44" gives 1, 33, 44.
        p.push_back(std::atoi(params.substr(start, semi - start).c_str()));
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    }
    if (final == 'H') {
      // A missing or zero coordinate means 1, so a bare ESC [ H goes to the top left corner.
      row = p.size() > 0 && p[0] > 0 ? p[0] : 1;
      col = p.size() > 1 && p[1] > 0 ? p[1] : 1;
    } else if (final == 'J' && p.size() == 1 && p[0] == 2) {
      // Clearing resets the cells to light grey on black whatever the pen holds, and leaves the
      // cursor where it is.
      for (Cell& c : cells_) c = Cell{U' ', 7, 0, false, false};
    } else if (final == 'm') {
      if (p.empty()) p.push_back(0);
      // Codes apply from left to right, so in "0;1;33;44" the reset comes first and does not undo
      // the rest. Codes 90 to 97 give the same state as 1 with 30 to 37, so either way of sending
      // a bright colour passes.
      for (int v : p) {
        if (v == 0)
          pen = Cell{};
        else if (v == 1)
          pen.bright = true;
        else if (v == 5)
          pen.blink = true;
        else if (v >= 30 && v <= 37)
          pen.fg = v - 30;
        else if (v >= 90 && v <= 97)
          pen.fg = v - 90, pen.bright = true;
        else if (v >= 40 && v <= 47)
          pen.bg = v - 40;
      }
    } else if (params == "?25" && final == 'h') {
      cursorShown = true;
    } else if (params == "?25" && final == 'l') {
      cursorShown = false;
    } else {
      // Kept whole, so that a test can require that none turned up and print the first one.
      unknown.push_back(std::string(s.substr(i, j - i + 1)));
    }
    return j + 1;
  }

  // Decodes one UTF-8 character and returns the index after it. The lead byte gives the length and
  // its low bits, and each following byte adds six more: E2 96 88 gives 2, 0x16 and 8, which make
  // U+2588.
  std::size_t text(std::string_view s, std::size_t i) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    // Text beyond column 100 is dropped without wrapping.
    if (col <= kCols) {
      Cell& c = cells_[(row - 1) * kCols + (col - 1)];
      c = pen;
      c.glyph = cp;
      ++col;
    }
    return i + length;
  }

  std::vector<Cell> cells_ = std::vector<Cell>(kRows * kCols);

 public:
  std::vector<std::string> unknown;
};

// The PC's colour numbers as ANSI's.
constexpr int kAnsiOfPc[8] = {/*black*/ 0, /*blue*/ 4,    /*green*/ 2, /*cyan*/ 6,
                              /*red*/ 1,   /*magenta*/ 5, /*brown*/ 3, /*light grey*/ 7};

::testing::AssertionResult showsTheScreen(const HostTerminal& term, const ScreenModel& screen) {
  // Checks the PC's part of the terminal, blanks and their colours included, then the cursor. In
  // an attribute bits 0 to 2 are the foreground, 3 is bright, 4 to 6 the background and 7 is
  // blink: 0x1F is bright light grey on PC blue, which is ANSI 4.
  for (int r = 1; r <= ScreenModel::kRows; ++r)
    for (int c = 1; c <= ScreenModel::kCols; ++c) {
      const Cell& want = screen.at(r, c);
      const HostTerminal::Cell& got = term.at(r, c);
      const bool same = got.glyph == cp437ToUnicode(want.ch) && got.fg == kAnsiOfPc[want.attr & 7] &&
                        got.bright == ((want.attr & 8) != 0) && got.bg == kAnsiOfPc[(want.attr >> 4) & 7] &&
                        got.blink == ((want.attr & 0x80) != 0);
      if (!same)
        return ::testing::AssertionFailure()
               << "cell " << r << "," << c << " shows U+" << std::hex << static_cast<std::uint32_t>(got.glyph) << " fg "
               << got.fg << " bg " << got.bg << "; the model holds 0x" << int(want.ch) << " attr 0x" << int(want.attr);
    }
  if (term.row != screen.cursorRow() || term.col != screen.cursorCol())
    return ::testing::AssertionFailure() << "terminal cursor at " << term.row << "," << term.col << ", model at "
                                         << screen.cursorRow() << "," << screen.cursorCol();
  return ::testing::AssertionSuccess();
}

class PresenterOnPipe : public ::testing::Test {
 protected:
  // Just the reading end is non-blocking, which lets sent() stop once the pipe is empty. The
  // writing end can block and nothing reads during a flush, so one flush's output has to fit in
  // the pipe.
  PresenterOnPipe() {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    presenter_ = std::make_unique<Presenter>(fds_[1]);
    console.setPresenter(presenter_.get());
  }
  ~PresenterOnPipe() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  // Everything the presenter wrote since the last look.
  std::string sent() {
    // Reading also feeds the terminal model, so a test calls this before it looks at term, even
    // when it ignores the returned bytes.
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    term.feed(out);
    return out;
  }
  const ScreenModel& screen() const { return console.screen(); }

  int fds_[2] = {-1, -1};
  // Declared before console and so destroyed after it, because console is given a plain pointer to
  // this object.
  std::unique_ptr<Presenter> presenter_;
  Console console;
  HostTerminal term;
};

TEST_F(PresenterOnPipe, FirstPresentClearsAndDrawsTheWholeScreen) {
  // "Tumbla " fills columns 3 to 9 of row 2, so 0xDB lands in column 10 and 0xB1, the ▒, in column
  // 11. Byte 0x01 is then the first cell of row 3.
  console.write("\x1b[2;3H\x1b[1;33;44mTumbla \xDB\xB1\xC9\xCD\xBB\x1b[0m\r\n\x01\x1b[5mblink");
  console.flush();
  const std::string out = sent();
  EXPECT_TRUE(showsTheScreen(term, screen()));
  EXPECT_EQ(term.at(2, 11).glyph, U'▒');
  EXPECT_EQ(term.at(3, 1).glyph, U'☺');
  EXPECT_EQ(term.at(1, 90).glyph, U' ');  // the rest of a larger terminal is cleared
  EXPECT_TRUE(term.cursorShown);
  EXPECT_TRUE(term.unknown.empty()) << term.unknown.front();
  // These two sequences switch to the alternate screen, whose contents would vanish on switching
  // back.
  EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[?47h"), std::string::npos);
}

TEST_F(PresenterOnPipe, ASmallChangeSendsOnlyThatChange) {
  console.write("first screen");
  console.flush();
  sent();
  console.write("\x1b[3;5H\x1b[0;1;33;44m\xDB");
  console.flush();
  const std::string out = sent();
  EXPECT_NE(out.find("\xE2\x96\x88"), std::string::npos);  // the full block in UTF-8
  // Room for a position, the colours and one three-byte glyph, while redrawing the 2000 cells
  // would take at least 2000 bytes.
  EXPECT_LT(out.size(), 48u) << out;
  EXPECT_TRUE(showsTheScreen(term, screen()));
  EXPECT_EQ(term.row, 3);
  EXPECT_EQ(term.col, 6);
}

TEST_F(PresenterOnPipe, NoChangeWritesNothing) {
  console.write("hello");
  console.flush();
  sent();
  console.flush();
  EXPECT_EQ(sent(), "");
  // "hello" has already left the cursor in column 6, so this changes nothing on the screen.
  console.write("\x1b[1;6H");  // the cursor set where it already is
  console.flush();
  EXPECT_EQ(sent(), "");
}

TEST_F(PresenterOnPipe, ACursorMoveSendsOnlyThePosition) {
  console.write("hello");
  console.flush();
  sent();
  console.write("\x1b[10;20H");
  console.flush();
  const std::string out = sent();
  // A position such as ESC [10;20H is 8 bytes, so redrawing even the five letters would break this
  // limit.
  EXPECT_LT(out.size(), 12u) << out;
  EXPECT_TRUE(showsTheScreen(term, screen()));
}

TEST_F(PresenterOnPipe, ChangesAcrossTheScreenAllArrive) {
  console.flush();
  sent();
  // Writing C in the last cell moves everything up a row: A leaves the screen, B ends in row 1 and
  // C in row 24.
  console.write("\x1b[1;80HA\x1b[2;1HB\x1b[25;80HC");  // C scrolls the screen
  console.write("\x1b[12;40H\x1b[41m \x1b[7mR");
  console.flush();
  sent();
  EXPECT_TRUE(showsTheScreen(term, screen()));
}

// The codes go straight into the screen model because the console would act on some of them, such
// as 8, 10 and 13. They fill rows 1 to 4, with code 255 at row 4, column 16.
TEST_F(PresenterOnPipe, EveryCodeIsSentAsItsGlyphNeverAsAControl) {
  for (int code = 0; code < 256; ++code)
    console.screen().at(code / 80 + 1, code % 80 + 1).ch = static_cast<std::uint8_t>(code);
  console.write("\x1b[20;1H");
  console.flush();
  sent();
  EXPECT_EQ(term.rawControls, 0);
  EXPECT_TRUE(showsTheScreen(term, screen()));
}

struct ColourCase {
  std::uint8_t attr;
  int fg;  // ANSI numbers
  bool bright;
  int bg;
  bool blink;
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test, and
// TestWithParam would bring in a second Test base.
class PresenterColour : public PresenterOnPipe, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(PresenterColour, ShowsThePcColour) {
  const auto& c = GetParam();
  // Sets the attribute directly, so the expected colour does not depend on how ANSI sequences are
  // translated into attributes.
  console.screen().at(1, 1) = {'X', c.attr};
  console.flush();
  sent();
  const auto& cell = term.at(1, 1);
  EXPECT_EQ(cell.fg, c.fg);
  EXPECT_EQ(cell.bright, c.bright);
  EXPECT_EQ(cell.bg, c.bg);
  EXPECT_EQ(cell.blink, c.blink);
}

INSTANTIATE_TEST_SUITE_P(Attributes, PresenterColour,
                         ::testing::Values(ColourCase{0x07, 7, false, 0, false},  // light grey on black
                                           ColourCase{0x01, 4, false, 0, false},  // blue
                                           ColourCase{0x04, 1, false, 0, false},  // red
                                           ColourCase{0x06, 3, false, 0, false},  // brown
                                           ColourCase{0x03, 6, false, 0, false},  // cyan
                                           ColourCase{0x0E, 3, true, 0, false},   // yellow
                                           ColourCase{0x0F, 7, true, 0, false},   // white
                                           ColourCase{0x08, 0, true, 0, false},   // dark grey
                                           ColourCase{0x1F, 7, true, 4, false},   // white on blue
                                           ColourCase{0x47, 7, false, 1, false},  // on red
                                           ColourCase{0x60, 0, false, 3, false},  // black on brown
                                           ColourCase{0x70, 0, false, 7, false},  // black on light grey
                                           ColourCase{0x8C, 1, true, 0, true}));  // blinking light red

class PresenterFinish : public PresenterOnPipe {};

// The cursor is parked at 5,5, yet finish() goes by the last row with content, row 24, and ends at
// 25,1 with the pen back to its defaults.
TEST_F(PresenterFinish, LeavesTheCursorBelowTheLastShownRow) {
  console.write("\x1b[1;34mtop\x1b[24;3Hbottom\x1b[5;5H");
  console.flush();
  sent();
  presenter_->finish(screen());
  sent();
  EXPECT_EQ(term.row, 25);
  EXPECT_EQ(term.col, 1);
  EXPECT_TRUE(term.cursorShown);
  EXPECT_EQ(term.pen.fg, 7);
  EXPECT_FALSE(term.pen.bright);
  EXPECT_EQ(term.at(24, 3).glyph, U'b');
}

// Row 10 holds nothing but a space on blue. If it did not count, the last shown row would be 1 and
// the cursor would end on row 2 instead of 11.
TEST_F(PresenterFinish, AColouredBlankCountsAsShown) {
  console.write("text\x1b[10;1H\x1b[44m \x1b[0m\x1b[1;1H");
  presenter_->finish(screen());  // presents what was not yet shown first
  sent();
  EXPECT_EQ(term.at(10, 1).bg, 4);
  EXPECT_EQ(term.row, 11);
  EXPECT_EQ(term.col, 1);
}

// Without an earlier flush and with a blank screen, finish() sends not even a colour reset or a
// cursor move.
TEST_F(PresenterFinish, NothingEverDrawnLeavesTheTerminalAlone) {
  presenter_->finish(screen());
  EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace pc
