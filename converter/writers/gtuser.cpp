/*
 * Builds the single line of GTuser.bbs from the caller record and writes it. writeGtUser must
 * shorten the security level and refresh the date before it calls gtUserLine, which uses the
 * fields just as they stand.
 */
#include "converter/writers/gtuser.h"

#include "converter/writers/output_file.h"
#include "converter/writers/writers.h"

namespace dropmend {

// The fixed pieces carry the blanks between fields. Level 5 at 2400 baud with colour gives "5
// First Last DR,DN,UP,PR,MS 2400,2400 ANSI  ", then the date and "45 3600 20:15" for 45 minutes
// left.
std::string gtUserLine(const CallerRecord& caller) {
  std::string line;
  line += caller.securityLevel.str();                                                            // 1
  line += " ";                                                                                   // 2
  line += caller.firstName.str();                                                                // 3
  line += " ";                                                                                   // 4
  line += caller.lastName.str();                                                                 // 5
  line += " DR,DN,UP,PR,MS ";                                                                    // 6
  line += caller.isLocalCall() ? "LOCAL" : caller.baudText.str() + "," + caller.baudText.str();  // 7
  line += caller.usesColour() ? " ANSI  " : " NOANSI  ";                                         // 8
  line += caller.todayMMDDYY.str();                                                              // 9
  line += " " + caller.minutesLeft.str();                                                        // 10
  line += " 3600 ";                                                                              // 11
  line += caller.logonTime.str();                                                                // 12
  return line;
}

void writeGtUser(Converter& converter) {
  CallerRecord& caller = converter.caller;
  showWriting(converter, "GTuser.bbs");
  // GT keeps a one-digit level; the cut stays for the rest of the run.
  caller.securityLevel = caller.securityLevel.left(1);
  caller.refreshToday(converter.pc.clock());
  writeOutputFile(converter, "gtuser.bbs", gtUserLine(caller));
}

}  // namespace dropmend
