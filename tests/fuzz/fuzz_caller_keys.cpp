// The caller's key reader against a stream built from the input: plain
// keys, control sequences, single shifts and control strings of every
// form the grammar allows, ESC with a byte that opens nothing, and
// sequences cut off by a wait that ran out. The reader must give exactly
// the keys the stream holds: each plain key, the key an arrow or the
// keypad stands for, and not one byte from inside a sequence. Past the
// stream, the same bytes read raw never leave the reader stuck.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/shell/caller_keys.h"
#include "pc/bios/keyboard.h"

namespace {

constexpr std::uint8_t kEsc = 27;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  std::uint8_t in(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint8_t>(low + next() % (high - low + 1));
  }
};

// The stream's events: a byte, or -1 for a wait for the next that ran out.
struct Stream {
  std::basic_string<int> steps;
  std::string keys;
  void add(std::uint8_t b) { steps.push_back(b); }
  void timeOut() { steps.push_back(-1); }
};

std::string arrowOrKeypad(std::uint8_t final, bool singleShift) {
  if (singleShift)
    if (const std::uint8_t key = pc::keypadKey(final)) return std::string(1, static_cast<char>(key));
  switch (final) {
    case 'A':
      return "8";
    case 'B':
      return "2";
    case 'C':
      return "6";
    case 'D':
      return "4";
    default:
      return "";
  }
}

bool opensSomething(std::uint8_t b) {
  return b == '[' || b == 'O' || b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X' || b == kEsc;
}

void controlSequence(Input& in, Stream& s, bool singleShift, bool cut) {
  s.add(kEsc);
  s.add(singleShift ? 'O' : '[');
  const int params = in.next() % 12, intermediates = in.next() % 3 == 0 ? in.next() % 3 : 0;
  bool plain = intermediates == 0;
  for (int i = 0; i < params; ++i) {
    const std::uint8_t p = in.in(0x30, 0x3F);
    plain = plain && !(p >= 0x3C);
    s.add(p);
  }
  for (int i = 0; i < intermediates; ++i) s.add(in.in(0x20, 0x2F));
  if (cut) {
    s.timeOut();
    return;
  }
  const std::uint8_t final = in.in(0x40, 0x7E);
  s.add(final);
  if (final == '[' && !singleShift && params == 0 && intermediates == 0) {
    s.add(in.in(0x40, 0x7E));  // the Linux console's function keys: one letter more
    return;
  }
  if (plain) s.keys += arrowOrKeypad(final, singleShift);
}

void controlString(Input& in, Stream& s, bool cut) {
  static constexpr std::uint8_t kOpeners[] = {']', 'P', '_', '^', 'X'};
  s.add(kEsc);
  s.add(kOpeners[in.next() % 5]);
  const int length = in.next() % 48;
  for (int i = 0; i < length; ++i) {
    std::uint8_t b = in.next();
    if (b == kEsc || b == 7 || b == 0x18 || b == 0x1A) b = 'x';
    s.add(b);
  }
  if (cut) {
    s.timeOut();
  } else if (in.next() % 2 == 0) {
    s.add(7);
  } else {
    s.add(kEsc);
    s.add('\\');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  Stream s;
  while (in.more()) {
    switch (in.next() % 9) {
      case 0:
      case 1: {  // a plain key
        const std::uint8_t b = in.next();
        if (b == kEsc) break;
        s.add(b);
        s.keys += static_cast<char>(b);
        break;
      }
      case 2:
        controlSequence(in, s, false, false);
        break;
      case 3:
        controlSequence(in, s, true, false);
        break;
      case 4:
        controlString(in, s, false);
        break;
      case 5: {  // ESC and a byte that opens nothing: that byte is the key
        const std::uint8_t b = in.next();
        s.add(kEsc);
        if (opensSomething(b)) {
          s.timeOut();  // a lone ESC
          break;
        }
        s.add(b);
        s.keys += static_cast<char>(b);
        break;
      }
      case 6:
        controlSequence(in, s, in.next() % 2 == 0, true);
        break;
      case 7:
        controlString(in, s, true);
        break;
      default:  // a wait between keys, with nothing begun
        s.timeOut();
        break;
    }
  }

  tumbla::CallerKeyReader reader;
  std::string keys;
  for (int step : s.steps) {
    if (step < 0) {
      reader.giveUp();
      continue;
    }
    if (const auto key = reader.take(static_cast<std::uint8_t>(step))) keys += static_cast<char>(*key);
  }
  if (keys != s.keys) std::abort();  // a byte of a sequence became a key, or a key was lost

  // The same bytes raw: whatever they are, a wait that runs out ends any
  // sequence, and every key given is a byte that came.
  tumbla::CallerKeyReader raw;
  for (std::size_t i = 0; i < size; ++i) {
    if (const auto key = raw.take(data[i]); key && *key != data[i]) {
      const bool mapped = *key == '8' || *key == '2' || *key == '6' || *key == '4' || *key == '\r' || *key == '+' ||
                          *key == '-' || *key == '*' || *key == '/' || *key == '.' || (*key >= '0' && *key <= '9');
      if (!mapped) std::abort();
    }
  }
  raw.giveUp();
  if (raw.inSequence()) std::abort();
  return 0;
}
