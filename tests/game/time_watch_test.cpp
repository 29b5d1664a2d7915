#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace tumbla {
namespace {

using testing::ShellFixture;

TEST(TimeWatch, CountsDownWithATwoMinuteMargin) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 10, 0);
  f.door.term.startTimeWatch();
  f.door.term.updateMinutesLeft();
  EXPECT_EQ(f.door.term.minutesLeftText(), "28");
  f.t.clock.set(1992, 3, 7, 10, 28);
  f.door.term.updateMinutesLeft();
  EXPECT_EQ(f.door.term.minutesLeftText(), "0");
  f.t.clock.set(1992, 3, 7, 10, 31);
  f.door.term.updateMinutesLeft();
  EXPECT_EQ(f.door.term.minutesLeftText(), "-3");
}

TEST(TimeWatch, ACallOverMidnightKeepsCountingDown) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 23, 50);
  f.door.term.startTimeWatch();
  f.t.clock.set(1992, 3, 8, 0, 5);
  f.door.term.updateMinutesLeft();
  EXPECT_EQ(f.door.term.minutesLeft(), 13);
  f.t.clock.set(1992, 3, 8, 0, 18);
  f.door.term.updateMinutesLeft();
  EXPECT_EQ(f.door.term.minutesLeft(), 0);
}

TEST(TimeWatch, ClockAndDateTexts) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 9, 5);
  EXPECT_EQ(f.door.term.clockDigitsText(), "0905");
  EXPECT_EQ(f.door.term.clockText(), "09:05");
  f.door.term.currentDateText();
  EXPECT_EQ(f.door.term.todayText(), "03-07-1992");
}

TEST(WatchTime, ShowsEachWarningOnceAtItsMinute) {
  ShellFixture f;
  std::vector<std::string> seen;
  f.t.idle.onWait = [&](bool) { seen.push_back(f.text(32, 9, 15)); };
  f.door.info.timeLimitText = "6";  // 4 minutes left at the start
  f.door.term.startTimeWatch();
  f.door.term.updateMinutesLeft();
  watchTime(f.door);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(f.text(6, 17, 6), "4 min.");

  f.t.clock.advanceMs(2 * 60000);  // the caller sat at a prompt through minute 3
  f.door.term.updateMinutesLeft();
  watchTime(f.door);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "2 Minutes Left!");
  EXPECT_FALSE(f.door.warnedThree);
  EXPECT_EQ(f.text(32, 9, 15), std::string(15, ' ')) << "the warning is erased after its pause";

  watchTime(f.door);  // the same minute again: no second warning
  EXPECT_EQ(seen.size(), 1u);
}

TEST(WatchTime, ALimitOfThreeWarnsOfTheLastMinuteAtOnce) {
  ShellFixture f;
  std::vector<std::string> seen;
  f.t.idle.onWait = [&](bool) { seen.push_back(f.text(32, 9, 14)); };
  f.door.info.timeLimitText = "3";
  f.door.term.startTimeWatch();
  f.door.term.updateMinutesLeft();
  watchTime(f.door);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], "1 Minute Left!");
}

TEST(WatchTime, ALimitOfTwoOrLessEndsTheGameAtOnce) {
  for (const char* limit : {"2", "1", "0", ""}) {
    ShellFixture f;
    std::vector<std::string> seen;
    f.t.idle.onWait = [&](bool) { seen.push_back(f.text(31, 9, 16)); };
    f.door.info.timeLimitText = limit;
    f.door.term.startTimeWatch();
    f.door.term.updateMinutesLeft();
    EXPECT_EQ(f.t.run([&] { watchTime(f.door); }), 0) << limit;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "Sorry-Time is Up") << limit;
  }
}

TEST(WatchTime, TheBellGoesToTheModemOnly) {
  ShellFixture f;
  f.door.info.speedText = "2400";
  f.door.info.timeLimitText = "5";  // 3 left
  f.door.term.startTimeWatch();
  f.door.term.updateMinutesLeft();
  watchTime(f.door);
  EXPECT_NE(f.link.sent.find('\x07'), std::string::npos);
  EXPECT_EQ(f.t.console.screen().rowText(9).find('\x07'), std::string::npos);
}

}  // namespace
}  // namespace tumbla

namespace tumbla {
namespace {

TEST(TimeWatch, KeysTypedAheadStillBringTheCountUpToDate) {
  testing::ShellFixture f;
  f.t.clock.set(1992, 3, 7, 10, 0);
  f.door.term.startTimeWatch();
  f.t.keys.type("S\r");
  f.door.term.readKey();
  EXPECT_EQ(f.door.term.minutesLeftText(), "28");
  f.t.clock.set(1992, 3, 7, 10, 5);
  f.door.term.readKey();
  EXPECT_EQ(f.door.term.minutesLeftText(), "23");
}

}  // namespace
}  // namespace tumbla

namespace tumbla {
namespace {

TEST(WatchTime, AShorterCountLeavesNothingOfTheLongerOne) {
  testing::ShellFixture f;
  f.door.info.timeLimitText = "102";
  f.door.term.startTimeWatch();
  f.door.term.updateMinutesLeft();
  watchTime(f.door);
  EXPECT_EQ(f.text(6, 17, 8), "100 min.");
  f.t.clock.advanceMs(60000);
  f.door.term.updateMinutesLeft();
  watchTime(f.door);
  EXPECT_EQ(f.text(6, 17, 8), "99 min. ");
}

}  // namespace
}  // namespace tumbla
