#pragma once
// Reading dropmend.cfg, or dmend#.cfg for a numbered configuration.

#include "converter/converter.h"

namespace dropmend {

// The file given with --config; else "dropmend.cfg" for an empty
// configNumber, else "dmend" + configNumber + ".cfg".
std::string configFileName(const CommandLine& commandLine);

// Fills converter.config from the current directory's configuration file,
// or shows Error #1 and ends the run when it cannot be opened.
void readConfig(Converter& converter);

// The lines of an open configuration file, each cut to its width.
void readConfigLines(pc::TextReader& file, ConverterConfig& config);

}  // namespace dropmend
