// The encoder that turns a canvas into ANSI bytes: whatever the canvas and
// whatever the terminal shows and is known to show, the bytes paint the
// canvas, leave every other cell as it was and leave the terminal where
// the encoder says; and where there is nothing to change, they are few.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/console.h"
#include "screen/encoder.h"
#include "screen/text.h"

namespace screen {
namespace {

// An SGR sequence for any attribute, written the plain way.
std::string colourSequence(Attr a) {
  static constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string s = "\x1b[0";
  if (a & 0x08) s += ";1";
  if (a & 0x80) s += ";5";
  s += ";3" + std::to_string(kPcToAnsi[a & 7]) + ";4" + std::to_string(kPcToAnsi[(a >> 4) & 7]) + "m";
  return s;
}

struct Scene {
  Canvas target;
  Canvas before;
  TerminalState state;
};

class RandomScenes {
 public:
  explicit RandomScenes(unsigned seed) : random_(seed) {}

  Scene next() {
    Scene s;
    paint(s.target, pick(1, 12));
    paint(s.before, pick(0, 12));
    s.state.cursorKnown = pick(0, 1) == 1;
    s.state.row = pick(1, kRows);
    s.state.col = pick(1, kCols);
    s.state.attrKnown = pick(0, 1) == 1;
    s.state.attr = colour();
    return s;
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Few colours and characters, many blanks, so that runs, gaps and
  // cells that already look right all occur.
  Attr colour() {
    static constexpr Attr kColours[] = {0x07, 0x0F, 0x1E, 0x1F, 0x10, 0x2F, 0x2E,
                                        0x20, 0x70, 0x7F, 0x4C, 0x02, 0x8B, 0x17};
    return kColours[pick(0, std::size(kColours) - 1)];
  }
  std::uint8_t character() {
    static constexpr std::uint8_t kChars[] = {' ', ' ', ' ', 'a', 'b', 219, 220, 205, 0x1B, '\r'};
    return kChars[pick(0, std::size(kChars) - 1)];
  }

 private:
  void paint(Canvas& c, int shapes) {
    for (int i = 0; i < shapes; ++i) {
      const int row = pick(1, kRows), col = pick(1, kCols);
      const Attr a = colour();
      switch (pick(0, 2)) {
        case 0:  // a run of one character
          c.repeat(row, col, pick(1, 30), a, character());
          break;
        case 1:  // a block
          c.fill(row, col, std::min(kRows, row + pick(0, 6)), std::min(kCols, col + pick(0, 40)), a, character());
          break;
        default:  // scattered cells
          for (int k = 0; k < 20; ++k) c.put(pick(1, kRows), pick(1, kCols), colour(), character());
          break;
      }
    }
  }

  std::mt19937 random_;
};

// The console as a scene starts: its known cells, a pattern where nothing
// is known, the cursor and the colours of its state.
void showScene(pc::Console& console, const Scene& s, RandomScenes& scenes) {
  pc::ScreenModel& screen = console.screen();
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const Paint& p = s.before.at(row, col);
      screen.at(row, col) =
          p.painted ? pc::Cell{p.ch, p.attr} : pc::Cell{static_cast<std::uint8_t>('A' + (row + col) % 26), 0x35};
    }
  console.write(colourSequence(s.state.attrKnown ? s.state.attr : scenes.colour()));
  console.screen().setCursor(s.state.row, s.state.col);
}

// What the bytes left: the target where it paints, the known cells kept,
// nothing else touched, and the cursor and colours `state` says.
void expectPaintedExactly(const pc::Console& console, const pc::ScreenModel& before, const Scene& s,
                          const TerminalState& state) {
  const pc::ScreenModel& screen = console.screen();
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const pc::Cell& got = screen.at(row, col);
      const Paint shown{got.ch, got.attr, true};
      const Paint& want = s.target.at(row, col);
      const Paint& had = s.before.at(row, col);
      if (want.painted) {
        ASSERT_TRUE(looksAlike(want, shown)) << row << ";" << col << " shows " << int(got.ch) << "/" << int(got.attr);
      } else if (had.painted) {
        ASSERT_TRUE(looksAlike(had, shown)) << row << ";" << col << " changed";
      } else {
        ASSERT_EQ(got, before.at(row, col)) << row << ";" << col << " was not to be touched";
      }
    }
  if (state.cursorKnown) {
    EXPECT_EQ(screen.cursorRow(), state.row);
    EXPECT_EQ(screen.cursorCol(), state.col);
  }
  if (state.attrKnown) {
    EXPECT_EQ(console.ansi().attribute(), state.attr);
  }
}

// Random scenes from `seed`, each encoded by `encodeScene` and checked.
template <typename Encode>
void paintsRandomScenes(unsigned seed, int rounds, Encode encodeScene) {
  RandomScenes scenes(seed);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Scene s = scenes.next();
    pc::Console console;
    showScene(console, s, scenes);
    const pc::ScreenModel shownBefore = console.screen();

    Bytes out;
    TerminalState state = s.state;
    encodeScene(s, state, out);
    console.write(out.bytes);
    expectPaintedExactly(console, shownBefore, s, state);
  }
}

