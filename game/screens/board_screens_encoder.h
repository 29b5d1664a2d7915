#pragma once
// Turns a canvas into the ANSI bytes that paint it, as few as it can: a
// caller at 2400 bps waits for every byte. It writes row by row and tracks
// what the terminal's cursor and colour are, so a cell costs one byte when
// it follows the last one in the same colours; it skips cells the screen
// already shows, steps over short gaps by rewriting what is known to be
// there, and picks the shortest colour change and cursor move. A blank
// shows only its background, so a blank takes whatever foreground is
// cheapest. Everything here also runs at compile time.

#include <array>
#include <cstddef>
#include <string_view>

#include "game/screens/board_screens_canvas.h"

namespace tumbla::screen {

// Bytes with a fixed capacity, usable at compile time. The size keeps
// counting past the capacity, so a screen that does not fit fails its
// static_assert instead of being cut.
template <std::size_t Capacity>
class ScreenBytes {
 public:
  constexpr void add(char c) {
    if (size_ < Capacity) bytes_[size_] = c;
    ++size_;
  }
  constexpr void add(std::string_view text) {
    for (char c : text) add(c);
  }
  constexpr std::size_t size() const { return size_; }
  constexpr bool fits() const { return size_ <= Capacity; }
  constexpr char operator[](std::size_t i) const { return bytes_[i]; }
  constexpr std::string_view view() const { return {bytes_.data(), size_ <= Capacity ? size_ : Capacity}; }

