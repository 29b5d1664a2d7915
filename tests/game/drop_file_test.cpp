/*
 * Checks how a door reads the caller's drop file and its own configuration into one DropFileInfo,
 * and how a name is made fit to show. Each loading test writes small files into a temporary
 * directory, runs the loader on that directory or a path under it, and compares the filled fields
 * with literal values. The tests share no state beyond the builder of sample drop files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "game/shell/drop_file_info.h"
#include "pc/testing/test_pc.h"

namespace tumbla {
namespace {

std::string dorinfo(const std::string& speedLine, const std::string& first = "JOHN",
                    const std::string& minutes = "45") {
  const std::string lines[] = {"Sample BBS", "Sam",    "Sysop", "COM1", speedLine, "0",
                               first,        "SAMPLE", "Town",  "1",    "100",     minutes};
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The speed is the leading digits, six at most, but the cut is never shorter than four characters:
// "19200 BAUD" gives "19200", while "300 BAUD" gives "300 " and "0 BAUD" gives "0 BA", which still
// counts as local. The first name stops at 15 characters. The minutes stop at three, so "1440"
// reads as 144, and "4 5" is no number as a whole and gives 0.
TEST(DropFile, TakesTheCutsOfEachLine) {
  struct Case {
    std::string speedLine, first, minutes;
    const char* speedText;
    bool local;
    const char* firstName;
    long limit;
  } cases[] = {
      {"0 BAUD,N,8,1", "JOHN", "45", "0 BA", true, "JOHN", 45},
      {"19200 BAUD,N,8,1", "JOHN", "45", "19200", false, "JOHN", 45},
      {"38400 BAUD,N,8,1", "JOHN", "45", "38400", false, "JOHN", 45},
      {"57600", "JOHN", "45", "57600", false, "JOHN", 45},  // a host's line 5 with the speed alone
      {"115200 BAUD,N,8,1", "JOHN", "45", "115200", false, "JOHN", 45},
      {"1200BAUD", "JOHN", "45", "1200", false, "JOHN", 45},
      {"12345678 BAUD,N,8,1", "JOHN", "45", "123456", false, "JOHN", 45},  // six digits at most
      {"0 BAUD", "JOHN", "45", "0 BA", true, "JOHN", 45},
      {"300 BAUD,N,8,1", "JOHN", "45", "300 ", false, "JOHN", 45},
      {"2400 BAUD,N,8,1", "JOHN", "1440", "2400", false, "JOHN", 144},
      {"2400 BAUD,N,8,1", "ABCDEFGHIJKLMNOPQRST", "45", "2400", false, "ABCDEFGHIJKLMNO", 45},
      {"2400 BAUD,N,8,1", "JOHN", "4 5", "2400", false, "JOHN", 0},
  };
  for (const auto& c : cases) {
    pc::TempDir dir;
    dir.write("DORINFO1.DEF", dorinfo(c.speedLine, c.first, c.minutes));
    DropFileInfo info;
    // A failed load ends the whole test here, so the rows after it do not run.
    ASSERT_TRUE(loadDropFile(pc::Dos(), dir.path(), info));
    EXPECT_EQ(info.speedText, c.speedText) << c.speedLine;
    EXPECT_EQ(info.isLocal(), c.local) << c.speedLine;
    EXPECT_EQ(info.callerFirstName, c.firstName);
    EXPECT_EQ(info.timeLimitMinutes(), c.limit) << c.minutes;
  }
}

// The file ends after the speed line, so the name and graphics flag stay empty and the absent
// minutes count as 0. Its lower-case name must be found too.
TEST(DropFile, AShortFileLeavesTheMissingFieldsEmpty) {
  pc::TempDir dir;
  dir.write("dorinfo1.def", "BBS\r\nSam\r\nSysop\r\nCOM1\r\n2400 BAUD,N,8,1\r\n");
  DropFileInfo info;
  ASSERT_TRUE(loadDropFile(pc::Dos(), dir.path(), info));
  EXPECT_EQ(info.speedText, "2400");
  EXPECT_TRUE(info.callerFirstName.empty());
  EXPECT_TRUE(info.graphicsFlag.empty());
  EXPECT_EQ(info.timeLimitMinutes(), 0);
}

TEST(DropFile, NoFileOrNoConfigurationFails) {
  pc::TempDir dir;
  DropFileInfo info;
  EXPECT_FALSE(loadDropFile(pc::Dos(), dir.path(), info));
  EXPECT_FALSE(loadGameConfig(pc::Dos(), dir.path(), info));
  // A directory that does not exist fails like an empty one.
  EXPECT_FALSE(loadDropFile(pc::Dos(), dir.path() + "/missing", info));
}

// A name found only on the last-name line moves to the first name and leaves the last name empty,
// so both orders give the same result.
TEST(DropFile, AOneWordNameIsTheFirstNameOnEitherLine) {
  for (const auto& [first, last] : {std::pair{"Madonna", ""}, std::pair{"", "Madonna"}}) {
    pc::TempDir dir;
    dir.write("DORINFO1.DEF", "BBS\r\nSam\r\nSysop\r\nCOM1\r\n2400\r\n0\r\n" + std::string(first) + "\r\n" + last +
                                  "\r\nTown\r\n1\r\n10\r\n30\r\n");
    DropFileInfo info;
    ASSERT_TRUE(loadDropFile(pc::Dos(), dir.path(), info));
    EXPECT_EQ(info.callerFirstName, "Madonna");
    EXPECT_EQ(info.callerLastName, "");
    EXPECT_EQ(info.fullName(), "Madonna") << "no blank before or after";
  }
}

// The first parameter names the drop file or its directory; a directory
// without DORINFO1.DEF gives its one DORINFOn.DEF.
TEST(DropFile, TheFirstParameterNamesTheFileOrItsDirectory) {
  struct Case {
    std::vector<const char*> files;
    const char* parameter;  // under the directory; "" for the directory itself
    const char* taken;      // the file whose caller is read, or nullptr: none
  } cases[] = {
      {{"DORINFO1.DEF"}, "", "DORINFO1.DEF"},
      {{"DORINFO2.DEF"}, "", "DORINFO2.DEF"},
      {{"dorinfo2.def"}, "", "dorinfo2.def"},
      {{"DORINFO2.DEF"}, "/DORINFO2.DEF", "DORINFO2.DEF"},
      {{"DORINFO2.DEF"}, "/dorinfo2.def", "DORINFO2.DEF"},
      {{"DORINFO1.DEF", "DORINFO2.DEF"}, "", "DORINFO1.DEF"},
      {{"DORINFO1.DEF", "DORINFO2.DEF"}, "/DORINFO2.DEF", "DORINFO2.DEF"},
      {{"DORINFO2.DEF", "DORINFO3.DEF"}, "", nullptr},
      {{"DORINFO2.DEF", "DORINFO3.DEF"}, "/DORINFO3.DEF", "DORINFO3.DEF"},
      {{"DOOR.SYS"}, "", nullptr},
      {{"DORINFO2.DEF"}, "/DORINFO1.DEF", nullptr},
  };
  for (const Case& c : cases) {
    // A fresh directory for each row keeps one row's files from being candidates in the next.
    pc::TempDir dir;
    // Each file carries its own name as the caller's first name, so the name read back tells which
    // file was chosen.
    for (const char* name : c.files) dir.write(name, dorinfo("2400 BAUD,N,8,1", name));
    DropFileInfo info;
    const bool loaded = loadDropFile(pc::Dos(), dir.path() + c.parameter, info);
    EXPECT_EQ(loaded, c.taken != nullptr) << c.files.size() << " files, " << c.parameter;
    if (c.taken != nullptr) {
      // The 15-character cut leaves these 12-character names whole.
      EXPECT_EQ(info.callerFirstName, std::string(c.taken).substr(0, 15)) << c.parameter;
    }
  }
  pc::TempDir dir;
  // The files are empty, so the listing can go only by name: either case matches, DOOR.SYS does
  // not. The comparison below also fixes the order.
  for (const char* name : {"DORINFO3.DEF", "dorinfo2.def", "DOOR.SYS"}) dir.write(name, "");
  EXPECT_EQ(dropFilesIn(pc::Dos(), dir.path()), (std::vector<std::string>{"DORINFO3.DEF", "dorinfo2.def"}));
}

TEST(DropFile, TheFileAHostWroteReadsAsItsCaller) {
  pc::TempDir dir;
  // Binary mode keeps the host's line ends as they are in the fixture.
  std::ifstream in(std::string(TEST_FIXTURES) + "/hosts/enigma/DORINFO1.DEF", std::ios::binary);
  dir.write("DORINFO1.DEF", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  DropFileInfo info;
  ASSERT_TRUE(loadDropFile(pc::Dos(), dir.path(), info));
  EXPECT_EQ(info.speedText, "57600");
  EXPECT_FALSE(info.isLocal());
  EXPECT_EQ(info.fullName(), "tester tester");
  EXPECT_EQ(info.graphicsFlag, "2");
  EXPECT_EQ(info.timeLimitMinutes(), 546);
}

// The port is cut to four characters, "COM22" to "COM2". The locked speed keeps its trailing
// blank, so "NO " is not equal to "NO".
TEST(GameConfig, TakesFourAndFiveCharactersComparedExactly) {
  pc::TempDir dir;
  dir.write("TUMBLA.CFG", "COM22\r\nNO \r\n");
  DropFileInfo info;
  ASSERT_TRUE(loadGameConfig(pc::Dos(), dir.path(), info));
  EXPECT_EQ(info.portName, "COM2");
  EXPECT_EQ(info.lockedSpeed, "NO ");
}

// Each control byte becomes one blank and the length stays the same: ESC is replaced but the "[2J"
// after it remains as plain text. 0x7F counts as control; 0x8E, a code page 437 letter, is kept.
TEST(ShownName, ControlCharactersBecomeBlanks) {
  EXPECT_EQ(shownName("JO\x1b[2JHN\x7f"), "JO [2JHN ");
  EXPECT_EQ(shownName("Ann \x8e"), "Ann \x8e");
}

}  // namespace
}  // namespace tumbla
