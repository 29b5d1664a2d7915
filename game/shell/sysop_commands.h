#pragma once
// The sysop's own commands on the month's player file, tumbla.dat in the
// current directory (the door's directory):
//
//   tumbla --players          lists the month's players
//   tumbla --again NAME       lets a player play once more today
//   tumbla --remove NAME      takes a player out of the month
//   tumbla --new-month        starts the month afresh; the old file stays
//                             beside it as tumbla-YYYYMMDD-HHMMSS.dat
//
// Each runs under the lock a game takes to record its score and replaces
// the file in one step, as a recorded game does. NAME is matched as the
// game matches a caller (same case, blanks as the file keeps them); it may
// be given as one argument or as several words. No call is served, so no
// PC is set up: no console, no port, no keyboard.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/clock.h"
#include "pc/dos/error_report.h"
#include "pc/dos/files.h"

namespace tumbla {

// What a sysop command works with: the host's, or a test's.
struct SysopDesk {
  const pc::Dos& dos;
  pc::Clock& clock;
  pc::ErrorReport& errors;                    // a failure's line: stderr and the system log
  std::function<void(std::string_view)> out;  // what the command tells: stdout
};

// Exit codes besides the door's own (0, 64, 66, 73): no such player.
inline constexpr int kExitNoSuchPlayer = 67;

bool isSysopCommand(std::string_view word);
// The whole command line, the option first; returns the exit code.
int runSysopCommand(const std::vector<std::string>& params, SysopDesk& desk);
// The same on the host: the current directory, stdout, stderr.
int runSysopCommand(const std::vector<std::string>& params);

}  // namespace tumbla
