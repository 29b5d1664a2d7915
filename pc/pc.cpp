/*
 * Both waits end in one loop that idles and checks signals at least once, even for 0 ms.
 */
#include "pc/pc.h"

namespace pc {

void Pc::delay(int ms) {
  const std::int64_t deadline = clock_.monotonicMs() + ms;
  do {
    idle_.waitUntil(deadline, false);
    exits_.checkSignals();
  } while (clock_.monotonicMs() < deadline);
}

void Pc::tone(int hz, int ms) {
  speaker_.sound(hz, ms);
  delay(ms);
}

}  // namespace pc
