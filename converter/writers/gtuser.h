#pragma once
// Door type "5": GTUSER.BBS for GT PowerNode doors, one line of
// blank-separated fields with no line end at all.

#include <string>

#include "converter/caller_record.h"

namespace dropmend {

// The line as written: the caller's securityLevel already cut to one
// character and todayMMDDYY already refreshed.
std::string gtUserLine(const CallerRecord& caller);

// writeGtUser itself is declared with the other writers.

}  // namespace dropmend
