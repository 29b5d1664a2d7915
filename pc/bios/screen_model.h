#pragma once
// The 80x25 colour text screen: per cell a code page 437 character and an
// attribute (low nibble foreground, high nibble background and blink), and
// the cursor. Rows and columns are 1-based, as in ANSI and the screen tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  Cell& at(int row, int col) { return cells_[index(row, col)]; }

  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursor(int row, int col);  // clamped to the screen

  // Teletype output as the BIOS does it under ANSI.SYS: CR, LF, BS, TAB and
  // BEL act; every other byte is a glyph. Writing column 80 moves the cursor
  // to column 1 of the next row; a new row past row 25 scrolls the screen.
  // Returns true when the byte was a bell.
  bool putChar(std::uint8_t ch, std::uint8_t attr);
  // A run of glyphs (no byte that acts: see isGlyph), as putChar one by
  // one would place them, row by row.
  void putGlyphs(const std::uint8_t* glyphs, std::size_t count, std::uint8_t attr);
  // Whether putChar shows the byte rather than acting on it.
  static constexpr bool isGlyph(std::uint8_t ch) { return ch != 7 && ch != 8 && ch != 9 && ch != 10 && ch != 13; }
  void clear(std::uint8_t attr);
  void clearToEndOfRow(std::uint8_t attr);
  void scrollUp(std::uint8_t attr);

  // A row's 80 characters as code page 437 bytes, and the whole screen as
  // UTF-8 text with a line per row, for a failing test's message.
  std::string rowText(int row) const;
  std::string text(int col, int row, int length) const;  // cp437 bytes at row, from col
  std::string dump() const;

  // Bumped on every change, so a presenter can tell whether to look.
  std::uint64_t version() const { return version_; }

 private:
  static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  void newLine(std::uint8_t attr);
  std::array<Cell, kRows * kCols> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  std::uint64_t version_ = 0;
};

}  // namespace pc
