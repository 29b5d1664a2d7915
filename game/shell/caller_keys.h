#pragma once
// Keys as the game takes them from either end of the call. The game moves
// by the keypad digits 8, 2, 4 and 6; a caller's terminal sends its arrow
// and function keys, and its answers to questions nobody here asked, as
// escape sequences, and the local keyboard sends extended keys (0, then a
// scan code).
//
// The caller's bytes are read by the grammar terminals write them in
// (ECMA-48): ESC [ opens a control sequence of parameter bytes (0 to ?),
// intermediate bytes (blank to /) and one final byte; ESC O the same in
// the single-shift form; ESC ], P, _, ^ and X a control string that ends
// at ESC \ or BEL. Only the arrows (with or without a modifier) and the
// keypad in application mode (ESC O p to ESC O y, its digits) stand for a
// key; every other sequence is read whole and does nothing. ESC and any
// other byte is not a sequence: the ESC is dropped and the byte is a key.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/serial/remote_link.h"
#include "pc/pc.h"

namespace tumbla {

// How long the next byte of a begun sequence may take to arrive; the
// sequence is given up after it (a lone ESC, a caller who typed ESC [).
inline constexpr int kSequenceWaitMs = 250;
// The longest control string read as one; the bytes after a longer one
// are keys again.
inline constexpr int kLongestString = 1024;
// The same for the parameter and intermediate bytes of a control sequence.
inline constexpr int kLongestSequence = 64;

// The caller's bytes into the game's keys, one byte at a time.
class CallerKeyReader {
 public:
  // The key `byte` completes, if any.
  std::optional<std::uint8_t> take(std::uint8_t byte);
  // The rest of a sequence did not come in time: what was begun is dropped.
  void giveUp() { state_ = State::kGround; }
  // True while a sequence has begun and not ended.
  bool inSequence() const { return state_ != State::kGround; }

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,        // after ESC
    kSequence,      // ESC [ or ESC O and what followed
    kConsoleFKey,   // ESC [ [: one letter follows (the Linux console's F1 to F5)
    kString,        // a control string's text
    kStringEscape,  // ESC within it: ESC \ ends it
  };
  std::optional<std::uint8_t> ground(std::uint8_t byte);
  std::optional<std::uint8_t> afterEscape(std::uint8_t byte);
  std::optional<std::uint8_t> inControlSequence(std::uint8_t byte);
  std::optional<std::uint8_t> inString(std::uint8_t byte);

  State state_ = State::kGround;
  bool singleShift_ = false;  // ESC O rather than ESC [
  bool plainForm_ = true;     // no private parameter and no intermediate byte
  int length_ = 0;            // bytes of the sequence or string so far
};

// The key that a key from the local keyboard stands for: an extended key's
// scan code is taken from `next`; the arrows give their digits, other
// extended keys none.
using SequenceByte = std::function<int()>;
std::optional<std::uint8_t> decodeLocalKey(std::uint8_t first, const SequenceByte& next);

// The caller's key whose first byte was just taken from the link: the rest
// of a sequence is waited for on the PC's clock, each byte at most
// kSequenceWaitMs, with the carrier watched. A byte after the sequence
// stays on the link.
std::optional<std::uint8_t> readCallerKey(pc::Pc& pc, RemoteLink& link, std::uint8_t first,
                                          const std::function<void()>& onCarrierLoss);

}  // namespace tumbla
