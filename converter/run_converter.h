#pragma once
// Dropmend's whole run, given its command-line parameters (program name not
// included). Returns the exit code; most paths end through the exit chain.

#include <string>
#include <vector>

#include "pc/pc.h"

namespace dropmend {

int runConverter(pc::Pc& pc, const std::vector<std::string>& params);

}  // namespace dropmend
