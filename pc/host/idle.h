#pragma once
// Where the PC waits: in poll() on the keyboard, the host links and the
// signal pipe, until input arrives or a deadline passes. A program polling
// an empty keyboard in a tight loop therefore costs almost no CPU.

#include <cstdint>
#include <vector>

#include "pc/machine/halt_wait.h"

namespace pc {

class Clock;
class Console;
class ExitChain;

// A host descriptor the PC waits on (a link to a caller).
class IdleSource {
 public:
  virtual ~IdleSource() = default;
  virtual int pollFd() const = 0;           // -1: nothing to wait on now
  virtual short pollEvents() const = 0;     // POLLIN, and POLLOUT while output waits
  virtual void onReady(short revents) = 0;  // after poll() reported the descriptor
  // Before the PC sleeps: a link writes what the program sent meanwhile.
  virtual void beforeWait() {}
  // Whether the source, when it is all there is to watch, can wait by
  // itself in one blocking read that gives up after a timeout (a socket
  // with its receive timeout): one system call instead of a poll and a
  // read. Such a read ends early on a signal, which the wait then takes.
  virtual bool canWaitAlone() const { return false; }
  enum class AloneWait { came, timedOut, interrupted };
  // Waits that way for at most about `timeoutMs`: until bytes or the line's
  // end came, the timeout passed, or a signal (or a stop) interrupted it.
  virtual AloneWait waitAlone(int timeoutMs) {
    (void)timeoutMs;
    return AloneWait::timedOut;
  }
};

class Idle : public HaltWait {
 public:
  virtual void addSource(IdleSource* source) = 0;
  virtual void removeSource(IdleSource* source) = 0;
  // Waits until `deadlineMs` on the monotonic clock (kNoDeadline: no time
  // limit), or until a source, a signal or (with wakeOnKey) the keyboard
  // has input: returns early then. Services
  // the sources. A delay waits with wakeOnKey false, so a key typed during
  // it waits for the next key check instead of waking the PC again and again.
  virtual void waitUntil(std::int64_t deadlineMs, bool wakeOnKey = true) = 0;
  // Services ready sources without waiting.
  virtual void service() = 0;
  // A halted CPU waits as a delay does: a key does not wake it.
  void sleepUntil(std::int64_t deadlineMs) final { waitUntil(deadlineMs, false); }
};

// The host: one poll() over the keyboard, the sources and the signal pipe.
// Where one socket is all there is to watch, the quiet second after input
// is waited for in the socket's own blocking read instead (see waitQuiet).
// The sysop's screen is drawn once the PC has waited a frame since its
// first change the screen does not show yet: keys that come close together
// are each answered at once, and the screens they brought are drawn
// together, after the caller has them.
class HostIdle final : public Idle {
 public:
  HostIdle(Clock& clock, Console& console, ExitChain& exits) : clock_(clock), console_(console), exits_(exits) {}
  void setKeyboardFd(int fd) { keyboardFd_ = fd; }
  // Whether the last wait found the keyboard readable; cleared once read.
  bool keyboardReadable() const { return keyboardReadable_; }
  void keyboardRead() { keyboardReadable_ = false; }

  void addSource(IdleSource* source) override;
  void removeSource(IdleSource* source) override;
  void waitUntil(std::int64_t deadlineMs, bool wakeOnKey = true) override;
  void service() override;

 private:
  static constexpr std::int64_t kFrameMs = 20;
  static constexpr std::int64_t kQuietMs = 1000;  // after the last input: the work it brought is over
  static constexpr std::int64_t kNoFrame = -1;
  // A socket's timeout may end up to an eighth late and a tick more (the
  // kernel's timer wheel): the quiet second is waited for in a socket's read
  // only when the wait goes on at least this long after it.
  static constexpr std::int64_t kQuietLateMs = kQuietMs / 4;
  // Waits the quiet second; false when nothing came.
  bool waitQuiet(std::int64_t deadlineMs, bool wakeOnKey);
  // Takes a caught signal that waits; false when none does.
  bool takeSignals();
  // The one source to watch when it can wait by itself; nullptr otherwise.
  IdleSource* aloneSource(bool wakeOnKey) const;
  // Waits until `untilMs` (kNoDeadline: no limit); false when nothing came.
  bool pollUntil(std::int64_t untilMs, bool wakeOnKey);
  bool pollOnce(int timeoutMs, bool wakeOnKey);
  Clock& clock_;
  Console& console_;
  ExitChain& exits_;
  int keyboardFd_ = -1;
  bool keyboardReadable_ = false;
  std::vector<IdleSource*> sources_;
  std::int64_t frameDueMs_ = kNoFrame;  // when the sysop's screen is drawn next
  bool workSinceRelease_ = true;        // input came since memory was last given back
};

}  // namespace pc
