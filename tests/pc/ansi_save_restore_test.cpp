// Save and restore the cursor position (CSI s, CSI u).

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

// Moves the cursor between a save and a restore and checks where it, or the next character, lands.
TEST(AnsiSaveRestore, RestoreReturnsToTheSavedPosition) {
  ScreenScript s;
  s.push("\x1b[5;10H\x1b[s\x1b[20;1Hfar away\x1b[uY");
  EXPECT_TRUE(s.cell(5, 10, 'Y', 0x07));
  EXPECT_TRUE(s.row(20, "far away"));
}

TEST(AnsiSaveRestore, RestoreWithoutASaveGoesHome) {
  ScreenScript s;
  s.push("\x1b[9;9H\x1b[u");
  EXPECT_TRUE(s.cursor(1, 1));
}

TEST(AnsiSaveRestore, OnlyThePositionIsSaved) {
  ScreenScript s;
  s.push("\x1b[1;31m\x1b[s\x1b[0m\x1b[uA");
  // The save was made in bright red, 0x0C. The 0m that follows it must hold after the restore, so
  // A is 0x07.
  EXPECT_TRUE(s.cell(1, 1, 'A', 0x07));
}

TEST(AnsiSaveRestore, TheSaveOutlivesAClearAndASecondSaveReplacesIt) {
  ScreenScript s;
  s.push("\x1b[3;4H\x1b[s\x1b[2J\x1b[u");
  EXPECT_TRUE(s.cursor(3, 4));
  s.push("\x1b[7;8H\x1b[s\x1b[H\x1b[u");
  EXPECT_TRUE(s.cursor(7, 8));
}

}  // namespace
}  // namespace pc::testing
