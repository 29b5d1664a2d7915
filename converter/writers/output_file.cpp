#include "converter/writers/output_file.h"

#include "converter/writers/writers.h"

namespace dropmend {

void writeOutputFile(Converter& converter, std::string_view name, std::string_view bytes, pc::FileAccess access) {
  pc::FileWriter file(converter.pc.dos());
  stopOnIoError(converter, file.create(converter.outputPath(name), access));
  file.write(bytes);  // an error sticks: the close reports it
  stopOnIoError(converter, file.close());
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
