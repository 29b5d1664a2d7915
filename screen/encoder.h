#pragma once
// Turns a canvas into the ANSI bytes that paint it, as few as it can: a
// caller at 2400 bps waits for every byte. It writes row by row and keeps
// what the terminal's cursor and colours are and what the screen shows, so
// a cell costs one byte when it follows the last one in the same colours;
// it skips cells the screen already shows (a clear or an erase painted
// them), steps over short gaps by rewriting what is known to be there,
// erases a row's blank tail with CSI K, and picks the shortest colour
// change and cursor move. A blank shows only its background, so a blank
// takes whatever foreground is cheapest.
//
// Only what ANSI.SYS and the usual BBS clients render alike is used:
// CSI H, A, B, C, D, K, 2J and m, CR and backspace. A colour change never relies on
// the terminal's default colours, which may be any (black on white, green
// on black): after a reset it names light grey and black too, except the
// foreground of a blank, which shows none.
// Everything here also runs at compile time.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "screen/canvas.h"
#include "screen/csi.h"
#include "screen/glyph.h"
#include "screen/pieces.h"

namespace screen {

// What the encoder knows of the terminal it writes to.
struct TerminalState {
  bool cursorKnown = false;
  int row = 1;
  int col = 1;
  // Column 80 was just written: the next character lands at column 1 of
  // the next row, wherever a terminal keeps its cursor meanwhile.
  bool wrapPending = false;
  // A glyph of the control range was just written: the column is `col`,
  // or one less on a terminal that took the glyph for its control and
  // did not move. The row is known.
  bool columnUncertain = false;
  bool attrKnown = false;
  Attr attr = 0x07;
  // After a reset the colours are the terminal's own, which are not
  // light grey on black on every terminal.
  bool backgroundDefault = false;
  bool foregroundDefault = false;
  constexpr bool operator==(const TerminalState&) const = default;
};

namespace encoding {

// A move costs at most 8 bytes, so rewriting a longer gap never pays.
inline constexpr int kLongestFill = 8;
// Up to three backspaces are shorter than CSI n D.
inline constexpr int kLongestBackspaces = 3;
// Erasing a row's tail costs 3 bytes and maybe a colour change.
inline constexpr int kShortestErase = 5;

// A colour change and whether the terminal's own foreground is left.
struct ColourStep {
  Sequence change;
  bool foregroundDefault = false;
};

// The shortest SGR sequence that takes the terminal to `to`: either from
// a reset, or by changing only what differs (intensity and blink can only
// be switched off by a reset). For a blank (`anyForeground`), which shows
// only its background, the foreground may stay the terminal's own.
constexpr ColourStep colourStep(const TerminalState& state, Attr to, bool anyForeground = false) {
  const bool needsForeground = state.foregroundDefault && !anyForeground;
  if (state.attrKnown && state.attr == to && !(state.backgroundDefault && background(to) == 0) && !needsForeground)
    return {{}, state.foregroundDefault};
  ColourStep best;
  csi::colour(best.change, to);
  if (anyForeground && (to & 0x8F) == 0x07) {
    ColourStep blank{{}, true};
    csi::backgroundOnly(blank.change, to);
    if (blank.change.size < best.change.size) best = blank;
  }
  const Attr from = state.attr;
  if (state.attrKnown && !(bold(from) && !bold(to)) && !(blink(from) && !blink(to))) {
    int params[5] = {};
    int n = 0;
    if (bold(to) && !bold(from)) params[n++] = 1;
    if (blink(to) && !blink(from)) params[n++] = 5;
    const bool namesForeground = foreground(to) != foreground(from) || needsForeground;
    if (namesForeground) params[n++] = 30 + kPcToAnsi[foreground(to)];
    if (background(to) != background(from) || (state.backgroundDefault && background(to) == 0))
      params[n++] = 40 + kPcToAnsi[background(to)];
    ColourStep change{{}, state.foregroundDefault && !namesForeground};
    csi::graphics(change.change, params, n);
    if (change.change.size < best.change.size) best = change;
  }
  return best;
}

constexpr Sequence colourChange(const TerminalState& state, Attr to) { return colourStep(state, to).change; }

struct ColourChoice {
  Attr attr;
  Sequence change;
  bool foregroundDefault = false;
};

// The colours to write `cell` in. A blank may take any foreground:
// whichever costs least now and, when the run goes on with a character
// in the same background, for the change to that character's colours.
constexpr ColourChoice chooseColour(const TerminalState& state, const Paint& cell, bool hasNext, Attr next) {
  if (cell.ch != ' ') return {cell.attr, colourChange(state, cell.attr), false};
  const Attr high = cell.attr & 0xF0;
  const bool nextHere = hasNext && (next & 0xF0) == high;
  Attr candidates[4] = {};
  int n = 0;
  if (nextHere) candidates[n++] = next;
  if (state.attrKnown) candidates[n++] = static_cast<Attr>((state.attr & 0x0F) | high);
  candidates[n++] = static_cast<Attr>(0x07 | high);
  candidates[n++] = cell.attr;
  // What the change to the next character costs after `step` to `attr`.
  const auto toNext = [&](Attr attr, const ColourStep& step) -> std::size_t {
    if (!nextHere) return 0;
    TerminalState then;
    then.attrKnown = true;
    then.attr = attr;
    then.foregroundDefault = step.foregroundDefault;
    return colourChange(then, next).size;
  };
  const ColourStep first = colourStep(state, candidates[0], true);
  ColourChoice best{candidates[0], first.change, first.foregroundDefault};
  std::size_t bestCost = first.change.size + toNext(candidates[0], first);
  for (int i = 1; i < n; ++i) {
    const ColourStep step = colourStep(state, candidates[i], true);
    const std::size_t cost = step.change.size + toNext(candidates[i], step);
    if (cost < bestCost) best = {candidates[i], step.change, step.foregroundDefault}, bestCost = cost;
  }
  return best;
}

constexpr void applyColour(TerminalState& state, Attr attr, bool foregroundDefault = false) {
  state.attr = attr;
  state.attrKnown = true;
  state.backgroundDefault = false;
  state.foregroundDefault = foregroundDefault;
}

constexpr void applyColour(TerminalState& state, const ColourChoice& choice) {
  applyColour(state, choice.attr, choice.foregroundDefault);
}

constexpr Sequence relativeMove(int count, char direction) {
  Sequence s;
  csi::move(s, count, direction);
  return s;
}

constexpr Sequence join(const Sequence& a, const Sequence& b) {
  Sequence s = a;
  s.add(b.view());
  return s;
}

constexpr const Sequence& shorter(const Sequence& a, const Sequence& b) { return b.size < a.size ? b : a; }

// The shortest way to put the cursor at (row, col): an absolute position,
// or relative steps from where it is (CR is one byte to column 1).
constexpr Sequence cursorMove(const TerminalState& state, int row, int col) {
  Sequence absolute;
  csi::position(absolute, row, col);
  if (!state.cursorKnown) return absolute;
  if (state.columnUncertain) {  // only CR puts every terminal in a known column
    Sequence fromColumnOne;
    if (row > state.row) fromColumnOne = relativeMove(row - state.row, 'B');
    if (row < state.row) fromColumnOne = relativeMove(state.row - row, 'A');
    fromColumnOne.add('\r');
    if (col > 1) fromColumnOne.add(relativeMove(col - 1, 'C').view());
    return shorter(absolute, fromColumnOne);
  }
  if (state.row == row && state.col == col) return {};

  Sequence vertical;
  if (row > state.row) vertical = relativeMove(row - state.row, 'B');
  if (row < state.row) vertical = relativeMove(state.row - row, 'A');

  Sequence toColumnOne;
  toColumnOne.add('\r');
  Sequence horizontal;
  if (col == state.col) {
    // only the row changes
  } else if (col == 1) {
    horizontal = toColumnOne;
  } else if (col > state.col) {
    horizontal = relativeMove(col - state.col, 'C');
  } else if (col < state.col) {
    horizontal = shorter(relativeMove(state.col - col, 'D'), join(toColumnOne, relativeMove(col - 1, 'C')));
    // A backspace moves one column back and erases nothing, everywhere.
    if (state.col - col <= kLongestBackspaces) {
      Sequence backspaces;
      for (int i = 0; i < state.col - col; ++i) backspaces.add('\b');
      horizontal = shorter(horizontal, backspaces);
    }
  }
  return shorter(absolute, join(vertical, horizontal));
}

// True when the next character written lands at (row, col) with no move.
constexpr bool writesAt(const TerminalState& state, int row, int col) {
  if (state.wrapPending) return state.row == row && state.col == col;
  return state.cursorKnown && !state.columnUncertain && state.row == row && state.col == col;
}

template <typename Out>
constexpr void moveTo(TerminalState& state, Out& out, int row, int col) {
  TerminalState from = state;
  if (from.wrapPending) from.cursorKnown = false;  // terminals disagree on where it rests
  out.add(cursorMove(from, row, col).view());
  state.cursorKnown = true;
  state.wrapPending = false;
  state.columnUncertain = false;
  state.row = row;
  state.col = col;
}

// What is to be written at a cell: the target's paint, or else what is
// known to be on the screen already.
constexpr const Paint& shownAt(const Canvas& target, const Canvas& shown, int row, int col) {
  return target.at(row, col).painted ? target.at(row, col) : shown.at(row, col);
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

// Writes the cell the next character lands on.
template <typename Out>
constexpr void writeCell(TerminalState& state, Out& out, const RowLookahead& ahead, const Paint& cell, int row,
                         int col) {
  const bool same = state.attrKnown && !(state.backgroundDefault && background(cell.attr) == 0) &&
                    (cell.ch == ' ' ? (state.attr & 0xF0) == (cell.attr & 0xF0)
                                    : state.attr == cell.attr && !state.foregroundDefault);
  if (!same) {
    const ColourChoice colour = chooseColour(state, cell, ahead.has[col], ahead.attr[col]);
    out.add(colour.change.view());
    applyColour(state, colour);
  }
  out.add(static_cast<char>(cell.ch));
  if (col == kCols) {
    state.cursorKnown = false;
    state.wrapPending = true;
    state.columnUncertain = false;
    state.row = row + 1;
    state.col = 1;
  } else if (glyph::inControlRange(cell.ch)) {
    // Some terminals never moved: what comes next is placed from column 1
    // or absolutely, never by a step from here.
    state.cursorKnown = true;
    state.wrapPending = false;
    state.columnUncertain = true;
    state.row = row;
    state.col = col + 1;
  } else {
    state.cursorKnown = true;
    state.wrapPending = false;
    state.columnUncertain = false;
    state.row = row;
    state.col = col + 1;
  }
}

template <typename Out>
constexpr void writeRun(TerminalState& state, Out& out, const Canvas& target, Canvas& shown, const RowLookahead& ahead,
                        int row, int from, int to) {
  for (int col = from; col < to; ++col) {
    const Paint cell = shownAt(target, shown, row, col);
    writeCell(state, out, ahead, cell, row, col);
    shown.know(row, col, cell);
  }
}

// True when stepping over the cells between the cursor and col by
// rewriting them costs fewer bytes than moving the cursor.
constexpr bool fillIsCheaper(const TerminalState& state, const Canvas& target, const Canvas& shown,
                             const RowLookahead& ahead, int row, int col) {
  if (!state.cursorKnown || state.wrapPending || state.columnUncertain || state.row != row || col <= state.col ||
      col - state.col > kLongestFill)
    return false;
  for (int c = state.col; c < col; ++c)
    if (!shownAt(target, shown, row, c).painted) return false;
  TerminalState filled = state;
  ByteCount fill;
  for (int c = state.col; c < col; ++c) writeCell(filled, fill, ahead, shownAt(target, shown, row, c), row, c);
  TerminalState moved = state;
  ByteCount move;
  move.add(cursorMove(state, row, col).view());
  moved.row = row, moved.col = col;
  const Paint& cell = target.at(row, col);
  ByteCount after;
  writeCell(filled, fill, ahead, cell, row, col);
  writeCell(moved, after, ahead, cell, row, col);
  return fill.count < move.count + after.count;
}

// What erasing from `from` to the end of the row is worth: the cells it
// paints that the screen does not show yet, less those it would spoil
// that must then be painted again: this pass's cells from `next` on (it
// has yet to come to them) or a later pass's (`later`). 0 when it would
// spoil a cell nothing paints again (CSI K paints every cell to column 80
// blank in one background).
constexpr int eraseGain(const Canvas& target, const Canvas& shown, const Canvas* later, int row, int from, int next,
                        const Paint& want, bool eager = false) {
  if (want.ch != ' ') return 0;
  const Paint erased{' ', want.attr, true};
  int gain = 0;
  for (int c = from; c <= kCols; ++c) {
    const Paint& t = target.at(row, c);
    const Paint& s = shown.at(row, c);
    const bool showsRight = t.painted && s.painted && looksAlike(t, s);
    if (t.painted) {
      if (looksAlike(t, erased)) {
        if (!showsRight) ++gain;
      } else if (c < next) {
        return 0;  // done already in this pass
      } else if (showsRight) {
        --gain;
      }
    } else if (s.painted && looksAlike(s, erased)) {
      // stays as it is
    } else if (later != nullptr && later->at(row, c).painted) {
      if (!eager && s.painted && looksAlike(later->at(row, c), s)) --gain;
    } else {
      return 0;
    }
  }
  return gain;
}

template <typename Out>
constexpr void eraseTail(TerminalState& state, Out& out, const Paint& blank, Canvas& shown, int row, int col) {
  const ColourChoice colour = chooseColour(state, blank, false, 0);
  out.add(colour.change.view());
  applyColour(state, colour);
  csi::eraseToEndOfRow(out);
  for (int c = col; c <= kCols; ++c) shown.know(row, c, Paint{' ', state.attr, true});
}

}  // namespace encoding

// Appends the bytes that make the terminal show `target` where it paints,
// given that it shows `before` where that paints (the rest unknown), and
// updates `state` to what the terminal is left with.
// `shown` is what the screen shows, kept up to date. An erase may spoil
// cells of the target further along the row (they come later in the
// pass) and, with `later`, the cells a later pass paints.
template <typename Out>
constexpr void encodeOver(const Canvas& target, Canvas& shown, TerminalState& state, Out& out,
                          const Canvas* later = nullptr, bool eager = false) {
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const encoding::RowLookahead ahead(target, row);
    for (int col = target.left(); col <= target.right(); ++col) {
      const Paint& want = target.at(row, col);
      if (!want.painted) continue;
      const Paint& had = shown.at(row, col);
      if (had.painted && looksAlike(want, had)) continue;
      // Erasing from where the cursor stands spares the move.
      if (state.cursorKnown && !state.wrapPending && !state.columnUncertain && state.row == row && state.col < col &&
          encoding::eraseGain(target, shown, later, row, state.col, col, want, eager) >= encoding::kShortestErase) {
        const int from = state.col;
        encoding::eraseTail(state, out, want, shown, row, from);
        continue;
      }
      if (encoding::eraseGain(target, shown, later, row, col, col, want, eager) >= encoding::kShortestErase) {
        // Just past column 80 the cursor rests where terminals disagree:
        // a cell written lands right everywhere, an erase may not. One
        // blank is cheaper than a position; the erase follows from the
        // next cell.
        if (state.wrapPending && encoding::writesAt(state, row, col) && col < kCols) {
          encoding::writeCell(state, out, ahead, want, row, col);
          shown.know(row, col, want);
          continue;
        }
        encoding::moveTo(state, out, row, col);
        encoding::eraseTail(state, out, want, shown, row, col);
        continue;
      }
      // Writing the bottom right cell would scroll an ANSI.SYS screen.
      if (row == kRows && col == kCols) {
        if (want.ch == ' ') {
          encoding::moveTo(state, out, row, col);
          encoding::eraseTail(state, out, want, shown, row, col);
        }
        continue;
      }
      if (encoding::writesAt(state, row, col)) {
        // already there
      } else if (encoding::fillIsCheaper(state, target, shown, ahead, row, col)) {
        encoding::writeRun(state, out, target, shown, ahead, row, state.col, col);
      } else {
        encoding::moveTo(state, out, row, col);
      }
      encoding::writeCell(state, out, ahead, want, row, col);
      shown.know(row, col, want);
    }
  }
}

template <typename Out>
constexpr void encode(const Canvas& target, const Canvas& before, TerminalState& state, Out& out) {
  Canvas shown = before;
  encodeOver(target, shown, state, out);
}

namespace encoding {

// A group of cells painted in a pass of its own: 0 to 7 the blanks of
// that background, kAttrGroup + an attribute the other cells in it.
inline constexpr int kAttrGroup = 8;

constexpr bool inGroup(const Paint& p, int group) {
  if (!p.painted) return false;
  if (group < kAttrGroup) return p.ch == ' ' && background(p.attr) == group;
  return p.ch != ' ' && p.attr == group - kAttrGroup;
}

// The cells of a group that the screen does not show yet. A colour's
// group takes the blanks between its cells in a row along, so a text
// stays one run ("Please Select One", not three words).
constexpr Canvas groupOf(const Canvas& target, const Canvas& shown, int group) {
  Canvas pass;
  for (int row = target.top(); row <= target.bottom(); ++row) {
    int lastInGroup = 0;
    for (int col = target.left(); col <= target.right(); ++col) {
      const Paint& p = target.at(row, col);
      if (!inGroup(p, group)) continue;
      if (group >= kAttrGroup && lastInGroup > 0) {
        bool blanksBetween = true;
        for (int c = lastInGroup + 1; c < col; ++c) {
          const Paint& gap = target.at(row, c);
          blanksBetween = blanksBetween && gap.painted && gap.ch == ' ' && (gap.attr & 0xF0) == (p.attr & 0xF0);
        }
        if (blanksBetween)
          for (int c = lastInGroup + 1; c < col; ++c) pass.put(row, c, target.at(row, c).attr, ' ');
      }
      lastInGroup = col;
      if (shown.at(row, col).painted && looksAlike(p, shown.at(row, col))) continue;
      pass.put(row, col, p.attr, p.ch);
    }
  }
  return pass;
}

// An order of writing: first the groups in `before` (up to eight, -1 ends
// the list), then everything not in a group of `after`, then those groups.
// Painting the blanks of one colour, or the cells of one colour, in one
// pass spares the colour changes that alternating rows of boxes, shadows
// and edges cost.
struct Passes {
  int before[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int after[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // The main pass erases a row's tail whenever the cells it paints pay
  // for it, though it spoils cells a pass after it must paint again.
  bool eager = false;
  constexpr bool operator==(const Passes&) const = default;
};

// The groups as a screen's layout names them.
constexpr int blanksOf(Colour background) { return background & 0x07; }
constexpr int cellsOf(Attr attr) { return kAttrGroup + attr; }

// An order of writing a screen's layout knows to be cheap for it:
// `before` painted first, then the rest, then `after`.
constexpr Passes layers(std::initializer_list<int> before, std::initializer_list<int> after, bool eager = false) {
  Passes p;
  int n = 0;
  for (int g : before)
    if (n < 8) p.before[n++] = g;
  n = 0;
  for (int g : after)
    if (n < 8) p.after[n++] = g;
  p.eager = eager;
  return p;
}

template <typename Out>
constexpr void encodeInPasses(const Canvas& target, const Canvas& before, TerminalState& state, Out& out,
                              const Passes& passes) {
  Canvas shown = before;
  // Whatever a pass before the main one spoils, the main pass or one
  // after it paints again: they look at every cell of the target.
  for (int group : passes.before) {
    if (group < 0) break;
    encodeOver(groupOf(target, shown, group), shown, state, out, &target);
  }
  // What the passes after the main one paint: the main pass may spoil it.
  Canvas main = target;
  Canvas afterMain;
  for (int group : passes.after) {
    if (group < 0) break;
    for (int row = target.top(); row <= target.bottom(); ++row)
      for (int col = target.left(); col <= target.right(); ++col)
        if (inGroup(target.at(row, col), group)) {
          main.leave(row, col, row, col);
          afterMain.put(row, col, target.at(row, col).attr, target.at(row, col).ch);
        }
  }
  encodeOver(main, shown, state, out, &afterMain, passes.eager);
  int afterCount = 0;
  while (afterCount < 8 && passes.after[afterCount] >= 0) ++afterCount;
  if (afterCount == 0) return;
  // For each cell, the last pass after the main one that paints it.
  std::array<signed char, kRows * kCols> lastPass{};
  lastPass.fill(-1);
  for (int j = 0; j < afterCount; ++j) {
    const Canvas group = groupOf(target, Canvas{}, passes.after[j]);
    for (int row = group.top(); row <= group.bottom(); ++row)
      for (int col = group.left(); col <= group.right(); ++col)
        if (group.at(row, col).painted)
          lastPass[static_cast<std::size_t>((row - 1) * kCols + col - 1)] = static_cast<signed char>(j);
  }
  for (int k = 0; k < afterCount; ++k) {
    // What the passes after this one paint.
    Canvas rest;
    for (int row = target.top(); row <= target.bottom(); ++row)
      for (int col = target.left(); col <= target.right(); ++col)
        if (lastPass[static_cast<std::size_t>((row - 1) * kCols + col - 1)] > k)
          rest.put(row, col, target.at(row, col).attr, target.at(row, col).ch);
    encodeOver(groupOf(target, shown, passes.after[k]), shown, state, out, &rest);
  }
}

// The orders worth trying for a target: none; each background's blanks
// first, by how many there are, most first or fewest first; black's
// first; black's last; the second most common last; and, with black's
// last, the cells of one or two of the four commonest colours before or
// after the rest.
inline constexpr int kPlainOrders = 6;
inline constexpr int kCommonColours = 4;
inline constexpr int kColourOrders = kCommonColours * kCommonColours * 4;
inline constexpr int kOrders = kPlainOrders + kColourOrders;

constexpr void candidateOrders(const Canvas& target, Passes (&orders)[kOrders]) {
  int count[8] = {};
  int attrCount[256] = {};
  for (int row = target.top(); row <= target.bottom(); ++row)
    for (int col = target.left(); col <= target.right(); ++col) {
      const Paint& p = target.at(row, col);
      if (!p.painted) continue;
      if (p.ch == ' ') {
        ++count[background(p.attr)];
      } else {
        ++attrCount[p.attr];
      }
    }
  int byCount[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 8; ++i)
    for (int k = i + 1; k < 8; ++k)
      if (count[byCount[k]] > count[byCount[i]]) {
        const int t = byCount[i];
        byCount[i] = byCount[k];
        byCount[k] = t;
      }
  int used = 0;
  while (used < 8 && count[byCount[used]] > 0) ++used;
  for (int i = 0; i < used; ++i) {
    orders[1].before[i] = byCount[i];
    orders[2].before[i] = byCount[used - 1 - i];
  }
  orders[3].before[0] = 0;
  orders[4].after[0] = 0;
  // The second most common blanks last (the most common are likely what
  // a clear painted).
  if (used > 1) orders[5].after[0] = byCount[1];

  int common[kCommonColours] = {-1, -1, -1, -1};
  for (int& top : common) {
    for (int a = 0; a < 256; ++a)
      if (attrCount[a] > 0 && (top < 0 || attrCount[a] > attrCount[top])) top = a;
    if (top >= 0) attrCount[top] = 0;
  }
  int n = kPlainOrders;
  for (int a : common)
    for (int b : common)
      for (int where = 0; where < 4; ++where) {
        Passes& p = orders[n++];
        if (a < 0 || b < 0) continue;  // no such colour: the plain order again
        int before = 0, after = 0;
        ((where & 1) ? p.before[before++] : p.after[after++]) = kAttrGroup + a;
        if (b != a) ((where & 2) ? p.before[before++] : p.after[after++]) = kAttrGroup + b;
        p.after[after] = 0;
      }
}

// Whether `order` is among the first `count` orders: the same order writes
// the same bytes, and only an order that writes fewer is taken, so it is
// tried once.
constexpr bool triedBefore(const Passes (&orders)[kOrders], int count, const Passes& order) {
  for (int i = 0; i < count; ++i)
    if (orders[i] == order) return true;
  return false;
}

}  // namespace encoding

// How hard to look for the order of writing: every order (a fixed screen,
// drawn once), or the few plain ones (a screen drawn at run time).
enum class Effort { kEveryOrder, kPlainOrders };

// The same as encode, in whichever order of writing costs fewest bytes.
// `layers`, if given, is tried too: an order the screen's layout knows.
template <typename Out>
constexpr void encodeBest(const Canvas& target, const Canvas& before, TerminalState& state, Out& out,
                          Effort effort = Effort::kEveryOrder, const encoding::Passes* layers = nullptr) {
  encoding::Passes orders[encoding::kOrders];
  encoding::candidateOrders(target, orders);
  const int tried = effort == Effort::kEveryOrder ? encoding::kOrders : encoding::kPlainOrders;
  if constexpr (std::is_same_v<Out, Bytes>) {
    // At run time each order's bytes are kept while they are the fewest:
    // the first order that writes fewest is the one sent, as below, and
    // it is not written twice.
    Bytes best;
    TerminalState bestState;
    bool found = false;
    const auto consider = [&](const encoding::Passes& order) {
      TerminalState trial = state;
      Bytes written;
      encoding::encodeInPasses(target, before, trial, written, order);
      if (!found || written.bytes.size() < best.bytes.size())
        best = std::move(written), bestState = trial, found = true;
    };
    for (int i = 0; i < tried; ++i)
      if (!encoding::triedBefore(orders, i, orders[i])) consider(orders[i]);
    if (layers != nullptr && !encoding::triedBefore(orders, tried, *layers)) consider(*layers);
    out.add(best.bytes);
    state = bestState;
  } else {
    const encoding::Passes* best = nullptr;
    std::size_t bestCount = 0;
    const auto consider = [&](const encoding::Passes& order) {
      TerminalState trial = state;
      ByteCount count;
      encoding::encodeInPasses(target, before, trial, count, order);
      if (best == nullptr || count.count < bestCount) best = &order, bestCount = count.count;
    };
    for (int i = 0; i < tried; ++i)
      if (!encoding::triedBefore(orders, i, orders[i])) consider(orders[i]);
    if (layers != nullptr && !encoding::triedBefore(orders, tried, *layers)) consider(*layers);
    encoding::encodeInPasses(target, before, state, out, *best);
  }
}

// A whole screen: clears it in the background most of its blanks have
// (cells `target` leaves alone are black, as after a clear in black),
// then paints the rest. The cursor is unknown after the clear.
template <typename Out>
constexpr void encodeScreen(const Canvas& target, TerminalState& state, Out& out, Effort effort = Effort::kEveryOrder,
                            const encoding::Passes* layers = nullptr) {
  Canvas full = clearedScreen();
  full.overlay(target);
  int count[8] = {};
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      if (full.at(row, col).ch == ' ') ++count[background(full.at(row, col).attr)];
  int bg = 0;
  for (int b = 1; b < 8; ++b)
    if (count[b] > count[bg]) bg = b;
  const encoding::ColourChoice clear =
      encoding::chooseColour(state, Paint{' ', on(lightGrey, static_cast<Colour>(bg)), true}, false, 0);
  out.add(clear.change.view());
  encoding::applyColour(state, clear);
  csi::clearScreen(out);
  state.cursorKnown = false;
  state.wrapPending = false;
  encodeBest(full, clearedScreen(state.attr), state, out, effort, layers);
}

// Sets the colours, when what follows relies on them.
template <typename Out>
constexpr void setColour(TerminalState& state, Out& out, Attr attr) {
  out.add(encoding::colourChange(state, attr).view());
  encoding::applyColour(state, attr);
}

// Sets a background, any foreground (what follows sets its own).
template <typename Out>
constexpr void setBackground(TerminalState& state, Out& out, Attr attr) {
  const encoding::ColourChoice colour = encoding::chooseColour(state, Paint{' ', attr, true}, false, 0);
  out.add(colour.change.view());
  encoding::applyColour(state, colour);
}

// Resets the colours to the terminal's own, as a program leaves them.
template <typename Out>
constexpr void resetColour(TerminalState& state, Out& out) {
  csi::reset(out);
  state.attrKnown = true;
  state.attr = 0x07;
  state.backgroundDefault = true;
  state.foregroundDefault = true;
}

template <typename Out>
constexpr void setCursor(TerminalState& state, Out& out, int row, int col) {
  encoding::moveTo(state, out, row, col);
}

// A fixed screen's bytes, drawn once when first sent: `draw(out)` writes
// them. (The encoder can run at compile time too, but trying every order
// of writing on a whole screen is more work than a compiler allows.)
template <typename Draw>
std::string drawnOnce(Draw draw) {
  Bytes out;
  draw(out);
  return std::move(out.bytes);
}

// A fixed screen's bytes and what the terminal has after them (its cursor
// and colours), so the drawn texts that follow start from there:
// `draw(out, state)` writes them. Where its pieces end (pieces.h) is
// found once too: the screen is sent in them every time.
struct Drawn {
  std::string bytes;
  TerminalState end;
  std::vector<std::size_t> pieceEnds;
  template <typename Piece>
  void forEachPiece(Piece piece) const {
    std::size_t start = 0;
    for (std::size_t pieceEnd : pieceEnds) {
      piece(std::string_view(bytes).substr(start, pieceEnd - start));
      start = pieceEnd;
    }
  }
};

template <typename Draw>
Drawn drawnWithEnd(Draw draw) {
  Bytes out;
  TerminalState state;
  draw(out, state);
  Drawn drawn{std::move(out.bytes), state, {}};
  std::size_t pieceEnd = 0;
  screen::forEachPiece(drawn.bytes, kLongestPiece, [&](std::string_view piece) {
    pieceEnd += piece.size();
    drawn.pieceEnds.push_back(pieceEnd);
  });
  return drawn;
}

}  // namespace screen
