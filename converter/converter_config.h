#pragma once
// The converter's command line and its configuration file (dropmend.cfg or
// dmend#.cfg), both held as texts for the run.

#include <array>
#include <cstddef>
#include <string>

#include "pc/dos/counted_string.h"

namespace dropmend {

using pc::CountedString;

// The five parameters as given; a parameter not given is empty.
struct CommandLine {
  CountedString doorType;      // "0" to "6"
  CountedString outputDir;     // where every output file goes, no trailing backslash
  CountedString inputKind;     // "/C" (CALLINFO.BBS) or "/D" (DOOR.SYS)
  CountedString flagsWord;     // door type 0: "FLAGS", "Flags" or "flags" turn on the Flags option
  CountedString configNumber;  // selects dmend#.cfg

  // The options given before the parameters; empty when not given.
  std::string configFile;  // --config FILE: read in place of dropmend.cfg or dmend#.cfg
  std::string fromDir;     // --from DIR: where the BBS's drop file is, in place of the current directory
};

// The configuration file's lines, each cut to its width.
struct ConverterConfig {
  static constexpr std::size_t kBbsNameWidth = 40;
  static constexpr std::size_t kSysopNameWidth = 15;
  static constexpr std::size_t kFlagTextWidth = 3;
  static constexpr std::size_t kUserFilePathWidth = 30;

  CountedString bbsName;                   // line 1 (40)
  CountedString sysopFirstName;            // line 2 (15)
  CountedString sysopLastName;             // line 3 (15)
  std::array<CountedString, 4> flagTexts;  // lines 4 to 7 (3 each): the four user flag bytes, decimal
  CountedString userFilePath;              // line 8 (30): directory of USERS.BBS; empty: not consulted
  CountedString sysopPassword;             // line 9, optional, taken whole: PCBOARD.DAT's sysop password
};

}  // namespace dropmend
