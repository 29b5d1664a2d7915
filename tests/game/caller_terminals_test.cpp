// Callers' terminals are not all ANSI.SYS. Some have colours of their own,
// which a reset gives back (black on white, green on black); some take
// UTF-8 (the link's ,utf8 sends it); some take the control range's glyphs
// for the controls they are and neither show them nor move (a telnet under
// luit). Every screen of a call, from the menu through the instructions,
// the high scores and a whole game to the return to the board, shows the
// same cells on each as on ANSI.SYS, the arrows under luit aside.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../screen/golden_screen.h"
#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/cp437.h"
#include "pc/host/link_utf8.h"
#include "screen/glyph.h"
#include "shell_fixture.h"

namespace tumbla::testing {
namespace {

// A whole call's keys from the menu: the thirteen instruction pages, the
// high scores, then a game (two dice rolled again each turn, the next open
// category, Y to a zero), the points box and the high scores again.
std::string keysOfACall() {
  std::string keys = "I" + std::string(13, '\r') + "H\rS\r";
  for (int turn = 1; turn <= 13; ++turn)
    keys += "26662\r\r" + std::string(static_cast<std::size_t>(turn - 1), '2') + "\rY";
  return keys + "\r\r";
}

// What the caller's line carried in that call.
std::string bytesOfACall() {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 10, 0, 0, 0);
  f.call.term.info().speedText = "2400";
  f.call.term.startTimeWatch();
  f.records.playerFile = f.home.file("tumbla.dat");
  f.t.keys.type(keysOfACall());
  EXPECT_EQ(f.t.run([&] { runMainMenu(f.call, f.game, f.records); }), 0) << "the call ended at the board";
  EXPECT_EQ(f.game.turnsUsed, 13);
  return f.link.sent;
}

// A terminal model: a screen and what the line's bytes do to it.
struct TerminalModel {
  explicit TerminalModel(std::uint8_t foreground = 7, std::uint8_t background = 0) : ansi(screen) {
    screen.clear(static_cast<std::uint8_t>(foreground | background << 4));
    ansi.setDefaultColours(foreground, background);
  }
  pc::ScreenModel screen;
  pc::AnsiInterpreter ansi;
};

// Decodes UTF-8 into characters: the controls a terminal acts on (BEL,
// BS, TAB, LF, CR, ESC) act, other controls do nothing, every other
// character is drawn as the code page 437 glyph it is.
struct Utf8Terminal : TerminalModel {
  void write(std::string_view bytes) {
    for (char c : bytes) {
      const auto b = static_cast<std::uint8_t>(c);
      if (pending == 0) {
        if (b < 0x80) {
          character(b);
          continue;
        }
        pending = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        code = b & (0x3F >> pending);
        continue;
      }
      code = (code << 6) | (b & 0x3F);
      if (--pending == 0) character(code);
    }
  }
  void character(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F) {
      if (cp == 7 || cp == 8 || cp == 9 || cp == 10 || cp == 13 || cp == 27)
        ansi.write(std::string(1, static_cast<char>(cp)));
      return;
    }
    const int ch = pc::unicodeToCp437(cp);
    ansi.write(std::string(1, static_cast<char>(ch < 0 ? '?' : ch)));
  }
  int pending = 0;
  char32_t code = 0;
};

// Feeds a call's bytes one at a time to ANSI.SYS and to `other` (which
// gets them through `feed`), and after every byte that changed the screen
// checks each cell with `alike`.
void compareThroughTheCall(const std::string& bytes, TerminalModel& other,
                           const std::function<void(char, TerminalModel&)>& feed,
                           const std::function<bool(const pc::Cell& want, const pc::Cell& got)>& alike,
                           const char* what) {
  TerminalModel ansiSys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint64_t was = ansiSys.screen.version();
    ansiSys.ansi.write(std::string_view(&bytes[i], 1));
    feed(bytes[i], other);
    if (ansiSys.screen.version() == was) continue;
    for (int row = 1; row <= pc::ScreenModel::kRows; ++row)
      for (int col = 1; col <= pc::ScreenModel::kCols; ++col) {
        const pc::Cell& want = ansiSys.screen.at(row, col);
        const pc::Cell& got = other.screen.at(row, col);
        ASSERT_TRUE(alike(want, got)) << what << ": row " << row << ", column " << col << " after byte " << i
                                      << " shows " << int(got.ch) << "/" << int(got.attr) << " for " << int(want.ch)
                                      << "/" << int(want.attr) << "\n"
                                      << ansiSys.screen.dump();
      }
  }
}

bool looksAlike(const pc::Cell& want, const pc::Cell& got) {
  return want.ch == ' ' ? (want.attr & 0x70) == (got.attr & 0x70) : want == got;
}

const auto kAsItIs = [](char byte, TerminalModel& t) { t.ansi.write(std::string_view(&byte, 1)); };

TEST(CallerTerminals, EveryScreenOfACallShowsTheSameCellsOnTerminalsOfAnyColours) {
  const std::string bytes = bytesOfACall();
  for (const golden::DefaultColours& colours : {golden::kBlackOnWhite, golden::kGreenOnBlack}) {
    TerminalModel terminal(colours.foreground, colours.background);
    compareThroughTheCall(bytes, terminal, kAsItIs, looksAlike, colours.name);
  }
}

// What the link's ,utf8 sends, rendered by a UTF-8 terminal: the same
// characters in the same cells and colours, byte for byte of the screen.
TEST(CallerTerminals, EveryScreenOfACallSentInUtf8ShowsTheSameCells) {
  const std::string bytes = bytesOfACall();
  Utf8Terminal utf8;
  compareThroughTheCall(
      bytes, utf8,
      [&utf8](char byte, TerminalModel&) {
        std::vector<char> out;
        pc::appendCp437AsUtf8(std::string_view(&byte, 1), out);
        utf8.write(std::string_view(out.data(), out.size()));
      },
      [](const pc::Cell& want, const pc::Cell& got) { return want == got; }, "UTF-8");
}

// luit takes 24 and 25 for the controls CAN and EM: no arrow, and the
// cursor stays. Whatever follows an arrow still lands where it belongs.
TEST(CallerTerminals, WhereATerminalDoesNotMoveOverAnArrowEveryOtherCellIsRight) {
  const std::string bytes = bytesOfACall();
  TerminalModel luit;
  compareThroughTheCall(
      bytes, luit,
      [](char byte, TerminalModel& t) {
        if (!screen::glyph::inControlRange(static_cast<std::uint8_t>(byte)) || byte == 7 || byte == 8 || byte == 9 ||
            byte == 10 || byte == 13 || byte == 27)
          t.ansi.write(std::string_view(&byte, 1));
      },
      [](const pc::Cell& want, const pc::Cell& got) {
        return screen::glyph::inControlRange(want.ch) || looksAlike(want, got);
      },
      "luit");
}

}  // namespace
}  // namespace tumbla::testing
