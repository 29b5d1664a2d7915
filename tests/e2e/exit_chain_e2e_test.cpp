#include <gtest/gtest.h>

#include <csignal>

#include "pc/testing/test_pc.h"
#include "pty_process.h"

namespace {

// A program ended from outside still runs its exit procedures, gives the
// terminal back in the mode it found it, and reports the signal in its
// exit code (128 + the signal's number), so a door script sees it.
TEST(ExitChainOnTheHost, SignalsRunTheExitProceduresAndRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    pc::TempDir dir;
    const std::string mark = dir.file("mark");
    e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", mark}, dir.path());
    ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
    EXPECT_FALSE(probe.terminalMode().c_lflag & ICANON) << "the probe runs the keyboard raw";
    probe.signal(sig);
    EXPECT_EQ(probe.wait(), 128 + sig) << "signal " << sig;
    EXPECT_FALSE(probe.killedBy(sig)) << "the chain ended it, with a code";
    EXPECT_EQ(dir.read("mark"), "exit procedures ran\n") << "signal " << sig;
    EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode())) << "signal " << sig;
  }
}

// The keyboard's signal keys are the chain's: Ctrl-C and Ctrl-\ end the
// program with the terminal given back; Ctrl-Z, which would stop it with
// the terminal raw, is a key like any other.
TEST(ExitChainOnTheHost, TheKeyboardsSignalKeysGiveTheTerminalBack) {
  struct Case {
    const char* keys;
    int exitCode;
  } cases[] = {{"\x03", 128 + SIGINT}, {"\x1c", 128 + SIGQUIT}, {"\x1aq", 0}};
  for (const auto& c : cases) {
    pc::TempDir dir;
    e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", dir.file("mark")}, dir.path());
    ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
    probe.type(c.keys);
    EXPECT_EQ(probe.wait(), c.exitCode) << c.exitCode;
    EXPECT_EQ(dir.read("mark"), "exit procedures ran\n") << c.exitCode;
    EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode())) << c.exitCode;
  }
}

// A crash gives the terminal back from the signal handler alone, then
// dies by its signal, so the BBS sees a crash and not success. The exit
// procedures do not run: they are not safe in a handler.
TEST(ExitChainOnTheHost, ACrashGivesTheTerminalBackAndDiesByItsSignal) {
  for (const char* key : {"c", "s"}) {
    pc::TempDir dir;
    e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", dir.file("mark")}, dir.path());
    ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
    probe.type(key);
    probe.wait();
    EXPECT_TRUE(probe.killedBy(SIGSEGV)) << key;
    EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode())) << key;
    EXPECT_NE(probe.output().find("pc_probe: crashed; the terminal and the port are given back"), std::string::npos)
        << probe.output();
    EXPECT_EQ(dir.read("mark"), "") << key;
  }
}

// An exception nobody catches is no signal: the whole chain runs, then the
// program aborts.
TEST(ExitChainOnTheHost, AnUncaughtExceptionRunsTheChainAndAborts) {
  pc::TempDir dir;
  e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", dir.file("mark")}, dir.path());
  ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
  probe.type("t");
  probe.wait();
  EXPECT_TRUE(probe.killedBy(SIGABRT));
  EXPECT_EQ(dir.read("mark"), "exit procedures ran\n");
  EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode()));
}

TEST(ExitChainOnTheHost, ANormalEndRestoresTheTerminalToo) {
  pc::TempDir dir;
  e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", dir.file("mark")}, dir.path());
  ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
  probe.type("q");
  EXPECT_EQ(probe.wait(), 0);
  EXPECT_EQ(dir.read("mark"), "exit procedures ran\n");
  EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode()));
}

}  // namespace
