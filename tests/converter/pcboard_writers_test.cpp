// Door types 1 and 2: PCBOARD.SYS, PCBOARD.DAT and USERS for PCBoard 12
// and 14 against the golden files, and the fields that vary with the call.
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "converter/writers/pcboard.h"
#include "converter/writers/writers.h"
#include "golden_file.h"
#include "writer_callers.h"

namespace dropmend {
namespace {

using testing::goldenLocalCaller;
using testing::goldenRemoteCaller;
using testing::WriterRun;

using Writer = void (*)(Converter&);

// The golden cases run a whole writer and compare its three files, while the other tests build one
// record or line list from a changed caller and look at fixed offsets in it. Offsets count from 0,
// and a length check comes with many of them because one field of the wrong width would shift all
// that follow. The last group runs both writers through WriterRun for what concerns the files as a
// set: stopping early, keeping the old set, the sysop password and the file permissions.
struct GoldenCase {
  const char* name;
  const char* doorType;
  Writer writer;
  bool local;
  const char* sys;  // dump base names
  const char* dat;  // text golden
  const char* users;
};

class PcboardGolden : public ::testing::TestWithParam<GoldenCase> {};

// The writer comes from the case as a function pointer, so one body serves both versions. The
// return code is asserted first, because comparing files after a stopped run would only add noise.
TEST_P(PcboardGolden, ThreeFilesByteForByte) {
  const GoldenCase& c = GetParam();
  WriterRun run(c.local ? goldenLocalCaller() : goldenRemoteCaller(), c.doorType);
  ASSERT_EQ(run.run([&] { c.writer(run.converter); }), -2);
  EXPECT_TRUE(golden::matchesBinary(run.output("pcboard.sys"), c.sys));
  EXPECT_TRUE(golden::matchesText(run.output("pcboard.dat"), c.dat));
  // The line itself is 16 characters, and six blanks bring it to the 22 columns that a name of 11
  // characters takes up.
  EXPECT_TRUE(golden::matchesBinary(run.output("users"), c.users));
  // The last Writing line covers the longer name before it.
  EXPECT_EQ(run.screenText(51, 4, 22), "Writing: [Users]      ");
}

// The last argument makes the test name from the case name. GoogleTest needs these names to be
// unique and made of letters, digits and underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Files, PcboardGolden,
                         ::testing::Values(GoldenCase{"v14_remote", "2", writePcboard14, false, "pcboard14_sys_remote",
                                                      "pcboard14_dat_remote.txt", "pcboard14_users_remote"},
                                           GoldenCase{"v14_local", "2", writePcboard14, true, "pcboard14_sys_local",
                                                      "pcboard14_dat_local.txt", "pcboard14_users_local"},
                                           GoldenCase{"v12_remote", "1", writePcboard12, false, "pcboard12_sys_remote",
                                                      "pcboard12_dat_remote.txt", "pcboard12_users_remote"},
                                           GoldenCase{"v12_local", "1", writePcboard12, true, "pcboard12_sys_local",
                                                      "pcboard12_dat_local.txt", "pcboard12_users_local"}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- PCBoard 14 ---

struct SpeedCase14 {
  const char* baudText;
  const char* localRemote;
  // This is a std::string because the expected bytes can hold NULs, at which a plain C string
  // would end.
  std::string speedPair;  // PCBOARD.SYS bytes 13 to 22
};

class Pcboard14Speed : public ::testing::TestWithParam<SpeedCase14> {};

// The speed stands in two fields of five bytes each. The first is filled up with blanks and the
// second with NULs, so 300 becomes "300", two blanks, "300", two NULs. Speeds of five digits fill
// both fields with nothing between them.
TEST_P(Pcboard14Speed, SpeedPairKeepsTheRecordAt128Bytes) {
  CallerRecord caller = goldenRemoteCaller();
  caller.baudText = GetParam().baudText;
  caller.localRemote = GetParam().localRemote;
  // The bytes are copied into a string at once, because the record that pcboard14Sys returns is a
  // temporary and ends with this statement.
  const std::string sys(pcboard14Sys(caller).bytes());
  ASSERT_EQ(sys.size(), 128u);
  EXPECT_EQ(sys.substr(13, 10), GetParam().speedPair);
}

// Expected values with NULs give their length of 10 explicitly, otherwise the string would stop at
// the first NUL. An empty speed still takes up its ten bytes, and a local call has the word Local
// in both fields instead of the speed.
INSTANTIATE_TEST_SUITE_P(Speeds, Pcboard14Speed,
                         ::testing::Values(SpeedCase14{"2400", "REMOT", std::string("2400 2400\0", 10)},
                                           SpeedCase14{"300", "REMOT", std::string("300  300\0\0", 10)},
                                           SpeedCase14{"19200", "REMOT", "1920019200"},
                                           SpeedCase14{"38400", "REMOT", "3840038400"},
                                           SpeedCase14{"14400", "REMOT", "1440014400"},
                                           SpeedCase14{"", "REMOT", std::string("     \0\0\0\0\0", 10)},
                                           SpeedCase14{"38400", "LOCAL", "LocalLocal"}));

// The two bytes are the minutes since midnight as a 16-bit word, low byte first. For 23:59 that is
// 23 * 60 + 59 = 1439, or 0x059F, so low is 0x9F and high is 0x05.
struct TimeCase {
  const char* logonTime;
  std::uint8_t low;
  std::uint8_t high;
};

class PcboardLogonMinutes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PcboardLogonMinutes, SameTwoBytesInPcboardSysAndUsers) {
  CallerRecord caller = goldenRemoteCaller();
  caller.logonTime = GetParam().logonTime;
  // The braces build the string from two characters, so a zero byte is kept. The casts are needed
  // because a list in braces does not allow the narrowing from uint8_t to char.
  const std::string expected{static_cast<char>(GetParam().low), static_cast<char>(GetParam().high)};
  EXPECT_EQ(std::string(pcboard14Sys(caller).bytes()).substr(52, 2), expected);
  EXPECT_EQ(std::string(pcboard14User(caller).bytes()).substr(183, 2), expected);
}

// The pairs 04:15 and 04:16 (255 and 256) and 12:47 and 12:48 (767 and 768) stand on both sides of
// a carry into the high byte. An hour of one digit does not count: "8:05" gives 5 and not 485, so
// callers must pass two digits.
INSTANTIATE_TEST_SUITE_P(Times, PcboardLogonMinutes,
                         ::testing::Values(TimeCase{"00:00", 0x00, 0x00}, TimeCase{"04:15", 0xFF, 0x00},
                                           TimeCase{"04:16", 0x00, 0x01}, TimeCase{"12:47", 0xFF, 0x02},
                                           TimeCase{"12:48", 0x00, 0x03}, TimeCase{"23:59", 0x9F, 0x05},
                                           TimeCase{"", 0x00, 0x00}, TimeCase{"8:05", 0x05, 0x00}));

// A part that is no number counts as 0, and so does a minute that is not there: "xx:30" gives 30
// and "12" gives 12 * 60 = 720.
TEST(PcboardLogonMinutes, HourAndMinuteAreReadAsNumbers) {
  EXPECT_EQ(logonMinutes("08:05"), 485);
  EXPECT_EQ(logonMinutes("xx:30"), 30);
  EXPECT_EQ(logonMinutes("12"), 720);
}

// The two words come from the same text: the one at 61 holds the minutes left, the one at 109
// holds one less.
struct MinutesCase {
  const char* minutesLeft;
  std::string at61;
  std::string at109;
};

class Pcboard14Minutes : public ::testing::TestWithParam<MinutesCase> {};

// With 300 minutes the words are 300 = 0x012C and 299 = 0x012B, low byte first. With 0 minutes the
// second word is -1, which is stored as FF FF and not held at zero.
TEST_P(Pcboard14Minutes, MinutesLeftAndOneLess) {
  CallerRecord caller = goldenRemoteCaller();
  caller.minutesLeft = GetParam().minutesLeft;
  const std::string sys(pcboard14Sys(caller).bytes());
  EXPECT_EQ(sys.substr(61, 2), GetParam().at61);
  EXPECT_EQ(sys.substr(109, 2), GetParam().at109);
}

// Empty text and text that is no number count as 0 and so give the same words as "0". The strings
// with a zero byte need their length, or they would come out shorter than the two bytes compared.
INSTANTIATE_TEST_SUITE_P(Minutes, Pcboard14Minutes,
                         ::testing::Values(MinutesCase{"300", "\x2C\x01", "\x2B\x01"},
                                           MinutesCase{"45", std::string("\x2D\x00", 2), std::string("\x2C\x00", 2)},
                                           MinutesCase{"0", std::string(2, '\0'), "\xFF\xFF"},
                                           MinutesCase{"", std::string(2, '\0'), "\xFF\xFF"},
                                           MinutesCase{"ab", std::string(2, '\0'), "\xFF\xFF"}));

// The fields stand directly one after the other, so each cut is checked together with its
// neighbour where there is one. The first name has 15 bytes from 25, and the next field starts at
// 25 + 15 = 40. In the user record the city has 24 bytes from 25, and the next field starts at 49.
TEST(Pcboard14, LongNamesAndCitiesAreCut) {
  CallerRecord caller = goldenRemoteCaller();
  caller.firstName = "BARTHOLOMEW-MAXIMILIAN";   // 22
  caller.lastName = "VANDERSCHMIDT";             // full name 36
  caller.city = "LLANFAIRPWLLGWYNGYLLGOGERYCH";  // 28 (a record holds 30)
  const std::string sys(pcboard14Sys(caller).bytes());
  const std::string user(pcboard14User(caller).bytes());
  ASSERT_EQ(sys.size(), 128u);
  ASSERT_EQ(user.size(), 400u);
  EXPECT_EQ(sys.substr(25, 15), "BARTHOLOMEW-MAX");
  EXPECT_EQ(sys.substr(40, 12), "KEEPTHISSAFE");
  // The full name is joined first and cut afterwards: 22 characters, a space and the first two of
  // the last name make 25.
  EXPECT_EQ(sys.substr(84, 25), "BARTHOLOMEW-MAXIMILIAN VA");
  EXPECT_EQ(user.substr(0, 25), "BARTHOLOMEW-MAXIMILIAN VA");
  EXPECT_EQ(user.substr(25, 24), "LLANFAIRPWLLGWYNGYLLGOGE");
  EXPECT_EQ(user.substr(49, 12), "KEEPTHISSAFE");
}

// The port byte and the port line follow different rules when the port is incomplete. The byte
// falls back to '0' when there is no digit, while the line keeps the text as read and adds the
// colon. A local call is port 0 in both, even when the record says COM3.
TEST(Pcboard14, PortByteAndPortLines) {
  struct Case {
    const char* localRemote;
    const char* comPort;
    char port;
    const char* line52;
  };
  for (const Case& c :
       {Case{"REMOT", "COM2", '2', "COM2:"}, Case{"REMOT", "COM4", '4', "COM4:"}, Case{"LOCAL", "COM3", '0', "COM0:"},
        Case{"REMOT", "COM", '0', "COM:"}, Case{"REMOT", "", '0', ":"}}) {
    CallerRecord caller = goldenRemoteCaller();
    caller.localRemote = c.localRemote;
    caller.comPort = c.comPort;
    const std::string sys(pcboard14Sys(caller).bytes());
    ASSERT_EQ(sys.size(), 128u);
    EXPECT_EQ(sys[125], c.port) << c.comPort;
    EXPECT_EQ(pcboard14Dat(caller, testing::goldenConfig(), "DOORS", "pw")[51], c.line52) << c.comPort;
  }
}

// --- PCBoard 12 ---

TEST(Pcboard12, SpeedFieldIsFourBytesAndTheDataLineKeepsItWhole) {
  struct Case {
    const char* baudText;
    const char* localRemote;
    const char* comPort;
    const char* field;
    const char* pieces;  // pieces 7 and 8 of PCBOARD.DAT line 2
  };
  // The binary field cuts a speed of five digits to four bytes, but the data line of a remote call
  // keeps all of it. For a local call both carry the word cut to "Loca". Unlike in version 14, a
  // local call keeps its port here, so COM3 stays COM3.
  for (const Case& c : {Case{"2400", "REMOT", "COM1", "2400", ",COM1:,2400,-1,"},
                        Case{"300", "REMOT", "COM1", "300 ", ",COM1:,300,-1,"},
                        Case{"19200", "REMOT", "COM1", "1920", ",COM1:,19200,-1,"},
                        Case{"38400", "LOCAL", "COM0", "Loca", ",COM0:,Loca,-1,"},
                        Case{"38400", "LOCAL", "COM3", "Loca", ",COM3:,Loca,-1,"}}) {  // the port as read
    CallerRecord caller = goldenRemoteCaller();
    caller.baudText = c.baudText;
    caller.localRemote = c.localRemote;
    caller.comPort = c.comPort;
    const std::string sys(pcboard12Sys(caller).bytes());
    ASSERT_EQ(sys.size(), 128u);
    EXPECT_EQ(sys.substr(10, 4), c.field) << c.baudText;
    // The search text starts with the end of the piece before, so the match is tied to its place
    // in the line and cannot be found somewhere else.
    EXPECT_NE(pcboard12Dat(caller, "DOORS", "pw")[1].find(std::string("ATM0H1") + c.pieces), std::string::npos)
        << c.baudText;
  }
}

// Just the exact words COLOR and GR turn colour on here. Another case, such as "Color", counts as
// no colour. The field is two bytes wide, so the zero has a blank before it.
TEST(Pcboard12, ColourField) {
  for (const auto& [mode, field] : std::vector<std::pair<const char*, const char*>>{
           {"COLOR", "-1"}, {"GR", "-1"}, {"MONO", " 0"}, {"NG", " 0"}, {"", " 0"}, {"Color", " 0"}}) {
    CallerRecord caller = goldenRemoteCaller();
    caller.graphicsMode = mode;
    EXPECT_EQ(std::string(pcboard12Sys(caller).bytes()).substr(56, 2), field) << mode;
  }
}

TEST(Pcboard12, LongNamesAreCutAndEmptySysopNamesAreBlank) {
  CallerRecord caller = goldenLocalCaller();
  caller.firstName = "BARTHOLOMEW-MAXIMILIAN";  // 22
  caller.lastName = "VANDERSCHMIDT";            // full name 36
  // A fixed date, so that the three date fields below can be compared with known text.
  caller.todayYYMMDD = "070309";
  const std::string sys(pcboard12Sys(caller).bytes());
  // This record has 27 bytes for the full name: 22 characters, a space and four of the last name.
  // The first name follows at 14 + 27 = 41 with 15 bytes, and the colour field at 56 shows that
  // neither has run over.
  EXPECT_EQ(sys.substr(14, 27), "BARTHOLOMEW-MAXIMILIAN VAND");
  EXPECT_EQ(sys.substr(41, 15), "BARTHOLOMEW-MAX");
  EXPECT_EQ(sys.substr(56, 2), " 0");

  // A default configuration has no sysop names, and the name field must then be 25 blanks without
  // even the space between first and last name standing out. The city field of this record has the
  // word Local in its 24 bytes.
  const std::string sysop(pcboard12SysopUser(caller, ConverterConfig{}).bytes());
  ASSERT_EQ(sysop.size(), 256u);
  EXPECT_EQ(sysop.substr(0, 25), std::string(25, ' '));
  EXPECT_EQ(sysop.substr(25, 24), "Local" + std::string(19, ' '));
  const std::string own(pcboard12CallerUser(caller).bytes());
  EXPECT_EQ(own.substr(0, 25), "BARTHOLOMEW-MAXIMILIAN VA");
  EXPECT_EQ(own.substr(25, 24), "CEDAR HOLLOW" + std::string(12, ' ')) << "a local caller keeps the own city";
  // Three separate fields of six bytes carry today's date. They are joined so that one comparison
  // covers them all.
  EXPECT_EQ(own.substr(87, 6) + own.substr(113, 6) + own.substr(152, 6), "070309070309070309");
}

// --- Both ---

TEST(PcboardFiles, MissingOutputDirectoryStopsBeforeAnyFile) {
  for (Writer writer : {writePcboard12, writePcboard14}) {
    WriterRun run(goldenRemoteCaller());
    run.converter.commandLine.outputDir = "NOWHERE";
    // The bad directory is set after WriterRun has made its usual one, so the check that follows
    // can show that nothing was put there instead.
    EXPECT_EQ(run.run([&] { writer(run.converter); }), pc::kPathNotFound);
    EXPECT_TRUE(std::filesystem::is_empty(run.dir.path() + "/doors"));
  }
}

// The three files are one set: a write that fails on the second (a full
// disk) leaves the previous caller's three as they were.
TEST(PcboardFiles, AFailedWriteLeavesTheOldSetAsItWas) {
  WriterRun run(goldenRemoteCaller());
  // The old files have names in upper case and must still be found under those names, so a failed
  // run may not rename them either.
  for (const char* name : {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"}) run.dir.write(std::string("doors/") + name, "old");
  run.test.dos.failNext(pc::Dos::Op::write, pc::kWriteFailed, ENOSPC, 1);
  EXPECT_EQ(run.run([&] { writePcboard14(run.converter); }), pc::kWriteFailed);
  for (const char* name : {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"}) {
    EXPECT_EQ(run.dir.read(std::string("doors/") + name), "old") << name;
  }
  // Exactly three entries means that no half-written or temporary file stays behind next to the
  // old set.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path() + "/doors"), {}), 3);
  // The reported error carries the system's text for ENOSPC, so the user learns the cause as well
  // as the DOS code.
  EXPECT_NE(run.test.pc.errors().reported().find("No space left on device"), std::string::npos);
}

// The password has 15 characters, more than the 12 bytes that a password gets in the binary
// records. The data file is text and must not cut it.
TEST(PcboardSysopPassword, TheConfiguredOneIsWrittenWhole) {
  for (Writer writer : {writePcboard12, writePcboard14}) {
    WriterRun run(goldenRemoteCaller());
    run.converter.config.sysopPassword = "TWELVEPLUSCHARS";
    run.run([&] { writer(run.converter); });
    EXPECT_NE(run.output("pcboard.dat").find("TWELVEPLUSCHARS"), std::string::npos);
  }
}

TEST(PcboardSysopPassword, NoneConfiguredKeepsMaple) {
  struct Case {
    Writer writer;
    const char* line;  // where PCBOARD.DAT carries the password
  };
  // The text around the password pins its position: a line of its own after the sysop's name in
  // version 14, the second item of a line with commas in version 12.
  const Case cases[] = {{writePcboard14, "Ada\r\nMAPLE\r\n-1\r\n"}, {writePcboard12, "\r\nSysop,MAPLE,-1,"}};
  for (const Case& c : cases) {
    WriterRun run(goldenRemoteCaller());
    run.converter.config.sysopPassword = "";
    run.run([&] { c.writer(run.converter); });
    EXPECT_NE(run.output("pcboard.dat").find(c.line), std::string::npos) << c.line;
  }
}

TEST(PcboardSysopPassword, DataFileIsReadableByItsOwnerOnly) {
  WriterRun run(goldenRemoteCaller());
  run.run([&] { writePcboard12(run.converter); });
  const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
  // The mask keeps the group and other bits alone, so the test does not depend on what the owner
  // may do.
  EXPECT_EQ(std::filesystem::status(run.dir.path() + "/doors/pcboard.dat").permissions() & others,
            std::filesystem::perms::none);
}

}  // namespace
}  // namespace dropmend
