#pragma once
// dropmend --help and --version: plain text on stdout.

#include <string>

namespace dropmend {

std::string helpText();

}  // namespace dropmend
