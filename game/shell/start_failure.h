#pragma once
// A start that cannot go on, or a call that ends on a failure: the line on
// the local screen (cleared, bright white, as the Error #1 screen shows its
// lines), on stderr and in tumbla-error.log, then the exit with its code.
// Nothing reaches the caller's line.

#include <string_view>

#include "pc/pc.h"

namespace tumbla {

[[noreturn]] void endWithFailure(pc::Pc& pc, std::string_view failure, int exitCode);

}  // namespace tumbla
