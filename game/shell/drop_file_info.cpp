#include "game/shell/drop_file_info.h"

namespace tumbla {

long DropFileInfo::timeLimitMinutes() const { return pc::decimalOrZero(timeLimitText); }

CountedString DropFileInfo::fullName() const { return callerFirstName + " " + callerLastName.view(); }

// DORINFO1.DEF, as the game reads it:
//   line  5  speed       4 characters ("1920" widened to "19200")
//   line  7  first name  15 characters
//   line  8  last name   15 characters
//   line 10  graphics    1 character
//   line 12  minutes     3 characters
// Lines 1-4, 6, 9 and 11 are read past.
bool loadDropFile(const pc::Dos& dos, std::string_view directory, DropFileInfo& info) {
  pc::TextReader in(dos);
  if (in.open(pc::joinPath(directory, "dorinfo1.def")) != pc::kDosOk) return false;
  for (int line = 1; line <= 4; ++line) in.readLine();
  info.speedText = in.readLine().left(4);
  if (info.speedText == "1920") info.speedText = "19200";
  in.readLine();
  info.callerFirstName = in.readLine().left(15);
  info.callerLastName = in.readLine().left(15);
  in.readLine();
  info.graphicsFlag = in.readLine().left(1);
  in.readLine();
  info.timeLimitText = in.readLine().left(3);
  return true;
}

// tumbla.cfg: line 1 the port (4 characters), line 2 the locked speed (5).
bool loadGameConfig(const pc::Dos& dos, std::string_view directory, DropFileInfo& info) {
  pc::TextReader in(dos);
  if (in.open(pc::joinPath(directory, "tumbla.cfg")) != pc::kDosOk) return false;
  info.portName = in.readLine().left(4);
  info.lockedSpeed = in.readLine().left(5);
  return true;
}

CountedString shownName(std::string_view name) {
  CountedString shown;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    shown += (byte < 32 || byte == 127) ? ' ' : c;
  }
  return shown;
}

}  // namespace tumbla
