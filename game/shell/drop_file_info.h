#pragma once
// What the game knows of the call: DORINFO1.DEF and tumbla.cfg as read at
// start-up, held for the whole run.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/bounded_text.h"
#include "pc/dos/counted_string.h"
#include "pc/dos/files.h"

namespace tumbla {

using pc::CountedString;

struct DropFileInfo {
  // Six digits: the fastest serial speeds (115200 and up) stay whole.
  static constexpr std::size_t kSpeedWidth = 6;

  pc::BoundedText<kSpeedWidth> speedText;  // 4 characters, a speed's digits whole ("115200"); "0 BA" is local mode
  pc::BoundedText<15> callerFirstName;
  pc::BoundedText<15> callerLastName;
  pc::BoundedText<1> graphicsFlag;  // "0": a caller without colour
  pc::BoundedText<3> timeLimitText;
  pc::BoundedText<4> portName;     // from tumbla.cfg
  pc::BoundedText<5> lockedSpeed;  // or "NO"
  CountedString lockedSpeedLine;   // line 2 of tumbla.cfg whole, for its check

  bool isLocal() const { return speedText == "0 BA"; }
  long timeLimitMinutes() const;
  // First name, one blank, last name: the player file's key. A caller with
  // one name is that name alone.
  CountedString fullName() const;
};

// The drop file that the first parameter names: that file itself, or in the
// directory it names DORINFO1.DEF, else the one DORINFOn.DEF there (a host
// writes DORINFO2.DEF on node 2). With several and no DORINFO1.DEF, the
// path of a DORINFO1.DEF that is not there.
std::string dropFilePath(const pc::Dos& dos, std::string_view where);
// The DORINFOn.DEF files in a directory, sorted.
std::vector<std::string> dropFilesIn(const pc::Dos& dos, std::string_view directory);

// Both fail (return false) only when the file cannot be opened.
bool loadDropFile(const pc::Dos& dos, std::string_view where, DropFileInfo& info);
bool loadGameConfig(const pc::Dos& dos, std::string_view directory, DropFileInfo& info);

// A name from a drop file as it may be shown: control characters (below 32,
// and 127) become blanks, so a crafted name cannot drive a terminal.
CountedString shownName(std::string_view name);

}  // namespace tumbla
