#pragma once
// A screen as the cells it paints: for each cell it covers a code page 437
// character and a PC attribute, nothing for the cells it leaves alone.
// Screens are painted on a canvas (at compile time for the fixed ones) and
// the encoder (encoder.h) turns it into the bytes that paint it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "screen/colour.h"
#include "screen/glyph.h"

namespace screen {

constexpr int kRows = 25;
constexpr int kCols = 80;

// A cell left alone is all zeros: an empty canvas is one block of them,
// cheap to make.
struct Paint {
  std::uint8_t ch = 0;
  Attr attr = 0;
  bool painted = false;
  constexpr bool operator==(const Paint&) const = default;
};
static_assert(sizeof(Paint) == 3 && std::has_unique_object_representations_v<Paint>);

// Two cells look alike when they hold the same character in the same
// colours; a blank shows only its background.
constexpr bool looksAlike(const Paint& a, const Paint& b) {
  if (a.ch != b.ch) return false;
  if (a.ch == ' ') return (a.attr & 0xF0) == (b.attr & 0xF0);
  return a.attr == b.attr;
}

// A canvas holds only cells a screen can be painted with: whatever puts a
// cell on it (put, know) keeps to the rules of put.
class Canvas {
 public:
  // One cell. Control codes other than the two arrows would act instead
  // of showing, so they are painted as blanks. Only a blank goes into the
  // bottom right cell: writing a character there scrolls an ANSI.SYS
  // screen, so only an erase can paint it.
  constexpr void put(int row, int col, Attr attr, std::uint8_t ch) {
    if (!inside(row, col)) return;
    ch = showable(ch);
    if (row == kRows && col == kCols && ch != ' ') return;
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
  // Paints what `over` paints on top of this canvas. Its cells keep to
  // the rules of put already, so they are copied as they are; a canvas
  // that paints every cell (a whole screen) is copied in one block.
  constexpr void overlay(const Canvas& over) {
    if (!std::is_constant_evaluated() && over.paintsEveryCell()) {
      *this = over;
      return;
    }
    for (int row = over.top(); row <= over.bottom(); ++row) {
      int first = 0, last = 0;
      for (int col = over.left(); col <= over.right(); ++col) {
        const Paint& p = over.cells_[index(row, col)];
        if (!p.painted) continue;
        cells_[index(row, col)] = p;
        if (first == 0) first = col;
        last = col;
      }
      if (first == 0) continue;
      if (top_ == 0 || row < top_) top_ = row;
      if (row > bottom_) bottom_ = row;
      if (left_ == 0 || first < left_) left_ = first;
      if (last > right_) right_ = last;
    }
  }
  // Sets a cell as it is known to stand on the screen (what an erase left).
  constexpr void know(int row, int col, const Paint& p) {
    if (!inside(row, col)) return;
    Paint cell = p;
    if (cell.painted) {
      cell.ch = showable(cell.ch);
      if (row == kRows && col == kCols && cell.ch != ' ') return;
    }
    cells_[index(row, col)] = cell;
  }

  // Whole rows of a canvas, and its bounds, kept apart from it: what an
  // encoding cache keeps of the cells an encoding read or left.
  struct Rows {
    int top = 1, bottom = 0;
    std::array<int, 4> bounds{};  // the canvas's own (top, bottom, left, right)
    std::vector<Paint> cells;
  };
  Rows rows(int top, int bottom) const {
    Rows r{top, bottom, {top_, bottom_, left_, right_}, {}};
    if (top <= bottom) r.cells.assign(&cells_[index(top, 1)], &cells_[index(bottom, kCols)] + 1);
    return r;
  }
  // Whether this canvas has those rows and those bounds.
  bool hasRows(const Rows& r) const {
    if (r.bounds != std::array<int, 4>{top_, bottom_, left_, right_}) return false;
    return r.top > r.bottom ||
           std::memcmp(&cells_[index(r.top, 1)], r.cells.data(), r.cells.size() * sizeof(Paint)) == 0;
  }
  // Puts those rows and bounds back (rows of a canvas, so they keep to
  // the rules of put).
  void setRows(const Rows& r) {
    if (r.top <= r.bottom) std::memcpy(&cells_[index(r.top, 1)], r.cells.data(), r.cells.size() * sizeof(Paint));
    top_ = r.bounds[0], bottom_ = r.bounds[1], left_ = r.bounds[2], right_ = r.bounds[3];
  }

  constexpr const Paint& at(int row, int col) const { return cells_[index(row, col)]; }
  constexpr bool operator==(const Canvas& other) const {
    if (top_ != other.top_ || bottom_ != other.bottom_ || left_ != other.left_ || right_ != other.right_) return false;
    if (std::is_constant_evaluated()) return cells_ == other.cells_;
    // A cell is three bytes with no padding: the screens compare as bytes.
    return std::memcmp(cells_.data(), other.cells_.data(), sizeof cells_) == 0;
  }

  // Every cell a blank in `attr`'s background.
  static constexpr Canvas cleared(Attr attr) {
    Canvas c;
    c.cells_.fill({' ', attr, true});
    c.top_ = c.left_ = 1;
    c.bottom_ = kRows;
    c.right_ = kCols;
    return c;
  }

  // Whether every cell of the screen is painted (then the bounds are the
  // whole screen too).
  bool paintsEveryCell() const {
    if (top_ != 1 || left_ != 1 || bottom_ != kRows || right_ != kCols) return false;
    // Eight cells are 24 bytes, three words: each word has the `painted`
    // bytes of its cells at the same places, and a painted cell's is 1.
    constexpr std::uint64_t kPainted[3] = {0x0000'0100'0001'0000, 0x0001'0000'0100'0001, 0x0100'0001'0000'0100};
    static_assert(sizeof cells_ % 24 == 0 && offsetof(Paint, painted) == 2);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(cells_.data());
    for (std::size_t at = 0; at < sizeof cells_; at += 24) {
      std::uint64_t words[3];
      std::memcpy(words, bytes + at, sizeof words);
      for (int i = 0; i < 3; ++i)
        if ((words[i] & kPainted[i]) != kPainted[i]) return false;
    }
    return true;
  }

  // The rows and columns that painted cells may lie in (an empty canvas
  // has none: top and left 1, bottom and right 0).
  constexpr int top() const { return top_ == 0 ? 1 : top_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int left() const { return left_ == 0 ? 1 : left_; }
  constexpr int right() const { return right_; }

 private:
  // What a character is painted as: control codes other than the two
  // arrows would act instead of showing, so they are blanks.
  static constexpr std::uint8_t showable(std::uint8_t ch) {
    return (ch < 32 && ch != glyph::arrowUp && ch != glyph::arrowDown) || ch == 127 ? ' ' : ch;
  }
  static constexpr bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }
  static constexpr std::size_t index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
  }
  std::array<Paint, kRows * kCols> cells_{};
  int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
};

// A whole screen of blanks in one background: what a clear leaves.
constexpr Canvas clearedScreen(Attr attr = on(lightGrey, black)) { return Canvas::cleared(attr); }

}  // namespace screen
