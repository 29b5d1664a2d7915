/*
 * Drives a call's terminal through the fixture's modem link, keyboard and clock to check how keys
 * are read, how text is sent and what a lost carrier does. Setting speedText to "2400" makes the
 * call remote; without it the call is local and the link is left alone. Bytes in link.received are
 * the caller's keys, link.sent collects what went out, and idle.onWait runs as a wait begins, so a
 * test can change the link in the middle of a read. A lost carrier ends the run with 0 and adds an
 * entry to tumbla.log in the call's current directory.
 */
#include <gtest/gtest.h>

#include "game/shell/caller_keys.h"
#include "shell_fixture.h"

namespace tumbla {
namespace {

using testing::ShellFixture;

TEST(ReadKey, UpperCasesLettersOnlyFromEitherSide) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.link.received = {'s', '8', '?'};
  EXPECT_EQ(f.call.term.readKey(), 'S');
  EXPECT_EQ(f.call.term.readKey(), '8');
  EXPECT_EQ(f.call.term.readKey(), '?');
  f.t.keys.type("e");
  EXPECT_EQ(f.call.term.readKey(), 'E');
}

// One read takes from both sides: the typed a comes back as A and the waiting x is dropped, so the
// next read gets y.
TEST(ReadKey, ALocalKeyWinsAndTheReceivedByteIsLost) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.link.received = {'x', 'y'};
  f.t.keys.type("a");
  EXPECT_EQ(f.call.term.readKey(), 'A');
  EXPECT_EQ(f.call.term.readKey(), 'Y');
}

TEST(ReadKey, ALoneEscIsDroppedAfterAShortWaitOnThePcsClock) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.link.received = {'\x1b'};
  f.t.keys.pauseMs(1000);
  std::vector<std::int64_t> waits;  // when each wait began
  f.t.idle.onWait = [&](bool) {
    waits.push_back(f.t.clock.monotonicMs());
    if (waits.size() == 2) f.link.received = {'s'};  // during the pause after the ESC was given up
  };
  const std::int64_t start = f.t.clock.monotonicMs();
  EXPECT_EQ(f.call.term.readKey(), 'S');
  // The first wait starts with the read and gives the rest of a sequence kSequenceWaitMs to
  // arrive; the second starts as that time runs out and is the ordinary wait for a key.
  EXPECT_EQ(waits, (std::vector<std::int64_t>{start, start + kSequenceWaitMs}));
}

// SyncTERM sends Esc then Enter as 1b 0d: the Enter is a key at once.
TEST(ReadKey, AKeyRightAfterALoneEscIsTakenWithNoWait) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  // Each ESC has a byte behind it that continues no sequence, so the read can decide without
  // waiting.
  f.link.received = {'\x1b', '\r', '\x1b', 's'};
  int waits = 0;
  f.t.idle.onWait = [&](bool) { ++waits; };
  const std::int64_t start = f.t.clock.monotonicMs();
  EXPECT_EQ(f.call.term.readKey(), '\r');
  EXPECT_EQ(f.call.term.readKey(), 'S');
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(f.t.clock.monotonicMs(), start);
}

TEST(ReadKey, TheRestOfASequenceWaitsNoLongerThanItTakesToArrive) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.link.received = {'\x1b'};
  f.t.idle.onWait = [&](bool) { f.link.received = {'[', 'B', 'e'}; };  // the next segment of the line
  // ESC [ B is cursor down and reads as keypad 2; the e that came with it is kept for the next
  // read.
  EXPECT_EQ(f.call.term.readKey(), '2');
  EXPECT_EQ(f.call.term.readKey(), 'E');
}

TEST(SendText, LocalModeNeverTouchesTheModem) {
  ShellFixture f;
  f.link.carrier = false;
  f.call.term.sendText("\x1b[1;1HHello");
  EXPECT_EQ(f.text(1, 1, 5), "Hello");
  EXPECT_TRUE(f.link.sent.empty());
  f.t.keys.type("q");
  EXPECT_EQ(f.call.term.readKey(), 'Q') << "no carrier cannot end a local call";
}

