#pragma once
// tumbla --help: plain text on stdout.

#include <string>

namespace tumbla {

std::string helpText();

}  // namespace tumbla
