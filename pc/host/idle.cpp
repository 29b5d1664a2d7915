#include "pc/host/idle.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "pc/bios/console.h"
#include "pc/dos/clock.h"
#include "pc/dos/exit_chain.h"
#include "pc/host/memory_release.h"

namespace pc {

void HostIdle::addSource(IdleSource* source) {
  // A source listed twice would take two poll slots and be served twice.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void HostIdle::removeSource(IdleSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void HostIdle::waitUntil(std::int64_t deadlineMs, bool wakeOnKey) {
  // The caller's answer leaves first; the sysop's screen follows a frame later.
  for (IdleSource* source : sources_) source->beforeWait();
  for (;;) {
    if (!console_.unshown()) {
      frameDueMs_ = kNoFrame;
      // A second after the last input, with nothing come meanwhile, the
      // work it brought is over: what it left is given back for the wait.
      if (workSinceRelease_ && (deadlineMs == kNoDeadline || deadlineMs - clock_.monotonicMs() > kQuietMs)) {
        if (waitQuiet(deadlineMs, wakeOnKey)) return;
        releaseIdleMemory();
        workSinceRelease_ = false;
      }
      pollUntil(deadlineMs, wakeOnKey);
      return;
    }
    if (frameDueMs_ == kNoFrame) frameDueMs_ = clock_.monotonicMs() + kFrameMs;
    if (clock_.monotonicMs() >= frameDueMs_) {
      console_.flush();
      frameDueMs_ = kNoFrame;
      continue;
    }
    if (deadlineMs != kNoDeadline && deadlineMs <= frameDueMs_) {
      pollUntil(deadlineMs, wakeOnKey);
      return;
    }
    if (pollUntil(frameDueMs_, wakeOnKey)) return;
  }
}

// Keys that come less than a second apart each cost the socket's read and
// the answer's write, the least a caller's key can cost. The read gives up
// after the quiet second, so a signal that comes between the last look at
// the pending signals and the read's start (where it cannot interrupt the
// read) waits at most that second: the rest of the wait is a poll, which
// sees the signal pipe.
bool HostIdle::waitQuiet(std::int64_t deadlineMs, bool wakeOnKey) {
  const std::int64_t quietEndMs = clock_.monotonicMs() + kQuietMs;
  for (;;) {
    IdleSource* alone = aloneSource(wakeOnKey);
    if (alone == nullptr || (deadlineMs != kNoDeadline && deadlineMs - clock_.monotonicMs() < kQuietMs + kQuietLateMs))
      return pollUntil(quietEndMs, wakeOnKey);
    if (takeSignals()) return true;
    const IdleSource::AloneWait result = alone->waitAlone(static_cast<int>(kQuietMs));
    if (takeSignals()) return true;
    if (result == IdleSource::AloneWait::timedOut) return false;
    if (result == IdleSource::AloneWait::came) {
      workSinceRelease_ = true;
      return true;
    }
    // Stopped and continued (SIGSTOP, a debugger attaching): the quiet second
    // starts again, which costs nothing but a later give-back.
  }
}

bool HostIdle::takeSignals() {
  if (!ExitChain::signalPending()) return false;
  exits_.checkSignals();
  return true;
}

IdleSource* HostIdle::aloneSource(bool wakeOnKey) const {
  if (wakeOnKey && keyboardFd_ >= 0) return nullptr;
  IdleSource* alone = nullptr;
  for (IdleSource* source : sources_) {
    if (source->pollFd() < 0) continue;
    if (alone != nullptr) return nullptr;
    alone = source;
  }
  return alone != nullptr && alone->canWaitAlone() ? alone : nullptr;
}

bool HostIdle::pollUntil(std::int64_t untilMs, bool wakeOnKey) {
  if (untilMs == kNoDeadline) return pollOnce(-1, wakeOnKey);
  const std::int64_t left = untilMs - clock_.monotonicMs();
  // A deadline already past becomes 0, so descriptors are still checked once.
  return pollOnce(static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)), wakeOnKey);
}

void HostIdle::service() { pollOnce(0, false); }

bool HostIdle::pollOnce(int timeoutMs, bool wakeOnKey) {
  pollfd fds[8];
  IdleSource* owners[8];
  nfds_t count = 0;
  const int signalFd = ExitChain::signalWakeFd();
  if (signalFd >= 0) {
    fds[count] = {signalFd, POLLIN, 0};
    owners[count++] = nullptr;
  }
  const nfds_t keyboardSlot = count;
  const bool watchKeyboard = wakeOnKey && keyboardFd_ >= 0;
  if (watchKeyboard) {
    fds[count] = {keyboardFd_, POLLIN, 0};
    owners[count++] = nullptr;
  }
  for (IdleSource* source : sources_) {
    if (count == 8) break;
    const int fd = source->pollFd();
    if (fd < 0) continue;
    fds[count] = {fd, source->pollEvents(), 0};
    owners[count++] = source;
  }
  keyboardReadable_ = false;
  const int ready = ::poll(fds, count, timeoutMs);
  if (ready <= 0) return false;
  workSinceRelease_ = true;
  if (watchKeyboard && fds[keyboardSlot].revents != 0) keyboardReadable_ = true;
  for (nfds_t i = 0; i < count; ++i) {
    if (owners[i] != nullptr && fds[i].revents != 0) owners[i]->onReady(fds[i].revents);
  }
  if (signalFd >= 0 && (fds[0].revents & POLLIN)) exits_.checkSignals();
  return true;
}

}  // namespace pc
