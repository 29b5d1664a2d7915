#include <gtest/gtest.h>

#include <filesystem>

#include "pc/test_pc.h"
#include "pty_process.h"

namespace {

// The built game in a terminal, as a sysop plays it on the bundled sample.
struct LocalGame : ::testing::Test {
  LocalGame() {
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", door.file("tumbla.cfg"));
  }
  std::vector<std::string> command() const {
    return {TUMBLA_BINARY, std::string(SOURCE_ROOT) + "/samples/caller", door.path()};
  }
  pc::TempDir door;
};

TEST_F(LocalGame, MenuInstructionsAndExit) {
  e2e::PtyProcess game(command(), door.path());
  ASSERT_TRUE(game.waitFor("Please Select One")) << game.output();
  game.type("i");
  ASSERT_TRUE(game.waitFor("More")) << game.output();
  game.type("n");
  game.clearOutput();
  ASSERT_TRUE(game.waitFor("The Game Board")) << game.output();
  game.type("e");
  ASSERT_TRUE(game.waitFor("Now returning you to...")) << game.output();
  EXPECT_EQ(game.wait(), 0);
  EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
}

TEST_F(LocalGame, NoParametersShowTheSyntaxScreen) {
  e2e::PtyProcess game({TUMBLA_BINARY}, door.path());
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.output().find("Correct Syntax is..."), std::string::npos) << game.output();
  EXPECT_NE(game.output().find("TUMBLA D:\\RA D:\\Tumbla"), std::string::npos);
  EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode()));
}

TEST_F(LocalGame, AMissingDropFileShowsErrorOne) {
  e2e::PtyProcess game({TUMBLA_BINARY, door.path() + "/nowhere", door.path()}, door.path());
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.output().find("Error #1....Bad or missing path on command line."), std::string::npos) << game.output();
}

TEST_F(LocalGame, AWrongSettingIsNamed) {
  e2e::PtyProcess game(command(), door.path(), {"PC_NAMES=mixed"});
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.output().find("PC_NAMES=mixed"), std::string::npos) << game.output();
}

}  // namespace
