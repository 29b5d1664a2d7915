// PCBoard 14: PCBOARD.SYS, the 151-line PCBOARD.DAT, and USERS with two
// copies of the caller's 400-byte record (the caller is record 2).
#include <string>

#include "converter/writers/pcboard.h"
#include "converter/writers/writers.h"

namespace dropmend {

// Fills the 128 bytes from start to end, mixing text, raw bytes and two-byte words. Each offset is
// the one before plus its width, so a changed width moves all that follow. Nothing is refreshed
// here: the time and the minutes left are taken as the caller record holds them.
RecordWriter<kPcboardSysSize> pcboard14Sys(const CallerRecord& caller) {
  const bool local = caller.isLocalCall();
  // Read once as a number, because it is stored as a word in two places: as it is at byte 61 and
  // one less at byte 109. With 45 minutes left they hold 45 and 44.
  const long minutesLeft = decimalValue(caller.minutesLeft);
  RecordWriter<kPcboardSysSize> r;
  // The two speed fields differ in their filler: 2400 is followed by a blank in the first and by a
  // zero byte in the second. The word at 23 points at the second record in USERS, so
  // writePcboard14 must put the caller there. The word at 52 is the logon time in minutes, so
  // 14:05 is stored as 845.
  r.text<0, 11>("-1 0-1-1N 0")
      .text<11, 1>(caller.usesColour() ? "Y" : "N")
      .text<12, 1>("A")
      .text<13, 5>(local ? "Local" : caller.baudText.view())        // DTE speed
      .text<18, 5>(local ? "Local" : caller.baudText.view(), '\0')  // connect speed
      .word<23>(2)                                                  // the caller's record in USERS
      .text<25, 15>(caller.firstName)
      .text<40, 12>(kPlaceholderPassword)
      .word<52>(logonMinutes(caller.logonTime))
      .raw<54>({0x00, 0x00})
      .text<56, 5>(caller.logonTime)
      .word<61>(minutesLeft)
      .word<63>(500)
      .fill<65, 19>('\0')
      .text<84, 25>(caller.fullName())
      .word<109>(minutesLeft - 1)
      .raw<111>({0x00})
      .text<112, 9>("00:01 0-1")
      .raw<121>({0x00, 0x00, 0x00, 0x00})
      .text<125, 1>(std::string(1, portByte(caller)))
      .raw<126>({0xFF, 0xFF});
  return r;
}

// Builds the file as one string per line. A setting is known by its line number, so the counts
// given to repeat matter as much as the values: one too many shifts everything below it. The
// numbers at the line ends are there to check this, and the last must come out at 151.
std::vector<std::string> pcboard14Dat(const CallerRecord& caller, const ConverterConfig& config,
                                      std::string_view outputDir, std::string_view sysopPassword) {
  const bool local = caller.isLocalCall();
  const std::string dir(outputDir);
  // Takes the list as a parameter because it is defined before the list exists.
  auto repeat = [](std::vector<std::string>& lines, int count, const std::string& text) {
    for (int i = 0; i < count; ++i) lines.push_back(text);
  };

  std::vector<std::string> lines;
  lines.push_back("*** PCBoard Version 14.0 data file ***");  // 1
  lines.push_back(config.sysopFirstName.str());               // 2
  lines.push_back(std::string(sysopPassword));                // 3
  repeat(lines, 2, "-1");                                     // 4, 5
  // 18 equal lines, which take the count from 6 to 23.
  repeat(lines, 18, "110");                                   // 6 to 23
  // These five are directories and end in a backslash, as in D:\RA\.
  repeat(lines, 5, dir + "\\");                               // 24 to 28
  for (const char* name : {"\\USERS",       "\\CALLER",  "\\CNAMES",    "\\PWRD",   "\\FSEC",        "\\UPSEC",
                           "\\TCAN",        "\\WELCOME", "\\NEWUSER",   "\\CLOSED", "\\WARNING",     "\\EXPIRED",
                           "\\USERNET.DAT", "\\CNFN",    "\\NEWASK",    "\\NEWREG", "\\PCBPROT.DAT", "\\DOWNLOAD.TXT",
                           "\\SCRIPT0",     "\\ANSWER0", "\\PCBML.DAT", "\\GROUP"}) {
    lines.push_back(dir + name);  // 29 to 50
  }
  lines.push_back("15");                                          // 51
  // A local call gets port 0 here, unlike in pcboard12Dat, which writes the caller's port for
  // every call. A remote call on COM2 gives "COM2:".
  lines.push_back(local ? "COM0:" : caller.comPort.str() + ":");  // 52
  lines.push_back(local ? "Local" : caller.baudText.str());       // 53
  lines.push_back("0");                                           // 54
  lines.push_back("ATQ0V1X4M0S0=0");                              // 55
  lines.push_back("ATH1");                                        // 56
  repeat(lines, 8, "0");                                          // 57 to 64
  lines.push_back("-1");                                          // 65
  lines.push_back("00:01");                                       // 66
  lines.push_back("23:59");                                       // 67
  lines.push_back("0");                                           // 68
  lines.push_back("-1");                                          // 69
  repeat(lines, 3, "0");                                          // 70 to 72
  repeat(lines, 2, "-1");                                         // 73, 74
  repeat(lines, 4, "0");                                          // 75 to 78
  lines.push_back("-1");                                          // 79
  lines.push_back("0");                                           // 80
  lines.push_back("-1");                                          // 81
  lines.push_back("0");                                           // 82
  repeat(lines, 2, "-1");                                         // 83, 84
  lines.push_back("0");                                           // 85
  repeat(lines, 2, "-1");                                         // 86, 87
  lines.push_back("0");                                           // 88
  lines.push_back("5");                                           // 89
  repeat(lines, 2, "0");                                          // 90, 91
  lines.push_back("20");                                          // 92
  lines.push_back("5");                                           // 93
  lines.push_back(config.bbsName.str());                          // 94
  lines.push_back(dir + "\\PCBVIEW.BAT");                         // 95
  lines.push_back(".ZIP");                                        // 96
  // Each of these lines holds one blank rather than being empty.
  repeat(lines, 10, " ");                                         // 97 to 106
  lines.push_back(config.sysopFirstName.str());                   // 107
  lines.push_back("X");                                           // 108
  lines.push_back("5");                                           // 109
  lines.push_back("50");                                          // 110
  lines.push_back("37");                                          // 111
  repeat(lines, 2, "0");                                          // 112, 113
  lines.push_back("00:00");                                       // 114
  lines.push_back("2");                                           // 115
  repeat(lines, 2, "0");                                          // 116, 117
  lines.push_back("16");                                          // 118
  repeat(lines, 2, "0");                                          // 119, 120
  lines.push_back("100");                                         // 121
  lines.push_back("9");                                           // 122
  repeat(lines, 2, "1");                                          // 123, 124
  lines.push_back("9");                                           // 125
  lines.push_back("1");                                           // 126
  lines.push_back("9");                                           // 127
  lines.push_back("0");                                           // 128
  lines.push_back("1");                                           // 129
  repeat(lines, 4, "9");                                          // 130 to 133
  lines.push_back("1");                                           // 134
  lines.push_back("9");                                           // 135
  lines.push_back("20");                                          // 136
  repeat(lines, 2, "9");                                          // 137, 138
  lines.push_back("1");                                           // 139
  repeat(lines, 3, "9");                                          // 140 to 142
  lines.push_back("1");                                           // 143
  lines.push_back("9");                                           // 144
  repeat(lines, 2, "1");                                          // 145, 146
  repeat(lines, 2, "9");                                          // 147, 148
  lines.push_back("20");                                          // 149
  lines.push_back("9");                                           // 150
  lines.push_back("0");                                           // 151
  return lines;
}

// Covers bytes 0 to 399 without a gap. The dates are fixed texts, so today's date need not be
// refreshed first, as it must be for the PCBoard 12 records. What comes from the caller is the
// name, the city and the logon time.
RecordWriter<kPcboard14UserSize> pcboard14User(const CallerRecord& caller) {
  RecordWriter<kPcboard14UserSize> r;
  // The logon time is stored at byte 183 as minutes since midnight, through the same logonMinutes
  // as in pcboard14Sys, so the two files agree.
  r.text<0, 25>(caller.fullName())
      .text<25, 24>(caller.city)
      .text<49, 12>(kPlaceholderPassword)
      .text<61, 13>(kPlaceholderPhone)  // the phone, then one space
      .text<74, 13>(kPlaceholderPhone)
      .text<87, 6>("800101")
      .text<93, 5>("00:00")
      .text<98, 1>("N")
      .text<99, 1>("X")
      .text<100, 1>(" ")
      .text<101, 6>("800101")
      .text<107, 1>("d")
      .text<108, 2>("  ")
      .raw<110>({0x18})
      .fill<111, 72>(' ')
      .word<183>(logonMinutes(caller.logonTime))
      .text<185, 6>("991231")
      .raw<191>({0x05})
      .raw<192>({0x01})
      .fill<193, 31>(' ')
      .text<224, 1>("Y")
      .fill<225, 175>(' ');
  return r;
}

// PCBOARD.SYS and PCBOARD.DAT are built before the first write, USERS only when writePcboardFiles
// calls back. The caller record is const here: this door type changes nothing in it.
void writePcboard14(Converter& converter) {
  const CallerRecord& caller = converter.caller;
  writePcboardFiles(
      converter, pcboard14Sys(caller).bytes(),
      pcboard14Dat(caller, converter.config, converter.commandLine.outputDir, sysopPassword(converter.config)),
      [&caller] {
        // Built once and written twice, 800 bytes in all. The second copy is the one PCBOARD.SYS
        // points to with its record number 2; the first fills the place of record 1, so it cannot
        // be left out without changing that number.
        const auto record = pcboard14User(caller);
        return std::string(record.bytes()) + std::string(record.bytes());
      });
}

}  // namespace dropmend