TEST(SendText, RemoteModeSendsTheSameBytesAfterTheLocalCopy) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.call.term.sendScreen(std::string(600, 'x'));
  EXPECT_EQ(f.link.sent, std::string(600, 'x'));
}

TEST(CarrierLoss, InTheMiddleOfAnEscapeSequenceIsLoggedOnce) {
  pc::TempDir dir;
  ShellFixture f;
  f.t.dos.setCurrentDirectory(dir.path());
  f.call.term.info().speedText = "2400";
  f.link.received = {'\x1b', '['};
  f.t.idle.onWait = [&](bool) { f.link.carrier = false; };
  EXPECT_EQ(f.t.run([&] { f.call.term.readKey(); }), 0);
  const std::string log = dir.read("tumbla.log");
  EXPECT_NE(log.find("carrier dropped!!"), std::string::npos);
  EXPECT_EQ(log.find("carrier dropped!!"), log.rfind("carrier dropped!!"));
}

TEST(CarrierLoss, IsLoggedInSixLinesAndEndsWithZero) {
  pc::TempDir dir;  // the current directory of both calls, where the log is kept
  // The second day's call must add its entry after the first one's, not replace it.
  for (int day : {7, 8}) {
    ShellFixture f;
    f.t.dos.setCurrentDirectory(dir.path());
    f.call.term.info().speedText = "2400";
    f.t.clock.set(1992, 3, day, 9, 5);
    f.call.term.sendText("\x1b[1;1Hbefore");
    f.link.carrier = false;
    EXPECT_EQ(f.t.run([&] { f.call.term.sendText("\x1b[2;1Hlost"); }), 0);
    // Positions in text are column first, so row 2, column 1 of the escape sequence is read back
    // as (1, 2).
    EXPECT_EQ(f.text(1, 2, 4), "lost") << "the sysop sees the text that found no carrier";
  }
  const std::string entry = std::string(" \r\n") +
                            " \xFE \xFE Tumbla On-Line Game error checking \xFE   \r\n"
                            " \xFE \xFE         carrier dropped!!            \xFE \r\n";
  const std::string log = dir.read("tumbla.log");
  EXPECT_EQ(log, entry + "          On 03-07-1992  At 09:05\r\n              by JOHN SAMPLE\r\n " +
                     std::string(42, '\xCD') + "\r\n" + entry +
                     "          On 03-08-1992  At 09:05\r\n              by JOHN SAMPLE\r\n " +
                     std::string(42, '\xCD') + "\r\n");
}

// The fixture's directory is the call's current directory: the log is there.
TEST(CarrierLoss, IsNoticedWhileWaitingForAKey) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.t.keys.pauseMs(3000);
  // Neither side gives a key, so the wait itself has to notice the loss.
  f.t.idle.onWait = [&](bool) { f.link.carrier = false; };
  EXPECT_EQ(f.t.run([&] { f.call.term.readKey(); }), 0);
  EXPECT_NE(f.home.read("tumbla.log").find("carrier dropped!!"), std::string::npos);
}

TEST(CarrierLoss, IsLoggedAtOnceWhenItDropsDuringAPause) {
  ShellFixture f;
  f.call.term.info().speedText = "2400";
  f.t.idle.onWait = [&](bool) { f.link.carrier = false; };
  const auto before = f.t.clock.monotonicMs();
  EXPECT_EQ(f.t.run([&] { f.call.term.delay(2000); }), 0);
  // The pause may end early, but not run past its 2000 ms.
  EXPECT_LE(f.t.clock.monotonicMs() - before, 2000);
  EXPECT_NE(f.home.read("tumbla.log").find("carrier dropped!!"), std::string::npos);
}

}  // namespace
}  // namespace tumbla