TEST(ScreenEncoder, PaintsTheCanvasAndNothingElseFromAnyKnownState) {
  paintsRandomScenes(20240607, 400,
                     [](const Scene& s, TerminalState& state, Bytes& out) { encode(s.target, s.before, state, out); });
}

// The same for every order of writing encodeBest tries: passes of one
// colour before and after the rest, erases that spill over cells a later
// pass paints.
TEST(ScreenEncoder, PaintsTheCanvasAndNothingElseInEveryOrderOfWriting) {
  paintsRandomScenes(20261222, 200, [](const Scene& s, TerminalState& state, Bytes& out) {
    encodeBest(s.target, s.before, state, out);
  });
}

// After a reset the terminal's own colours are whatever its user chose:
// every cell painted shows its colours on a black-on-white or a
// green-on-black terminal too (a blank its background).
TEST(ScreenEncoder, AfterAResetPaintsTheCanvasOnATerminalOfAnyDefaultColours) {
  RandomScenes scenes(20270102);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Scene s = scenes.next();
    for (const auto& [foreground, background] : {std::pair{0, 7}, std::pair{2, 0}}) {
      pc::ScreenModel screen;
      for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
          const Paint& p = s.before.at(row, col);
          screen.at(row, col) = p.painted ? pc::Cell{p.ch, p.attr} : pc::Cell{'x', 0x35};
        }
      pc::AnsiInterpreter terminal(screen);
      terminal.setDefaultColours(static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background));
      screen.setCursor(s.state.row, s.state.col);
      TerminalState state = s.state;
      Bytes out;
      resetColour(state, out);
      encodeBest(s.target, s.before, state, out);
      terminal.write(out.bytes);
      for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
          const Paint& want = s.target.at(row, col);
          const pc::Cell& got = screen.at(row, col);
          if (want.painted) {
            ASSERT_TRUE(looksAlike(want, Paint{got.ch, got.attr, true}))
                << row << ";" << col << " shows " << int(got.ch) << "/" << int(got.attr) << " on " << foreground << "/"
                << background;
          }
        }
    }
  }
}

