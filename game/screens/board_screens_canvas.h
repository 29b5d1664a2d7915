#pragma once
// A screen as the cells it paints: for each cell it covers a code page 437
// character and a PC attribute, nothing for the cells it leaves alone. The
// fixed screens are drawn on canvases at compile time and then turned into
// ANSI bytes (board_screens_encoder.h), so their code reads like their
// layout while the program carries only the bytes.

#include <array>
#include <cstdint>
#include <string_view>

namespace tumbla::screen {

// A PC text attribute: foreground and intensity in the low nibble,
// background (and blink) in the high nibble.
using Attr = std::uint8_t;

constexpr int kRows = 25;
constexpr int kCols = 80;

// The attribute that an SGR parameter list gives right after a reset, so a
// screen can name its colours as its layout does: "1;33;44" is bright
// yellow on blue, "42" light grey on green.
constexpr Attr sgr(std::string_view params) {
  constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = 7, bg = 0;
  bool bold = false, blink = false;
  int value = 0;
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i < params.size() && params[i] >= '0' && params[i] <= '9') {
      value = value * 10 + (params[i] - '0');
      continue;
    }
    if (value == 0) {
      fg = 7, bg = 0, bold = blink = false;
    } else if (value == 1) {
      bold = true;
    } else if (value == 5) {
      blink = true;
    } else if (value >= 30 && value <= 37) {
      fg = kAnsiToPc[value - 30];
    } else if (value >= 40 && value <= 47) {
      bg = kAnsiToPc[value - 40];
    }
    value = 0;
  }
  return static_cast<Attr>(fg | (bold ? 0x08 : 0) | (bg << 4) | (blink ? 0x80 : 0));
}

struct Paint {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  bool painted = false;
};

// Two cells look alike when they hold the same character in the same
// colours; a blank shows only its background.
constexpr bool looksAlike(const Paint& a, const Paint& b) {
  if (a.ch != b.ch) return false;
  if (a.ch == ' ') return (a.attr & 0xF0) == (b.attr & 0xF0);
  return a.attr == b.attr;
}

class Canvas {
 public:
  // One cell. Control codes would act instead of showing, so they are
  // painted as blanks; the bottom right cell is never painted, because
  // writing it scrolls an ANSI.SYS screen.
  constexpr void put(int row, int col, Attr attr, std::uint8_t ch) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return;
    if (row == kRows && col == kCols) return;
    if (ch < 32 || ch == 127) ch = ' ';
    cells_[index(row, col)] = {ch, attr, true};
    if (top_ == 0 || row < top_) top_ = row;
    if (row > bottom_) bottom_ = row;
    if (left_ == 0 || col < left_) left_ = col;
    if (col > right_) right_ = col;
  }
  // A text from (row, col) to the right, cut at the screen's edge.
  constexpr void text(int row, int col, Attr attr, std::string_view text) {
    for (char c : text) put(row, col++, attr, static_cast<std::uint8_t>(c));
  }
  constexpr void repeat(int row, int col, int count, Attr attr, std::uint8_t ch) {
    for (int i = 0; i < count; ++i) put(row, col + i, attr, ch);
  }
  constexpr void fill(int top, int left, int bottom, int right, Attr attr, std::uint8_t ch = ' ') {
    for (int row = top; row <= bottom; ++row) repeat(row, left, right - left + 1, attr, ch);
  }
  // Leaves these cells alone again.
  constexpr void leave(int top, int left, int bottom, int right) {
    for (int row = top; row <= bottom; ++row)
      for (int col = left; col <= right; ++col)
        if (inside(row, col)) cells_[index(row, col)] = Paint{};
  }
  // Leaves every cell outside the rectangle alone.
  constexpr void keepOnly(int top, int left, int bottom, int right) {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        if (row < top || row > bottom || col < left || col > right) cells_[index(row, col)] = Paint{};
  }
  // Paints what `over` paints on top of this canvas.
  constexpr void overlay(const Canvas& over) {
    for (int row = over.top(); row <= over.bottom(); ++row)
      for (int col = over.left(); col <= over.right(); ++col)
        if (over.at(row, col).painted) put(row, col, over.at(row, col).attr, over.at(row, col).ch);
  }

  constexpr const Paint& at(int row, int col) const { return cells_[index(row, col)]; }

  // The rows and columns that painted cells may lie in (an empty canvas
  // has none: top and left 1, bottom and right 0).
  constexpr int top() const { return top_ == 0 ? 1 : top_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int left() const { return left_ == 0 ? 1 : left_; }
  constexpr int right() const { return right_; }

 private:
  static constexpr bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }
  static constexpr std::size_t index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
  }
  std::array<Paint, kRows * kCols> cells_{};
  int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
};

// What a screen shows right after CSI "40m" CSI "2J": blanks on black.
constexpr Canvas clearedScreen() {
  Canvas c;
  c.fill(1, 1, kRows, kCols, sgr("40"));
  return c;
}

}  // namespace tumbla::screen
