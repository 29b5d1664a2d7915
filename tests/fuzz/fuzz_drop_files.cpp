// CALLINFO.BBS, DOOR.SYS, DOOR32.SYS and the configuration file of any content: the
// readers keep every field within its width, and a caller read from any
// DOOR.SYS survives a GAP DOOR.SYS written and read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/callinfo.h"
#include "converter/config_file.h"
#include "converter/door32_sys.h"
#include "converter/door_sys.h"
#include "converter/writers/writers.h"
#include "pc/testing/test_pc.h"

namespace {

// Unlike assert, the trap stays in builds with NDEBUG, and the fuzzer sees it as a crash.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

// One directory serves the whole process; each input overwrites the door.sys of the one before.
const pc::TempDir& scratch() {
  static const pc::TempDir dir;
  return dir;
}

// A speed is either left empty or is one of those in the CALLINFO code table.
bool isSpeed(const dropmend::CountedString& baud) {
  if (baud.empty()) return true;
  for (const auto& entry : dropmend::kCallinfoSpeedCodes) {
    if (baud == entry.baud) return true;
  }
  return false;
}

// Limits that hold whichever reader filled the record. Those for graphicsMode and password are
// looser than what DOOR.SYS allows, which is checked separately after readDoorSys.
void checkWidths(const dropmend::CallerRecord& caller) {
  using R = dropmend::CallerRecord;
  check(caller.lastName.size() <= R::kLastNameWidth);
  check(caller.baudText.size() <= R::kBaudWidth);
  check(caller.city.size() <= R::kCityWidth);
  check(caller.securityLevel.size() <= R::kSecurityWidth);
  check(caller.minutesLeft.size() <= R::kMinutesWidth);
  check(caller.graphicsMode.size() <= 5);
  check(caller.password.size() <= 15);
  check(caller.logonTime.size() <= R::kLogonTimeWidth);
  check(caller.dataPhone.size() <= R::kPhoneWidth && caller.homePhone.size() <= R::kPhoneWidth);
  check(caller.pageLength.size() <= R::kPageLengthWidth);
  check(caller.localRemote.size() <= R::kLocalRemoteWidth);
  check(caller.comPort.size() <= R::kComPortWidth);
  check(caller.birthDate.size() <= R::kBirthDateWidth);
  check(caller.firstName.view().find(' ') == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dropmend;
  const pc::TempDir& dir = scratch();
  // The same bytes go to every reader: the function called decides the format, not the file's
  // name.
  dir.write("door.sys", std::string(reinterpret_cast<const char*>(data), size));
  pc::TestPc test;
  // A fixed clock makes an input give the same result each time it is run.
  test.clock.set(2007, 3, 9, 8, 5);
  const std::string input = dir.file("door.sys");

  {
    CallerRecord caller;
    pc::TextReader file(test.dos);
    check(file.open(input) == pc::kDosOk);
    readCallinfoLines(file, caller);
    checkWidths(caller);
    check(isSpeed(caller.baudText));
    check(caller.homePhone == caller.dataPhone);
  }
  {
    CallerRecord caller;
    pc::TextReader file(test.dos);
    check(file.open(input) == pc::kDosOk);
    readDoor32SysLines(file, caller, test.clock);
    checkWidths(caller);
    // COM0 marks a local caller; any other port must give REMOT.
    check(caller.localRemote == (caller.comPort == "COM0" ? "LOCAL" : "REMOT"));
    check(decimalValue(caller.baudText) > 0);  // never a remote "0 BAUD"
  }
  {
    ConverterConfig config;
    pc::TextReader file(test.dos);
    check(file.open(input) == pc::kDosOk);
    readConfigLines(file, config);
    check(config.bbsName.size() <= ConverterConfig::kBbsNameWidth);
    check(config.userFilePath.size() <= ConverterConfig::kUserFilePathWidth);
    for (const auto& flags : config.flagTexts) check(flags.size() <= ConverterConfig::kFlagTextWidth);
  }

  Converter converter(test.pc);
  // The current and the output directory are the same, so the second readDoorSys finds what
  // writeGapDoorSys wrote.
  test.dos.setCurrentDirectory(dir.path());
  converter.commandLine.outputDir = dir.path();
  check(test.run([&] { readDoorSys(converter); }) == -2);
  checkWidths(converter.caller);
  check(converter.caller.localRemote == (converter.caller.comPort == "COM0" ? "LOCAL" : "REMOT"));
  check(converter.caller.graphicsMode.size() <= 2 && converter.caller.password.size() <= 12);

  // A copy, because converter.caller is emptied below.
  const CallerRecord first = converter.caller;
  check(test.run([&] { writeGapDoorSys(converter); }) == -2);
  // Without this reset, a field the second read skipped would keep its old value and pass as read
  // back.
  converter.caller = CallerRecord{};
  check(test.run([&] { readDoorSys(converter); }) == -2);
  const CallerRecord& back = converter.caller;
  check(back.city == first.city && back.minutesLeft == first.minutesLeft && back.pageLength == first.pageLength);
  // Compares what the mode means, not its text, so the written file may spell it differently.
  check(back.usesColour() == first.usesColour());
  // Names are compared only up to 253 characters together, 254 with a space between them. Longer
  // ones need only be read and written without a crash.
  if (first.firstName.size() + first.lastName.size() < 254) {
    check(back.firstName == first.firstName && back.lastName == first.lastName);
  }
  return 0;
}
