// Door type 0: DORINFO1.DEF and EXITINFO.BBS against the hand-written golden
// files, and the values that vary with the caller, the options and the
// user file.
#include <filesystem>

#include <gtest/gtest.h>

#include "converter/writers/remote_access.h"
#include "converter/writers/remote_access_exitinfo.h"
#include "converter/writers/writers.h"
#include "golden_file.h"
#include "user_file_records.h"
#include "writer_callers.h"

namespace dropmend {
namespace {

using testing::goldenLocalCaller;
using testing::goldenRemoteCaller;
using testing::WriterRun;

// The tests read EXITINFO.BBS back as raw bytes with these small readers, which take numbers low
// byte first, and DORINFO1.DEF as a list of lines counted from 0. The golden tests go through the
// whole writer with files on disk, while the others call dorinfoLines, chooseUserFlags and
// exitInfoRecord directly. Data from the user file reaches the record in two steps: the flags are
// chosen first and then passed in together with the lookup, and a separate switch decides whether
// the credit is copied. Offsets written as 241 + n are places inside the user part, which starts
// at byte 241.
std::uint16_t wordAt(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Two words make the value, the low one first. The upper word is widened to 32 unsigned bits
// before the shift, as shifting it as an int could run into the sign bit.
std::uint32_t longAt(const std::string& bytes, std::size_t offset) {
  return wordAt(bytes, offset) | static_cast<std::uint32_t>(wordAt(bytes, offset + 2)) << 16;
}

// A text[n] field: the length byte's count of characters after it.
std::string lengthTextAt(const std::string& bytes, std::size_t offset) {
  // The cast keeps a length byte above 127 from turning into a negative count.
  return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
}

TEST(RemoteAccessGolden, RemoteCallerFoundInTheUserFile) {
  WriterRun run(goldenRemoteCaller());
  std::filesystem::create_directory(run.dir.path() + "/ra");
  run.dir.write("ra/USERS.BBS", golden::readFixture("users_three.bin"));
  // The configured path is RA while the directory on disk is ra, so the lookup has to find names
  // without regard to case.
  run.converter.config.userFilePath = "RA";
  run.converter.commandLine.flagsWord = "Flags";  // no flag texts: the flags come from the file

  EXPECT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), -2);
  EXPECT_TRUE(golden::matchesText(run.output("dorinfo1.def"), "dorinfo1_remote.def"));
  EXPECT_TRUE(golden::matchesBinary(run.output("exitinfo.bbs"), "exitinfo_remote"));
}

TEST(RemoteAccessGolden, LocalCallerWithFlagsFromTheConfiguration) {
  WriterRun run(goldenLocalCaller());
  // The clock is fixed because the record depends on the time of the run. It stands in the last
  // minute of the day, so a time worked out by adding minutes passes midnight.
  run.test.clock.set(2007, 3, 9, 23, 59);
  run.converter.commandLine.flagsWord = "Flags";
  // The four texts become the flags 1, 255, 0 and 0, as text that is no number and empty text both
  // count as 0.
  run.converter.config.flagTexts = {"1", "255", "abc", ""};

  EXPECT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), -2);
  EXPECT_TRUE(golden::matchesText(run.output("dorinfo1.def"), "dorinfo1_local.def"));
  EXPECT_TRUE(golden::matchesBinary(run.output("exitinfo.bbs"), "exitinfo_local"));
}

TEST(RemoteAccessFiles, ExitInfoIsReadableByItsOwnerOnly) {
  WriterRun run(goldenRemoteCaller());
  run.dir.write("doors/EXITINFO.BBS", "an old one, readable by all");
  // The old file is open to all, so the test fails if the new one is written into it or takes over
  // its permissions.
  std::filesystem::permissions(run.dir.path() + "/doors/EXITINFO.BBS", std::filesystem::perms::all);

  run.run([&] { writeRemoteAccessFiles(run.converter); });
  const auto perms = std::filesystem::status(run.dir.path() + "/doors/exitinfo.bbs").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  EXPECT_EQ(run.output("exitinfo.bbs").size(), kExitInfoSize);  // replaced, in the PC's naming case
  // The old name in upper case must be gone, otherwise two files that DOS regards as one would
  // stand side by side. This check needs a file system that tells upper and lower case apart.
  EXPECT_FALSE(std::filesystem::exists(run.dir.path() + "/doors/EXITINFO.BBS"));
}

TEST(RemoteAccessFiles, MissingOutputDirectoryStopsWithPathNotFound) {
  WriterRun run(goldenRemoteCaller());
  run.converter.commandLine.outputDir = "NOWHERE";
  EXPECT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), pc::kPathNotFound);
}

