#pragma once
// The DOS clock: date (int 21h function 2Ah) and time to hundredths (2Ch).
// Programs read it through Clock so that tests can set it.

#include <cstdint>
#include <ctime>

namespace pc {

struct DosDate {
  int year;       // 1980..2099
  int month;      // 1..12
  int day;        // 1..31
  int dayOfWeek;  // 0 = Sunday
};

struct DosTime {
  int hour;        // 0..23
  int minute;      // 0..59
  int second;      // 0..59
  int hundredths;  // 0..99
};

// Days since 1970-01-01 of a date, so that dates can be compared and counted.
std::int64_t dayNumber(const DosDate& date);

// A deadline on the monotonic clock that never comes: a wait with it ends
// only by input of some kind.
constexpr std::int64_t kNoDeadline = INT64_MAX;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DosDate date() = 0;
  virtual DosTime time() = 0;
  // Milliseconds on a clock that never jumps, for delays and ticks.
  virtual std::int64_t monotonicMs() = 0;
};

// The host's local time.
class HostClock final : public Clock {
 public:
  DosDate date() override;
  DosTime time() override;
  std::int64_t monotonicMs() override;

 private:
  // The local time of one second: a program reads the clock several times
  // a key, and the conversion is the dear part.
  const std::tm& local(std::time_t second);
  std::time_t localSecond_ = -1;
  std::tm local_{};
};

// A clock that stands still until a test (or a delay on the test PC) moves it.
class TestClock final : public Clock {
 public:
  TestClock();
  void set(int year, int month, int day, int hour, int minute, int second = 0, int hundredths = 0);
  void advanceMs(std::int64_t ms);

  DosDate date() override;
  DosTime time() override;
  std::int64_t monotonicMs() override { return monotonicMs_; }

 private:
  std::int64_t epochMs_ = 0;  // local wall time as milliseconds since 1970-01-01
  std::int64_t monotonicMs_ = 0;
};

}  // namespace pc
