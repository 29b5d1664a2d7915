/*
 * Builds the Callinfo.bbs text in memory, one line per field, and hands it over in a single write.
 * Fields are known by their line number alone, so adding or dropping a line shifts every field
 * after it. Writing it also updates the shared caller record: the logon time becomes the current
 * time and today's date is refreshed.
 */
#include <string>

#include "converter/callinfo.h"
#include "converter/writers/output_file.h"
#include "converter/writers/writers.h"

namespace dropmend {

std::string_view callinfoSpeedCode(std::string_view baudText) {
  for (const SpeedCode& entry : kCallinfoSpeedCodes) {
    if (baudText == entry.baud) return entry.code;
  }
  // A speed the table lacks (14400, 57600, none): the fastest listed
  // speed the connection reaches, so a door never sends faster than the line.
  const long baud = decimalValue(baudText);
  // Stays "0" when no listed speed is low enough, as with a baud text that reads as 0.
  std::string_view code = "0";
  long best = 0;
  for (const SpeedCode& entry : kCallinfoSpeedCodes) {
    const long listed = decimalValue(entry.baud);
    // Keeps the highest listed speed not above the real one, in whatever order the table stands.
    // If 2400 and 9600 are listed and nothing lies between 9600 and 14400, a 14400 call gets the
    // code for 9600.
    if (listed <= baud && listed > best) {
      best = listed;
      code = entry.code;
    }
  }
  return code;
}

void writeCallinfo(Converter& converter) {
  showWriting(converter, "Callinfo.bbs");
  CallerRecord& caller = converter.caller;
  std::string file;
  auto line = [&file](std::string_view text) { file += std::string(text) + "\r\n"; };

  line(caller.fullName());                       // 1
  line(callinfoSpeedCode(caller.baudText));      // 2
  line(caller.city);                             // 3
  line(caller.securityLevel);                    // 4
  line(caller.minutesLeft);                      // 5
  line(caller.usesColour() ? "COLOR" : "MONO");  // 6
  // Fixed text, the same as kPlaceholderPassword in pcboard.h.
  line("KEEPTHISSAFE");                          // 7
  line("2");                                     // 8
  line("5");                                     // 9
  caller.logonTime = currentTimeText(converter.pc.clock());
  caller.refreshToday(converter.pc.clock());
  line(caller.logonTime);                                    // 10
  // Time first, then date, with one blank between them.
  line(caller.logonTime + " " + caller.todayMMDDYY.view());  // 11
  line("ABCXYZ");                                            // 12
  line("0");                                                 // 13
  line("999999");                                            // 14
  line("0");                                                 // 15
  line("999999");                                            // 16
  line(caller.homePhone);                                    // 17
  line("01/01/80 00:00");                                    // 18
  line("NOVICE");                                            // 19
  line("All");                                               // 20
  line("01/01/80");                                          // 21
  line("0");                                                 // 22
  line(caller.pageLength);                                   // 23
  line("0");                                                 // 24
  line("0");                                                 // 25
  line("0");                                                 // 26
  line("8");                                                 // 27
  line(caller.isLocalCall() ? "LOCAL" : "REMOTE");           // 28
  line(caller.comPort);                                      // 29
  line(caller.todayMMDDYY);                                  // 30
  // Real Wildcat files go on past line 30, and the door kits in use take
  // the connection speed from line 31.
  line(caller.isLocalCall() ? std::string_view("0") : caller.baudText.view());  // 31
  writeOutputFile(converter, "Callinfo.bbs", file);
}

}  // namespace dropmend
