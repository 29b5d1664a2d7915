#pragma once
// CALLINFO.BBS, Wildcat 2.x's drop file: read for "/C", written for door
// type 6.

#include "converter/converter.h"

namespace dropmend {

// The speed codes of line 2.
struct SpeedCode {
  std::string_view code;
  std::string_view baud;
};
inline constexpr SpeedCode kCallinfoSpeedCodes[] = {
    {"1", "300"}, {"2", "1200"}, {"0", "2400"}, {"3", "9600"}, {"4", "19200"}, {"5", "38400"},
};

// The caller from "callinfo.bbs" in the current directory; a file that
// cannot be opened stops the run with its I/O error.
void readCallinfo(Converter& converter);
// The caller from the lines of an open CALLINFO.BBS (lines 1 to 30).
void readCallinfoLines(pc::TextReader& file, CallerRecord& caller);

// Line 2 for a speed: its code, or for a speed the table lacks the code of
// the fastest listed speed it reaches ("0" below 300 or for no number).
std::string_view callinfoSpeedCode(std::string_view baudText);

}  // namespace dropmend