// Bytes for the simple cases, where every byte more is waste.
TEST(ScreenEncoder, SpendsNoByteWhereNothingChanges) {
  struct Case {
    const char* name;
    void (*draw)(Canvas& target, Canvas& before);
    std::size_t bytes;
  };
  const Case cases[] = {
      {"a text in the colours and at the place the terminal has",
       [](Canvas& t, Canvas&) { t.text(5, 10, 0x1F, "Hello"); }, 5},
      {"blanks after a bright text keep its foreground",
       [](Canvas& t, Canvas&) {
         t.text(5, 10, 0x1F, "Hi");
         t.repeat(5, 12, 3, 0x17, ' ');
       },
       5},
      {"what the screen shows already",
       [](Canvas& t, Canvas& b) {
         t.text(5, 10, 0x1F, "Same");
         b.text(5, 10, 0x1F, "Same");
       },
       0},
      {"a known cell between two changes is written over, not stepped over",
       [](Canvas& t, Canvas& b) {
         t.text(5, 10, 0x1F, "a b");
         b.put(5, 11, 0x1F, ' ');
       },
       3},
  };
  for (const Case& c : cases) {
    Canvas target, before;
    c.draw(target, before);
    TerminalState state;
    state.cursorKnown = true, state.row = 5, state.col = 10;
    state.attrKnown = true, state.attr = 0x1F;
    ByteCount out;
    encode(target, before, state, out);
    EXPECT_EQ(out.count, c.bytes) << c.name;
  }
}

// The shortest form of each way of writing, as the bytes it comes to.
TEST(ScreenEncoder, WritesEachMoveAndChangeInItsShortestForm) {
  struct Case {
    const char* name;
    void (*draw)(Canvas& target, TerminalState& state);
    std::string bytes;
  };
  const Case cases[] = {
      {"a position in column 1 leaves the column out", [](Canvas& t, TerminalState&) { t.put(12, 1, 0x07, 'x'); },
       "\x1b[12Hx"},
      {"the top left corner is CSI H", [](Canvas& t, TerminalState&) { t.put(1, 1, 0x07, 'x'); }, "\x1b[Hx"},
      {"a position elsewhere names both", [](Canvas& t, TerminalState&) { t.put(1, 5, 0x07, 'x'); }, "\x1b[1;5Hx"},
      {"after column 80 a blank is written before the rest of the row is erased",
       [](Canvas& t, TerminalState& s) {
         s.wrapPending = true, s.cursorKnown = false, s.row = 13, s.col = 1;
         t.repeat(13, 1, kCols, 0x07, ' ');
       },
       " \x1b[K"},
      {"blanks before a character take its colours when that spares a change",
       [](Canvas& t, TerminalState& s) {
         s.cursorKnown = true, s.row = 6, s.col = 58;
         s.attr = 0x7F;  // bright white on grey
         t.repeat(6, 58, 5, 0x2F, ' ');
         t.put(6, 63, 0x2E, 179);  // bright yellow on green
       },
       "\x1b[33;42m     \xb3"},
      {"blanks keep the foreground when nothing follows them",
       [](Canvas& t, TerminalState& s) {
         s.cursorKnown = true, s.row = 6, s.col = 58;
         s.attr = 0x7F;
         t.repeat(6, 58, 5, 0x2E, ' ');
       },
       "\x1b[42m     "},
  };
  for (const Case& c : cases) {
    Canvas target;
    TerminalState state;
    state.attrKnown = true, state.attr = 0x07;
    c.draw(target, state);
    pc::Console console;
    console.write(colourSequence(state.attr));
    console.screen().setCursor(state.row, state.col);
    Bytes out;
    encode(target, Canvas{}, state, out);
    EXPECT_EQ(out.bytes, c.bytes) << c.name;
    // And ANSI.SYS shows what was meant.
    console.write(out.bytes);
    for (int row = target.top(); row <= target.bottom(); ++row)
      for (int col = target.left(); col <= target.right(); ++col) {
        const pc::Cell& got = console.screen().at(row, col);
        if (target.at(row, col).painted) {
          EXPECT_TRUE(looksAlike(target.at(row, col), Paint{got.ch, got.attr, true})) << c.name << " at " << col;
        }
      }
  }
}

