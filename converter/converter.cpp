/*
 * Builds input and output paths from the command line's directories, and waits only while someone
 * is watching the console.
 */
#include "converter/converter.h"

namespace dropmend {

std::string Converter::outputPath(std::string_view name) const { return pc::joinPath(commandLine.outputDir, name); }

std::string Converter::inputPath(std::string_view name) const {
  if (commandLine.fromDir.empty()) return std::string(name);
  return pc::joinPath(commandLine.fromDir, name);
}

void Converter::pause(int ms) {
  if (pc.console().watched()) pc.delay(ms);
}

}  // namespace dropmend
