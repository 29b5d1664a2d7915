/*
 * Pins down the text rules of a caller record with no converter run around it: splitting a name
 * line and joining it again, reading yes or no out of two text fields, parsing decimal numbers and
 * writing the clock's date and time. The name split is a parameterised suite over its table; the
 * other tables are looped over inside their tests. The test clock is set anew for each case, so
 * the results don't depend on the day of the run.
 */
#include "converter/caller_record.h"

#include <gtest/gtest.h>

#include "pc/dos/clock.h"

namespace dropmend {
namespace {

struct NameCase {
  const char* line;
  const char* firstName;
  const char* lastName;
};

class NameSplit : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameSplit, SplitsAtTheFirstBlank) {
  CallerRecord caller;
  caller.setName(GetParam().line);
  EXPECT_EQ(caller.firstName, GetParam().firstName);
  EXPECT_EQ(caller.lastName, GetParam().lastName);
}

// Blanks in front are skipped before the dividing blank is looked for, so "  JOHN SMITH" splits
// like "JOHN SMITH"; a trailing blank leaves the last name empty.
INSTANTIATE_TEST_SUITE_P(
    Names, NameSplit,
    ::testing::Values(NameCase{"JOHN", "JOHN", ""},  // no blank: the first name
                      NameCase{"Madonna", "Madonna", ""},
                      NameCase{"MARY ANN SMITH-JONES", "MARY", "ANN SMITH-JONES"},              // three words
                      NameCase{"ABCDEFGHIJKLMNOPQRST SMITH", "ABCDEFGHIJKLMNOPQRST", "SMITH"},  // long first word whole
                      NameCase{"JOHN SMITHERSON-WORTHINGTON", "JOHN", "SMITHERSON-WORT"},       // last name cut to 15
                      NameCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},  // one word whole
                      NameCase{" LEADING", "LEADING", ""}, NameCase{"  JOHN SMITH", "JOHN", "SMITH"},
                      NameCase{"TRAILING ", "TRAILING", ""}, NameCase{"", "", ""}));

TEST(CallerRecord, FullNameHasABlankOnlyBetweenTwoParts) {
  CallerRecord caller;
  caller.firstName = "Madonna";
  EXPECT_EQ(caller.fullName(), "Madonna");
  // The record is reused, so emptying the first name leaves the last one alone; a blank joined
  // regardless would give " JOHN".
  caller.firstName = "";
  caller.lastName = "JOHN";
  EXPECT_EQ(caller.fullName(), "JOHN");
  caller.firstName = "MARY";
  caller.lastName = "ANN SMITH-JONES";
  EXPECT_EQ(caller.fullName(), "MARY ANN SMITH-JONES");
  EXPECT_EQ(CallerRecord{}.fullName(), "");
}

TEST(CallerRecord, ColourAndLocalAreExactUpperCaseTexts) {
  struct Case {
    const char* text;
    bool colour;
    bool local;
  };
  const Case cases[] = {
      {"COLOR", true, false}, {"GR", true, false},     {"Color", false, false}, {"gr", false, false},
      {"MONO", false, false}, {"NG", false, false},    {"", false, false},      {"COLOR ", false, false},
      {"LOCAL", false, true}, {"Local", false, false}, {"REMOT", false, false}, {"LOCAL ", false, false},
  };
  // The same text goes into both fields, which also shows that neither answer takes the other's
  // word: "LOCAL" is not colour.
  for (const Case& c : cases) {
    CallerRecord caller;
    caller.graphicsMode = c.text;
    caller.localRemote = c.text;
    EXPECT_EQ(caller.usesColour(), c.colour) << '"' << c.text << '"';
    EXPECT_EQ(caller.isLocalCall(), c.local) << '"' << c.text << '"';
  }
}

TEST(CallerRecord, DecimalValue) {
  struct Case {
    const char* text;
    long value;
  };
  // Blanks in front and a sign are accepted, but a stray character at the end makes the whole
  // value 0, as in "4a". 65537 would come out as 1 if it were kept in 16 bits.
  const Case cases[] = {{"45", 45}, {" 45", 45}, {"45 ", 0}, {"", 0},    {"-5", -5},      {"+7", 7},
                        {"4a", 0},  {"-", 0},    {"  ", 0},  {"007", 7}, {"65537", 65537}};
  for (const Case& c : cases) EXPECT_EQ(decimalValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(CallerRecord, DatesAndTimeFromTheClock) {
  struct Case {
    int year, month, day, hour, minute;
    const char* mmddyy;
    const char* yymmdd;
    const char* time;
  };
  const Case cases[] = {
      {2007, 3, 9, 8, 5, "03-09-07", "070309", "08:05"},
      {2005, 12, 25, 23, 59, "12-25-05", "051225", "23:59"},
      {1993, 1, 1, 0, 0, "01-01-93", "930101", "00:00"},
      {2026, 10, 31, 12, 30, "10-31-26", "261031", "12:30"},
  };
  for (const Case& c : cases) {
    pc::TestClock clock;
    // Seconds and hundredths stand at their highest, so a time rounded to the nearest minute would
    // show 08:06 in the first case.
    clock.set(c.year, c.month, c.day, c.hour, c.minute, 59, 99);
    CallerRecord caller;
    caller.refreshToday(clock);
    EXPECT_EQ(caller.todayMMDDYY, c.mmddyy);
    EXPECT_EQ(caller.todayYYMMDD, c.yymmdd);
    EXPECT_EQ(currentTimeText(clock), c.time);
  }
}

}  // namespace
}  // namespace dropmend
