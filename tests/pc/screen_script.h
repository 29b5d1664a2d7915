/*
 * Feeds byte strings to an ANSI interpreter that draws on an in-memory screen, and turns questions
 * about the result into GoogleTest assertion results. A test pushes bytes, in one or several
 * calls, and wraps the checks in EXPECT_TRUE. The interpreter's position and colour persist
 * between pushes, so a script can be built up in steps. The free functions do the comparing and
 * also work on a screen model that did not come from a script.
 */
#pragma once
// Screen scripts: push bytes through ANSI.SYS onto a fresh screen, then
// assert what a cell, a row or the cursor shows. A failed assertion prints
// the whole screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/cp437.h"
#include "pc/bios/screen_model.h"

namespace pc::testing {

// The mask keeps the result to two digits, which fits the buffer with its terminating zero.
inline std::string hexByte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
  return text;
}

inline ::testing::AssertionResult failWithScreen(const ScreenModel& screen, const std::string& what) {
  return ::testing::AssertionFailure() << what << "\nscreen (cursor at " << screen.cursorRow() << ","
                                       << screen.cursorCol() << "):\n"
                                       << screen.dump();
}

// The checks, on any screen model.
inline ::testing::AssertionResult cellIs(const ScreenModel& screen, int row, int col, char ch, std::uint8_t attr) {
  const Cell& cell = screen.at(row, col);
  // The cast matters where char is signed: '\xDB' would be -37 there and would not equal the
  // stored 219.
  if (cell.ch == static_cast<std::uint8_t>(ch) && cell.attr == attr) return ::testing::AssertionSuccess();
  return failWithScreen(screen, "cell " + std::to_string(row) + "," + std::to_string(col) + " holds " +
                                    hexByte(cell.ch) + " attr " + hexByte(cell.attr) + ", expected " +
                                    hexByte(static_cast<std::uint8_t>(ch)) + " attr " + hexByte(attr));
}

// The row's text up to its last non-blank character.
inline ::testing::AssertionResult rowIs(const ScreenModel& screen, int row, std::string_view text) {
  std::string shown = screen.rowText(row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text goes and ""
  // matches. Leading blanks stay and count, and an expected text that ends in a space cannot
  // match.
  shown.erase(shown.find_last_not_of(' ') + 1);
  if (shown == text) return ::testing::AssertionSuccess();
  return failWithScreen(screen, "row " + std::to_string(row) + " reads \"" + cp437ToUtf8(shown) + "\", expected \"" +
                                    cp437ToUtf8(text) + "\"");
}

inline ::testing::AssertionResult cursorIs(const ScreenModel& screen, int row, int col) {
  if (screen.cursorRow() == row && screen.cursorCol() == col) return ::testing::AssertionSuccess();
  return failWithScreen(screen, "cursor expected at " + std::to_string(row) + "," + std::to_string(col));
}

class ScreenScript {
 public:
  ScreenScript() = default;
  // Not copyable, because the interpreter draws on this object's own screen_ and a copied one
  // would still be tied to the original's.
  ScreenScript(const ScreenScript&) = delete;
  ScreenScript& operator=(const ScreenScript&) = delete;

  ScreenScript& push(std::string_view bytes) {
    // write() returns how many bells the bytes rang; they are summed over the pushes.
    bells_ += ansi_.write(bytes);
    return *this;
  }

  ::testing::AssertionResult cell(int row, int col, char ch, std::uint8_t attr) const {
    return cellIs(screen_, row, col, ch, attr);
  }
  ::testing::AssertionResult row(int row, std::string_view text) const { return rowIs(screen_, row, text); }
  ::testing::AssertionResult cursor(int row, int col) const { return cursorIs(screen_, row, col); }
  ::testing::AssertionResult attribute(std::uint8_t attr) const {
    // The colour the next character will get, which need not be that of any cell on the screen.
    if (ansi_.attribute() == attr) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "attribute " << hexByte(ansi_.attribute()) << ", expected "
                                         << hexByte(attr);
  }

  const ScreenModel& screen() const { return screen_; }
  int bells() const { return bells_; }

 private:
  // Must stay ahead of ansi_, which is constructed from it.
  ScreenModel screen_;
  AnsiInterpreter ansi_{screen_};
  int bells_ = 0;
};

}  // namespace pc::testing
