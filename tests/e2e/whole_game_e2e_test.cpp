#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/testing/test_pc.h"
#include "pty_process.h"

namespace {

// A whole game at the local keyboard of the built game, as a caller plays
// it: S at the menu, thirteen turns, the points box. The keys are typed
// ahead of the screens. Disabled while the minutes left are first counted
// only when a key wait finds no key: typed-ahead keys reach the first roll
// with a count of 0, and the game ends there with "Sorry-Time is Up".
TEST(WholeGameAtTheKeyboard, SThirteenTurnsAndThePointsBox) {
  pc::TempDir door;
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", door.file("tumbla.cfg"));
  e2e::PtyProcess game({TUMBLA_BINARY, std::string(SOURCE_ROOT) + "/samples/caller", door.path()}, door.path());
  ASSERT_TRUE(game.waitFor("Please Select One")) << game.output();
  game.type("s");
  ASSERT_TRUE(game.waitFor("Roll...")) << game.output();
  game.type("\r");  // the title box
  for (int turn = 1; turn <= 13; ++turn) {
    // Dice 1 and 4 down and rolled, the third roll with every die held,
    // then category `turn` counted from Ones; Y answers a zero prompt and
    // is ignored anywhere else.
    game.type("26662\r\r" + std::string(turn - 1, '2') + "\rY");
  }
  ASSERT_TRUE(game.waitFor("Points")) << game.output();
  ASSERT_TRUE(game.waitFor("to see High Scores.")) << game.output();
  game.type("\r");
  game.type("\r");  // the top ten
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.output().find("Now returning you to..."), std::string::npos);
  EXPECT_NE(door.read("tumbla.dat").find("JOHN SAMPLE"), std::string::npos) << "the game was recorded";
}

}  // namespace
