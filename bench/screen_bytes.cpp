// Bytes on the line: what each screen costs a caller, and a whole game from
// the menu to the caller's return to the board. A caller at 2400 bps waits
// about 4 ms for every byte, so these are the figures to keep small.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/counting_link.h"
#include "converter/screens/banner_screen.h"
#include "converter/screens/syntax_screen.h"
#include "game/screens/board_screens.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace {

using bench::CountingLink;

struct Line {
  Line() {
    t.clock.set(1992, 3, 7, 10, 0, 0, 0);
    call.term.info().speedText = "2400 BAUD";
    call.term.info().callerFirstName = "JOHN";
    call.term.info().callerLastName = "SMITH";
    call.term.info().timeLimitText = "60";
    records.playerFile = dir.file("tumbla.dat");
    call.term.startTimeWatch();
  }
  // Bytes sent while `step` runs, until it ends or the keys run out.
  template <typename Step>
  std::size_t sent(std::string_view keys, Step&& step) {
    t.keys.type(keys);
    const std::size_t before = link.bytes;
    t.run(std::forward<Step>(step));
    return link.bytes - before;
  }
  pc::TestPc t;
  pc::TempDir dir;
  CountingLink link;
  tumbla::Call call{t.pc, link};
  tumbla::Game game;
  tumbla::Records records;
};

std::size_t total(const std::vector<std::string_view>& pieces) {
  std::size_t n = 0;
  for (std::string_view p : pieces) n += p.size();
  return n;
}

// A whole game: the title box, thirteen turns (two dice rolled again, then
// a third roll, then the next open category), the points box, the top ten
// and the exit sequence.
std::string keysOfAGame() {
  std::string keys = "\r";
  for (int turn = 1; turn <= 13; ++turn)
    keys += "26662\r\r" + std::string(static_cast<std::size_t>(turn - 1), '2') + "\rY";
  return keys + "\r\r";
}

}  // namespace

// What the same screen cost as it was sent before the encoder learnt
// erases, passes and what the screen shows (the bytes kept beside the
// golden screens), or 0 where none were kept.
std::size_t before(const char* name) {
  std::ifstream in(std::string(SOURCE_ROOT) + "/tests/fixtures/screens/before/" + name + ".ans", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {}).size();
}

int main() {
  std::printf("%-28s %8s %8s\n", "screen", "before", "now");
  auto row = [](const char* name, std::size_t was, std::size_t bytes) {
    std::printf("%-28s %8zu %8zu\n", name, was, bytes);
  };
  row("board (menu screen)", before("menu_screen"), tumbla::menuScreen().size());
  row("menu box (screen unknown)", before("menu_box"), tumbla::menuBoxScreen().size());
  row("board repaint", before("board_repaint"), tumbla::boardRepaint().size());
  row("title box (screen unknown)", before("title_box"), tumbla::titleBoxScreen().size());
  {
    Line call;
    call.sent("", [&] { tumbla::sendMenuScreen(call.call.term); });
    row("title box (after the board)", before("title_box"),
        call.sent("", [&] { tumbla::sendTitleBox(call.call.term); }));
  }
  row("points box", before("points_box"), tumbla::pointsBoxScreen().size());
  row("support screen", before("support_screen"), tumbla::supportScreen().size());
  row("syntax screen (local)", before("tumbla_syntax"), tumbla::syntaxScreen().size());
  row("dropmend banner (local)", before("dropmend_banner"), total(dropmend::bannerScreen()));
  row("dropmend syntax (local)", before("dropmend_syntax"), total(dropmend::syntaxScreen()));
  {
    // The thirteen pages over the menu and the menu box again after the last.
    Line call;
    row("instructions, 13 pages", 4875,
        call.sent(std::string(13, '\r'), [&] { tumbla::showInstructions(call.call.term); }));
  }
  {
    Line call;
    row("top ten (empty file)", before("top_ten_empty"),
        call.sent("\r", [&] { tumbla::showTopTen(call.call.term, call.records); }));
  }
  {
    // Measured with this bench on the encoding before.
    Line call;
    call.link.countUtf8 = true;
    const std::size_t menu = call.sent("", [&] { tumbla::sendMenuScreen(call.call.term); });
    const std::size_t game = call.sent(keysOfAGame(), [&] { tumbla::startGame(call.call, call.game, call.records); });
    row("whole game", 52333, menu + game);
    std::printf("%-28s %8s %8zu\n", "whole game in UTF-8 (,utf8)", "-", call.link.utf8Bytes);
  }
  return 0;
}
