// The dice's randomness: a Mersenne twister reseeded from the time of day
// before every roll, as the game has always done.
#include "game/play/turn_play.h"

namespace tumbla {

void reseedFromClock(pc::Clock& clock, std::mt19937& random) {
  const pc::DosTime now = clock.time();
  // Hundredths of a second since midnight.
  const auto seed = static_cast<std::uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths);
  random.seed(seed);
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

void throwAllDice(pc::Clock& clock, Game& game) {
  reseedFromClock(clock, game.random());
  for (std::int16_t& v : game.dice.value) v = static_cast<std::int16_t>(rollDie(game.random()));
}

void rerollDice(pc::Clock& clock, Game& game) {
  reseedFromClock(clock, game.random());
  for (int i = 0; i < kDice; ++i)
    if (game.dice.rollFlag[i]) game.dice.value[i] = static_cast<std::int16_t>(rollDie(game.random()));
}

}  // namespace tumbla