// One caller gives three results: the port line, the speed line and the first word of
// EXITINFO.BBS.
struct SpeedCase {
  const char* baudText;
  const char* localRemote;
  const char* line4;
  const char* line5;
  std::uint16_t speedWord;
};

class RemoteAccessSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The lines and the word do not follow the same rule. A local call sets the port to COM0 and the
// speed line to 0, but the word is taken from the speed text alone. So a local caller with 2400
// has "0 BAUD" in the one file and 2400 in the other.
TEST_P(RemoteAccessSpeed, DorinfoLinesAndExitInfoSpeedWord) {
  CallerRecord caller = goldenRemoteCaller();
  caller.baudText = GetParam().baudText;
  caller.localRemote = GetParam().localRemote;
  const auto lines = dorinfoLines(caller, testing::goldenConfig());
  EXPECT_EQ(lines[3], GetParam().line4);
  EXPECT_EQ(lines[4], GetParam().line5);
  // The empty lookup, zero flags and false switch leave the user file out, so only the caller's
  // fields matter here.
  const std::string bytes(exitInfoRecord(caller, {}, {}, false).bytes());
  EXPECT_EQ(wordAt(bytes, 0), GetParam().speedWord);
}

// Of the speeds listed, the word takes 300, 1200, 2400, 9600 and 19200 as they are. It becomes 0
// for 14400 and 38400, although both would fit in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Speeds, RemoteAccessSpeed,
    ::testing::Values(SpeedCase{"300", "REMOT", "COM2", "300 BAUD,N,8,1", 300},
                      SpeedCase{"1200", "REMOT", "COM2", "1200 BAUD,N,8,1", 1200},
                      SpeedCase{"2400", "REMOT", "COM2", "2400 BAUD,N,8,1", 2400},
                      SpeedCase{"9600", "REMOT", "COM2", "9600 BAUD,N,8,1", 9600},
                      SpeedCase{"14400", "REMOT", "COM2", "14400 BAUD,N,8,1", 0},  // a speed the word does not know
                      SpeedCase{"19200", "REMOT", "COM2", "19200 BAUD,N,8,1", 19200},
                      SpeedCase{"38400", "REMOT", "COM2", "38400 BAUD,N,8,1", 0},
                      SpeedCase{"38400", "LOCAL", "COM0", "0 BAUD,N,8,1", 0},    // DOOR.SYS "LOCAL"
                      SpeedCase{"2400", "LOCAL", "COM0", "0 BAUD,N,8,1", 2400},  // the port is not looked at
                      SpeedCase{"", "REMOT", "COM2", " BAUD,N,8,1", 0}));

// The attribute byte has three outcomes and the DORINFO line only two: an unknown mode gives
// attribute 0, but the same "0" line as MONO and NG.
struct GraphicsCase {
  const char* graphicsMode;
  std::uint8_t attribute;
  const char* line10;
};

class RemoteAccessGraphics : public ::testing::TestWithParam<GraphicsCase> {};

TEST_P(RemoteAccessGraphics, AttributeByteAndDorinfoFlag) {
  CallerRecord caller = goldenRemoteCaller();
  caller.graphicsMode = GetParam().graphicsMode;
  EXPECT_EQ(dorinfoLines(caller, testing::goldenConfig())[9], GetParam().line10);
  const std::string bytes(exitInfoRecord(caller, {}, {}, false).bytes());
  EXPECT_EQ(static_cast<unsigned char>(bytes[241 + 119]), GetParam().attribute);
}

// The modes are compared with their case, so "Color" and "gr" end up with the unknown ones and not
// with COLOR and GR.
INSTANTIATE_TEST_SUITE_P(Modes, RemoteAccessGraphics,
                         ::testing::Values(GraphicsCase{"COLOR", 30, "1"}, GraphicsCase{"GR", 30, "1"},
                                           GraphicsCase{"MONO", 20, "0"}, GraphicsCase{"NG", 20, "0"},
                                           GraphicsCase{"", 0, "0"}, GraphicsCase{"Color", 0, "0"},
                                           GraphicsCase{"gr", 0, "0"}));

// The flags come either from the four configured texts or from the lookup as a whole, so no case
// mixes the two sources.
struct FlagsCase {
  const char* flagsWord;
  std::array<const char*, 4> flagTexts;
  std::array<std::uint8_t, 4> flags;
  std::uint32_t credit;  // the 32-bit credit field
};

class RemoteAccessFlagsOption : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(RemoteAccessFlagsOption, ChoosesFlagsAndCopiesCredit) {
  UserLookupResult lookup;
  // These values appear in none of the configured texts, so the result shows which source was
  // used.
  lookup.flags = {9, 8, 7, 6};
  lookup.credit = 500;
  CommandLine commandLine;
  commandLine.flagsWord = GetParam().flagsWord;
  ConverterConfig config;
  for (int i = 0; i < 4; ++i) config.flagTexts[i] = GetParam().flagTexts[i];

