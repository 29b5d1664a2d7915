/*
 * Runs startUp as a whole and checks what it leaves behind: the exit code, the local screen, the
 * bytes sent to the caller, the port set-up and the error report. A test writes the drop file and
 * tumbla.cfg into a temporary directory, then starts the game inside the test PC's run, which
 * gives the exit code, or -1 when the game still waits at the menu as the typed keys run out.
 * Loops build a new ShellFixture for each case, because screen, link and error report would
 * otherwise carry over from the case before. The last test leaves startUp out and draws the
 * sysop's status row directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pc/bios/ansi_interpreter.h"

#include "pc/dos/exit_codes.h"
#include "shell_fixture.h"

namespace tumbla {
namespace {

using testing::ShellFixture;

// The lines stand in a fixed order, with the speed fifth and the graphics flag tenth. A speed line
// starting with 0 makes a local game. The COM1 here does not choose the port: with COM2 in
// tumbla.cfg, port 2 is opened although this text still says COM1.
std::string dorinfo(const std::string& speedLine, const std::string& graphics = "1") {
  return "BBS\r\nSam\r\nSysop\r\nCOM1\r\n" + speedLine + "\r\n0\r\nJOHN\r\nSAMPLE\r\nTown\r\n" + graphics +
         "\r\n100\r\n60\r\n";
}

// Two directories are in play: dir holds the drop file and tumbla.cfg, while the fixture's home is
// the current directory, where the player file and the logs go.
struct StartUp : ::testing::Test {
  pc::TempDir dir;
  ShellFixture f;
  // Write the files and type the keys before this call, since the whole start-up runs inside it. A
  // result of -1 means that the game had not ended by itself.
  int start(std::vector<std::string> params) {
    return f.t.run([&] { startUp(f.call, f.game, f.records, params); });
  }
  // The same directory serves for both command line parameters, so these tests do not tell apart
  // which parameter leads to which file.
  std::vector<std::string> both() { return {dir.path(), dir.path()}; }
};

TEST_F(StartUp, AMissingFileShowsErrorOneInBrightWhite) {
  // Only the configuration is written, so the drop file is the one that fails.
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  EXPECT_EQ(start(both()), pc::kExitNoInput);
  EXPECT_EQ(f.text(1, 1, 48), "Error #1....Bad or missing path on command line.");
  EXPECT_EQ(f.text(1, 2, 58), "Please check for valid path to Dorinfo1.def or Tumbla.cfg.");
  EXPECT_EQ(f.text(1, 3, 67), "Type Tumbla by itself for brief explanation of command line syntax.");
  // at() takes the row first and then the column, while the fixture's text() takes the column
  // first. 0x0F is bright white on black.
  EXPECT_EQ(f.t.console.screen().at(1, 1).attr, 0x0F);
  // Without a drop file there is no caller to write to, so the message stays on the local screen.
  EXPECT_TRUE(f.link.sent.empty());
  EXPECT_EQ(f.t.pc.errors().reported(),
            "tumbla: cannot read the drop file " + dir.path() + "/dorinfo1.def: No such file or directory\n");
}

TEST_F(StartUp, AMissingConfigurationShowsErrorOneToo) {
  // The drop file is found under its name in capitals, although the messages spell it in lower
  // case: the error below is about the configuration and not about this file.
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  EXPECT_EQ(start(both()), pc::kExitNoInput);
  EXPECT_EQ(f.text(1, 1, 8), "Error #1");
  EXPECT_EQ(f.t.pc.errors().reported(),
            "tumbla: cannot read the configuration file " + dir.path() + "/tumbla.cfg: No such file or directory\n");
}

// A remote caller on a port that is not COM1 to COM4 is a setting to
// correct: before, it ended as a carrier lost, with nothing shown.
TEST_F(StartUp, ARemoteCallerOnABadPortIsASettingError) {
  struct Case {
    std::string portLine;
    // The port as the error report quotes it. The last case, a line of 1,048,576 letters, must
    // come out as four letters between quotes, so an overlong value is cut before it is shown. The
    // com1 case shows that small letters do not match.
    const char* named;
  } cases[] = {{"COM9", "\"COM9\""}, {"", "\"\""}, {"com1", "\"com1\""}, {std::string(1 << 20, 'x'), "\"xxxx\""}};
  for (const auto& c : cases) {
    pc::TempDir d;
    d.write("DORINFO1.DEF", dorinfo("2400 BAUD,N,8,1"));
    d.write("tumbla.cfg", c.portLine + "\r\nNO\r\n");
    ShellFixture g;
    EXPECT_EQ(g.t.run([&] { startUp(g.call, g.game, g.records, {d.path(), d.path()}); }), pc::kExitBadSetting);
    // FakeLink starts with opened at 0, so 0 means that openPort was not called with a real port
    // number.
    EXPECT_EQ(g.link.opened, 0);
    EXPECT_TRUE(g.link.sent.empty()) << "nothing reaches the caller";
    const std::string reported = g.t.pc.errors().reported();
    EXPECT_NE(reported.find(d.path() + "/tumbla.cfg"), std::string::npos) << reported;
    EXPECT_NE(reported.find(c.named), std::string::npos) << reported;
    EXPECT_EQ(g.row(1).substr(0, 8), "tumbla: ") << "shown on the local screen";
  }
  // A local game needs no port.
  pc::TempDir d;
  // The same COM9 that stopped the remote caller is accepted here, because the speed line starts
  // with 0.
  d.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  d.write("tumbla.cfg", "COM9\r\nNO\r\n");
  ShellFixture g;
  EXPECT_EQ(g.t.run([&] { startUp(g.call, g.game, g.records, {d.path(), d.path()}); }), -1) << "at the menu";
}

// A port the door script left unwired can never reach the caller.
TEST_F(StartUp, ARemoteCallerOnAnUnwiredPortIsASettingError) {
  pc::TempDir d;
  d.write("DORINFO1.DEF", dorinfo("2400 BAUD,N,8,1"));
  d.write("tumbla.cfg", "COM2\r\nNO\r\n");
  ShellFixture g;
  // The fixture wires all four ports, so COM2 has to be taken off again before startUp runs. The
  // port name itself is valid; only the missing wire makes the setting wrong.
  g.t.machine.attach(2, nullptr);
  EXPECT_EQ(g.t.run([&] { startUp(g.call, g.game, g.records, {d.path(), d.path()}); }), pc::kExitBadSetting);
  EXPECT_EQ(g.link.opened, 0);
  const std::string reported = g.t.pc.errors().reported();
  EXPECT_NE(reported.find("PC_COM2 is not set"), std::string::npos) << reported;
  EXPECT_NE(reported.find(d.path() + "/tumbla.cfg"), std::string::npos) << reported;
  EXPECT_FALSE(pc::fileExists(g.t.dos, "tumbla.log")) << "no carrier loss is logged";
}

// Line 2 of tumbla.cfg holds one of the listed speeds or NO, exactly;
// anything else is named with its line, for a local game as well.
TEST_F(StartUp, ALockedSpeedOutsideTheListIsASettingError) {
  // Beside each line stands its form in the report. The longest run of nines is cut and ends in
  // dots, while the shorter one is shown whole. The escape byte in the last case becomes a blank,
  // so that the quoted text cannot clear the screen it is printed on.
  const struct {
    std::string line;
    const char* shown;
  } cases[] = {
      {"-300", "\"-300\""},
      {"-1", "\"-1\""},
      {"99999999999999999999", "\"99999999999999999999\""},
      {"999999999999999999999999", "\"99999999999999999999...\""},
      {"384000", "\"384000\""},  // its first five characters are a speed
      {"57600", "\"57600\""},
      {"NO ", "\"NO \""},
      {"no", "\"no\""},
      {"", "\"\""},
      {"96\x1b[2J", "\"96 [2J\""},
  };
  for (const auto& c : cases) {
    // Each bad line is tried with a remote and a local speed, because the locked speed is checked
    // even when no port will be opened.
    for (const char* speedLine : {"2400 BAUD,N,8,1", "0 BAUD,N,8,1"}) {
      pc::TempDir d;
      d.write("DORINFO1.DEF", dorinfo(speedLine));
      d.write("tumbla.cfg", "COM1\r\n" + c.line + "\r\n");
      ShellFixture g;
      EXPECT_EQ(g.t.run([&] { startUp(g.call, g.game, g.records, {d.path(), d.path()}); }), pc::kExitBadSetting)
          << c.line;
      EXPECT_EQ(g.link.opened, 0) << c.line;
      const std::string reported = g.t.pc.errors().reported();
      EXPECT_NE(reported.find(d.path() + "/tumbla.cfg: the locked speed " + c.shown + " on line 2"), std::string::npos)
          << reported;
    }
  }
}

TEST_F(StartUp, SetsThePortUpOnlyForARemoteCall) {
  struct Case {
    const char* speedLine;
    const char* config;
    int opened;
    // The value last given to setSpeed. FakeLink starts at -1, so the 0 expected for 300 baud is a
    // value that was really passed on. A locked speed wins over the drop file: 2400 BAUD with
    // 19200 in tumbla.cfg gives 19200, while NO leaves 2400 as it is.
    long speed;
  } cases[] = {
      {"0 BAUD,N,8,1", "COM1\r\n2400\r\n", 0, 2400},  // local: no port; set-up calls are harmless
      {"2400 BAUD,N,8,1", "COM2\r\nNO\r\n", 2, 2400},     {"38400 BAUD,N,8,1", "COM1\r\nNO\r\n", 1, 38400},
      {"115200 BAUD,N,8,1", "COM1\r\nNO\r\n", 1, 115200}, {"300 BAUD,N,8,1", "COM1\r\nNO\r\n", 1, 0},
      {"2400 BAUD,N,8,1", "COM4\r\n19200\r\n", 4, 19200},
  };
  for (const auto& c : cases) {
    pc::TempDir d;
    d.write("DORINFO1.DEF", dorinfo(c.speedLine));
    d.write("tumbla.cfg", c.config);
    ShellFixture g;
    // Ends at the menu when the keys run out.
    g.t.run([&] { startUp(g.call, g.game, g.records, {d.path(), d.path()}); });
    // The exit code is not looked at here; only the set-up calls recorded by the link count.
    EXPECT_EQ(g.link.opened, c.opened) << c.speedLine << " " << c.config;
    EXPECT_EQ(g.link.speed, c.speed) << c.speedLine << " " << c.config;
  }
}

// A door directory or error log the BBS's user cannot write: the caller
// reads why there is no game, long enough to read it, before the BBS
// takes the line back; the sysop's screen shows the line the logs hold.
TEST_F(StartUp, ACallerWhoseGameCouldNotBeKeptIsToldAndHeld) {
  struct Case {
    const char* what;
    // Applied to the fixture's home, where the player file and error log are written, and not to
    // the directory with the drop file. Both cases work through file modes, which do not hold back
    // root, so the tests need an ordinary user.
    void (*prepare)(const pc::TempDir&);
    const char* line;
  } cases[] = {
      {"the door directory read-only", [](const pc::TempDir& d) { ::chmod(d.path().c_str(), 0555); },
       "cannot write the player file DIR/tumbla.dat: Permission denied (the directory)"},
      {"the error log read-only",
       [](const pc::TempDir& d) {
         // The log has to exist before it can be made read-only. The directory stays writable, so
         // this case fails on the log alone.
         d.write("tumbla-error.log", "");
         ::chmod(d.file("tumbla-error.log").c_str(), 0444);
       },
       "cannot write the error log DIR/tumbla-error.log: Permission denied"},
  };
  for (const auto& c : cases) {
    pc::TempDir node;
    node.write("DORINFO1.DEF", dorinfo("38400 BAUD,N,8,1"));
    node.write("tumbla.cfg", "COM1\r\nNO\r\n");
    ShellFixture g;
    // This has to come after the fixture is built and before startUp runs, so that the first write
    // of the start-up meets the changed modes.
    c.prepare(g.home);
    const std::int64_t started = g.t.clock.monotonicMs();
    std::int64_t shownFor = -1;  // how long the caller's screen stood before the end
    // The handler runs as the game exits, so it measures how long the refusal stood by the test
    // PC's clock. The -1 stays if the handler is not reached, and then the check for 5000 ms
    // fails.
    g.t.exits.add([&] { shownFor = g.t.clock.monotonicMs() - started; });
    EXPECT_EQ(g.t.run([&] { startUp(g.call, g.game, g.records, {node.path(), node.path()}); }), pc::kExitCannotWrite)
        << c.what;
    ::chmod(g.home.path().c_str(), 0755);
    // The bytes sent are played into an empty screen of their own, so the positions checked are
    // those the caller sees and not those of the local console.
    pc::ScreenModel caller;
    pc::AnsiInterpreter(caller).write(g.link.sent);
    EXPECT_EQ(caller.text(12, 10, 49), "Sorry JOHN, but Tumbla cannot be played right now") << c.what;
    EXPECT_EQ(caller.text(12, 11, 21), "Please tell the sysop") << c.what;
    EXPECT_GE(shownFor, 5000) << c.what << ": held as the once-a-day refusal is";
    std::string line = c.line;
    // The temporary path is known only at run time, so DIR in the table stands in its place.
    line.replace(line.find("DIR"), 3, g.home.path());
    EXPECT_EQ(g.t.pc.errors().reported(), "tumbla: " + line + "\n") << c.what;
    // The message can be longer than the 80 columns of a row and run on into the next, so two rows
    // are joined before comparing. The 8 added to the length covers the prefix "tumbla: ".
    EXPECT_EQ((g.row(1) + g.row(2)).substr(0, line.size() + 8), "tumbla: " + line)
        << c.what << ": on the sysop's screen";
    EXPECT_NE(g.row(10).find("cannot be played right now"), std::string::npos) << c.what << ": under it, the caller's";
  }
}

// A caller who hangs up on it, or was gone before it: the door ends with
// the failure's code, at once, and logs no lost carrier in a directory it
// cannot write.
TEST_F(StartUp, ACallerWhoHangsUpOnTheRefusalLeavesTheFailuresCode) {
  for (const bool goneBefore : {false, true}) {
    pc::TempDir node;
    node.write("DORINFO1.DEF", dorinfo("38400 BAUD,N,8,1"));
    node.write("tumbla.cfg", "COM1\r\nNO\r\n");
    ShellFixture g;
    ::chmod(g.home.path().c_str(), 0555);
    g.link.carrier = !goneBefore;
    // The carrier drops at the first wait, which comes after the refusal has been drawn. In the
    // goneBefore case it is already down, so the hook changes nothing.
    g.t.idle.onWait = [&](bool) { g.link.carrier = false; };  // the hang-up, while the screen stands
    const std::int64_t started = g.t.clock.monotonicMs();
    std::int64_t endedAfter = -1;
    g.t.exits.add([&] { endedAfter = g.t.clock.monotonicMs() - started; });
    EXPECT_EQ(g.t.run([&] { startUp(g.call, g.game, g.records, {node.path(), node.path()}); }), pc::kExitCannotWrite)
        << goneBefore;
    ::chmod(g.home.path().c_str(), 0755);
    // Only the caller who was gone from the start is timed, and there the end must come after
    // exactly 0 ms. For the hang-up during the wait, the exit code and the log are checked.
    if (goneBefore) {
      EXPECT_EQ(endedAfter, 0) << "not held for a caller who is gone";
    }
    EXPECT_EQ(g.home.read("tumbla.log"), "") << goneBefore;
  }
}

TEST_F(StartUp, TheColourTestAsksACallerWithoutColour) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1", "0"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  // The x is neither answer and must be passed over; the n then ends the game with code 0. The
  // check for empty keys at the end proves that both were read.
  f.t.keys.type("xn");
  EXPECT_EQ(start(both()), 0);
  EXPECT_EQ(f.row(1), "You are set as a \"Black-and-White\" user on this system. Tumbla uses ANSI Only.  ");
  EXPECT_EQ(f.row(2), "Due to the graphic nature of this game, you MUST have ANSI.SYS (or equivalent)  ");
  EXPECT_EQ(f.row(3), "installed on your system. To test this please answer Y or N to the following... ");
  EXPECT_EQ(f.row(4), "Can you see these colors?... RED   YELLOW   GREEN" + std::string(31, ' '));
  EXPECT_EQ(f.row(5), "[Y]es - Continue and Play the Tumbla..." + std::string(41, ' '));
  EXPECT_EQ(f.text(1, 6, 46), "[N]o - Abort the game and go back to the board");
  // The words are found by counting: the question takes 28 columns and a blank follows, so RED
  // starts at column 30, YELLOW at 36 and GREEN at 45. GREEN ends at 49, which leaves the 31
  // blanks expected in that row.
  EXPECT_EQ(f.t.console.screen().at(4, 30).attr, 0x0C) << "RED in bright red";
  EXPECT_EQ(f.t.console.screen().at(4, 45).attr, 0x0A) << "GREEN in bright green";
  EXPECT_TRUE(f.t.keys.empty());
}

TEST_F(StartUp, ColourAnsweredYesGoesOnToTheMenu) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1", "0"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  // The y passes the colour test and the e leaves the menu. Without the e the result would be -1
  // instead of 0.
  f.t.keys.type("ye");
  EXPECT_EQ(start(both()), 0);
  EXPECT_TRUE(f.t.keys.empty());
}

TEST_F(StartUp, TheMenuIgnoresEveryOtherKeyWithoutAReply) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  // A second game run with no keys gives the picture of the untouched menu. It has a console of
  // its own, so the dump can be compared with the run that gets keys.
  ShellFixture quiet;
  quiet.t.run([&] { startUp(quiet.call, quiet.game, quiet.records, both()); });
  const std::string menu = quiet.t.console.screen().dump();

  // Enter and the blank are among the keys tried. An echo or an error message for one of them
  // would make the two dumps differ.
  f.t.keys.type("XQZ1\r ");
  EXPECT_EQ(start(both()), -1) << "still at the menu when the keys ran out";
  EXPECT_EQ(f.t.console.screen().dump(), menu);
}

TEST_F(StartUp, LowerCaseMenuKeysWork) {
  dir.write("DORINFO1.DEF", dorinfo("0 BAUD,N,8,1"));
  dir.write("tumbla.cfg", "COM1\r\nNO\r\n");
  // The 0 expected below tells leaving by the key apart from the -1 of a menu that ran out of
  // keys.
  f.t.keys.type("e");
  EXPECT_EQ(start(both()), 0);
  EXPECT_TRUE(f.t.keys.empty());
}

}  // namespace
}  // namespace tumbla

namespace tumbla {
namespace {

// The sysop's status row: every value whole at its widest, on one row, so
// that a terminal of 24 rows shows it as a PC's 25 rows do.
TEST(SysopStatus, EveryValueIsWholeOnOneRow) {
  struct Case {
    // The second case is the widest: two names of 15 letters make 31 columns with the blank
    // between them, next to six digits of speed. The third has no last name. shownSpeed differs
    // from speed only for a local game.
    const char *first, *last, *speed, *port, *locked, *shownSpeed;
  } cases[] = {
      {"JOHN", "SAMPLE", "0 BA", "COM1", "NO", "Local"},
      {"Maximilianusxyz", "Abcdefghijklmno", "115200", "COM4", "38400", "115200"},
      {"Madonna", "", "2400", "COM2", "NO", "2400"},
  };
  for (const auto& c : cases) {
    pc::TestPc t;
    DropFileInfo info;
    info.callerFirstName = c.first;
    info.callerLastName = c.last;
    info.speedText = c.speed;
    info.portName = c.port;
    info.lockedSpeed = c.locked;
    showSysopStatusLine(t.console, info);
    const std::string row = t.console.screen().rowText(kStatusRow);
    const std::string name = info.fullName().str();
    for (const std::string& value : {name, std::string(c.shownSpeed), std::string(c.port), std::string(c.locked)}) {
      const std::size_t at = row.find(value);
      ASSERT_NE(at, std::string::npos) << value << " in\n" << row;
      // Finding the value is not enough, since it could run into the next field. It must be
      // followed by a blank or end with the row.
      EXPECT_TRUE(at + value.size() == row.size() || row[at + value.size()] == ' ') << value << " cut in\n" << row;
    }
    EXPECT_EQ(row.find("0 BA"), std::string::npos) << row;
    EXPECT_EQ(t.console.screen().rowText(kStatusRow + 1), std::string(80, ' ')) << "row 25 stays free";
    for (int col = 1; col <= 80; ++col) {
      // The mask 0x70 keeps the three background bits and leaves out the foreground and the top
      // bit, so the text on the row may have a colour of its own.
      EXPECT_EQ(t.console.screen().at(kStatusRow, col).attr & 0x70, 0x70) << "grey across, column " << col;
    }
  }
}

}  // namespace
}  // namespace tumbla
