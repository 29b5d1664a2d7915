#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace tumbla {
namespace {

using testing::ShellFixture;

std::string dorinfo(const std::string& speedLine, const std::string& graphics = "1") {
  return "BBS\r\nSam\r\nSysop\r\nCOM1\r\n" + speedLine + "\r\n0\r\nJOHN\r\nSAMPLE\r\nTown\r\n" + graphics +
         "\r\n100\r\n60\r\n";
}

struct StartUp : ::testing::Test {
  pc::TempDir dir;
  ShellFixture f;
  int start(std::vector<std::string> params) {
    return f.t.run([&] { startUp(f.call, f.game, f.records, params); });
  }
  std::vector<std::string> both() { return {dir.path(), dir.path()}; }
};

TEST_F(StartUp, AMissingFileShowsErrorOneInBrightWhite) {
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  EXPECT_EQ(start(both()), 0);
  EXPECT_EQ(f.text(1, 1, 48), "Error #1....Bad or missing path on command line.");
  EXPECT_EQ(f.text(1, 2, 58), "Please check for valid path to Dorinfo1.def or Tumbla.cfg.");
  EXPECT_EQ(f.text(1, 3, 67), "Type Tumbla by itself for brief explanation of command line syntax.");
  EXPECT_EQ(f.t.console.screen().at(1, 1).attr, 0x0F);
  EXPECT_TRUE(f.link.sent.empty());
}

TEST_F(StartUp, AMissingConfigurationShowsErrorOneToo) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  EXPECT_EQ(start(both()), 0);
  EXPECT_EQ(f.text(1, 1, 8), "Error #1");
}

TEST_F(StartUp, SetsThePortUpOnlyForARemoteCall) {
  struct Case {
    const char* speedLine;
    const char* config;
    int opened;
    long speed;
  } cases[] = {
      {"0 BAUD,N,8,1", "COM1\r\n2400\r\n", 0, 2400},  // local: no port; set-up calls are harmless
      {"2400 BAUD,N,8,1", "COM2\r\nNO\r\n", 2, 2400},     {"38400 BAUD,N,8,1", "COM1\r\nNO\r\n", 1, 38400},
      {"115200 BAUD,N,8,1", "COM1\r\nNO\r\n", 1, 115200}, {"300 BAUD,N,8,1", "COM1\r\nNO\r\n", 1, 0},
      {"2400 BAUD,N,8,1", "com1\r\n9600\r\n", 0, 9600},   {"2400 BAUD,N,8,1", "COM4\r\nNO \r\n", 4, -1},
  };
  for (const auto& c : cases) {
    pc::TempDir d;
    d.write("DORINFO1.DEF", dorinfo(c.speedLine));
    d.write("tumbla.cfg", c.config);
    ShellFixture g;
    // Ends at the menu when the keys run out.
    g.t.run([&] { startUp(g.call, g.game, g.records, {d.path(), d.path()}); });
    EXPECT_EQ(g.link.opened, c.opened) << c.speedLine << " " << c.config;
    EXPECT_EQ(g.link.speed, c.speed) << c.speedLine << " " << c.config;
  }
}

TEST_F(StartUp, TheColourTestAsksACallerWithoutColour) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1", "0"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  f.t.keys.type("xn");
  EXPECT_EQ(start(both()), 0);
  EXPECT_EQ(f.row(1), "You are set as a \"Black-and-White\" user on this system. Tumbla uses ANSI Only.  ");
  EXPECT_EQ(f.row(2), "Due to the graphic nature of this game, you MUST have ANSI.SYS (or equivalent)  ");
  EXPECT_EQ(f.row(3), "installed on your system. To test this please answer Y or N to the following... ");
  EXPECT_EQ(f.row(4), "Can you see these colors?... RED   YELLOW   GREEN" + std::string(31, ' '));
  EXPECT_EQ(f.row(5), "[Y]es - Continue and Play the Tumbla..." + std::string(41, ' '));
  EXPECT_EQ(f.text(1, 6, 46), "[N]o - Abort the game and go back to the board");
  EXPECT_EQ(f.t.console.screen().at(4, 30).attr, 0x0C) << "RED in bright red";
  EXPECT_EQ(f.t.console.screen().at(4, 45).attr, 0x0A) << "GREEN in bright green";
  EXPECT_TRUE(f.t.keys.empty());
}

TEST_F(StartUp, ColourAnsweredYesGoesOnToTheMenu) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1", "0"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  f.t.keys.type("ye");
  EXPECT_EQ(start(both()), 0);
  EXPECT_TRUE(f.t.keys.empty());
}

TEST_F(StartUp, TheMenuIgnoresEveryOtherKeyWithoutAReply) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  ShellFixture quiet;
  quiet.t.run([&] { startUp(quiet.call, quiet.game, quiet.records, both()); });
  const std::string menu = quiet.t.console.screen().dump();

  f.t.keys.type("XQZ1\r ");
  EXPECT_EQ(start(both()), -1) << "still at the menu when the keys ran out";
  EXPECT_EQ(f.t.console.screen().dump(), menu);
}

TEST_F(StartUp, LowerCaseMenuKeysWork) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  f.t.keys.type("e");
  EXPECT_EQ(start(both()), 0);
  EXPECT_TRUE(f.t.keys.empty());
}

}  // namespace
}  // namespace tumbla
