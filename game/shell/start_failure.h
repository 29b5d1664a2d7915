#pragma once
// A start that cannot go on, or a call that ends on a failure: the line on
// the local screen (cleared, bright white, as the Error #1 screen shows its
// lines), on stderr, in tumbla-error.log and in the system log, then the
// exit with its code.

#include <string_view>

#include "game/shell/terminal.h"
#include "pc/pc.h"

namespace tumbla {

// Nothing reaches the caller's line: for a failure before the port is open.
[[noreturn]] void endWithFailure(pc::Pc& pc, std::string_view failure, int exitCode);

// With the port open: the caller reads, in plain words, that the game
// cannot be played now and to tell the sysop, held as long as the
// once-a-day refusal; the sysop's local screen shows the failure's line
// above it.
[[noreturn]] void refuseCall(Terminal& term, std::string_view failure, int exitCode);

}  // namespace tumbla
