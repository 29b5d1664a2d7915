// The built tumbla with COM1 wired to a loopback TCP socket, as a BBS runs
// it for a caller on the network: the test is the caller, reading the
// screens it renders from the bytes it receives; the sysop's screen is a
// pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "pc/testing/test_pc.h"
#include "pty_process.h"
#include "rendered_screen.h"
#include "tcp_caller.h"

namespace {

// A remote call: the drop file names a 38400 bps line, tumbla.cfg COM1.
struct RemoteDoor {
  RemoteDoor() {
    std::string dorinfo;
    for (const char* line : {"Sample BBS", "Sam", "Sysop", "COM1", "38400 BAUD,N,8,1", "0", "JOHN", "SAMPLE",
                             "Springfield", "1", "100", "60"}) {
      dorinfo += std::string(line) + "\r\n";
    }
    caller.write("DORINFO1.DEF", dorinfo);
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", door.file("tumbla.cfg"));
  }
  std::vector<std::string> argv() const { return {TUMBLA_BINARY, caller.path(), door.path()}; }
  pc::TempDir caller;
  pc::TempDir door;
};

std::string row(const pc::ScreenModel& screen, int r) { return screen.rowText(r); }

// What the process has mapped: /proc/PID/maps.
std::string mappings(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool shows(const pc::ScreenModel& screen, int r, int c, const std::string& text) {
  return screen.text(c, r, static_cast<int>(text.size())) == text;
}

// The caller's whole game, from the menu's S to the door letting the line go.
void playWholeGame(e2e::TcpCaller& caller) {
  caller.type("s");
  ASSERT_TRUE(caller.waitForText("Roll...")) << caller.screen().dump();
  caller.type("\r");
  for (int turn = 1; turn <= 13; ++turn) {
    // Dice 1 and 4 down and rolled, the third roll with every die held,
    // then category `turn` counted from Ones; Y answers a zero prompt and
    // is ignored anywhere else. One turn's keys at a time: a line is no
    // place to type a whole game ahead.
    ASSERT_TRUE(caller.waitFor([&](const pc::ScreenModel& s) { return shows(s, 21, 12, std::to_string(turn)); }))
        << "turn " << turn << "\n"
        << caller.screen().dump();
    caller.markSeen();
    caller.type("26662\r\r" + std::string(turn - 1, '2') + "\rY");
  }
  ASSERT_TRUE(caller.waitForText("to see High Scores.")) << caller.screen().dump();
  EXPECT_NE(caller.received().find("Points"), std::string::npos);
}

void leaveAfterTheGame(e2e::TcpCaller& caller) {
  caller.markSeen();
  caller.type("\r");
  ASSERT_TRUE(caller.waitForText("\x1b[")) << "the top ten";
  caller.type("\r");
  EXPECT_TRUE(caller.waitForEnd()) << "the door lets the line go";
  EXPECT_NE(caller.received().find("Now returning you to..."), std::string::npos);
}

TEST(RemoteGame, ACallerPlaysAWholeGameOverTcpWhileTheSysopWatches) {
  RemoteDoor setup;
  e2e::TcpCaller caller;
  const int port = caller.listen();
  e2e::PtyProcess game(setup.argv(), setup.door.path(), {"PC_COM1=connect:127.0.0.1:" + std::to_string(port)});
  ASSERT_TRUE(caller.accept());

  ASSERT_TRUE(caller.waitForText("Please Select One")) << caller.screen().dump();
  ASSERT_TRUE(game.waitFor("Please Select One")) << game.output();
  // The whole board has arrived at both ends once the score card's shadow
  // at the bottom stands; the screen is not drawn from top to bottom.
  const std::string cardShadow(45, '\xDF');
  ASSERT_TRUE(caller.waitFor([&](const pc::ScreenModel& s) { return shows(s, 23, 18, cardShadow); }))
      << caller.screen().dump();
  ASSERT_TRUE(game.waitUntil([&](const std::string& output) {
    return shows(e2e::renderedScreen(output), 23, 18, cardShadow);
  })) << game.output();
  const pc::ScreenModel local = e2e::renderedScreen(game.output());
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(row(local, r), row(caller.screen(), r)) << "row " << r;

  playWholeGame(caller);
  ASSERT_TRUE(game.waitFor("to see High Scores.")) << game.output();
  const pc::ScreenModel localEnd = e2e::renderedScreen(game.output());
  for (int r = 8; r <= 9; ++r) EXPECT_EQ(row(localEnd, r), row(caller.screen(), r)) << "points box row " << r;

  leaveAfterTheGame(caller);
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(setup.door.read("tumbla.dat").find("JOHN SAMPLE"), std::string::npos) << "the game was recorded";
  EXPECT_EQ(setup.door.read("tumbla.log"), "") << "no carrier was lost";
}

// With no sysop's screen the line is all the door watches: it waits for each
// key in the socket's own read.
TEST(RemoteGame, ACallerPlaysAWholeGameOverTcpWithNoSysopScreen) {
  RemoteDoor setup;
  e2e::TcpCaller caller;
  const int port = caller.listen();
  e2e::PtyProcess game(setup.argv(), setup.door.path(),
                       {"PC_COM1=connect:127.0.0.1:" + std::to_string(port), "PC_CONSOLE=none"});
  ASSERT_TRUE(caller.accept());
  ASSERT_TRUE(caller.waitForText("Please Select One")) << caller.screen().dump();
  playWholeGame(caller);
  leaveAfterTheGame(caller);
  EXPECT_EQ(game.wait(), 0);
  EXPECT_EQ(game.output().find("Please Select One"), std::string::npos) << "nothing on the terminal";
  EXPECT_NE(setup.door.read("tumbla.dat").find("JOHN SAMPLE"), std::string::npos) << "the game was recorded";
  EXPECT_EQ(setup.door.read("tumbla.log"), "") << "no carrier was lost";
}

TEST(RemoteGame, ALostCallerIsLoggedAndTheDoorEnds) {
  struct Case {
    const char* how;
    std::function<void(e2e::TcpCaller&, e2e::PtyProcess&)> leave;
  } cases[] = {
      {"the caller closes the connection", [](e2e::TcpCaller& c, e2e::PtyProcess&) { c.hangUp(); }},
      {"the BBS sends SIGHUP", [](e2e::TcpCaller&, e2e::PtyProcess& g) { g.signal(SIGHUP); }},
  };
  // With the sysop's screen the door waits in a poll over the line and the
  // keyboard; without, in the line's own read.
  for (const char* console : {"PC_CONSOLE=tty", "PC_CONSOLE=none"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(console);
      RemoteDoor setup;
      e2e::TcpCaller caller;
      const int port = caller.listen();
      e2e::PtyProcess game(setup.argv(), setup.door.path(),
                           {"PC_COM1=connect:127.0.0.1:" + std::to_string(port), console});
      ASSERT_TRUE(caller.accept()) << c.how;
      ASSERT_TRUE(caller.waitForText("Please Select One")) << c.how;
      // A plain line with no league file loads neither telnet framing nor signing.
      const std::string mapped = mappings(game.pid());
      EXPECT_EQ(mapped.find("libtelnet"), std::string::npos) << c.how;
      EXPECT_EQ(mapped.find("libz."), std::string::npos) << c.how;
      EXPECT_EQ(mapped.find("libsodium"), std::string::npos) << c.how;
      c.leave(caller, game);
      EXPECT_EQ(game.wait(), 0) << c.how;
      const std::string log = setup.door.read("tumbla.log");
      std::size_t lines = 0;
      for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2)) ++lines;
      EXPECT_EQ(lines, 6u) << c.how << "\n" << log;
      EXPECT_NE(log.find("carrier dropped!!"), std::string::npos) << c.how;
      EXPECT_NE(log.find("by JOHN SAMPLE"), std::string::npos) << c.how;
    }
  }
}

