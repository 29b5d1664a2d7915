/*
 * Shows the failure on the local console and reports it before ending the program.
 */
#include "game/shell/start_failure.h"

#include <string>

namespace tumbla {

void endWithFailure(pc::Pc& pc, std::string_view failure, int exitCode) {
  pc::Console& console = pc.console();
  console.textBackground(0);
  console.clearScreen();
  console.textColor(15);
  console.writeLineDirect("tumbla: " + std::string(failure));
  pc.errors().report(failure);
  // Must stay last and never return, since the declaration is [[noreturn]].
  pc.exit(exitCode);
}

}  // namespace tumbla
