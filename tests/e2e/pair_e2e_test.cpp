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

#include "pc/testing/test_pc.h"
#include "pty_process.h"
#include "rendered_screen.h"
#include "tcp_caller.h"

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

// Row 17 from column 6 shows the minutes a caller with `limit` minutes has
// left at the first roll: two minutes of margin, less the minutes that
// passed since the game started (none, unless the host's clock turned a
// minute meanwhile).
::testing::AssertionResult showsMinutesLeft(const pc::ScreenModel& screen, int limit, long startMinute) {
  const std::string shown = screen.text(6, 17, 7);
  for (long e = 0; e <= minuteNow() - startMinute; ++e) {
    if (shown.rfind(std::to_string(limit - 2 - e) + " min.", 0) == 0) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "row 17 shows \"" << shown << "\" for a limit of " << limit << "\n"
                                       << screen.dump();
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
  const char* dropFile;   // fixture name
  const char* writtenAs;  // the name the BBS gives it
  const char* inputKind;
  const char* fullName;  // on the sysop's status line
  int minutesLeft;       // in the drop file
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
    return s.text(4, 24, nameLength) == c.fullName;  // the sysop's status row
  });
  EXPECT_EQ(title.text(4, 24, nameLength), c.fullName) << title.dump();

  tumbla.type("\r");  // the first roll
  const pc::ScreenModel board = waitForScreen(
      tumbla, [](const pc::ScreenModel& s) { return s.text(6, 17, 1) != " " || s.text(31, 9, 5) == "Sorry"; });
  EXPECT_TRUE(showsMinutesLeft(board, c.minutesLeft, startMinute));

  tumbla.type("qy");  // quit the game
  EXPECT_EQ(tumbla.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(DropFiles, DropmendThenTumbla,
                         ::testing::Values(PairCase{"DoorSys", "pair_door.sys", "DOOR.SYS", "/D", "JOHN Q PUBLIC", 45},
                                           PairCase{"Callinfo", "pair_callinfo.bbs", "CALLINFO.BBS", "/C",
                                                    "MARY ANN SMITH-JONES", 60}),
                         [](const auto& test) { return std::string(test.param.name); });

// A caller on COM1 at 19200: the game opens the port the drop file names
// (wired here to a loopback TCP caller) and both ends see the same call.
TEST(DropmendThenTumblaOnTheLine, ACallerOnCom1At19200) {
  pc::TempDir node;
  node.write("DOOR.SYS", fixture("pair_door_remote.sys"));
  node.write("dropmend.cfg", "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\n\r\n");
  std::filesystem::create_directory(node.file("door"));
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", node.file("door/tumbla.cfg"));
  e2e::PtyProcess dropmend({DROPMEND_BINARY, "0", "door", "/D"}, node.path(), {"PC_CONSOLE=none"});
  ASSERT_EQ(dropmend.wait(), 0) << dropmend.output();

  e2e::TcpCaller caller;
  const int port = caller.listen();
  const long startMinute = minuteNow();
  e2e::PtyProcess tumbla({TUMBLA_BINARY, node.file("door"), node.file("door")}, node.file("door"),
                         {"PC_COM1=connect:127.0.0.1:" + std::to_string(port)});
  ASSERT_TRUE(caller.accept());
  ASSERT_TRUE(caller.waitForText("Please Select One")) << caller.screen().dump();
  caller.type("s");
  ASSERT_TRUE(caller.waitForText("Roll...")) << caller.screen().dump();
  const pc::ScreenModel local =
      waitForScreen(tumbla, [](const pc::ScreenModel& s) { return s.text(4, 24, 13) == "JOHN Q PUBLIC"; });
  EXPECT_EQ(local.text(4, 24, 13), "JOHN Q PUBLIC") << local.dump();
  EXPECT_NE(local.rowText(24).find("Baud 19200 "), std::string::npos) << "the speed the drop file gave\n"
                                                                      << local.dump();

  caller.markSeen();
  caller.type("\r");  // the first roll
  ASSERT_TRUE(caller.waitFor([](const pc::ScreenModel& s) { return s.text(6, 17, 1) != " "; }))
      << caller.screen().dump();
  EXPECT_TRUE(showsMinutesLeft(caller.screen(), 45, startMinute));

  caller.type("qy");
  EXPECT_TRUE(caller.waitForEnd());
  EXPECT_EQ(tumbla.wait(), 0);
}

}  // namespace
