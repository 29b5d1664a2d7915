// The support notice of the exit sequence, and what the sequence writes
// after it.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/shell.h"
#include "tests/game/board_screens_fixture.h"

namespace tumbla::testing {
namespace {

struct SupportScreen : BoardScreenFixture {
  SupportScreen() {
    fillWithGarbage();
    run([&] { sendSupportScreen(call.term); });
  }
  std::string notice() const {
    std::string all;
    for (int row = 1; row <= 10; ++row) all += text(row, 19, 35) + "\n";
    return all;
  }
};

TEST_F(SupportScreen, FramesANoticeWithAShadowOnAClearedScreen) {
  EXPECT_EQ(cell(1, 19).ch, 201);
  EXPECT_EQ(cell(1, 52).ch, 187);
  EXPECT_EQ(cell(9, 19).ch, 200);
  EXPECT_EQ(cell(9, 52).ch, 188);
  for (int row = 2; row <= 8; ++row) {
    EXPECT_TRUE(cell(row, 19).ch == 186 || cell(row, 19).ch == 199) << row;
    EXPECT_TRUE(cell(row, 52).ch == 186 || cell(row, 52).ch == 182) << row;
  }
  for (int row = 2; row <= 10; ++row) EXPECT_NE(cell(row, 53).ch, ' ') << "shadow, row " << row;
  for (int col = 20; col <= 53; ++col) EXPECT_NE(cell(10, col).ch, ' ') << "shadow, column " << col;
  EXPECT_EQ(cell(1, 53).ch, ' ');
  EXPECT_EQ(cell(10, 19).ch, ' ');
  for (int row = 11; row <= 25; ++row) EXPECT_EQ(screen().rowText(row), repeated(80, ' ')) << row;
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(text(row, 1, 18), repeated(18, ' ')) << row;
    EXPECT_EQ(text(row, 54, 26), repeated(26, ' ')) << row;
  }
}

TEST_F(SupportScreen, TellsTheCallerWhereToGetHelp) {
  EXPECT_NE(notice().find("Tumbla"), std::string::npos) << notice();
  EXPECT_NE(notice().find("sysop of this BBS"), std::string::npos) << notice();
}

// The exit sequence writes its farewell and wipes the rows in its own
// foreground: the notice leaves a black background for both.
TEST_F(SupportScreen, LeavesABlackBackgroundForTheFarewell) {
  t.console.write("\x1b[1;34m\x1b[13;25HNow returning you to...");
  EXPECT_TRUE(shows(screen(), 13, 25, "Now returning you to...", attr(kBlue + kBright, kBlack)));
  t.console.write("\x1b[5;10H\x1b[K");
  EXPECT_TRUE(shows(screen(), 5, 10, repeated(71, ' '), attr(kGrey, kBlack)));
}

}  // namespace
}  // namespace tumbla::testing
