#pragma once
// A writer's output file in outputDir, written whole beside the old one
// (a file of the same name in any case) and put in place with the rest of
// the door type's set at the end of the run. A failed create or write stops
// the run with its DOS error number, the old files as they were.

#include <string>
#include <string_view>
#include <vector>

#include "converter/converter.h"
#include "pc/dos/files.h"

namespace dropmend {

void writeOutputFile(Converter& converter, std::string_view name, std::string_view bytes,
                     pc::FileAccess access = pc::FileAccess::everyone);

// Text lines, each followed by CR LF, as one file's content.
std::string textLines(const std::vector<std::string>& lines);

}  // namespace dropmend
