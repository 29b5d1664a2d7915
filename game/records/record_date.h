#pragma once
// Dates as the player file keeps them, for the programs that work on the
// file outside a call (bulletins, the sysop's commands).
#include <string>

#include "pc/dos/clock.h"

namespace tumbla {

// Two digits, with a leading zero.
inline std::string twoDigits(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

// MM-DD-YYYY.
inline std::string recordDate(const pc::DosDate& d) {
  return twoDigits(d.month) + "-" + twoDigits(d.day) + "-" + std::to_string(d.year);
}

}  // namespace tumbla
