// The two programs as a door script runs them under a BBS that writes only
// DOOR.SYS or CALLINFO.BBS: the built dropmend writes DORINFO1.DEF with door
// type 0, then the built tumbla plays on it and greets the right caller
// with the right time limit. Keys go in as soon as a screen asks for them,
// as a caller typing ahead sends them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/test_pc.h"
#include "pty_process.h"
#include "rendered_screen.h"

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURES) + "/converter/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The minute of the host's day: the game counts the caller's minutes on it.
long minuteNow() {
  using namespace std::chrono;
  return duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
}

// Reads the game's output until the screen shows what `shows` looks for.
template <typename Shows>
pc::ScreenModel waitForScreen(e2e::PtyProcess& game, Shows shows) {
  pc::ScreenModel screen = e2e::renderedScreen(game.output());
  for (int guard = 0; guard < 200 && !shows(screen); ++guard) {
    game.waitFor("\x01", 50);
    screen = e2e::renderedScreen(game.output());
  }
  return screen;
}

struct PairCase {
  const char* name;
  const char* dropFile;      // fixture name
  const char* writtenAs;     // the name the BBS gives it
  const char* inputKind;
  const char* fullName;      // on the sysop's status line
  int minutesLeft;           // in the drop file
};

class DropmendThenTumbla : public ::testing::TestWithParam<PairCase> {};

TEST_P(DropmendThenTumbla, TheGameGreetsTheCallerWithTheTimeLimit) {
  const PairCase& c = GetParam();
  pc::TempDir node;  // the BBS node's directory, where the drop file lies
  node.write(c.writtenAs, fixture(c.dropFile));
  node.write("dropmend.cfg", "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\n\r\n");
  std::filesystem::create_directory(node.file("door"));
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", node.file("door/tumbla.cfg"));

  e2e::PtyProcess dropmend({DROPMEND_BINARY, "0", "door", c.inputKind}, node.path(), {"PC_CONSOLE=none"});
  ASSERT_EQ(dropmend.wait(), 0) << dropmend.output();
  ASSERT_TRUE(std::filesystem::exists(node.file("door/dorinfo1.def")));

  const long startMinute = minuteNow();
  e2e::PtyProcess tumbla({TUMBLA_BINARY, node.file("door"), node.file("door")}, node.file("door"));
  const int nameLength = static_cast<int>(std::string(c.fullName).size());
  ASSERT_TRUE(tumbla.waitFor("Please Select One")) << tumbla.output();
  tumbla.type("s");
  const pc::ScreenModel title = waitForScreen(tumbla, [&](const pc::ScreenModel& s) {
    return s.text(4, 25, nameLength) == c.fullName;  // the sysop's status line
  });
  EXPECT_EQ(title.text(4, 25, nameLength), c.fullName) << title.dump();

  tumbla.type("\r");  // the first roll
  const pc::ScreenModel board = waitForScreen(tumbla, [](const pc::ScreenModel& s) {
    return s.text(6, 17, 1) != " " || s.text(31, 9, 5) == "Sorry";
  });
  const long elapsed = minuteNow() - startMinute;
  // Two minutes of margin, less the minutes that passed (none, unless the
  // host's clock turned a minute meanwhile).
  const std::string shown = board.text(6, 17, 7);
  bool matched = false;
  for (long e = 0; e <= elapsed && !matched; ++e) {
    const std::string expected = std::to_string(c.minutesLeft - 2 - e) + " min.";
    matched = shown.rfind(expected, 0) == 0;
  }
  EXPECT_TRUE(matched) << "row 17 shows \"" << shown << "\" for a limit of " << c.minutesLeft << "\n" << board.dump();

  tumbla.type("qy");  // quit the game
  EXPECT_EQ(tumbla.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    DropFiles, DropmendThenTumbla,
    ::testing::Values(PairCase{"DoorSys", "pair_door.sys", "DOOR.SYS", "/D", "JOHN Q PUBLIC", 45},
                      PairCase{"Callinfo", "pair_callinfo.bbs", "CALLINFO.BBS", "/C", "MARY ANN SMITH-JONES", 60}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