// SIGTERM at the menu ends the door with 143, whichever way it waits.
TEST(RemoteGame, SigtermAtTheMenuEndsTheDoor) {
  for (const char* console : {"PC_CONSOLE=tty", "PC_CONSOLE=none"}) {
    RemoteDoor setup;
    e2e::TcpCaller caller;
    const int port = caller.listen();
    e2e::PtyProcess game(setup.argv(), setup.door.path(),
                         {"PC_COM1=connect:127.0.0.1:" + std::to_string(port), console});
    ASSERT_TRUE(caller.accept()) << console;
    ASSERT_TRUE(caller.waitForText("Please Select One")) << console;
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 128 + SIGTERM) << console;
    EXPECT_TRUE(caller.waitForEnd()) << console << ": the door lets the line go";
    EXPECT_EQ(setup.door.read("tumbla.log"), "") << console << ": no caller was lost";
  }
}

TEST(RemoteGame, ATelnetCallerDialsADoorThatListens) {
  for (const char* console : {"PC_CONSOLE=tty", "PC_CONSOLE=none"}) {
    SCOPED_TRACE(console);
    RemoteDoor setup;
    const int port = e2e::freeLoopbackPort();
    e2e::PtyProcess game(setup.argv(), setup.door.path(),
                         {"PC_COM1=listen:127.0.0.1:" + std::to_string(port) + ",telnet", console});
    e2e::TcpCaller caller;
    std::string commands;
    caller.setFilter([&](const std::string& bytes) { return e2e::withoutTelnet(bytes, commands); });
    ASSERT_TRUE(caller.dial(port));
    caller.type(std::string("\xFF\xFD\x01\xFF\xFD\x03\xFF\xFB\x00", 9));  // DO ECHO, DO SGA, WILL BINARY
    ASSERT_TRUE(caller.waitForText("Please Select One")) << caller.screen().dump();
    EXPECT_EQ(commands.substr(0, 15), std::string("\xFF\xFB\x00\xFF\xFD\x00\xFF\xFB\x01\xFF\xFB\x03\xFF\xFD\x03", 15))
        << "the door offered binary, echo and no go-ahead";
    EXPECT_NE(mappings(game.pid()).find("libtelnet"), std::string::npos) << "loaded for the ,telnet line";
    caller.type("e\r\n");  // a telnet Enter after the key does no harm
    EXPECT_TRUE(caller.waitForEnd());
    EXPECT_NE(caller.received().find("Now returning you to..."), std::string::npos);
    EXPECT_EQ(game.wait(), 0);
    EXPECT_EQ(setup.door.read("tumbla.log"), "");
  }
}

