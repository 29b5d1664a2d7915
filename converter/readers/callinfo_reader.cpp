/*
 * Fills the caller record from CALLINFO.BBS. readCallinfo opens the file, stopping the run if that
 * fails, and readCallinfoLines then walks it strictly in order, since a field is known only by its
 * line number.
 */
#include "converter/callinfo.h"
#include "converter/writers/writers.h"

namespace dropmend {

void readCallinfoLines(pc::TextReader& file, CallerRecord& caller) {
  using R = CallerRecord;
  auto skip = [&file](int lines) {
    for (int i = 0; i < lines; ++i) file.readLine();
  };
  caller.setName(file.readLine());              // 1
  const CountedString speed = file.readLine();  // 2
  // Turns the speed code into a baud text, "3" into "9600". A code that is not in the table leaves
  // baudText as it was.
  for (const SpeedCode& entry : kCallinfoSpeedCodes) {
    if (speed == entry.code) caller.baudText = entry.baud;
  }
  caller.city = file.readLine().left(R::kCityWidth);               // 3
  caller.securityLevel = file.readLine().left(R::kSecurityWidth);  // 4
  caller.minutesLeft = file.readLine().left(R::kMinutesWidth);     // 5
  caller.graphicsMode = file.readLine().left(5);                   // 6
  caller.password = file.readLine().left(15);                      // 7
  skip(2);                                                         // 8, 9
  caller.logonTime = file.readLine().left(R::kLogonTimeWidth);     // 10
  skip(6);                                                         // 11 to 16
  caller.dataPhone = file.readLine().left(R::kPhoneWidth);         // 17
  // The one phone line read here serves as both numbers.
  caller.homePhone = caller.dataPhone;
  skip(5);                                                          // 18 to 22
  caller.pageLength = file.readLine().left(R::kPageLengthWidth);    // 23
  skip(4);                                                          // 24 to 27
  caller.localRemote = file.readLine().left(R::kLocalRemoteWidth);  // 28
  caller.comPort = file.readLine().left(R::kComPortWidth);          // 29
  caller.birthDate = file.readLine().left(R::kBirthDateWidth);      // 30
}

void readCallinfo(Converter& converter) {
  pc::TextReader file(converter.pc.dos());
  const std::string path = converter.inputPath("callinfo.bbs");
  stopOnIoError(converter, file.open(path), "cannot read the drop file", path);
  readCallinfoLines(file, converter.caller);
  file.close();
}

}  // namespace dropmend
