#pragma once
// The BIOS keyboard (int 16h): is a key waiting, read a key. An extended key
// (cursor keys, Home, End, PgUp, PgDn, Ins, Del, F1-F10) arrives as 0 and
// then its scan code; Enter is CR.

#include <cstdint>

#include "pc/dos/clock.h"

namespace pc {

class Idle;

namespace scan {                    // BIOS scan codes of the extended keys
constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
constexpr std::uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr std::uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
}  // namespace scan

// The keypad in application mode sends ESC O and a letter: the key each
// letter stands for with NumLock on, 0 for a letter of no keypad key.
constexpr std::uint8_t keypadKey(std::uint8_t letter) {
  if (letter >= 'p' && letter <= 'y') return static_cast<std::uint8_t>('0' + letter - 'p');
  switch (letter) {
    case 'M':
      return '\r';  // the keypad's Enter
    case 'k':
      return '+';
    case 'm':
      return '-';
    case 'j':
      return '*';
    case 'o':
      return '/';
    case 'n':
      return '.';
    default:
      return 0;
  }
}

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key waits. When none does, the PC idles until input of
  // some kind (a key, the caller's line, a hang-up, a signal) or until
  // `deadlineMs` on the monotonic clock: the moment the program next needs
  // to look at the clock. Nothing else wakes it.
  virtual bool keyWaitingUntil(std::int64_t deadlineMs) = 0;
  // A key check for a program with no deadline of its own.
  bool keyWaiting() { return keyWaitingUntil(kNoDeadline); }
  // True when a key waits, answered at once, never idling: for a program
  // that already has other input in hand.
  virtual bool keyReady() = 0;
  // Waits for a key and takes it.
  virtual std::uint8_t readKey() = 0;
};

// No keyboard at all (no local terminal): nothing ever waits, but a check
// still idles, so that polling loops do not spin.
class NoKeyboard final : public Keyboard {
 public:
  NoKeyboard(Clock& clock, Idle& idle) : clock_(clock), idle_(idle) {}
  bool keyWaitingUntil(std::int64_t deadlineMs) override;
  // Asked while a caller's key waits: no idling then, the answer goes out now.
  bool keyReady() override { return false; }
  std::uint8_t readKey() override;

 private:
  Clock& clock_;
  Idle& idle_;
};

}  // namespace pc
