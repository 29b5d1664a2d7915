#pragma once
// DOOR32.SYS: read for "/3". Eleven lines, what every current BBS host
// writes for its doors.

#include "converter/converter.h"

namespace dropmend {

// The caller from "door32.sys" in the drop file's directory; a file that
// cannot be opened stops the run with its I/O error.
void readDoor32Sys(Converter& converter);
// The caller from the lines of an open DOOR32.SYS, with the clock's time as
// logonTime.
void readDoor32SysLines(pc::TextReader& file, CallerRecord& caller, pc::Clock& clock);

}  // namespace dropmend
