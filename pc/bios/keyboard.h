#pragma once
// The BIOS keyboard (int 16h): is a key waiting, read a key. An extended key
// (cursor keys, Home, End, PgUp, PgDn, Ins, Del, F1-F10) arrives as 0 and
// then its scan code; Enter is CR.

#include <cstdint>

namespace pc {

class Clock;
class Idle;

namespace scan {                    // BIOS scan codes of the extended keys
constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
constexpr std::uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr std::uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
}  // namespace scan

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key waits. When none does, the PC may idle until input or
  // the next clock tick before answering.
  virtual bool keyWaiting() = 0;
  // True when a key waits, answered at once, never idling: for a program
  // that already has other input in hand.
  virtual bool keyReady() { return keyWaiting(); }
  // Waits for a key and takes it.
  virtual std::uint8_t readKey() = 0;
};

// No keyboard at all (no local terminal): nothing ever waits, but a check
// still idles so that polling loops do not spin.
class NoKeyboard final : public Keyboard {
 public:
  NoKeyboard(Clock& clock, Idle& idle) : clock_(clock), idle_(idle) {}
  bool keyWaiting() override;
  // Asked while a caller's key waits: no idling then, the answer goes out now.
  bool keyReady() override { return false; }
  std::uint8_t readKey() override;

 private:
  Clock& clock_;
  Idle& idle_;
};

// Milliseconds a key check idles at most when nothing waits: a tick of the
// PC's clock, short enough for the minutes-left count to stay current.
constexpr std::int64_t kIdleTickMs = 1000;

}  // namespace pc
