#include <gtest/gtest.h>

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
      {"38400 BAUD,N,8,1", "JOHN", "45", "3840", false, "JOHN", 45},
      {"300 BAUD,N,8,1", "JOHN", "45", "300 ", false, "JOHN", 45},
      {"2400 BAUD,N,8,1", "JOHN", "1440", "2400", false, "JOHN", 144},
      {"2400 BAUD,N,8,1", "ABCDEFGHIJKLMNOPQRST", "45", "2400", false, "ABCDEFGHIJKLMNO", 45},
      {"2400 BAUD,N,8,1", "JOHN", "4 5", "2400", false, "JOHN", 0},
  };
  for (const auto& c : cases) {
    pc::TempDir dir;
    dir.write("DORINFO1.DEF", dorinfo(c.speedLine, c.first, c.minutes));
    DropFileInfo info;
    ASSERT_TRUE(loadDropFile(pc::Dos(), dir.path(), info));
    EXPECT_EQ(info.speedText, c.speedText) << c.speedLine;
    EXPECT_EQ(info.isLocal(), c.local) << c.speedLine;
    EXPECT_EQ(info.callerFirstName, c.firstName);
    EXPECT_EQ(info.timeLimitMinutes(), c.limit) << c.minutes;
  }
}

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
  EXPECT_FALSE(loadDropFile(pc::Dos(), dir.path() + "/missing", info));
}

TEST(GameConfig, TakesFourAndFiveCharactersComparedExactly) {
  pc::TempDir dir;
  dir.write("TUMBLA.CFG", "COM22\r\nNO \r\n");
  DropFileInfo info;
  ASSERT_TRUE(loadGameConfig(pc::Dos(), dir.path(), info));
  EXPECT_EQ(info.portName, "COM2");
  EXPECT_EQ(info.lockedSpeed, "NO ");
}

TEST(ShownName, ControlCharactersBecomeBlanks) {
  EXPECT_EQ(shownName("JO\x1b[2JHN\x7f"), "JO [2JHN ");
  EXPECT_EQ(shownName("Ann \x8e"), "Ann \x8e");
}

}  // namespace
}  // namespace tumbla
