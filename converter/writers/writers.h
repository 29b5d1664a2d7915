#pragma once
// One writer per door type, each given the run state, and the helpers they
// share: the Writing line and the stop on a failed file operation.

#include <initializer_list>
#include <string_view>

#include "converter/converter.h"

namespace dropmend {

// Door type "0": DORINFO1.DEF and EXITINFO.BBS (USERS.BBS consulted).
void writeRemoteAccessFiles(Converter& converter);
// Door type "1": PCBOARD.SYS, PCBOARD.DAT, USERS in the PCBoard 12 forms.
void writePcboard12(Converter& converter);
// Door type "2": the same three files in the PCBoard 14 forms.
void writePcboard14(Converter& converter);
// Door type "3": the 6-line DoorWay DOOR.SYS.
void writeDoorWayDoorSys(Converter& converter);
// Door type "4": the 31-line GAP DOOR.SYS.
void writeGapDoorSys(Converter& converter);
// Door type "5": GTUSER.BBS.
void writeGtUser(Converter& converter);
// Door type "6": CALLINFO.BBS.
void writeCallinfo(Converter& converter);

// The Writing line on row 4 of the progress box: "Writing: [name]". `blanks`
// blanks follow the "]" to cover a longer name shown before.
void showWriting(Converter& converter, std::string_view name, int blanks = 0);

// Ends the run when a file operation failed: a one-line report naming the
// DOS error number, and that number as the exit code. Returns when
// dosError is 0.
void stopOnIoError(Converter& converter, int dosError);
[[noreturn]] void ioStop(Converter& converter, int dosError);

// An error screen: clear, white, beep, each line with a line end, exit 0.
[[noreturn]] void showErrorScreen(Converter& converter, std::initializer_list<std::string_view> lines);

}  // namespace dropmend
