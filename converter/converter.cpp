#include "converter/converter.h"

namespace dropmend {

std::string Converter::fromCurrentDir(std::string_view dosPath) const {
  const bool absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  if (currentDir.empty() || absolute) return std::string(dosPath);
  return pc::joinPath(currentDir, dosPath);
}

std::string Converter::outputPath(std::string_view name) const {
  return fromCurrentDir(pc::joinPath(commandLine.outputDir, name));
}

std::string Converter::inputPath(std::string_view name) const {
  if (commandLine.fromDir.empty()) return fromCurrentDir(name);
  return fromCurrentDir(pc::joinPath(commandLine.fromDir, name));
}

void Converter::pause(int ms) {
  if (pc.console().watched()) pc.delay(ms);
}

}  // namespace dropmend
