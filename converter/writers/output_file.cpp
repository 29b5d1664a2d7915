/*
 * Resolves a writer's file name to its output path and adds the bytes to the run's waiting set,
 * ending the run at once if that fails.
 */
#include "converter/writers/output_file.h"

#include "converter/writers/writers.h"

namespace dropmend {

void writeOutputFile(Converter& converter, std::string_view name, std::string_view bytes, pc::FileAccess access) {
  const std::string path = converter.outputPath(name);
  stopOnIoError(converter, converter.outputs.add(path, bytes, access), "cannot write the drop file", path);
}

std::string textLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace dropmend
