#pragma once
// Keys as the game takes them from either end of the call. The game moves
// by the keypad digits 8, 2, 4 and 6; a caller's terminal sends its arrow
// and function keys as escape sequences and the local keyboard as extended
// keys (0, then a scan code). The arrows become those digits, a keypad in
// application mode (ESC O p to ESC O y) its digits 0 to 9, and every other
// sequence is read whole and dropped, so no byte of one reaches the game
// as a key of its own.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/serial/remote_link.h"
#include "pc/pc.h"

namespace tumbla {

// How long the rest of a caller's escape sequence may take to arrive; a
// lone ESC is dropped after it.
inline constexpr int kSequenceWaitMs = 250;

// The next byte of a sequence, or -1 when none came in time.
using SequenceByte = std::function<int()>;

// The key that a byte from the caller's line stands for, taking the rest
// of an escape sequence it begins from `next`; none for a sequence that
// stands for no key.
std::optional<std::uint8_t> decodeCallerKey(std::uint8_t first, const SequenceByte& next);

// The key that a key from the local keyboard stands for: an extended key's
// scan code is taken from `next`; the arrows give their digits, other
// extended keys none.
std::optional<std::uint8_t> decodeLocalKey(std::uint8_t first, const SequenceByte& next);

// The caller's key whose first byte was just taken from the link: the rest
// of a sequence is waited for on the PC's clock, with the carrier watched.
std::optional<std::uint8_t> readCallerKey(pc::Pc& pc, RemoteLink& link, std::uint8_t first,
                                          const std::function<void()>& onCarrierLoss);

}  // namespace tumbla
