#pragma once
// Dropmend's whole run, given its command-line arguments (program name not
// included): the options --config FILE and --from DIR, then the parameters. Every end goes through the PC's exit chain:
// 0 on every path that shows a screen, the DOS error number when a file operation fails.

#include <string>
#include <vector>

#include "pc/pc.h"

namespace dropmend {

// `currentDir` is the directory the run takes as current (empty: the
// process's own); tests point it at a temporary directory.
[[noreturn]] void runConverter(pc::Pc& pc, const std::vector<std::string>& args, const std::string& currentDir = {});

}  // namespace dropmend