 private:
  std::array<char, Capacity> bytes_{};
  std::size_t size_ = 0;
};

// A screen's final bytes, exactly as long as they are.
template <std::size_t N>
struct FixedScreen {
  std::array<char, N> bytes{};
  constexpr std::string_view view() const { return {bytes.data(), N}; }
};

template <std::size_t N, std::size_t Capacity>
constexpr FixedScreen<N> fixedScreen(const ScreenBytes<Capacity>& draft) {
  static_assert(N <= Capacity);
  FixedScreen<N> screen;
  for (std::size_t i = 0; i < N; ++i) screen.bytes[i] = draft[i];
  return screen;
}

// What the encoder knows of the terminal it writes to.
struct TerminalState {
  bool cursorKnown = false;
  int row = 1;
  int col = 1;
  bool attrKnown = false;
  Attr attr = 0x07;
};

namespace encoding {

using Sequence = ScreenBytes<24>;

inline constexpr std::string_view kCsi = "\x1b[";
inline constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// A move costs at most 8 bytes, so rewriting a longer gap never pays.
inline constexpr int kLongestFill = 8;

template <typename Out>
constexpr void addNumber(Out& out, int value) {
  if (value >= 10) addNumber(out, value / 10);
  out.add(static_cast<char>('0' + value % 10));
}

constexpr Sequence sgrSequence(const int* params, int count) {
  Sequence s;
  s.add(kCsi);
  for (int i = 0; i < count; ++i) {
    if (i > 0) s.add(';');
    addNumber(s, params[i]);
  }
  s.add('m');
  return s;
}

constexpr bool bold(Attr a) { return (a & 0x08) != 0; }
constexpr bool blink(Attr a) { return (a & 0x80) != 0; }
constexpr int foreground(Attr a) { return a & 0x07; }
constexpr int background(Attr a) { return (a >> 4) & 0x07; }

// The shortest SGR sequence that takes the terminal to `to`: either from
// a reset, or by changing only what differs (intensity and blink can only
// be switched off by a reset).
constexpr Sequence colourChange(const TerminalState& state, Attr to) {
  if (state.attrKnown && state.attr == to) return {};
  int params[5] = {};
  int n = 0;
  params[n++] = 0;
  if (bold(to)) params[n++] = 1;
  if (blink(to)) params[n++] = 5;
  if (foreground(to) != 7) params[n++] = 30 + kPcToAnsi[foreground(to)];
  if (background(to) != 0) params[n++] = 40 + kPcToAnsi[background(to)];
  Sequence best = sgrSequence(params, n);
  const Attr from = state.attr;
  if (state.attrKnown && !(bold(from) && !bold(to)) && !(blink(from) && !blink(to))) {
    n = 0;
    if (bold(to) && !bold(from)) params[n++] = 1;
    if (blink(to) && !blink(from)) params[n++] = 5;
    if (foreground(to) != foreground(from)) params[n++] = 30 + kPcToAnsi[foreground(to)];
    if (background(to) != background(from)) params[n++] = 40 + kPcToAnsi[background(to)];
    const Sequence change = sgrSequence(params, n);
    if (change.size() < best.size()) best = change;
  }
  return best;
}

struct ColourChoice {
  Attr attr;
  Sequence change;
};

// The colours to write `cell` in. A blank may take any foreground: the
// one of the next character in the run when that saves a change later,
// else whichever costs least now.
constexpr ColourChoice chooseColour(const TerminalState& state, const Paint& cell, bool hasNext, Attr next) {
  if (cell.ch != ' ') return {cell.attr, colourChange(state, cell.attr)};
  const Attr high = cell.attr & 0xF0;
  Attr candidates[4] = {};
  int n = 0;
  if (hasNext && (next & 0xF0) == high) candidates[n++] = next;
  if (state.attrKnown) candidates[n++] = static_cast<Attr>((state.attr & 0x0F) | high);
  candidates[n++] = static_cast<Attr>(0x07 | high);
  candidates[n++] = cell.attr;
  ColourChoice best{candidates[0], colourChange(state, candidates[0])};
  for (int i = 1; i < n; ++i) {
    const Sequence change = colourChange(state, candidates[i]);
    if (change.size() < best.change.size()) best = {candidates[i], change};
  }
  return best;
}

constexpr Sequence relativeMove(int count, char direction) {
  Sequence s;
  s.add(kCsi);
  if (count > 1) addNumber(s, count);
  s.add(direction);
  return s;
}

constexpr Sequence join(const Sequence& a, const Sequence& b) {
  Sequence s = a;
  s.add(b.view());
  return s;
}

constexpr const Sequence& shorter(const Sequence& a, const Sequence& b) { return b.size() < a.size() ? b : a; }

// The shortest way to put the cursor at (row, col): an absolute position,
// or relative steps from where it is (CR is one byte to column 1).
constexpr Sequence cursorMove(const TerminalState& state, int row, int col) {
  Sequence absolute;
  absolute.add(kCsi);
  addNumber(absolute, row);
  absolute.add(';');
  addNumber(absolute, col);
  absolute.add('H');
  if (!state.cursorKnown) return absolute;
  if (state.row == row && state.col == col) return {};

  Sequence vertical;
  if (row > state.row) vertical = relativeMove(row - state.row, 'B');
  if (row < state.row) vertical = relativeMove(state.row - row, 'A');

  Sequence toColumnOne;
  toColumnOne.add('\r');
  Sequence horizontal;
  if (col == 1) {
    horizontal = toColumnOne;
  } else if (col > state.col) {
    horizontal = relativeMove(col - state.col, 'C');
  } else if (col < state.col) {
    horizontal = shorter(relativeMove(state.col - col, 'D'), join(toColumnOne, relativeMove(col - 1, 'C')));
  }
  return shorter(absolute, join(vertical, horizontal));
}

// Counts bytes instead of keeping them, to price a way of writing.
struct ByteCount {
  std::size_t count = 0;
  constexpr void add(char) { ++count; }
  constexpr void add(std::string_view text) { count += text.size(); }
};

// What is to be written at a cell: the target's paint, or else what is
// known to be on the screen already.
constexpr const Paint& shownAt(const Canvas& target, const Canvas& before, int row, int col) {
  return target.at(row, col).painted ? target.at(row, col) : before.at(row, col);
}

// For each column of a row, the colours of the next character (not a
// blank) of the target's run after it, if the run has one: a blank takes
// them when that saves a change.
struct RowLookahead {
  std::array<bool, kCols + 2> has{};
  std::array<Attr, kCols + 2> attr{};

