#pragma once
// Door type "0": the RemoteAccess/QuickBBS/RBBS drop files. DORINFO1.DEF
// for every door of that family (Tumbla among them), EXITINFO.BBS for doors
// that want the caller's whole user record, filled from USERS.BBS.

#include <string>
#include <vector>

#include "converter/caller_record.h"
#include "converter/converter_config.h"

namespace dropmend {

// The twelve lines of DORINFO1.DEF, without their line ends.
std::vector<std::string> dorinfoLines(const CallerRecord& caller, const ConverterConfig& config);

// writeRemoteAccessFiles itself is declared with the other writers.

}  // namespace dropmend
