#include "game/shell/drop_file_info.h"

#include <algorithm>
#include <utility>

namespace tumbla {

long DropFileInfo::timeLimitMinutes() const { return pc::decimalOrZero(timeLimitText); }

CountedString DropFileInfo::fullName() const {
  if (callerLastName.empty()) return callerFirstName.view();
  return callerFirstName + " " + callerLastName.view();
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (pc::upperLetter(a[i]) != pc::upperLetter(b[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> dropFilesIn(const pc::Dos& dos, std::string_view directory) {
  return dos.findFiles(directory, "dorinfo*.def");
}

std::string dropFilePath(const pc::Dos& dos, std::string_view where) {
  if (!dos.directoryExists(where)) return std::string(where);  // the file itself
  const std::vector<std::string> found = dropFilesIn(dos, where);
  for (const std::string& name : found) {
    if (sameName(name, "dorinfo1.def")) return pc::joinPath(where, name);
  }
  // A host writes DORINFOn.DEF for node n: the one there is the call's.
  if (found.size() == 1) return pc::joinPath(where, found.front());
  return pc::joinPath(where, "dorinfo1.def");
}

// DORINFO1.DEF, as the game reads it:
//   line  5  speed       4 characters, and up to 6 when they are all digits
//                        (19200, 115200 whole; "0 BA" is local)
//   line  7  first name  15 characters
//   line  8  last name   15 characters
//   line 10  graphics    1 character
//   line 12  minutes     3 characters
// Lines 1-4, 6, 9 and 11 are read past. A caller with one name may stand
// on line 8 alone, as older files have it: that is the first name.
bool loadDropFile(const pc::Dos& dos, std::string_view where, DropFileInfo& info) {
  pc::TextReader in(dos);
  if (in.open(dropFilePath(dos, where)) != pc::kDosOk) return false;
  for (int line = 1; line <= 4; ++line) in.readLine();
  const CountedString speedLine = in.readLine();
  info.speedText = speedLine.left(4);
  if (info.speedText.size() == 4 && std::all_of(info.speedText.data(), info.speedText.data() + 4, isDigit)) {
    for (std::size_t i = 4; i < std::min(speedLine.size(), DropFileInfo::kSpeedWidth) && isDigit(speedLine[i]); ++i)
      info.speedText += speedLine[i];
  }
  in.readLine();
  info.callerFirstName = in.readLine().left(15);
  info.callerLastName = in.readLine().left(15);
  if (info.callerFirstName.empty()) std::swap(info.callerFirstName, info.callerLastName);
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
  info.lockedSpeedLine = in.readLine();
  info.lockedSpeed = info.lockedSpeedLine.left(5);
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
