// The sysop's screen is drawn a frame after its first unshown change, while
// the PC waits; keys that come close together are answered first. The waits
// here have deadlines that have already passed on the test clock, so poll()
// returns at once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "pc/bios/console.h"
#include "pc/dos/clock.h"
#include "pc/dos/exit_chain.h"
#include "pc/host/idle.h"
#include "pc/host/presenter.h"

namespace pc {
namespace {

// The sysop's terminal: a pipe that never blocks.
struct SysopPipe {
  SysopPipe() {
    if (::pipe2(fds, O_NONBLOCK) != 0) throw std::runtime_error("pipe");
  }
  ~SysopPipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

class SysopFrame : public ::testing::Test {
 protected:
  SysopFrame() { console_.setPresenter(&presenter_); }
  // What the sysop's terminal got since the last look.
  std::string drawn() {
    std::string got;
    char buffer[8192];
    for (ssize_t n; (n = ::read(pipe_.fds[0], buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
  void waitNow() { idle_.waitUntil(clock_.monotonicMs()); }

  SysopPipe pipe_;
  TestClock clock_;
  Console console_;
  ExitChain exits_;
  HostIdle idle_{clock_, console_, exits_};
  Presenter presenter_{pipe_.fds[1]};
};

TEST_F(SysopFrame, AChangeIsDrawnAFrameAfterItWasMadeAndOnlyOnce) {
  console_.write("Roll");
  waitNow();
  EXPECT_EQ(drawn(), "");  // the caller's answer goes first
  clock_.advanceMs(19);
  waitNow();
  EXPECT_EQ(drawn(), "");
  clock_.advanceMs(1);
  waitNow();
  EXPECT_NE(drawn().find("Roll"), std::string::npos);
  clock_.advanceMs(100);
  waitNow();
  EXPECT_EQ(drawn(), "");  // nothing new: nothing drawn
}

TEST_F(SysopFrame, ChangesWithinAFrameAreDrawnTogether) {
  console_.write("One ");
  waitNow();
  clock_.advanceMs(10);
  console_.write("Two");
  waitNow();
  EXPECT_EQ(drawn(), "");
  clock_.advanceMs(10);  // a frame after the first change, not the last
  waitNow();
  const std::string frame = drawn();
  EXPECT_NE(frame.find("One"), std::string::npos);
  EXPECT_NE(frame.find("Two"), std::string::npos);
}

// ANSI.SYS draws at the first wait after the write, with the answer gone;
// the mirror still waits for its frame. Nothing piles up for a later
// write to draw on the way to the caller.
TEST_F(SysopFrame, WhatWentToConIsDrawnAtTheNextWaitAndMirroredAFrameLater) {
  int bells = 0;
  console_.setBell([&bells] { ++bells; });
  console_.write("\x1b[5;1HRoll\a");
  EXPECT_EQ(bells, 0);
  waitNow();
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(drawn(), "");
  clock_.advanceMs(20);
  waitNow();
  EXPECT_NE(drawn().find("Roll"), std::string::npos);
}

TEST_F(SysopFrame, TheEndDrawsWhatIsLeft) {
  console_.write("Bye");
  waitNow();
  console_.flush();
  EXPECT_NE(drawn().find("Bye"), std::string::npos);
}

// What goes to CON waits for the mirror, but a look at the screen, a direct
// write or the mirror itself finds it drawn, in the order it was written.
TEST_F(SysopFrame, WhatWaitsForTheMirrorIsDrawnWhenAnythingLooks) {
  int bells = 0;
  console_.setBell([&bells] { ++bells; });
  console_.write("\x1b[2;1HAnsi\a");
  EXPECT_EQ(bells, 0);
  EXPECT_EQ(console_.screen().text(1, 2, 4), "Ansi");
  EXPECT_EQ(bells, 1);
  console_.write("\x1b[3;1HMore");
  console_.gotoXY(1, 4);
  console_.writeDirect("Direct");
  console_.write("\x1b[3;1HOver");
  EXPECT_EQ(console_.screen().text(1, 3, 4), "Over");
  EXPECT_EQ(console_.screen().text(1, 4, 6), "Direct");
}

}  // namespace
}  // namespace pc
