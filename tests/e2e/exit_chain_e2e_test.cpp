#include <gtest/gtest.h>

#include <csignal>

#include "pc/testing/test_pc.h"
#include "pty_process.h"

namespace {

// A program ended from outside still runs its exit procedures and gives the
// terminal back in the mode it found it.
TEST(ExitChainOnTheHost, SignalsRunTheExitProceduresAndRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    pc::TempDir dir;
    const std::string mark = dir.file("mark");
    e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", mark}, dir.path());
    ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
    EXPECT_FALSE(probe.terminalMode().c_lflag & ICANON) << "the probe runs the keyboard raw";
    probe.signal(sig);
    EXPECT_EQ(probe.wait(), 7) << "signal " << sig;
    EXPECT_EQ(dir.read("mark"), "exit procedures ran\n") << "signal " << sig;
    EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode())) << "signal " << sig;
  }
}

TEST(ExitChainOnTheHost, AFatalErrorStillRunsTheChain) {
  struct Case {
    const char* key;
    int exitCode;
  } cases[] = {{"c", 128 + SIGSEGV}, {"t", 1}};
  for (const auto& c : cases) {
    pc::TempDir dir;
    e2e::PtyProcess probe({std::string(TOOLS_DIR) + "/pc_probe", dir.file("mark")}, dir.path());
    ASSERT_TRUE(probe.waitFor("probe ready")) << probe.output();
    probe.type(c.key);
    EXPECT_EQ(probe.wait(), c.exitCode) << c.key;
    EXPECT_EQ(dir.read("mark"), "exit procedures ran\n") << c.key;
    EXPECT_TRUE(e2e::sameMode(probe.terminalMode(), probe.originalMode())) << c.key;
  }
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
