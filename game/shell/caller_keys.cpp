#include "game/shell/caller_keys.h"

#include "pc/bios/keyboard.h"

namespace tumbla {

namespace {

constexpr std::uint8_t kEsc = 27, kBell = 7, kCancel = 0x18, kSubstitute = 0x1A;

// Up, Down, Right and Left as the keypad digits the game moves by.
std::optional<std::uint8_t> arrowDigit(std::uint8_t final) {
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

constexpr bool isParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool isPrivateParameter(std::uint8_t b) { return b >= 0x3C && b <= 0x3F; }  // < = > ?
constexpr bool isIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// What follows ESC to open a control string: OSC, DCS, APC, PM and SOS.
constexpr bool opensString(std::uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

}  // namespace

std::optional<std::uint8_t> CallerKeyReader::take(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      return ground(byte);
    case State::kEscape:
      return afterEscape(byte);
    case State::kSequence:
      return inControlSequence(byte);
    case State::kConsoleFKey:
      state_ = State::kGround;
      return isFinal(byte) ? std::nullopt : ground(byte);
    case State::kString:
    case State::kStringEscape:
      return inString(byte);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> CallerKeyReader::ground(std::uint8_t byte) {
  if (byte != kEsc) return byte;
  state_ = State::kEscape;
  return std::nullopt;
}

// A byte that opens no sequence ends the escape at once: the ESC is
// dropped and the byte is a key like any other (ESC then Enter is Enter).
// Another ESC may open one.
std::optional<std::uint8_t> CallerKeyReader::afterEscape(std::uint8_t byte) {
  length_ = 0;
  if (byte == '[' || byte == 'O') {
    state_ = State::kSequence;
    singleShift_ = byte == 'O';
    plainForm_ = true;
    return std::nullopt;
  }
  if (opensString(byte)) {
    state_ = State::kString;
    return std::nullopt;
  }
  state_ = State::kGround;
  return ground(byte);
}

// The parameters and intermediates are read and let go: a modifier
// (ESC [ 1 ; 5 A, ESC O 2 A) leaves an arrow an arrow. A byte that cannot
// go on a sequence ends it unfinished and is read as what it is.
std::optional<std::uint8_t> CallerKeyReader::inControlSequence(std::uint8_t byte) {
  if (isParameter(byte) || isIntermediate(byte)) {
    if (length_++ == kLongestSequence) {
      state_ = State::kGround;
      return ground(byte);
    }
    if (isPrivateParameter(byte) || isIntermediate(byte)) plainForm_ = false;
    return std::nullopt;
  }
  if (isFinal(byte)) {
    state_ = State::kGround;
    if (byte == '[' && !singleShift_ && length_ == 0) state_ = State::kConsoleFKey;
    if (!plainForm_) return std::nullopt;
    if (singleShift_) {
      if (const std::uint8_t key = pc::keypadKey(byte)) return key;
    }
    return arrowDigit(byte);
  }
  state_ = State::kGround;
  return ground(byte);
}

// A control string's text is nobody's keys: whatever it holds, up to ST
// (ESC \) or BEL. CAN and SUB cancel it, as they cancel any sequence; an
// ESC and anything but \ ends it and is read as an ESC.
std::optional<std::uint8_t> CallerKeyReader::inString(std::uint8_t byte) {
  if (state_ == State::kStringEscape) {
    if (byte == '\\') {
      state_ = State::kGround;
      return std::nullopt;
    }
    return afterEscape(byte);
  }
  if (byte == kEsc) {
    state_ = State::kStringEscape;
  } else if (byte == kBell || byte == kCancel || byte == kSubstitute) {
    state_ = State::kGround;
  } else if (length_++ == kLongestString) {
    state_ = State::kGround;
    return ground(byte);
  }
  return std::nullopt;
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
  CallerKeyReader reader;
  std::optional<std::uint8_t> key = reader.take(first);
  while (!key && reader.inSequence()) {
    const std::int64_t deadline = pc.clock().monotonicMs() + kSequenceWaitMs;
    for (;;) {
      if (!link.receiveBufferEmpty()) {
        key = reader.take(link.receiveByte());
        break;
      }
      if (!link.carrierPresent()) onCarrierLoss();
      if (pc.clock().monotonicMs() >= deadline) {
        reader.giveUp();
        break;
      }
      pc.idle().waitUntil(deadline, false);  // the caller's next byte wakes it
      pc.exits().checkSignals();
    }
  }
  return key;
}

}  // namespace tumbla
