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

// Ends the run when a file operation failed: the one-line report on the
// screen, the failure line ("cannot write the drop file /bbs/ra/dorinfo1.def:
// No space left on device") on stderr and in the error log, and the DOS
// error number as the exit code. The files written so far are dropped: the
// old ones stay as they were. Returns when dosError is 0.
void stopOnIoError(Converter& converter, int dosError, std::string_view what, std::string_view dosPath);
[[noreturn]] void ioStop(Converter& converter, int dosError, std::string_view failure);

// An error screen: clear, white, beep, each line with a line end; then the
// failure line and the exit with `exitCode`.
[[noreturn]] void showErrorScreen(Converter& converter, std::initializer_list<std::string_view> lines, int exitCode,
                                  std::string_view failure);

// The run ends on a failure of its input after part of the door type's set
// was written (door type 0's USERS.BBS): the files written go in place, and
// the files `notWritten` left by an earlier caller are removed, so no file
// of another caller stands beside this caller's.
void keepWrittenRemoveStale(Converter& converter, std::initializer_list<std::string_view> notWritten);

}  // namespace dropmend
