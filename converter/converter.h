#pragma once
// The converter's run state, owned by runConverter and handed to the
// reader and the writer: the PC, the command line, the configuration and
// the one caller record.

#include <string>
#include <string_view>

#include "converter/caller_record.h"
#include "converter/converter_config.h"
#include "pc/pc.h"

namespace dropmend {

struct Converter {
  explicit Converter(pc::Pc& machine) : pc(machine) {}

  pc::Pc& pc;
  CommandLine commandLine;
  ConverterConfig config;
  CallerRecord caller;
  // The directory the program runs in; empty means the process's own.
  // Tests point it at a temporary directory instead of changing the
  // process's working directory.
  std::string currentDir;

  // A DOS path as the program would open it from its current directory:
  // relative paths are taken under currentDir, absolute ones unchanged.
  std::string fromCurrentDir(std::string_view dosPath) const;
  // outputDir, one backslash, the name (from the current directory).
  std::string outputPath(std::string_view name) const;
  // The BBS's drop file `name`: in the --from directory when one is given,
  // else in the current directory.
  std::string inputPath(std::string_view name) const;

  // A pause that lets the sysop read the screen; skipped when nobody can
  // see it, so a door start costs the caller only the conversion.
  void pause(int ms);
};

}  // namespace dropmend
