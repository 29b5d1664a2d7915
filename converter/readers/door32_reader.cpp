#include "converter/door32_sys.h"

#include <cstddef>
#include <string_view>

#include "converter/writers/writers.h"
#include "pc/dos/counted_string.h"

namespace dropmend {

namespace {

// Line 10, the caller's emulation: its number, or the word some hosts
// write in its place (in any case). Every emulation but plain ASCII draws
// ANSI colour.
struct Emulation {
  std::string_view number;
  std::string_view word;  // in capitals; empty: none
  bool colour;
};
// clang-format off
constexpr Emulation kEmulations[] = {
    {"0", "ASCII",  false},
    {"1", "ANSI",   true},
    {"2", "AVATAR", true},
    {"3", "RIP",    true},
    {"4", "",       true},  // MaxGfx, by its number only
};
// clang-format on

bool isWord(std::string_view text, std::string_view upperWord) {
  if (upperWord.empty() || text.size() != upperWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pc::upperLetter(text[i]) != upperWord[i]) return false;
  }
  return true;
}

// A line the file lacks stays empty; a line that names no emulation is a
// caller without colour.
CountedString graphicsFromEmulation(std::string_view emulation) {
  if (emulation.empty()) return "";
  for (const Emulation& e : kEmulations) {
    if (emulation == e.number || isWord(emulation, e.word)) return e.colour ? "GR" : "NG";
  }
  return "NG";
}

}  // namespace

// DOOR32.SYS, as the converter reads it:
//   line  1  comm type      0 local, 1 serial, 2 telnet
//   line  2  handle         the comm or socket handle
//   line  3  speed          baudText
//   line  4  BBS software   read past
//   line  5  user number    read past
//   line  6  real name      firstName, lastName (the alias when empty)
//   line  7  alias
//   line  8  security       securityLevel (5)
//   line  9  minutes left   minutesLeft (4)
//   line 10  emulation      graphicsMode (a number, or ANSI, AVATAR, RIP, ASCII)
//   line 11  node           node (failure lines only)
// The file has no city, phones, password or page length: those stay empty.
void readDoor32SysLines(pc::TextReader& file, CallerRecord& caller, pc::Clock& clock) {
  using R = CallerRecord;
  const CountedString commType = file.readLine();                  // 1
  const CountedString handle = file.readLine();                    // 2
  const CountedString speed = file.readLine();                     // 3
  file.readLine();                                                 // 4
  file.readLine();                                                 // 5
  const CountedString realName = file.readLine();                  // 6
  const CountedString alias = file.readLine();                     // 7
  caller.securityLevel = file.readLine().left(R::kSecurityWidth);  // 8
  caller.minutesLeft = file.readLine().left(R::kMinutesWidth);     // 9
  caller.graphicsMode = graphicsFromEmulation(file.readLine());    // 10
  caller.node = file.readLine().left(R::kNodeWidth);               // 11

  // Hosts write comm type 0 for callers they carry themselves as well (a
  // telnet caller with socket handle 6 and speed 38400): only a call with no
  // handle and no speed is the sysop at the keyboard.
  const bool local = decimalValue(commType) == 0 && decimalValue(handle) == 0 && decimalValue(speed) == 0;
  caller.localRemote = local ? "LOCAL" : "REMOT";
  caller.comPort = local ? "COM0" : "COM1";
  caller.baudText = speed.left(R::kBaudWidth);
  // A remote caller without a speed would read as a local one in
  // DORINFO1.DEF ("0 BAUD"): such a line is as fast as a local login.
  if (local || decimalValue(caller.baudText) <= 0) caller.baudText = "38400";

  caller.setName(realName.empty() ? alias.view() : realName.view());
  caller.logonTime = currentTimeText(clock);
  caller.birthDate = "";
}

void readDoor32Sys(Converter& converter) {
  pc::TextReader file(converter.pc.dos());
  const std::string path = converter.inputPath("door32.sys");
  stopOnIoError(converter, file.open(path), "cannot read the drop file", path);
  readDoor32SysLines(file, converter.caller, converter.pc.clock());
  file.close();
}

}  // namespace dropmend
