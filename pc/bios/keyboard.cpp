#include "pc/bios/keyboard.h"

#include "pc/dos/clock.h"
#include "pc/host/idle.h"

namespace pc {

bool NoKeyboard::keyWaitingUntil(std::int64_t deadlineMs) {
  idle_.waitUntil(deadlineMs);
  return false;
}

std::uint8_t NoKeyboard::readKey() {
  // Nothing will ever come; the wait ends only with the program (a signal).
  for (;;) keyWaitingUntil(kNoDeadline);
}

}  // namespace pc
