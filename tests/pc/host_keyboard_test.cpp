// The host keyboard over a real descriptor: keys arrive through the idle
// wait, a lone ESC becomes the Esc key once its time has passed on the
// PC's clock, and the terminal gets its own mode back.

#include "pc/host/host_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "pc/bios/console.h"
#include "pc/dos/clock.h"
#include "pc/dos/exit_chain.h"
#include "pc/host/idle.h"

namespace pc {
namespace {

// A keyboard on a pipe. Each key check below finds its bytes already
// written, so the wait in poll() returns at once.
struct Pipe {
  Pipe() {
    // A constructor returns nothing to check and cannot use ASSERT, so a failure is thrown.
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void closeWriteEnd() {
    ::close(fds[1]);
    // Keeps the destructor from closing the same number again, which by then could belong to
    // another file.
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

class HostKeyboardOnPipe : public ::testing::Test {
 protected:
  // The idle wait has to watch the same descriptor that the keyboard reads, or typed bytes would
  // not end it.
  HostKeyboardOnPipe() { idle_.setKeyboardFd(pipe_.fds[0]); }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(pipe_.fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // Members are built in this order, and the later ones use the earlier: the idle wait needs
  // clock, console and exit chain, and the keyboard needs the pipe and the idle wait.
  Pipe pipe_;
  TestClock clock_;
  Console console_;
  ExitChain exits_;
  HostIdle idle_{clock_, console_, exits_};
  HostKeyboard keyboard_{pipe_.fds[0], clock_, idle_};
};

TEST_F(HostKeyboardOnPipe, CursorDownIsZeroThenP) {
  // ESC [ B is cursor down, which a DOS program reads as two keys: 0, then scan code 80, the
  // letter P. The q behind it shows that no more than the sequence was consumed.
  type("\x1b[Bq");
  EXPECT_TRUE(keyboard_.keyWaiting());
  EXPECT_EQ(keyboard_.readKey(), 0);
  EXPECT_EQ(keyboard_.readKey(), 'P');
  EXPECT_EQ(keyboard_.readKey(), 'q');
}

TEST_F(HostKeyboardOnPipe, LoneEscapeWaitsItsTimeThenCounts) {
  type("\x1b");
  EXPECT_FALSE(keyboard_.keyWaiting());
  // One millisecond short of the limit.
  clock_.advanceMs(HostKeyboard::kLoneEscapeMs - 1);
  type("[");  // still in time: part of the sequence
  EXPECT_FALSE(keyboard_.keyWaiting());
  // The time runs from the ESC itself; the later [ did not restart it. With the sequence still
  // unfinished, ESC becomes a key and [ an ordinary character after it.
  clock_.advanceMs(1);
  EXPECT_TRUE(keyboard_.keyWaiting());
  EXPECT_EQ(keyboard_.readKey(), 27);
  EXPECT_EQ(keyboard_.readKey(), '[');
}

TEST_F(HostKeyboardOnPipe, EscapeSequenceSplitAcrossReads) {
  type("\x1b[");
  // The unfinished sequence gives no key but is kept, so the rest completes it at the next check.
  // The clock stands still meanwhile, so the ESC cannot time out.
  EXPECT_FALSE(keyboard_.keyWaiting());
  type("6~");
  EXPECT_TRUE(keyboard_.keyWaiting());
  EXPECT_EQ(keyboard_.readKey(), 0);
  EXPECT_EQ(keyboard_.readKey(), scan::kPgDn);
}

TEST_F(HostKeyboardOnPipe, AHangUpIsNoKey) {
  // A closed pipe makes its read end ready with nothing to read, and that must not pass for a key.
  pipe_.closeWriteEnd();
  EXPECT_FALSE(keyboard_.keyWaiting());
}

// Raw mode on a pseudo-terminal.
class HostKeyboardRawMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // The master end plays the person at the terminal and the slave end is the terminal the
    // keyboard reads. O_NOCTTY keeps it from becoming the test's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ::tcgetattr(slave_, &original_);
    // Exiting throws instead of ending the process, so a test can go on and look at the terminal
    // afterwards.
    exits_.setTerminator([](int code) { throw ProgramExit{code}; });
  }
  ~HostKeyboardRawMode() override {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  termios now() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode;
  }
  // Compares the mode flags and the two read settings, VMIN and VTIME, field by field.
  bool isOriginal(const termios& mode) const {
    return mode.c_lflag == original_.c_lflag && mode.c_iflag == original_.c_iflag &&
           mode.c_oflag == original_.c_oflag && mode.c_cc[VMIN] == original_.c_cc[VMIN] &&
           mode.c_cc[VTIME] == original_.c_cc[VTIME];
  }

  int master_ = -1, slave_ = -1;
  termios original_{};
  TestClock clock_;
  Console console_;
  ExitChain exits_;
  HostIdle idle_{clock_, console_, exits_};
};

TEST_F(HostKeyboardRawMode, KeysComeUnechoedOneByOne) {
  HostKeyboard keyboard(slave_, clock_, idle_);
  ASSERT_TRUE(keyboard.enterRawMode(exits_));
  const termios raw = now();
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_FALSE(raw.c_iflag & ICRNL);
  EXPECT_FALSE(raw.c_iflag & IXON);
  // Written to the master, this arrives as typing. There is no line feed, so y gets through only
  // because line mode is off, and \r stays \r only because ICRNL is off.
  ASSERT_EQ(::write(master_, "y\r", 2), 2);
  EXPECT_EQ(keyboard.readKey(), 'y');
  EXPECT_EQ(keyboard.readKey(), '\r');
}

TEST_F(HostKeyboardRawMode, TheExitChainRestoresTheMode) {
  HostKeyboard keyboard(slave_, clock_, idle_);
  ASSERT_TRUE(keyboard.enterRawMode(exits_));
  ASSERT_FALSE(isOriginal(now()));
  try {
    // Runs the exit procedures and then throws through the terminator. The keyboard is still alive
    // at the check below, so it is the chain that restored the mode.
    exits_.exit(0);
  } catch (const ProgramExit&) {
  }
  EXPECT_TRUE(isOriginal(now()));
}

TEST_F(HostKeyboardRawMode, AnEndWithoutTheChainRestoresTheModeToo) {
  {
    // The inner block ends the keyboard without any exit, leaving the restoring to its destructor.
    HostKeyboard keyboard(slave_, clock_, idle_);
    ASSERT_TRUE(keyboard.enterRawMode(exits_));
  }
  EXPECT_TRUE(isOriginal(now()));
}

TEST(HostKeyboardNoTerminal, RawModeNeedsATerminal) {
  Pipe pipe;
  TestClock clock;
  Console console;
  ExitChain exits;
  HostIdle idle(clock, console, exits);
  // A pipe has no terminal mode to save or change, so raw mode is refused with false instead of an
  // exception.
  HostKeyboard keyboard(pipe.fds[0], clock, idle);
  EXPECT_FALSE(keyboard.enterRawMode(exits));
}

}  // namespace
}  // namespace pc
