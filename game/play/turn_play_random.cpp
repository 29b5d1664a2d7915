// The dice's randomness: a Mersenne twister reseeded from the time of day
// before every roll, as the game has always done.
#include "game/play/turn_play.h"

namespace tumbla {

void reseedFromClock(Door& door) {
  const pc::DosTime now = door.pc.clock().time();
  // Hundredths of a second since midnight.
  const auto seed = static_cast<std::uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths);
  door.random.seed(seed);
}

int rollDie(std::mt19937& random) {
  // Rejecting the top few outputs keeps the six faces exactly equally
  // likely; the library's distributions differ between platforms.
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu - (0xFFFFFFFFu % 6 + 1) % 6;  // a multiple of 6, minus 1
  std::uint32_t r;
  do r = static_cast<std::uint32_t>(random());
  while (r > kLimit);
  return static_cast<int>(r % 6) + 1;
}

void throwAllDice(Door& door) {
  reseedFromClock(door);
  for (std::int16_t& v : door.dice.value) v = static_cast<std::int16_t>(rollDie(door.random));
}

void rerollDice(Door& door) {
  reseedFromClock(door);
  for (int i = 0; i < kDice; ++i)
    if (door.dice.rollFlag[i]) door.dice.value[i] = static_cast<std::int16_t>(rollDie(door.random));
}

}  // namespace tumbla
