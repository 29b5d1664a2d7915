#include "game/shell/caller_keys.h"

#include "pc/bios/keyboard.h"

namespace tumbla {

namespace {

constexpr int kEsc = 27;

// Up, Down, Right and Left as the keypad digits the game moves by.
std::optional<std::uint8_t> arrowDigit(int final) {
  switch (final) {
    case 'A':
      return '8';
    case 'B':
      return '2';
    case 'C':
      return '6';
    case 'D':
      return '4';
    default:
      return std::nullopt;
  }
}

// After ESC [: parameter bytes (0-9 ; < = > ?), intermediate bytes (blank
// to /), then one final byte. An arrow with a modifier (ESC [ 1 ; 5 A) is
// still the arrow.
std::optional<std::uint8_t> controlSequence(const SequenceByte& next) {
  std::string params;
  for (;;) {
    const int byte = next();
    if (byte < 0) return std::nullopt;
    if (byte == '[' && params.empty()) {  // the Linux console's F1 to F5: ESC [ [ A to E
      next();
      return std::nullopt;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
      params += static_cast<char>(byte);
      continue;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
      if (params.empty() || params.starts_with("1;")) return arrowDigit(byte);
      return std::nullopt;
    }
    return std::nullopt;  // not a sequence after all: dropped with it
  }
}

// After ESC O: one byte. The arrows in the cursor keys' application mode,
// the keypad in its application mode.
std::optional<std::uint8_t> singleShift(const SequenceByte& next) {
  const int byte = next();
  if (byte < 0 || byte > 0xFF) return std::nullopt;
  if (const std::uint8_t key = pc::keypadKey(static_cast<std::uint8_t>(byte))) return key;
  return arrowDigit(byte);
}

}  // namespace

std::optional<std::uint8_t> decodeCallerKey(std::uint8_t first, const SequenceByte& next) {
  if (first != kEsc) return first;
  for (;;) {
    const int byte = next();
    if (byte == '[') return controlSequence(next);
    if (byte == 'O') return singleShift(next);
    // ESC ESC: the first stood alone; the second may begin a sequence.
    if (byte == kEsc) continue;
    return std::nullopt;  // a lone ESC, or ESC and one byte (Alt and a key)
  }
}

std::optional<std::uint8_t> decodeLocalKey(std::uint8_t first, const SequenceByte& next) {
  if (first != 0) return first;
  switch (next()) {
    case pc::scan::kUp:
      return '8';
    case pc::scan::kDown:
      return '2';
    case pc::scan::kLeft:
      return '4';
    case pc::scan::kRight:
      return '6';
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> readCallerKey(pc::Pc& pc, RemoteLink& link, std::uint8_t first,
                                          const std::function<void()>& onCarrierLoss) {
  const SequenceByte next = [&pc, &link, &onCarrierLoss]() -> int {
    const std::int64_t deadline = pc.clock().monotonicMs() + kSequenceWaitMs;
    for (;;) {
      if (!link.receiveBufferEmpty()) return link.receiveByte();
      if (!link.carrierPresent()) onCarrierLoss();
      if (pc.clock().monotonicMs() >= deadline) return -1;
      pc.idle().waitUntil(deadline, false);  // the caller's next byte wakes it
      pc.exits().checkSignals();
    }
  };
  return decodeCallerKey(first, next);
}

}  // namespace tumbla
