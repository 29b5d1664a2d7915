/*
 * Shared pieces of the PCBoard output: two values taken from the caller's data and the routine
 * that writes the three files in order, calling users() only after the first two writes.
 */
#include "converter/writers/output_file.h"
#include "converter/writers/pcboard.h"
#include "converter/writers/writers.h"

namespace dropmend {

long logonMinutes(const CountedString& logonTime) {
  const std::string_view time = logonTime.view();
  const long hour = decimalValue(time.substr(0, 2));
  // For a text under three characters the start is clamped to its end, since substr throws beyond
  // it. "13:45" gives 13 * 60 + 45 = 825.
  const long minute = decimalValue(time.substr(time.size() < 3 ? time.size() : 3, 2));
  return hour * 60 + minute;
}

char portByte(const CallerRecord& caller) {
  if (caller.isLocalCall() || caller.comPort.size() < 4) return '0';
  return caller.comPort[3];
}

void writePcboardFiles(Converter& converter, std::string_view sys, const std::vector<std::string>& dat,
                       const std::function<std::string()>& users) {
  showWriting(converter, "PCBoard.sys");
  converter.pause(150);
  writeOutputFile(converter, "PCBoard.sys", sys);
  showWriting(converter, "PCBoard.dat");
  // PCBOARD.DAT carries the sysop password: only the owner may read it.
  writeOutputFile(converter, "PCBoard.dat", textLines(dat), pc::FileAccess::ownerOnly);
  showWriting(converter, "Users", 6);
  writeOutputFile(converter, "users", users());
}

}  // namespace dropmend
