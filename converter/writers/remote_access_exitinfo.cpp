#include "converter/writers/remote_access_exitinfo.h"

#include <string>

namespace dropmend {

namespace {

// The speed word knows only these speeds; 38400 (a local call read from
// DOOR.SYS) and anything else give 0.
long speedWord(const CountedString& baudText) {
  for (const char* speed : {"2400", "300", "1200", "9600", "19200"}) {
    if (baudText == speed) return decimalValue(speed);
  }
  return 0;
}

std::uint8_t attributeBits(const CountedString& graphicsMode) {
  if (graphicsMode == "COLOR" || graphicsMode == "GR") return 0x1E;
  if (graphicsMode == "MONO" || graphicsMode == "NG") return 0x14;
  return 0;
}

}  // namespace

RecordWriter<UserFileLayout::kSize> exitInfoUserRecord(const CallerRecord& caller, const UserLookupResult& lookup,
                                                       const UserFlags& flags) {
  RecordWriter<UserFileLayout::kSize> r;
  r.lengthText<0, 35>(caller.fullName())  // user name
      .lengthText<36, 25>(caller.city)
      .lengthText<62, 15>(caller.password)
      .lengthText<78, 12>(caller.dataPhone)
      .lengthText<91, 12>(caller.homePhone)    // voice phone
      .lengthText<104, 5>(caller.logonTime)    // time of last call
      .lengthText<110, 8>(caller.todayMMDDYY)  // date of last call
      .byte<119>(attributeBits(caller.graphicsMode))
      .raw<120>({flags[0], flags[1], flags[2], flags[3]})
      .word<124>(lookup.credit)
      .word<126>(lookup.pending)
      .word<128>(lookup.messagesPosted)
      .word<130>(lookup.lastMessageRead)
      .word<132>(decimalValue(caller.securityLevel))
      .word<134>(lookup.callCount)
      .word<136>(10)                               // uploads
      .word<138>(10)                               // downloads
      .word<140>(100)                              // uploaded kilobytes
      .word<142>(100)                              // downloaded kilobytes
      .word<144>(0)                                // kilobytes today
      .word<146>(1)                                // minutes used today
      .word<148>(decimalValue(caller.pageLength))  // screen length
      .byte<150>(0)
      .byte<151>(5)  // second attribute byte
      .byte<152>(2)  // group
      .word<153>(lookup.extendedRecord)
      .fill<155, 3>('\0');
  return r;
}

RecordWriter<kExitInfoSize> exitInfoRecord(const CallerRecord& caller, const UserLookupResult& lookup,
                                           const UserFlags& flags, bool copyCredit) {
  const std::string comment = std::string("User Record generated with Dropmend ver 3.6 on ") +
                              caller.todayMMDDYY.str() + " at " + caller.logonTime.str();
  // The security level as a signed 16-bit value, widened with its sign.
  const long security = static_cast<std::int16_t>(static_cast<std::uint16_t>(decimalValue(caller.securityLevel)));

  RecordWriter<kExitInfoSize> r;
  r.word<0>(speedWord(caller.baudText))
      .longWord<2>(1024)                // total calls of the system
      .lengthText<6, 35>("Orrin Pell")  // last caller of the system
      .fill<42, 128>('\0')
      .lengthText<170, 8>(caller.todayMMDDYY)  // start date of the usage log
      .fill<179, 62>('\0')                     // usage log counters
      .record<kExitInfoUserOffset>(exitInfoUserRecord(caller, lookup, flags))
      .byte<399>(1)                            // event status
      .lengthText<400, 5>("00:01")             // event start time
      .byte<406>(50)                           // event exit level
      .byte<407>(7)                            // event days
      .byte<408>(0)                            // event forced
      .lengthText<409, 8>(caller.todayMMDDYY)  // event last run
      .byte<418>(1)
      .byte<419>(1)
      .lengthText<420, 5>(caller.logonTime)         // login time
      .lengthText<426, 8>(caller.todayMMDDYY)       // login date
      .word<435>(decimalValue(caller.minutesLeft))  // time limit in minutes
      .longWord<437>(security)
      .longWord<441>(copyCredit ? lookup.credit : 0)
      .word<445>(lookup.extendedRecord)  // the caller's record number
      .fill<447, 6>('\0')
      .lengthText<453, 5>(caller.logonTime)
      .lengthText<459, 15>(caller.password)
      .byte<475>(0)
      .word<476>(1)
      .fill<478, 451>('\0')
      .lengthText<929, 35>(caller.firstName)  // the caller's handle
      .lengthText<965, 80>(comment)
      .lengthText<1046, 8>("01-31-90")  // date of first call
      .fill<1055, 25>('\0')
      .lengthText<1080, 8>(caller.birthDate)
      .lengthText<1089, 8>(caller.todayMMDDYY)
      .byte<1098>(80)  // screen width
      .fill<1099, 394>('\0');
  return r;
}

bool flagsOptionOn(const CommandLine& commandLine) {
  const CountedString& word = commandLine.flagsWord;
  return word == "FLAGS" || word == "Flags" || word == "flags";
}

UserFlags chooseUserFlags(const CommandLine& commandLine, const ConverterConfig& config,
                          const UserLookupResult& lookup) {
  if (!flagsOptionOn(commandLine) || config.flagTexts[0].empty()) return lookup.flags;
  UserFlags flags{};
  for (std::size_t n = 0; n < flags.size(); ++n) {
    flags[n] = static_cast<std::uint8_t>(static_cast<unsigned long>(decimalValue(config.flagTexts[n])) & 0xFF);
  }
  return flags;
}

}  // namespace dropmend
