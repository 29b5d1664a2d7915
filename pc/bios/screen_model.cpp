/*
 * Applies text, clears and cursor moves to a grid of character and attribute cells, with a 1-based
 * cursor. Single bytes come through putChar and runs of glyphs through putGlyphs; both wrap a full
 * row at once through newLine, which scrolls at the bottom. The text readers take cells back out
 * without their colours.
 */
#include "pc/bios/screen_model.h"

#include <algorithm>

#include "pc/bios/cp437.h"

namespace pc {

namespace {
constexpr std::uint8_t kBell = 7, kBackspace = 8, kTab = 9, kLineFeed = 10, kReturn = 13;
constexpr int kTabWidth = 8;  // DOS expands a tab to the next multiple of eight columns
}  // namespace

// Clamping lets callers pass unchecked sums: cursor up 5 from row 3 asks for row -2 and gets row
// 1.
void ScreenModel::setCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
  ++version_;
}

bool ScreenModel::putChar(std::uint8_t ch, std::uint8_t attr) {
  switch (ch) {
    case kBell:
      return true;
    case kReturn:
      cursorCol_ = 1;
      break;
    case kLineFeed:
      newLine(attr);
      break;
    case kBackspace:
      // Back one column, never onto the row above; nothing is erased.
      if (cursorCol_ > 1) --cursorCol_;
      break;
    case kTab:
      // At least one space is written, over what was there: column 1 goes to 9, column 9 to 17,
      // and column 80 wraps to column 1.
      do putChar(' ', attr);
      while ((cursorCol_ - 1) % kTabWidth != 0);
      break;
    default:
      at(cursorRow_, cursorCol_) = {ch, attr};
      if (++cursorCol_ > kCols) {
        // The BIOS wraps at once: the cursor never rests past column 80.
        cursorCol_ = 1;
        newLine(attr);
      }
      break;
  }
  ++version_;
  return false;
}

// Control bytes are stored as glyphs here, not acted on, so the caller must keep them out of the
// run.
void ScreenModel::putGlyphs(const std::uint8_t* glyphs, std::size_t count, std::uint8_t attr) {
  while (count > 0) {
    // At column 78 there is room for 3: a run of 5 puts 3 there and 2 on the next row.
    const std::size_t room = static_cast<std::size_t>(kCols - cursorCol_ + 1);
    const std::size_t n = count < room ? count : room;
    Cell* cell = &at(cursorRow_, cursorCol_);
    for (std::size_t i = 0; i < n; ++i) cell[i] = {glyphs[i], attr};
    glyphs += n;
    count -= n;
    cursorCol_ += static_cast<int>(n);
    if (cursorCol_ > kCols) {
      cursorCol_ = 1;
      newLine(attr);
    }
  }
  ++version_;
}

// The column is kept, and raising version_ for a plain move down is left to the caller.
void ScreenModel::newLine(std::uint8_t attr) {
  if (cursorRow_ == kRows)
    scrollUp(attr);
  else
    ++cursorRow_;
}

void ScreenModel::clear(std::uint8_t attr) {
  cells_.fill({' ', attr});
  ++version_;
}

void ScreenModel::clearToEndOfRow(std::uint8_t attr) {
  for (int col = cursorCol_; col <= kCols; ++col) at(cursorRow_, col) = {' ', attr};
  ++version_;
}

void ScreenModel::scrollUp(std::uint8_t attr) {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', attr});
  ++version_;
}

std::string ScreenModel::rowText(int row) const { return text(1, row, kCols); }

std::string ScreenModel::text(int col, int row, int length) const {
  std::string out;
  if (row < 1 || row > kRows || col < 1 || col > kCols) return out;
  // Cut at the right edge: column 78 with length 10 gives three characters.
  const int end = std::min(kCols + 1, col + std::max(length, 0));
  for (int c = col; c < end; ++c) out += static_cast<char>(at(row, c).ch);
  return out;
}

std::string ScreenModel::dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);  // npos + 1 clears a blank row
    out += cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

}  // namespace pc
