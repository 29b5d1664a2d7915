#include "pc/host/presenter.h"

#include <array>
#include <cstring>
#include <string_view>

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "pc/bios/cp437.h"

namespace pc {

namespace {

// PC colour (blue-green-red from bit 0) as the ANSI colour number
// (red-green-blue from bit 0).
constexpr int kPcToAnsi[8] = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown
    7,  // light grey
};

struct FrameBytes {
  std::string& out;
  void add(char c) { out += c; }
  void add(std::string_view text) { out += text; }
};

// A number of up to three digits, straight into the frame.
template <typename Out>
void appendNumber(Out& out, int n) {
  if (n >= 100) out.add(static_cast<char>('0' + n / 100));
  if (n >= 10) out.add(static_cast<char>('0' + n / 10 % 10));
  out.add(static_cast<char>('0' + n % 10));
}

template <typename Out>
void appendPosition(Out& out, int row, int col) {
  out.add("\x1b[");
  appendNumber(out, row);
  out.add(';');
  appendNumber(out, col);
  out.add('H');
}

void appendPosition(std::string& out, int row, int col) {
  FrameBytes frame{out};
  appendPosition(frame, row, col);
}

// Where a row's changes are written: a plain buffer with room for the
// most a row can take, so that a character costs a store, not a call; the
// row goes into the frame in one append.
struct RowBytes {
  char* at;
  void add(char c) { *at++ = c; }
  void add(std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  }
};

// The whole attribute in one SGR, from a reset, so nothing the terminal
// held before (underline, a colour of its own) leaks into the cell.
void appendAttribute(RowBytes& out, std::uint8_t attr) {
  const int fg = kPcToAnsi[attr & 0x07];
  const int bg = kPcToAnsi[(attr >> 4) & 0x07];
  out.add("\x1b[0;");
  appendNumber(out, ((attr & 0x08) ? 90 : 30) + fg);
  out.add(';');
  appendNumber(out, 40 + bg);
  if (attr & 0x80) out.add(";5");
  out.add('m');
}

// Each CP437 character's UTF-8 (at most three bytes) and its length, in
// four bytes that are copied as one.
struct Utf8Glyph {
  char bytes[3] = {};
  std::uint8_t size = 0;
};
static_assert(sizeof(Utf8Glyph) == 4);
const std::array<Utf8Glyph, 256>& utf8Glyphs() {
  static const std::array<Utf8Glyph, 256> table = [] {
    std::array<Utf8Glyph, 256> glyphs{};
    for (int c = 0; c < 256; ++c) {
      std::string utf8;
      appendUtf8(utf8, cp437ToUnicode(static_cast<std::uint8_t>(c)));
      glyphs[c].size = static_cast<std::uint8_t>(utf8.size());
      std::memcpy(glyphs[c].bytes, utf8.data(), utf8.size());
    }
    return glyphs;
  }();
  return table;
}

void addGlyph(RowBytes& out, const Utf8Glyph& glyph) {
  std::memcpy(out.at, &glyph, sizeof glyph);
  out.at += glyph.size;
}

// The most a cell can take: a position, an attribute and a character,
// and the byte past a glyph its copy takes.
constexpr std::size_t kMostPerCell = 8 + 14 + 4;
constexpr std::size_t kRowRoom = ScreenModel::kCols * kMostPerCell + 1;

bool visible(const Cell& cell) {
  const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 0xFF;
  return !blank || (cell.attr & 0x70) != 0;
}

}  // namespace

void Presenter::drawChanges(const ScreenModel& screen, std::string& body) {
  const bool everything = !drawnOnce_;
  const std::array<Utf8Glyph, 256>& glyphs = utf8Glyphs();
  char rowBuffer[kRowRoom];
  int termRow = 0, termCol = 0;  // where the terminal's cursor is; 0: not known
  int termAttr = -1;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    // Most rows of a frame are as they were: one comparison passes them.
    if (!everything && std::memcmp(&screen.at(row, 1), &shown_.at(row, 1), sizeof(Cell) * ScreenModel::kCols) == 0)
      continue;
    RowBytes out{rowBuffer};
    const Cell* now = &screen.at(row, 1);
    const Cell* was = &shown_.at(row, 1);
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      if (!everything && now[col - 1] == was[col - 1]) {
        // Over what is as it was, four cells at a time.
        while (col + 4 <= ScreenModel::kCols && std::memcmp(now + col, was + col, 4 * sizeof(Cell)) == 0) col += 4;
        continue;
      }
      const Cell& cell = now[col - 1];
      if (row != termRow || col != termCol) appendPosition(out, row, col);
      // A blank shows only its background: it keeps the colours in force
      // when their background is its own.
      const bool looksSame =
          termAttr >= 0 && (cell.ch == ' ' ? (termAttr & 0xF0) == (cell.attr & 0xF0) : cell.attr == termAttr);
      if (!looksSame) {
        appendAttribute(out, cell.attr);
        termAttr = cell.attr;
      }
      addGlyph(out, glyphs[cell.ch]);
      shown_.at(row, col) = cell;
      termRow = row;
      // Past column 80 a terminal of 80 columns holds the cursor in its
      // wrap state and a wider one moves on: either way, position anew.
      termCol = col == ScreenModel::kCols ? 0 : col + 1;
    }
    body.append(rowBuffer, static_cast<std::size_t>(out.at - rowBuffer));
  }
}

void Presenter::present(const ScreenModel& screen) {
  if (drawnOnce_ && screen.version() == shownVersion_) return;
  out_.clear();
  if (!drawnOnce_) out_ += "\x1b[0m\x1b[2J";  // the normal screen, cleared once
  std::string body;
  drawChanges(screen, body);
  if (!body.empty()) out_ += "\x1b[?25l" + body;  // no cursor flicker while drawing
  const bool cursorMoved = screen.cursorRow() != shown_.cursorRow() || screen.cursorCol() != shown_.cursorCol();
  if (!out_.empty() || cursorMoved || !drawnOnce_) {
    appendPosition(out_, screen.cursorRow(), screen.cursorCol());
    if (!body.empty()) out_ += "\x1b[?25h";
    shown_.setCursor(screen.cursorRow(), screen.cursorCol());
  }
  drawnOnce_ = true;
  shownVersion_ = screen.version();
  flushOut();
}

void Presenter::finish(const ScreenModel& screen) {
  if (!drawnOnce_ && screen.version() == 0) return;  // nothing was ever shown
  present(screen);
  int lastRow = 0;
  for (int row = 1; row <= ScreenModel::kRows; ++row)
    for (int col = 1; col <= ScreenModel::kCols; ++col)
      if (visible(screen.at(row, col))) lastRow = row;
  out_ = "\x1b[0m";
  if (lastRow == 0) {
    appendPosition(out_, 1, 1);
  } else {
    appendPosition(out_, lastRow, 1);
    out_ += "\r\n";  // the prompt comes on the row below what the program showed
  }
  out_ += "\x1b[?25h";
  flushOut();
}

void Presenter::flushOut() {
  std::size_t done = 0;
  while (done < out_.size()) {
    const ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) break;  // a terminal that takes nothing loses the frame
    } else {
      break;  // the terminal is gone (hung up): nothing to show it on
    }
  }
  // A whole screen's frame is several KB, which a waiting node would hold
  // until the next one: the next large frame takes fresh room instead.
  constexpr std::size_t kKeptRoom = 1024;
  if (out_.capacity() > kKeptRoom) {
    std::string().swap(out_);
  } else {
    out_.clear();
  }
}

}  // namespace pc
