/*
 * Keeps descriptor settings in a fixed table and puts them back when asked. The keep functions
 * share one routine that fills the first free slot and returns its index, which the caller passes
 * to forget once the setting needs no restoring. The restore walks the slots still in use from the
 * highest index down and picks the system call by kind.
 */
#include "pc/dos/crash_restore.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace pc::crash {

namespace {

enum class Kind { terminalMode, descriptorFlags, modemLines, receiveTimeout };

// The kind says which union member is valid, so the two must be written together.
struct Slot {
  volatile std::sig_atomic_t used;
  Kind kind;
  int fd;
  // What is put back: a slot of each kind holds one of these.
  union {
    int value;  // the flags or the modem bits
    termios mode;
    timeval timeout;
  };
};

constexpr int kSlots = 16;
Slot gSlots[kSlots] = {};

int keep(Kind kind, int fd, int value, const termios* mode, const timeval* timeout = nullptr) {
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = gSlots[i];
    if (slot.used) continue;
    slot.kind = kind;
    slot.fd = fd;
    if (mode != nullptr) {
      slot.mode = *mode;
    } else if (timeout != nullptr) {
      slot.timeout = *timeout;
    } else {
      slot.value = value;
    }
    // Stops the compiler from moving the writes above past the mark: a handler that interrupts
    // here sees either a free slot or a complete one.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.used = 1;
    return i;
  }
  return -1;
}

}  // namespace

int keepTerminalMode(int fd, const termios& mode) { return keep(Kind::terminalMode, fd, 0, &mode); }

int keepDescriptorFlags(int fd, int flags) { return keep(Kind::descriptorFlags, fd, flags, nullptr); }

int keepModemLines(int fd, int modemBits) {
  return keep(Kind::modemLines, fd, modemBits & (TIOCM_DTR | TIOCM_RTS), nullptr);
}

int keepReceiveTimeout(int fd, const timeval& timeout) { return keep(Kind::receiveTimeout, fd, 0, nullptr, &timeout); }

void forget(int slot) {
  // The -1 of a full table is ignored, so a caller may pass on its result untested.
  if (slot >= 0 && slot < kSlots) gSlots[slot].used = 0;
}

// Nothing is checked: in a crash each step is tried once, and a failed one
// must not keep the next from running.
void restoreAll() {
  for (int i = kSlots - 1; i >= 0; --i) {
    const Slot& slot = gSlots[i];
    if (!slot.used) continue;
    switch (slot.kind) {
      case Kind::terminalMode:
        ::tcsetattr(slot.fd, TCSANOW, &slot.mode);
        break;
      case Kind::descriptorFlags:
        ::fcntl(slot.fd, F_SETFL, slot.value);
        break;
      case Kind::modemLines: {
        int up = slot.value;
        // Both lines are driven, one way or the other: with only DTR kept, DTR is raised and RTS
        // dropped.
        int down = (TIOCM_DTR | TIOCM_RTS) & ~slot.value;
        if (up != 0) ::ioctl(slot.fd, TIOCMBIS, &up);
        if (down != 0) ::ioctl(slot.fd, TIOCMBIC, &down);
        break;
      }
      case Kind::receiveTimeout:
        ::setsockopt(slot.fd, SOL_SOCKET, SO_RCVTIMEO, &slot.timeout, sizeof slot.timeout);
        break;
    }
  }
}

}  // namespace pc::crash
