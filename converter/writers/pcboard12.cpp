// PCBoard 12: PCBOARD.SYS, the 15-line PCBOARD.DAT, and USERS with the
// sysop's 256-byte record first and the caller's second.
#include <string>

#include "converter/writers/pcboard.h"
#include "converter/writers/writers.h"

namespace dropmend {

// The fields follow one another without a gap from byte 0 to 127, so changing one width means
// moving every offset after it. A text shorter than its field is filled up with blanks.
RecordWriter<kPcboardSysSize> pcboard12Sys(const CallerRecord& caller) {
  RecordWriter<kPcboardSysSize> r;
  // The speed field at byte 10 is four bytes wide, which is why a local call is written as "Loca".
  r.text<0, 10>("-1 0 0 0  ")
      .text<10, 4>(caller.isLocalCall() ? "Loca" : caller.baudText.view())
      .text<14, 27>(caller.fullName())
      .text<41, 15>(caller.firstName)
      .text<56, 2>(caller.usesColour() ? "-1" : " 0")
      .text<58, 12>(kPlaceholderPassword)
      .raw<70>({0x02, 0x20})
      .text<72, 5>(caller.logonTime)
      .text<77, 1>(" ")
      .raw<78>({0x61, 0x8C})
      .text<80, 1>(" ")
      .text<81, 5>(caller.logonTime)
      .text<86, 5>(caller.logonTime)
      .fill<91, 26>(' ')
      .text<117, 1>("p")
      .fill<118, 8>(' ')
      .text<126, 2>("0A");
  return r;
}

std::vector<std::string> pcboard12Dat(const CallerRecord& caller, std::string_view outputDir,
                                      std::string_view sysopPassword) {
  const std::string dir(outputDir);
  std::string settings;
  settings += "Sysop,";                                                                 // 1
  settings += sysopPassword;                                                            // 2
  settings += ",-1,0,0,0,0,0,0,0,0,0,0,0,0,MSGS,CALLER,,WELCOME,NEWUSER,USERS,CNAMES";  // 3
  settings += ",FSEC,PWRD,TCAN,REMOTE,ANSWER,NEWREG,DOORS,NEWS,";                       // 4
  // The backslash is added here: an output directory of D:\RA gives D:\RA\USERNET.DAT.
  settings += dir + "\\" + "USERNET.DAT,";                                              // 5
  settings += dir + "\\" + "DOWNLOAD.TXT,,,,,,,,30,ATZ,ATM0H1,";                        // 6
  settings += caller.comPort.str() + ":,";                                              // 7 whatever the call
  settings += caller.isLocalCall() ? "Loca" : caller.baudText.str();                    // 8
  settings += ",-1,00:01,";                                                             // 9
  settings += "24:00";                                                                  // 10
  // Each of these values brings its comma in front, because the piece before ends without one.
  for (int i = 0; i < 33; ++i) settings += ",0";
  settings += ",-1,0,0,0";
  settings += ",0,0,0,0,02:30,0,00,37,0,0,0";  // 11
  settings += " ";                             // 12

  std::vector<std::string> lines;
  lines.push_back("*** PCBoard Version 12.1 data file ***");                    // 1
  lines.push_back(settings);                                                    // 2
  for (int i = 0; i < 10; ++i) lines.push_back(" ");                            // 3 to 12
  lines.push_back("Leave Comment For SysOp [Y/N]?");                            // 13
  lines.push_back(std::string(kPlaceholderPhone));                              // 14
  lines.push_back("1,-1,32,-1,-1,0,0,0,0,8,0,0,0,-1,0,0,0,0,100,0,0,20,0,0 ");  // 15
  return lines;
}

namespace {

// The two USERS records differ only in their name and city.
RecordWriter<kPcboard12UserSize> pcboard12User(const CallerRecord& caller, std::string_view name,
                                               std::string_view city) {
  // The fields cover bytes 0 to 255 without a gap. The date goes in three times, so todayYYMMDD
  // must be fresh before this runs.
  RecordWriter<kPcboard12UserSize> r;
  r.text<0, 25>(name)
      .text<25, 24>(city)
      .text<49, 12>(kPlaceholderPassword)
      .text<61, 13>(kPlaceholderPhone)  // the phone, then one space
      .text<74, 13>(kPlaceholderPhone)
      .text<87, 6>(caller.todayYYMMDD)
      .text<93, 2>("  ")
      .text<95, 5>(caller.logonTime)
      .text<100, 13>("NN0000000000N")
      .text<113, 6>(caller.todayYYMMDD)
      .text<119, 2>("d ")
      .raw<121>({0x01})
      .text<122, 1>(" ")
      .raw<123>({0x17})
      .text<124, 28>("                           0")
      .text<152, 6>(caller.todayYYMMDD)
      .raw<158>({0x05})
      .text<159, 17>(" 100000000      z")
      .raw<176>({0x89})
      .fill<177, 79>(' ');
  return r;
}

}  // namespace

// Apart from the name and the fixed city, the sysop's record is filled from the caller, with the
// same logon time and dates.
RecordWriter<kPcboard12UserSize> pcboard12SysopUser(const CallerRecord& caller, const ConverterConfig& config) {
  return pcboard12User(caller, config.sysopFirstName.str() + " " + config.sysopLastName.str(), "Local");
}

RecordWriter<kPcboard12UserSize> pcboard12CallerUser(const CallerRecord& caller) {
  return pcboard12User(caller, caller.fullName(), caller.city);
}

// The contents of PCBOARD.SYS and PCBOARD.DAT are built as arguments, before any file is written.
// The temporary behind bytes() lives until writePcboardFiles returns, so the view stays valid
// throughout.
void writePcboard12(Converter& converter) {
  CallerRecord& caller = converter.caller;
  writePcboardFiles(converter, pcboard12Sys(caller).bytes(),
                    pcboard12Dat(caller, converter.commandLine.outputDir, sysopPassword(converter.config)),
                    [&converter, &caller] {
                      // Done inside the callback so that the date is fresh when both records are
                      // built.
                      caller.refreshToday(converter.pc.clock());
                      // Each record is copied into a string because bytes() is a view of a
                      // temporary. Sysop first, caller second, 512 bytes in all; swapping them
                      // would change whose record is number 1.
                      return std::string(pcboard12SysopUser(caller, converter.config).bytes()) +
                             std::string(pcboard12CallerUser(caller).bytes());
                    });
}

}  // namespace dropmend
