#pragma once
// Screens as data that read like their layout tables: each line of a
// table is a row, a column, a colour and a text (or a glyph repeated).

#include <span>
#include <string_view>

#include "screen/canvas.h"

namespace screen {

struct Text {
  int row;
  int col;
  Attr attr;
  std::string_view text;
};

struct Run {
  int row;
  int col;
  Attr attr;
  glyph::Glyph ch;
  int count = 1;
};

constexpr void paint(Canvas& c, std::span<const Text> texts) {
  for (const Text& t : texts) c.text(t.row, t.col, t.attr, t.text);
}

constexpr void paint(Canvas& c, std::span<const Run> runs) {
  for (const Run& r : runs) c.repeat(r.row, r.col, r.count, r.attr, r.ch);
}

}  // namespace screen
