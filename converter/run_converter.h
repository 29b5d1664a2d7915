#pragma once
// Dropmend's whole run, given its command-line arguments (program name not
// included): the options --config FILE and --from DIR, then the parameters. Every end goes through the PC's exit chain:
// 0 on every path that shows a screen, the DOS error number when a file operation fails.

#include <string>
#include <vector>

#include "pc/pc.h"

namespace dropmend {

[[noreturn]] void runConverter(pc::Pc& pc, const std::vector<std::string>& args);

}  // namespace dropmend
