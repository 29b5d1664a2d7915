#pragma once
// The host terminal as the BIOS keyboard: raw mode, escape sequences of the
// cursor and function keys turned into 0 and a scan code, Enter as CR. The
// terminal's own mode comes back on every end of the program.

#include <cstdint>
#include <memory>
#include <string>

#include "pc/bios/keyboard.h"
#include "pc/host/byte_queue.h"

namespace pc {

class Clock;
class ExitChain;
class HostIdle;

class HostKeyboard final : public Keyboard {
 public:
  HostKeyboard(int fd, Clock& clock, HostIdle& idle) : fd_(fd), clock_(clock), idle_(idle) {}
  ~HostKeyboard() override;  // gives the terminal its mode back, if the chain has not
  // Puts the terminal in raw mode and registers the restore in the chain.
  bool enterRawMode(ExitChain& exits);

  bool keyWaitingUntil(std::int64_t deadlineMs) override;
  bool keyReady() override;
  std::uint8_t readKey() override;

  // Decodes raw terminal bytes into BIOS keys (exposed for tests). Bytes of
  // an unfinished escape sequence stay in `pending` until more arrive or
  // `flushLoneEscape` is set.
  static void decode(std::string& pending, ByteQueue& keys, bool flushLoneEscape);
  // How long an ESC waits for the rest of a sequence before it counts as
  // the Esc key itself.
  static constexpr std::int64_t kLoneEscapeMs = 50;

 private:
  struct SavedMode;
  void pump();
  bool settleEscape();
  int fd_;
  Clock& clock_;
  HostIdle& idle_;
  std::shared_ptr<SavedMode> saved_;  // shared with the exit procedure that restores it
  bool gone_ = false;                 // the terminal hung up: nothing more to read
  std::string pending_;
  std::int64_t pendingSinceMs_ = 0;
  ByteQueue keys_;
};

}  // namespace pc
