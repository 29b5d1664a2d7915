#pragma once
// DOOR.SYS: read for "/D"; written in the GAP form (door type 4, 31 lines)
// and the DoorWay form (door type 3, 6 lines).

#include "converter/converter.h"

namespace dropmend {

// The caller from "door.sys" in the current directory; a file that cannot
// be opened stops the run with its I/O error.
void readDoorSys(Converter& converter);
// The caller from the lines of an open DOOR.SYS (lines 1 to 21), with the
// clock's time as logonTime.
void readDoorSysLines(pc::TextReader& file, CallerRecord& caller, pc::Clock& clock);

// DoorWay's line 2: the digit of COM1 to COM4, "0" for any other port (a
// local login arrives as COM0).
std::string_view doorWayPortDigit(std::string_view comPort);

}  // namespace dropmend
