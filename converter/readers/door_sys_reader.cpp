#include "converter/door_sys.h"
#include "converter/writers/writers.h"

namespace dropmend {

void readDoorSysLines(pc::TextReader& file, CallerRecord& caller, pc::Clock& clock) {
  using R = CallerRecord;
  auto skip = [&file](int lines) {
    for (int i = 0; i < lines; ++i) file.readLine();
  };
  caller.comPort = file.readLine().left(R::kComPortWidth);  // 1
  // Local or remote is not read from a line but follows from the port: exactly "COM0" is local,
  // any other text, an empty one included, is remote.
  caller.localRemote = caller.comPort == "COM0" ? "LOCAL" : "REMOT";
  caller.baudText = file.readLine().left(R::kBaudWidth);  // 2
  // "LOCAL" has five characters and so survives the cut to six. It is replaced because baudText is
  // to hold a number.
  if (caller.baudText == "LOCAL") caller.baudText = "38400";
  skip(1);                                                         // 3
  caller.node = file.readLine().left(R::kNodeWidth);               // 4
  skip(5);                                                         // 5 to 9
  caller.setName(file.readLine());                                 // 10
  caller.city = file.readLine().left(R::kCityWidth);               // 11
  caller.homePhone = file.readLine().left(R::kPhoneWidth);         // 12
  caller.dataPhone = file.readLine().left(R::kPhoneWidth);         // 13
  caller.password = file.readLine().left(12);                      // 14
  caller.securityLevel = file.readLine().left(R::kSecurityWidth);  // 15
  skip(3);                                                         // 16 to 18
  caller.minutesLeft = file.readLine().left(R::kMinutesWidth);     // 19
  // Two characters are enough for "GR", the value usesColour looks for in this form.
  caller.graphicsMode = file.readLine().left(2);                   // 20
  caller.pageLength = file.readLine().left(R::kPageLengthWidth);   // 21
  caller.logonTime = currentTimeText(clock);
  caller.birthDate = "";
}

void readDoorSys(Converter& converter) {
  pc::TextReader file(converter.pc.dos());
  const std::string path = converter.inputPath("door.sys");
  stopOnIoError(converter, file.open(path), "cannot read the drop file", path);
  readDoorSysLines(file, converter.caller, converter.pc.clock());
  file.close();
}

}  // namespace dropmend
