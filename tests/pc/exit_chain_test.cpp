/*
 * Runs small programs on a test PC to check how they end: run() hands back the exit code, exit
 * procedures run in reverse order, and a signal waits until the program next uses the machine.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "pc/testing/test_pc.h"

namespace pc {
namespace {

TEST(ExitChain, RunsEveryProcedureOnceLastAddedFirst) {
  TestPc t;
  std::string order;
  t.exits.add([&] { order += "terminal "; });
  t.exits.add([&] { order += "port "; });
  EXPECT_EQ(t.run([&] { t.pc.exit(3); }), 3);
  EXPECT_EQ(order, "port terminal ");
  // The second exit finds the chain already used up, so order stays the same.
  EXPECT_EQ(t.run([&] { t.pc.exit(0); }), 0);
  EXPECT_EQ(order, "port terminal ") << "procedures run once";
}

TEST(ExitChain, APendingSignalEndsTheProgramAtItsNextTouchOfTheMachine) {
  TestPc t;
  bool ran = false;
  t.exits.add([&] { ran = true; });
  t.exits.setSignalExitCode(0);
  // Marks the signal without acting on it; the delay below notices it and ends the program with
  // code 0.
  ExitChain::raisePending(SIGTERM);
  EXPECT_EQ(t.run([&] { t.pc.delay(10); }), 0);
  EXPECT_TRUE(ran);
}

TEST(ExitChain, AProgramMayAnswerASignalItself) {
  TestPc t;
  int hangups = 0;
  t.exits.onSignal(SIGHUP, [&] { ++hangups; });
  ExitChain::raisePending(SIGHUP);
  t.pc.delay(10);
  EXPECT_EQ(hangups, 1);
}

TEST(TestPcDelay, MovesTheTestClockWithoutWaiting) {
  TestPc t;
  t.clock.set(1992, 3, 7, 10, 0);
  t.pc.delay(2000);
  EXPECT_EQ(t.clock.time().second, 2);
  t.pc.tone(1800, 75);
  ASSERT_EQ(t.speaker.tones.size(), 1u);
  EXPECT_EQ(t.speaker.tones[0].hz, 1800);
  // 2000 ms and a 75 ms tone make 2.075 s, which cuts to 7 hundredths.
  EXPECT_EQ(t.clock.time().hundredths, 7);
}

}  // namespace
}  // namespace pc
