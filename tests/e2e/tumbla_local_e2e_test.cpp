#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "pc/testing/test_pc.h"
#include "pty_process.h"
#include "rendered_screen.h"

namespace {

// The built game in a terminal, as a sysop plays it on the bundled sample.
struct LocalGame : ::testing::Test {
  // copy_file throws when the sample is missing, so such a test fails before a game is started.
  LocalGame() {
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", door.file("tumbla.cfg"));
  }
  // The order counts: the program, where the drop file is, then the door directory. Tests of other
  // parameters build their own list.
  std::vector<std::string> command() const {
    return {TUMBLA_BINARY, std::string(SOURCE_ROOT) + "/samples/caller", door.path()};
  }
  pc::TempDir door;
};

// True once the terminal shows `text` at row `row`, column `col`.
auto shows(int row, int col, const std::string& text) {
  // Captures by copy, because the returned check outlives the arguments and `text` is often a
  // temporary.
  return [=](const std::string& output) {
    // Renders the whole output again at each call, so text that arrives in pieces is still found.
    // text() takes the column before the row, the reverse of shows().
    return e2e::renderedScreen(output).text(col, row, static_cast<int>(text.size())) == text;
  };
}

TEST_F(LocalGame, MenuInstructionsAndExit) {
  e2e::PtyProcess game(command(), door.path());
  ASSERT_TRUE(game.waitUntil(shows(5, 24, "Please Select One"))) << e2e::renderedScreen(game.output()).dump();
  game.type("i");
  ASSERT_TRUE(game.waitUntil([](const std::string& out) {
    return e2e::renderedScreen(out).dump().find("More") != std::string::npos;
  })) << e2e::renderedScreen(game.output()).dump();
  game.type("n");
  // The raw output still holds the first menu, so only the rendered screen can tell that the board
  // came back.
  ASSERT_TRUE(game.waitUntil(shows(2, 20, "The Game Board"))) << e2e::renderedScreen(game.output()).dump();
  ASSERT_TRUE(game.waitUntil(shows(6, 20, "[I]nstructions"))) << e2e::renderedScreen(game.output()).dump();
  game.type("e");
  ASSERT_TRUE(game.waitUntil(shows(13, 25, "Now returning you to..."))) << e2e::renderedScreen(game.output()).dump();
  EXPECT_EQ(game.wait(), 0);
  EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
}

// A host's node 2 writes DORINFO2.DEF: the directory or the file itself
// as the first parameter, a game started and the top ten reached.
TEST_F(LocalGame, NodeTwosDropFileByItsDirectoryAndByItsPath) {
  pc::TempDir node2;
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/caller/DORINFO1.DEF", node2.file("DORINFO2.DEF"));
  for (const std::string& first : {node2.path(), node2.file("DORINFO2.DEF")}) {
    // The second round must not meet a player file from the first. Removing a file that is not
    // there is no error.
    std::filesystem::remove(door.file("tumbla.dat"));
    e2e::PtyProcess game({TUMBLA_BINARY, first, door.path()}, door.path());
    ASSERT_TRUE(game.waitUntil(shows(5, 24, "Please Select One")))
        << first << e2e::renderedScreen(game.output()).dump();
    game.type("s");
    ASSERT_TRUE(game.waitUntil([](const std::string& out) { return out.find("Roll...") != std::string::npos; }))
        << e2e::renderedScreen(game.output()).dump();
    game.type("\r");
    ASSERT_TRUE(game.waitUntil([](const std::string& out) {
      return e2e::renderedScreen(out).dump().find("<T>ake This Roll") != std::string::npos;
    })) << e2e::renderedScreen(game.output()).dump();
    game.signal(SIGHUP);  // the call ends mid-game
    game.wait();
  }
}

// The sysop's terminal goes away in the middle of a local game: the call
// ends as a caller's hang-up does, with 0, a line in the error log, the
// game not recorded.
TEST_F(LocalGame, AHangUpOfTheConsoleEndsTheCallWithZero) {
  e2e::PtyProcess game(command(), door.path());
  ASSERT_TRUE(game.waitUntil(shows(5, 24, "Please Select One"))) << e2e::renderedScreen(game.output()).dump();
  game.type("s");
  ASSERT_TRUE(game.waitUntil([](const std::string& out) { return out.find("Roll...") != std::string::npos; }))
      << e2e::renderedScreen(game.output()).dump();
  game.signal(SIGHUP);
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(door.read("tumbla-error.log").find("stopped by signal 1 (Hangup): the console of the local game hung up"),
            std::string::npos)
      << door.read("tumbla-error.log");
  EXPECT_EQ(door.read("tumbla.dat"), "") << "no game recorded, no one written in";
}

TEST_F(LocalGame, SeveralDropFilesAndNoDorinfoOneAreNamed) {
  pc::TempDir nodes;
  // Empty files are enough here: the expected message names the files and quotes nothing from
  // them.
  for (const char* name : {"DORINFO2.DEF", "DORINFO3.DEF"}) nodes.write(name, "");
  e2e::PtyProcess game({TUMBLA_BINARY, nodes.path(), door.path()}, door.path());
  game.wait();
  EXPECT_NE(game.output().find("Error #1....Bad or missing path on command line."), std::string::npos) << game.output();
  EXPECT_NE(game.output().find("several drop files in " + nodes.path() + " (DORINFO2.DEF, DORINFO3.DEF)"),
            std::string::npos)
      << game.output();
}

TEST_F(LocalGame, NoParametersShowTheSyntaxScreen) {
  e2e::PtyProcess game({TUMBLA_BINARY}, door.path());
  // The failures have statuses of their own: 64 without parameters, 66 for a missing drop file, 78
  // for a wrong setting.
  EXPECT_EQ(game.wait(), 64);
  const std::string shown = e2e::renderedScreen(game.output()).dump();
  EXPECT_NE(shown.find("Correct Syntax is..."), std::string::npos) << shown;
  EXPECT_NE(shown.find("TUMBLA D:\\RA D:\\Tumbla"), std::string::npos) << shown;
  EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
}

TEST_F(LocalGame, AMissingDropFileShowsErrorOne) {
  e2e::PtyProcess game({TUMBLA_BINARY, door.path() + "/nowhere", door.path()}, door.path());
  EXPECT_EQ(game.wait(), 66);
  EXPECT_NE(game.output().find("Error #1....Bad or missing path on command line."), std::string::npos) << game.output();
}

TEST_F(LocalGame, AWrongSettingIsNamed) {
  e2e::PtyProcess game(command(), door.path(), {"PC_NAMES=mixed"});
  EXPECT_EQ(game.wait(), 78);
  EXPECT_NE(game.output().find("PC_NAMES=mixed"), std::string::npos) << game.output();
}

// At the menu, with the keyboard raw: a crash gives the terminal back from
// the signal handler and the game dies by the signal, so the BBS sees a
// crash; Ctrl-\ (SIGQUIT) ends it through the exit chain with 131.
TEST_F(LocalGame, ACrashCtrlBackslashOrSigtermGivesTheTerminalBack) {
  {
    e2e::PtyProcess game(command(), door.path());
    ASSERT_TRUE(game.waitUntil(shows(5, 24, "Please Select One"))) << e2e::renderedScreen(game.output()).dump();
    // Shows that the mode really was changed; without this, the sameMode check below would also
    // pass for a game that never touched the terminal.
    EXPECT_FALSE(game.terminalMode().c_lflag & ICANON) << "raw at the menu";
    game.signal(SIGSEGV);
    game.wait();
    // Death by the signal is required here, where the two cases below expect an ordinary exit with
    // 128 plus the signal number.
    EXPECT_TRUE(game.killedBy(SIGSEGV));
    EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
  }
  {
    e2e::PtyProcess game(command(), door.path());
    ASSERT_TRUE(game.waitUntil(shows(5, 24, "Please Select One"))) << e2e::renderedScreen(game.output()).dump();
    // Typed as the byte 0x1C, not sent as a signal; the status is 128 + 3 = 131.
    game.type("\x1c");
    EXPECT_EQ(game.wait(), 128 + SIGQUIT);
    EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
    EXPECT_NE(door.read("tumbla-error.log").find("tumbla: stopped by signal 3"), std::string::npos);
  }
  {
    e2e::PtyProcess game(command(), door.path());
    ASSERT_TRUE(game.waitUntil(shows(5, 24, "Please Select One"))) << e2e::renderedScreen(game.output()).dump();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 128 + SIGTERM);
    EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
    // The number tells this stop from the SIGQUIT one above, which used the same door directory.
    EXPECT_NE(door.read("tumbla-error.log").find("tumbla: stopped by signal 15"), std::string::npos);
  }
}

}  // namespace
