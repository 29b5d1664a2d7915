/*
 * Checks that the test clock carries date and time fields correctly, then that the counted string
 * keeps its length limit and that text is read as a number by one strict rule.
 */
#include <gtest/gtest.h>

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
  // The day of week is not passed to set(), so it has to be worked out from the date.
  EXPECT_EQ(clock.date().dayOfWeek, 6);  // a Saturday
  EXPECT_EQ(clock.time().hour, 9);
  EXPECT_EQ(clock.time().minute, 5);
  EXPECT_EQ(clock.time().second, 30);
  EXPECT_EQ(clock.time().hundredths, 42);

  clock.set(2025, 12, 31, 23, 59, 59, 99);
  // 10 ms is one hundredth, so 23:59:59.99 carries through every field into the new year.
  clock.advanceMs(10);
  EXPECT_EQ(clock.date().year, 2026);
  EXPECT_EQ(clock.date().month, 1);
  EXPECT_EQ(clock.date().day, 1);
  EXPECT_EQ(clock.time().hour, 0);
  EXPECT_EQ(clock.time().hundredths, 0);
  // Counts the advance alone; setting the clock 33 years ahead adds nothing.
  EXPECT_EQ(clock.monotonicMs(), 10);
}

TEST(CountedString, CutsAt255AndParsesTheSharedNumberRule) {
  CountedString s(std::string(300, 'a'));
  EXPECT_EQ(s.size(), 255u);
  s += "more";
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(CountedString("Hello").left(3), "Hel");

  struct Case {
    // Leading blanks are accepted, but a trailing blank or letter turns the whole value into 0.
    const char* text;
    long value;
  } cases[] = {{"45", 45}, {"  12", 12}, {"-3", -3}, {"", 0}, {"12 ", 0}, {"3x", 0}, {"abc", 0}, {"   ", 0}};
  for (const auto& c : cases) EXPECT_EQ(decimalOrZero(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace pc
