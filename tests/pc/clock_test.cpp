/*
 * Checks a clock that a test sets and moves by hand, a string cut at 255 characters with its
 * number parser, and a clock that follows the system's time. The first is compared with fixed
 * values; the last moves while it is read, so only readings taken within one second count.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "pc/dos/clock.h"
#include "pc/dos/counted_string.h"

namespace pc {
namespace {

TEST(TestClock, SetsAndAdvancesAcrossMidnightAndMonths) {
  TestClock clock;
  clock.set(1992, 3, 7, 9, 5, 30, 42);
  EXPECT_EQ(clock.date().year, 1992);
  EXPECT_EQ(clock.date().month, 3);
  EXPECT_EQ(clock.date().day, 7);
  EXPECT_EQ(clock.date().dayOfWeek, 6);  // a Saturday
  EXPECT_EQ(clock.time().hour, 9);
  EXPECT_EQ(clock.time().minute, 5);
  EXPECT_EQ(clock.time().second, 30);
  EXPECT_EQ(clock.time().hundredths, 42);

  clock.set(2025, 12, 31, 23, 59, 59, 99);
  // One more hundredth after 23:59:59.99 carries from the hundredths up to the year.
  clock.advanceMs(10);
  EXPECT_EQ(clock.date().year, 2026);
  EXPECT_EQ(clock.date().month, 1);
  EXPECT_EQ(clock.date().day, 1);
  EXPECT_EQ(clock.time().hour, 0);
  EXPECT_EQ(clock.time().hundredths, 0);
  // Only the advance counts here: the two calls of set leave no mark on it.
  EXPECT_EQ(clock.monotonicMs(), 10);
}

TEST(CountedString, CutsAt255AndParsesTheSharedNumberRule) {
  CountedString s(std::string(300, 'a'));
  EXPECT_EQ(s.size(), 255u);
  s += "more";
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(CountedString("Hello").left(3), "Hel");

  struct Case {
    const char* text;
    // Leading blanks and a minus sign are accepted, but a stray character after the digits spoils
    // the whole text: "3x" gives 0, not 3.
    long value;
  } cases[] = {{"45", 45}, {"  12", 12}, {"-3", -3}, {"", 0}, {"12 ", 0}, {"3x", 0}, {"abc", 0}, {"   ", 0}};
  for (const auto& c : cases) EXPECT_EQ(decimalOrZero(c.text), c.value) << '"' << c.text << '"';
}

// The host's clock is the system's local time, asked many times within a
// second and across seconds. A second that turns while it is read is read
// again (a read never waits).
TEST(HostClock, IsTheSystemsLocalTimeEveryTimeItIsAsked) {
  HostClock clock;
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::time_t before = std::time(nullptr);
    const DosTime time = clock.time();
    const DosDate date = clock.date();
    if (std::time(nullptr) != before) continue;
    std::tm local{};
    ::localtime_r(&before, &local);
    ASSERT_EQ(time.hour, local.tm_hour);
    ASSERT_EQ(time.minute, local.tm_min);
    ASSERT_EQ(time.second, local.tm_sec);
    ASSERT_EQ(date.year, local.tm_year + 1900);
    ASSERT_EQ(date.month, local.tm_mon + 1);
    ASSERT_EQ(date.day, local.tm_mday);
    ASSERT_EQ(date.dayOfWeek, local.tm_wday);
    ++compared;
  }
  // Without this the test would pass with every round skipped and nothing compared.
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace pc
