#pragma once
// tumbla --bulletin ans|txt|html FILE: the sysop's command that writes this
// month's top ten from tumbla.dat in the current directory. No call is
// served, so no PC is set up: no console, no port, no keyboard.

#include <string>
#include <vector>

namespace tumbla {

// The whole command line, "--bulletin" first; returns the exit code.
int runBulletin(const std::vector<std::string>& params);

}  // namespace tumbla
