#pragma once
// The one writer of control sequences: every ESC the programs send is
// written here. Each function appends to an output that has add(char) and
// add(string_view): a growable run-time string, a byte count, or a
// compile-time buffer sized by a first pass. Everything also runs at
// compile time.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "screen/colour.h"

namespace screen {

// Growable output for texts built at run time.
struct Bytes {
  std::string bytes;
  void add(char c) { bytes += c; }
  void add(std::string_view text) { bytes += text; }
};

// Counts bytes instead of keeping them, to size a screen or price a way
// of writing it.
struct ByteCount {
  std::size_t count = 0;
  constexpr void add(char) { ++count; }
  constexpr void add(std::string_view text) { count += text.size(); }
};

// Exactly N bytes, filled at compile time after a ByteCount pass gave N;
// writing more is a compile error, never a cut.
template <std::size_t N>
struct FixedBytes {
  std::array<char, N == 0 ? 1 : N> bytes{};
  std::size_t size = 0;
  constexpr void add(char c) {
    if (size >= N) throw "screen bytes beyond the size counted";  // not a constant expression: stops the build
    bytes[size++] = c;
  }
  constexpr void add(std::string_view text) {
    for (char c : text) add(c);
  }
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// Up to 24 bytes: one sequence, priced before it is chosen.
struct Sequence {
  std::array<char, 24> bytes{};
  std::size_t size = 0;
  constexpr void add(char c) {
    if (size >= bytes.size()) throw "control sequence too long";
    bytes[size++] = c;
  }
  constexpr void add(std::string_view text) {
    for (char c : text) add(c);
  }
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

namespace csi {

inline constexpr char kEsc = '\x1b';

template <typename Out>
constexpr void prefix(Out& out) {
  out.add(kEsc);
  out.add('[');
}

template <typename Out>
constexpr void number(Out& out, int value) {
  if (value < 0) {
    out.add('-');
    value = -value;
  }
  if (value >= 10) number(out, value / 10);
  out.add(static_cast<char>('0' + value % 10));
}

// CSI row;col H, 1-based. Column 1 is left out (CSI row H), and so is
// row 1 with it (CSI H): an omitted parameter is 1 to ANSI.SYS and every
// usual terminal.
template <typename Out>
constexpr void position(Out& out, int row, int col) {
  prefix(out);
  if (col != 1 || row != 1) number(out, row);
  if (col != 1) {
    out.add(';');
    number(out, col);
  }
  out.add('H');
}

// CSI n A/B/C/D: up, down, forward, back; a count of 1 is left out.
template <typename Out>
constexpr void move(Out& out, int count, char direction) {
  prefix(out);
  if (count != 1) number(out, count);
  out.add(direction);
}

// CSI p;p;... m from a list of SGR parameters.
template <typename Out>
constexpr void graphics(Out& out, const int* params, int count) {
  prefix(out);
  for (int i = 0; i < count; ++i) {
    if (i > 0) out.add(';');
    number(out, params[i]);
  }
  out.add('m');
}

// CSI and SGR parameters as a layout table writes them ("0;1;33;44").
template <typename Out>
constexpr void graphics(Out& out, std::string_view params) {
  prefix(out);
  out.add(params);
  if (params.empty() || params.back() != 'm') out.add('m');
}

// Resets the colours and sets them: "0;1;33;44" for on(yellow, blue). Both
// colours are always given, light grey and black too: a terminal's own
// colours after a reset may be any (black on white, green on black).
template <typename Out>
constexpr void colour(Out& out, Attr attr) {
  int params[5] = {};
  int n = 0;
  params[n++] = 0;
  if (bold(attr)) params[n++] = 1;
  if (blink(attr)) params[n++] = 5;
  params[n++] = 30 + kPcToAnsi[foreground(attr)];
  params[n++] = 40 + kPcToAnsi[background(attr)];
  graphics(out, params, n);
}

// Resets the colours and sets the background alone ("0;44"): for blanks,
// which show no foreground.
template <typename Out>
constexpr void backgroundOnly(Out& out, Attr attr) {
  const int params[2] = {0, 40 + kPcToAnsi[background(attr)]};
  graphics(out, params, 2);
}

// Colours back to the terminal's own, as a program leaves them.
template <typename Out>
constexpr void reset(Out& out) {
  prefix(out);
  out.add("0m");
}

// CSI 2J: the whole screen in the current background. Most terminals
// leave the cursor where it was (ANSI.SYS homes it).
template <typename Out>
constexpr void clearScreen(Out& out) {
  prefix(out);
  out.add("2J");
}

// CSI K: from the cursor to the end of its row, in the current background;
// the cursor stays.
template <typename Out>
constexpr void eraseToEndOfRow(Out& out) {
  prefix(out);
  out.add('K');
}

template <typename Out>
constexpr void saveCursor(Out& out) {
  prefix(out);
  out.add('s');
}

template <typename Out>
constexpr void restoreCursor(Out& out) {
  prefix(out);
  out.add('u');
}

}  // namespace csi

}  // namespace screen