// A screen's own order of writing, erasing eagerly or not, paints it too;
// encodeBest takes it only where it is cheaper than the orders it tries.
TEST(ScreenEncoder, PaintsTheCanvasInAnOrderTheLayoutGives) {
  RandomScenes scenes(20261223);
  const encoding::Passes orders[] = {
      encoding::layers({encoding::cellsOf(0x1E)}, {encoding::blanksOf(blue), encoding::blanksOf(black)}, true),
      encoding::layers({}, {encoding::cellsOf(0x2F), encoding::cellsOf(0x20), encoding::blanksOf(green)}, true),
      encoding::layers({encoding::blanksOf(black), encoding::cellsOf(0x70)}, {encoding::blanksOf(lightGrey)}),
  };
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Scene s = scenes.next();
    const encoding::Passes& order = orders[round % std::size(orders)];
    pc::Console console;
    showScene(console, s, scenes);
    const pc::ScreenModel shownBefore = console.screen();

    Bytes out;
    TerminalState state = s.state;
    encoding::encodeInPasses(s.target, s.before, state, out, order);
    console.write(out.bytes);
    expectPaintedExactly(console, shownBefore, s, state);

    ByteCount plain, layered;
    TerminalState plainState = s.state, layeredState = s.state;
    encodeBest(s.target, s.before, plainState, plain);
    encodeBest(s.target, s.before, layeredState, layered, Effort::kEveryOrder, &order);
    EXPECT_LE(layered.count, plain.count);
  }
}

// A small text drawn at run time picks the cheaper of one pass and its
// cells of one colour last: a picture with a shadow down its right edge
// changes colours twice, not twice a row.
TEST(ScreenEncoder, ASmallTextPaintsAColumnOfOneColourInOnePass) {
  ScreenText t;
  for (int row = 3; row <= 6; ++row)
    t.at(row, 17).colour(on(white, black)).repeat(219, 7).colour(on(black, green)).repeat(219, 1);
  TerminalState state;
  Canvas shown;
  const std::string bytes = t.encode(state, shown);
  std::size_t changes = 0;
  for (std::size_t at = bytes.find('m'); at != std::string::npos; at = bytes.find('m', at + 1)) ++changes;
  EXPECT_EQ(changes, 2u) << bytes;
  pc::Console console;
  console.write(bytes);
  for (int row = 3; row <= 6; ++row)
    for (int col = 17; col <= 24; ++col) {
      const pc::Cell& got = console.screen().at(row, col);
      EXPECT_TRUE(looksAlike(t.canvas().at(row, col), Paint{got.ch, got.attr, true})) << row << ";" << col;
    }
  EXPECT_EQ(shown, [&] {
    Canvas c;
    c.overlay(t.canvas());
    return c;
  }());
}

// A text drawn at run time takes the order of writing its layout gives
// where that is cheaper: a column of ranks beside the rows' names.
TEST(ScreenEncoder, ATextTakesTheOrderItsLayoutGives) {
  const auto table = [](bool layered) {
    ScreenText t;
    t.clearFirst(on(lightGrey, black));
    for (int row = 12; row <= 21; ++row)
      t.at(row, 3).colour(on(lightGreen, black)).number(row - 11).colour(on(darkGrey, black)).text(" Tumbla");
    if (layered) t.layers(encoding::layers({encoding::cellsOf(on(lightGreen, black))}, {}));
    return t;
  };
  for (bool layered : {false, true}) {
    const ScreenText t = table(layered);
    TerminalState state;
    Canvas shown;
    const std::string bytes = t.encode(state, shown);
    pc::Console console;
    console.write(bytes);
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        const pc::Cell& got = console.screen().at(row, col);
        ASSERT_TRUE(looksAlike(shown.at(row, col), Paint{got.ch, got.attr, true})) << row << ";" << col;
      }
    if (layered) {
      TerminalState plainState;
      Canvas plainShown;
      EXPECT_LT(bytes.size(), table(false).encode(plainState, plainShown).size());
      EXPECT_NE(t.request(), table(false).request());  // an encoding cache tells them apart
    }
  }
}

}  // namespace
}  // namespace screen