  const UserFlags flags = chooseUserFlags(commandLine, config, lookup);
  EXPECT_EQ(flags, GetParam().flags);
  // The switch is on for a word of any kind, not just for Flags. That is why the word X copies the
  // credit of 500 while the flags stay those of the lookup, and only an empty word leaves the
  // credit at 0.
  const std::string bytes(exitInfoRecord(goldenRemoteCaller(), lookup, flags, !commandLine.flagsWord.empty()).bytes());
  EXPECT_EQ(bytes.substr(241 + 120, 4), std::string(flags.begin(), flags.end()));
  EXPECT_EQ(longAt(bytes, 441), GetParam().credit);
}

// The word counts as Flags, FLAGS or flags, but fLAGS does not. If the first text is empty, all
// four are passed over, even when the others are filled. Numbers keep their low byte: 256 becomes
// 0 and -1 becomes 255.
INSTANTIATE_TEST_SUITE_P(
    Options, RemoteAccessFlagsOption,
    ::testing::Values(FlagsCase{"Flags", {"1", "255", "abc", ""}, {1, 255, 0, 0}, 500},
                      FlagsCase{"FLAGS", {"1", "2", "3", "4"}, {1, 2, 3, 4}, 500},
                      FlagsCase{"flags", {"256", "-1", "", ""}, {0, 255, 0, 0}, 500},  // low bytes
                      FlagsCase{"Flags", {"", "2", "3", "4"}, {9, 8, 7, 6}, 500},      // empty line 4: the lookup's
                      FlagsCase{"fLAGS", {"1", "2", "3", "4"}, {9, 8, 7, 6}, 500},     // not a Flags word
                      FlagsCase{"X", {"1", "2", "3", "4"}, {9, 8, 7, 6}, 500},
                      FlagsCase{"", {"1", "2", "3", "4"}, {9, 8, 7, 6}, 0}));  // no credit copied

TEST(RemoteAccessExitInfo, NegativeCreditAndSecurityAreSignExtended) {
  UserLookupResult lookup;
  lookup.credit = -2;
  CallerRecord caller = goldenRemoteCaller();
  // 40000 is 0x9C40, which is -25536 as a signed 16-bit value. Widened to 32 bits it becomes
  // 0xFFFF9C40, while the 16-bit field in the user part keeps the same bits and still reads as
  // 40000.
  caller.securityLevel = "40000";  // above 32767: negative as a 16-bit value
  const std::string bytes(exitInfoRecord(caller, lookup, {}, true).bytes());
  EXPECT_EQ(longAt(bytes, 441), 0xFFFFFFFEu);
  EXPECT_EQ(longAt(bytes, 437), 0xFFFF9C40u);
  EXPECT_EQ(wordAt(bytes, 241 + 132), 40000);
}

TEST(RemoteAccessExitInfo, LongTextsAreCutToTheirFields) {
  CallerRecord caller = goldenRemoteCaller();
  caller.firstName = "BARTHOLOMEW-MAXIMILIAN-THEODORE";  // 31
  caller.lastName = "VANDERSCHMIDT";                     // full name 45: cut to 35
  caller.city = "LLANFAIRPWLLGWYNGYLLGOGERYCH";          // 28: cut to 25
  caller.minutesLeft = "";
  const std::string bytes(exitInfoRecord(caller, {}, {}, false).bytes());
  ASSERT_EQ(bytes.size(), kExitInfoSize);
  // A text field takes its length byte and then its full width, used or not. The name has 31 + 1 +
  // 3 = 35 characters, so the city starts at 36. With its 25 characters and length byte it ends
  // before 36 + 26 = 62.
  EXPECT_EQ(lengthTextAt(bytes, 241), "BARTHOLOMEW-MAXIMILIAN-THEODORE VAN");
  EXPECT_EQ(lengthTextAt(bytes, 241 + 36), "LLANFAIRPWLLGWYNGYLLGOGER");
  EXPECT_EQ(bytes[241 + 62], 6);     // the next field starts where it should
  EXPECT_EQ(wordAt(bytes, 435), 0);  // an empty minutes text counts as 0
}

TEST(RemoteAccessDorinfo, EmptySysopNamesAndCallerFieldsStayEmptyLines) {
  ConverterConfig config;
  // Empty fields must keep their lines, because a door finds each value by its line number.
  // Leaving one out would move all the later ones.
  const auto lines = dorinfoLines(CallerRecord{}, config);
  ASSERT_EQ(lines.size(), 12u);
  // An empty record is a remote call with no port and no speed.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "", "", "", " BAUD,N,8,1", "0", "", "", "", "0", "", ""}));
}

}  // namespace
}  // namespace dropmend
