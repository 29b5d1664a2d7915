/*
 * Converts civil dates to day counts and back, and gives the host and test clocks their readings.
 * The host clock asks the system on each call but converts to local time only when the second has
 * changed. The test clock splits one millisecond count into date and time, and that count moves
 * only through set and advanceMs.
 */
#include "pc/dos/clock.h"

#include <ctime>

namespace pc {

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(int y, int m, int d) {
  // Counting years from March puts the leap day last, so January and February belong to the year
  // before: 7 March 1992 gives doy 6, doe 143181 and day 8101.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DosDate civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365: the last day of an era, 146096, becomes 145999
  // and so year 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
  // Adding 7 keeps the remainder from going negative before 1970: day -1 gives 3, a Wednesday.
  const int weekday = static_cast<int>(((z - 719468) % 7 + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return {y, m, d, weekday};
}

}  // namespace

std::int64_t dayNumber(const DosDate& date) { return daysFromCivil(date.year, date.month, date.day); }

// clock_gettime and localtime_r cannot fail for these clocks and a time
// the system itself gave: their results are not checked.
const std::tm& HostClock::local(std::time_t second) {
  if (second != localSecond_) {
    ::localtime_r(&second, &local_);
    localSecond_ = second;
  }
  return local_;
}

DosDate HostClock::date() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const std::tm& now = local(ts.tv_sec);
  return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_wday};
}

DosTime HostClock::time() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const std::tm& now = local(ts.tv_sec);
  return {now.tm_hour, now.tm_min, now.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

std::int64_t HostClock::monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TestClock::TestClock() { set(1992, 3, 7, 10, 0); }

void TestClock::set(int year, int month, int day, int hour, int minute, int second, int hundredths) {
  // The monotonic count stays as it is, so setting the date moves no deadline.
  epochMs_ =
      ((daysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + hundredths * 10LL;
}

void TestClock::advanceMs(std::int64_t ms) {
  epochMs_ += ms;
  monotonicMs_ += ms;
}

DosDate TestClock::date() { return civilFromDays(epochMs_ / 86400000LL); }

DosTime TestClock::time() {
  const std::int64_t ms = epochMs_ % 86400000LL;
  return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
          static_cast<int>(ms / 10 % 100)};
}

}  // namespace pc
