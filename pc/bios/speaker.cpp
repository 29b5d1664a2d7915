#include "pc/bios/speaker.h"

#include <unistd.h>

namespace pc {

void BellSpeaker::sound(int, int) {
  // A terminal has one bell, whatever the pitch; the PC itself waits out the length.
  if (fd_ < 0) return;
  const char bell = '\a';
  // Unchecked: a bell that does not ring is no fault of the program's.
  [[maybe_unused]] const ssize_t written = ::write(fd_, &bell, 1);
}

}  // namespace pc
