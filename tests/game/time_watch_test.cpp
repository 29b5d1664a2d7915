/*
 * Checks the count of minutes a caller has left and the warnings that go with it. startTimeWatch
 * begins a count from timeLimitText, updateMinutesLeft brings it up to date from the clock, and
 * watchTime shows it and acts on it, so the tests call them in that order. The count is two
 * minutes less than the limit; when none are left, watchTime ends the run with 0. readKey updates
 * the count too.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace tumbla {
namespace {

using testing::ShellFixture;

TEST(TimeWatch, CountsDownWithATwoMinuteMargin) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 10, 0);
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  // 28 is the fixture's limit of 30 minutes less the margin of 2. The count does not stop at zero:
  // at 10:31 it is 30 - 2 - 31 = -3.
  EXPECT_EQ(f.call.term.minutesLeftText(), "28");
  f.t.clock.set(1992, 3, 7, 10, 28);
  f.call.term.updateMinutesLeft();
  EXPECT_EQ(f.call.term.minutesLeftText(), "0");
  f.t.clock.set(1992, 3, 7, 10, 31);
  f.call.term.updateMinutesLeft();
  EXPECT_EQ(f.call.term.minutesLeftText(), "-3");
}

// The count is kept from one minute to the next; a watch started again
// within the minute counts from its own limit at once.
TEST(TimeWatch, AWatchStartedAgainCountsFromItsOwnLimit) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 10, 0);
  f.call.term.updateMinutesLeft();  // before any watch: keys read at the start
  f.call.term.info().timeLimitText = "6";
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  EXPECT_EQ(f.call.term.minutesLeftText(), "4");
  f.call.term.info().timeLimitText = "20";
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  // 20 - 2 = 18. The clock still stands at 10:00, so a count kept from the first watch would say
  // 4.
  EXPECT_EQ(f.call.term.minutesLeftText(), "18");
}

TEST(TimeWatch, ACallOverMidnightKeepsCountingDown) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 23, 50);
  f.call.term.startTimeWatch();
  f.t.clock.set(1992, 3, 8, 0, 5);
  f.call.term.updateMinutesLeft();
  // From 23:50 to 00:05 is 15 minutes, and 28 - 15 = 13; a plain difference of the two times of
  // day would be negative.
  EXPECT_EQ(f.call.term.minutesLeft(), 13);
  f.t.clock.set(1992, 3, 8, 0, 18);
  f.call.term.updateMinutesLeft();
  EXPECT_EQ(f.call.term.minutesLeft(), 0);
}

TEST(TimeWatch, ClockAndDateTexts) {
  ShellFixture f;
  f.t.clock.set(1992, 3, 7, 9, 5);
  EXPECT_EQ(f.call.term.clockDigitsText(), "0905");
  EXPECT_EQ(f.call.term.clockText(), "09:05");
  f.call.term.currentDateText();
  EXPECT_EQ(f.call.term.todayText(), "03-07-1992");
}

TEST(WatchTime, ShowsEachWarningOnceAtItsMinute) {
  ShellFixture f;
  std::vector<std::string> seen;
  // A warning stays up for a pause, so reading its place as a wait begins catches it before it is
  // erased. With no warning there is no wait, and seen stays empty.
  f.t.idle.onWait = [&](bool) { seen.push_back(f.text(32, 9, 15)); };
  f.call.term.info().timeLimitText = "6";  // 4 minutes left at the start
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  watchTime(f.call);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(f.text(6, 17, 6), "4 min.");

  f.t.clock.advanceMs(2 * 60000);  // the caller sat at a prompt through minute 3
  f.call.term.updateMinutesLeft();
  watchTime(f.call);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "2 Minutes Left!");
  // 4 - 2 = 2, and no call of watchTime fell in minute 3, so that warning is passed over and not
  // shown late.
  EXPECT_FALSE(f.call.warned.three);
  EXPECT_EQ(f.text(32, 9, 15), std::string(15, ' ')) << "the warning is erased after its pause";

  watchTime(f.call);  // the same minute again: no second warning
  EXPECT_EQ(seen.size(), 1u);
}

TEST(WatchTime, ALimitOfThreeWarnsOfTheLastMinuteAtOnce) {
  ShellFixture f;
  std::vector<std::string> seen;
  f.t.idle.onWait = [&](bool) { seen.push_back(f.text(32, 9, 14)); };
  f.call.term.info().timeLimitText = "3";
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  watchTime(f.call);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], "1 Minute Left!");
}

// Less the margin, limits of 2, 1 and 0 leave 0, -1 and -2 minutes, so the first call of watchTime
// ends the run.
TEST(WatchTime, ALimitOfTwoOrLessEndsTheGameAtOnce) {
  for (const char* limit : {"2", "1", "0", ""}) {
    ShellFixture f;
    std::vector<std::string> seen;
    f.t.idle.onWait = [&](bool) { seen.push_back(f.text(31, 9, 16)); };
    f.call.term.info().timeLimitText = limit;
    f.call.term.startTimeWatch();
    f.call.term.updateMinutesLeft();
    EXPECT_EQ(f.t.run([&] { watchTime(f.call); }), 0) << limit;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "Sorry-Time is Up") << limit;
  }
}

TEST(WatchTime, TheBellGoesToTheModemOnly) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.call.term.info().timeLimitText = "5";  // 3 left
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  watchTime(f.call);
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
  f.call.term.startTimeWatch();
  // Both keys are there at once, so neither read has to wait; readKey must bring the count up to
  // date all the same.
  f.t.keys.type("S\r");
  f.call.term.readKey();
  EXPECT_EQ(f.call.term.minutesLeftText(), "28");
  f.t.clock.set(1992, 3, 7, 10, 5);
  f.call.term.readKey();
  EXPECT_EQ(f.call.term.minutesLeftText(), "23");
}

}  // namespace
}  // namespace tumbla

namespace tumbla {
namespace {

TEST(WatchTime, AShorterCountLeavesNothingOfTheLongerOne) {
  testing::ShellFixture f;
  f.call.term.info().timeLimitText = "102";
  f.call.term.startTimeWatch();
  f.call.term.updateMinutesLeft();
  watchTime(f.call);
  EXPECT_EQ(f.text(6, 17, 8), "100 min.");
  f.t.clock.advanceMs(60000);
  f.call.term.updateMinutesLeft();
  watchTime(f.call);
  // The new text is one character shorter, so a blank has to cover the old full stop.
  EXPECT_EQ(f.text(6, 17, 8), "99 min. ");
}

}  // namespace
}  // namespace tumbla

namespace tumbla {
namespace {

// A prompt waits without a tick: the PC wakes when the clock's minute
// changes, and the warnings and the time-up come with the key that ends
// the wait at the count of that very moment.
TEST(WatchTime, APromptWakesAtEachMinuteAndTheWarningsKeepTheirMoments) {
  struct Case {
    std::int64_t pauseMs;  // before the key, from 10:00:30
    long minutesLeft;
    const char* shown;  // at row 9 during the pause that follows
    // A key after 30000 ms comes just as the minute changes, at 10:01:00, and ends the wait, so no
    // second wait begins there. After 89990 ms it comes at 10:01:59.99, one wake later and still
    // with 1 minute left.
    std::vector<std::string> waitsFrom;
  } cases[] = {
      {29990, 2, "2 Minutes Left!", {"10:00:30.00"}},
      {30000, 1, "1 Minute Left!", {"10:00:30.00"}},
      {89990, 1, "1 Minute Left!", {"10:00:30.00", "10:01:00.00"}},
      {90000, 0, "Sorry-Time is Up", {"10:00:30.00", "10:01:00.00"}},
  };
  for (const Case& c : cases) {
    testing::ShellFixture f;
    f.t.clock.set(1992, 3, 7, 10, 0, 30);
    f.call.term.info().timeLimitText = "4";  // 2 minutes left at 10:00, none at 10:02
    f.call.term.startTimeWatch();
    f.t.keys.pauseMs(c.pauseMs);
    f.t.keys.type("x");
    std::vector<std::string> waits;
    f.t.idle.onWait = [&](bool) {
      const pc::DosTime t = f.t.clock.time();
      char text[16];
      std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
      waits.push_back(text);
    };
    f.call.term.readKey();
    EXPECT_EQ(waits, c.waitsFrom) << c.pauseMs << ": no wake but at a minute's change";
    EXPECT_EQ(f.call.term.minutesLeft(), c.minutesLeft) << c.pauseMs;

    std::string seen;
    f.t.idle.onWait = [&](bool) {
      // Keeps the first pause only, since a later wait may find the row erased or changed.
      if (seen.empty()) seen = f.text(31, 9, 16);
    };
    f.t.run([&] { watchTime(f.call); });
    // The time-up text starts in column 31 and the warnings in column 32, hence a search and not a
    // comparison.
    EXPECT_NE(seen.find(c.shown), std::string::npos) << c.pauseMs << ": " << seen;
  }
}

}  // namespace
}  // namespace tumbla