TEST(RemoteGame, AWrongWiringIsNamedAndTheDoorEndsAsAFailedStart) {
  struct Case {
    std::vector<std::string> env;
    const char* says;
  } cases[] = {
      {{"PC_COM1=serial:1"}, "PC_COM1=serial:1: use stdio, fd:N"},
      {{"PC_COM2=fd:77"}, "PC_COM2: descriptor 77 is not open"},
      {{"PC_COM1=stdio", "PC_CONSOLE=tty"}, "PC_CONSOLE=tty: a port uses stdio"},
  };
  for (const Case& c : cases) {
    RemoteDoor setup;
    e2e::PtyProcess game(setup.argv(), setup.door.path(), c.env);
    EXPECT_EQ(game.wait(), 78) << c.says;
    EXPECT_NE(game.output().find(c.says), std::string::npos) << game.output();
    EXPECT_EQ(game.output().find("Please Select One"), std::string::npos) << "the game did not start";
    EXPECT_NE(setup.door.read("tumbla-error.log").find(c.says), std::string::npos) << "logged in the door directory";
  }
}

// A BBS that runs its doors on a pseudo-terminal hands the line over cooked,
// with echo on; the door plays on it raw and gives it back as it was.
TEST(RemoteGame, ACallerOnStdinAndStdout) {
  RemoteDoor setup;
  e2e::PtyProcess game(setup.argv(), setup.door.path(), {"PC_COM1=stdio"});
  ASSERT_TRUE(game.waitFor("Please Select One")) << game.output();
  EXPECT_FALSE(game.terminalMode().c_lflag & (ECHO | ICANON)) << "raw while the door runs";
  pc::ScreenModel screen;
  pc::AnsiInterpreter ansi(screen);
  ansi.write(game.output());  // the caller's terminal: code page 437 as the door sent it
  EXPECT_NE(screen.dump().find("Please Select One"), std::string::npos) << screen.dump();
  game.type("e");
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.output().find("Now returning you to..."), std::string::npos);
  EXPECT_TRUE(e2e::sameMode(game.terminalMode(), game.originalMode())) << "the line is given back cooked";
  EXPECT_EQ(setup.door.read("tumbla.log"), "");
}

// A door directory the BBS's user cannot write: whatever the line, the
// caller reads that the game cannot be played now and to tell the sysop,
// and the door ends with 73 after holding that screen.
TEST(RemoteGame, ADoorDirectoryThatCannotBeWrittenIsToldToTheCaller) {
  const char* kTold[] = {"Sorry JOHN, but Tumbla cannot be played right now.",
                         "Please tell the sysop, so that it can be put right."};
  for (const char* mode : {"connect", "stdio"}) {
    RemoteDoor setup;
    ::chmod(setup.door.path().c_str(), 0555);
    const std::string line = "cannot write the player file " + setup.door.path() + "/tumbla.dat";
    if (std::string(mode) == "connect") {
      e2e::TcpCaller caller;
      const int port = caller.listen();
      e2e::PtyProcess game(setup.argv(), setup.door.path(), {"PC_COM1=connect:127.0.0.1:" + std::to_string(port)});
      ASSERT_TRUE(caller.accept()) << mode;
      EXPECT_TRUE(caller.waitForEnd()) << mode << ": the door lets the line go";
      for (int r = 0; r < 2; ++r) EXPECT_TRUE(shows(caller.screen(), 10 + r, 12, kTold[r])) << caller.screen().dump();
      EXPECT_EQ(game.wait(), 73) << mode;
      EXPECT_NE(e2e::renderedScreen(game.output()).dump().find("tumbla: " + line), std::string::npos)
          << mode << ": on the sysop's screen\n"
          << game.output();
    } else {
      e2e::PtyProcess game(setup.argv(), setup.door.path(), {"PC_COM1=stdio"});
      EXPECT_EQ(game.wait(), 73) << mode;
      pc::ScreenModel screen;
      pc::AnsiInterpreter(screen).write(game.output());
      for (int r = 0; r < 2; ++r) EXPECT_TRUE(shows(screen, 10 + r, 12, kTold[r])) << screen.dump();
    }
    ::chmod(setup.door.path().c_str(), 0755);
  }
}

}  // namespace