  constexpr RowLookahead(const Canvas& target, int row) {
    for (int col = target.right() - 1; col >= target.left(); --col) {
      const Paint& p = target.at(row, col + 1);
      if (!p.painted) continue;
      if (p.ch != ' ') {
        has[col] = true;
        attr[col] = p.attr;
      } else {
        has[col] = has[col + 1];
        attr[col] = attr[col + 1];
      }
    }
  }
};

// Writes the cell under the cursor.
template <typename Out>
constexpr void writeCell(TerminalState& state, Out& out, const RowLookahead& ahead, const Paint& cell, int col) {
  const bool same =
      state.attrKnown && (cell.ch == ' ' ? (state.attr & 0xF0) == (cell.attr & 0xF0) : state.attr == cell.attr);
  if (!same) {
    const ColourChoice colour = chooseColour(state, cell, ahead.has[col], ahead.attr[col]);
    out.add(colour.change.view());
    state.attr = colour.attr;
    state.attrKnown = true;
  }
  out.add(static_cast<char>(cell.ch));
  // Terminals differ on where the cursor rests after the last column.
  if (col == kCols) {
    state.cursorKnown = false;
  } else {
    state.col = col + 1;
  }
}

template <typename Out>
constexpr void writeRun(TerminalState& state, Out& out, const Canvas& target, const Canvas& before,
                        const RowLookahead& ahead, int row, int from, int to) {
  for (int col = from; col < to; ++col) writeCell(state, out, ahead, shownAt(target, before, row, col), col);
}

// True when stepping over the cells between the cursor and col by
// rewriting them costs fewer bytes than moving the cursor.
constexpr bool fillIsCheaper(const TerminalState& state, const Canvas& target, const Canvas& before,
                             const RowLookahead& ahead, int row, int col) {
  if (!state.cursorKnown || state.row != row || col <= state.col || col - state.col > kLongestFill) return false;
  for (int c = state.col; c < col; ++c)
    if (!shownAt(target, before, row, c).painted) return false;
  TerminalState filled = state;
  ByteCount fill;
  writeRun(filled, fill, target, before, ahead, row, state.col, col);
  TerminalState moved = state;
  ByteCount move;
  move.add(cursorMove(state, row, col).view());
  moved.row = row, moved.col = col;
  const Paint& cell = target.at(row, col);
  ByteCount after;
  writeCell(filled, fill, ahead, cell, col);
  writeCell(moved, after, ahead, cell, col);
  return fill.count < move.count + after.count;
}

}  // namespace encoding

// Appends the bytes that make the terminal show `target` where it paints,
// given that it shows `before` where that paints (the rest unknown), and
// updates `state` to what the terminal is left with.
template <typename Out>
constexpr void encode(const Canvas& target, const Canvas& before, TerminalState& state, Out& out) {
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const encoding::RowLookahead ahead(target, row);
    for (int col = target.left(); col <= target.right(); ++col) {
      const Paint& want = target.at(row, col);
      if (!want.painted) continue;
      const Paint& had = before.at(row, col);
      if (had.painted && looksAlike(want, had)) continue;
      if (state.cursorKnown && state.row == row && state.col == col) {
        // already there
      } else if (encoding::fillIsCheaper(state, target, before, ahead, row, col)) {
        encoding::writeRun(state, out, target, before, ahead, row, state.col, col);
      } else {
        out.add(encoding::cursorMove(state, row, col).view());
        state.cursorKnown = true;
        state.row = row;
        state.col = col;
      }
      encoding::writeCell(state, out, ahead, want, col);
    }
  }
}

// Sets the colours, when what follows relies on them.
template <typename Out>
constexpr void setColour(TerminalState& state, Out& out, Attr attr) {
  out.add(encoding::colourChange(state, attr).view());
  state.attr = attr;
  state.attrKnown = true;
}

// Sets a background, any foreground (what follows sets its own).
template <typename Out>
constexpr void setBackground(TerminalState& state, Out& out, Attr attr) {
  const encoding::ColourChoice colour = encoding::chooseColour(state, Paint{' ', attr, true}, false, 0);
  out.add(colour.change.view());
  state.attr = colour.attr;
  state.attrKnown = true;
}

template <typename Out>
constexpr void setCursor(TerminalState& state, Out& out, int row, int col) {
  out.add(encoding::cursorMove(state, row, col).view());
  state.cursorKnown = true;
  state.row = row;
  state.col = col;
}

}  // namespace tumbla::screen
