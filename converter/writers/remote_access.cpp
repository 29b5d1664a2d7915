/*
 * Writes the door type 0 pair: a twelve-line text file taken straight from the caller and the
 * configuration, then a binary record that may also draw on the user file. The lookup runs between
 * the two writes, so if it ends the run, the first file has been written and Exitinfo.bbs has not.
 */
#include "converter/writers/remote_access.h"

#include "converter/writers/output_file.h"
#include "converter/writers/remote_access_exitinfo.h"
#include "converter/writers/remote_access_users.h"
#include "converter/writers/writers.h"

namespace dropmend {

std::vector<std::string> dorinfoLines(const CallerRecord& caller, const ConverterConfig& config) {
  const bool local = caller.isLocalCall();
  return {
      config.bbsName.str(),                                            // 1
      config.sysopFirstName.str(),                                     // 2
      config.sysopLastName.str(),                                      // 3
      local ? "COM0" : caller.comPort.str(),                           // 4
      local ? "0 BAUD,N,8,1" : caller.baudText.str() + " BAUD,N,8,1",  // 5
      "0",                                                             // 6 network flag
      caller.firstName.str(),                                          // 7
      caller.lastName.str(),                                           // 8
      caller.city.str(),                                               // 9
      caller.usesColour() ? "1" : "0",                                 // 10
      caller.securityLevel.str(),                                      // 11
      caller.minutesLeft.str(),                                        // 12
  };
}

void writeRemoteAccessFiles(Converter& converter) {
  CallerRecord& caller = converter.caller;
  showWriting(converter, "Dorinfo1.def");
  converter.pause(100);
  writeOutputFile(converter, "Dorinfo1.def", textLines(dorinfoLines(caller, converter.config)));

  showWriting(converter, "Exitinfo.bbs");
  // Without a user file path this stays all zero, record number included. That differs from a
  // caller the file does not contain, who gets the number after the last record's.
  UserLookupResult lookup;
  if (!converter.config.userFilePath.empty()) {
    lookup = lookUpUser(converter, converter.config.userFilePath, caller.fullName());
  }
  // Changes the shared caller record, so it has to come before exitInfoRecord, which copies the
  // caller's date into several fields.
  caller.refreshToday(converter.pc.clock());
  const UserFlags flags = chooseUserFlags(converter.commandLine, converter.config, lookup);
  const bool copyCredit = !converter.commandLine.flagsWord.empty();
  // The record carries the caller's password: only the owner may read it.
  writeOutputFile(converter, "Exitinfo.bbs", exitInfoRecord(caller, lookup, flags, copyCredit).bytes(),
                  pc::FileAccess::ownerOnly);
}

}  // namespace dropmend
