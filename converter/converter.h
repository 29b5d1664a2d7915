#pragma once
// The converter's run state, owned by runConverter and handed to the
// reader and the writer: the PC, the command line, the configuration and
// the one caller record.

#include <string>
#include <string_view>

#include "converter/caller_record.h"
#include "converter/converter_config.h"
#include "pc/dos/replacement_set.h"
#include "pc/pc.h"

namespace dropmend {

struct Converter {
  explicit Converter(pc::Pc& machine) : pc(machine), outputs(machine.dos(), "dropmend.jnl") {}

  pc::Pc& pc;
  CommandLine commandLine;
  ConverterConfig config;
  CallerRecord caller;
  // The door type's files, written beside the old ones and put in place
  // together when the writer is done (pc/dos/replacement_set.h); the
  // journal dropmend.jnl stands in outputDir only while they go in.
  pc::ReplacementSet outputs;

  // outputDir, one backslash, the name. Relative paths, here and
  // everywhere, start from the DOS's current directory.
  std::string outputPath(std::string_view name) const;
  // The BBS's drop file `name`: in the --from directory when one is given,
  // else in the current directory.
  std::string inputPath(std::string_view name) const;

  // A pause that lets the sysop read the screen; skipped when nobody can
  // see it, so a door start costs the caller only the conversion.
  void pause(int ms);
};

}  // namespace dropmend
