#include "pc/bios/keyboard.h"

#include "pc/dos/clock.h"
#include "pc/host/idle.h"

namespace pc {

bool NoKeyboard::keyWaiting() {
  idle_.waitUntil(clock_.monotonicMs() + kIdleTickMs);
  return false;
}

std::uint8_t NoKeyboard::readKey() {
  // Nothing will ever come; the wait ends only with the program (a signal).
  for (;;) keyWaiting();
}

}  // namespace pc
