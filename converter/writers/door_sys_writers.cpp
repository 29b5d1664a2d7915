/*
 * Writes the two unrelated layouts that share the name Door.sys: 31 lines for GAP and 6 for
 * DoorWay. Each writer shows its progress line, gathers CR LF lines in memory in a fixed order
 * that gives them their meaning, and passes the whole text on at once. They agree on the speed
 * field, which both take from speedOrLocal.
 */
#include "converter/door_sys.h"
#include "converter/writers/output_file.h"
#include "converter/writers/writers.h"

namespace dropmend {

// Matches the exact upper-case names without a colon. Everything else gives "0", be it an empty
// text, "com1" or "COM5".
std::string_view doorWayPortDigit(std::string_view comPort) {
  if (comPort == "COM1") return "1";
  if (comPort == "COM2") return "2";
  if (comPort == "COM3") return "3";
  if (comPort == "COM4") return "4";
  return "0";
}

namespace {

std::string_view speedOrLocal(const CallerRecord& caller) {
  return caller.isLocalCall() ? std::string_view("Local") : caller.baudText.view();
}

}  // namespace

void writeGapDoorSys(Converter& converter) {
  showWriting(converter, "Door.sys");
  CallerRecord& caller = converter.caller;
  std::string file;
  auto line = [&file](std::string_view text) { file += std::string(text) + "\r\n"; };

  // The colon is added here, so COM2 is written as "COM2:".
  line(caller.comPort + ":");  // 1
  line(speedOrLocal(caller));  // 2
  line("8");                   // 3
  line("1");                   // 4
  line("N");                   // 5
  line("Y");                   // 6
  line("N");                   // 7
  line("Y");                   // 8
  line("Y");                   // 9
  line(caller.fullName());     // 10
  line(caller.city);           // 11
  // Both phone fields get zeros; the caller's homePhone is not passed on.
  line("000-000-0000");        // 12
  line("000-000-0000");        // 13
  line("KEEPTHISSAFE");        // 14
  line("100");                 // 15
  line("0");                   // 16
  caller.refreshToday(converter.pc.clock());
  line(caller.todayMMDDYY);                 // 17
  line("2040");                             // 18
  line(caller.minutesLeft);                 // 19
  line(caller.usesColour() ? "GR" : "NG");  // 20
  line(caller.pageLength);                  // 21
  line("N");                                // 22
  line("1");                                // 23
  line("1");                                // 24
  line("12/31/99");                         // 25
  line("2");                                // 26
  line("N");                                // 27
  line("10");                               // 28
  line("20");                               // 29
  line("500");                              // 30
  line("9999");                             // 31
  // Lower case here and "Door.sys" in the DoorWay writer; an old file is matched in any case.
  writeOutputFile(converter, "door.sys", file);
}

void writeDoorWayDoorSys(Converter& converter) {
  showWriting(converter, "Door.sys");
  // Const, unlike in the GAP writer: this layout has no date, so nothing in the record needs
  // refreshing.
  const CallerRecord& caller = converter.caller;
  std::string file;
  auto line = [&file](std::string_view text) { file += std::string(text) + "\r\n"; };

  line(caller.fullName());                 // 1
  line(doorWayPortDigit(caller.comPort));  // 2
  line(speedOrLocal(caller));              // 3
  line(caller.minutesLeft);                // 4
  line(caller.usesColour() ? "G" : "M");   // 5
  line("A");                               // 6
  writeOutputFile(converter, "Door.sys", file);
}

}  // namespace dropmend
