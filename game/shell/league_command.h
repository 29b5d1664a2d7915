#pragma once
// The sysop's league commands; like --bulletin, they serve no call:
//
//   tumbla --league-keygen [DIR]   makes the board's key pair in DIR (the
//                                  door directory; the current one if none)
//   tumbla --league-sync DIR       takes in the packets that came, sends
//                                  this board's standings when they changed
//   tumbla --bulletin FORM FILE --league   the league's top ten as a bulletin

#include <string>
#include <vector>

namespace tumbla {

// Whether the command line is one of the league commands.
bool isLeagueCommand(const std::vector<std::string>& params);
// Runs it; returns the exit code.
int runLeagueCommand(const std::vector<std::string>& params);

}  // namespace tumbla
