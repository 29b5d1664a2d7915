/*
 * Keeps texts within 255 bytes by cutting what does not fit, and reads numbers from text. Both
 * append operators and operator+ end in the same bounded copy, so the length cannot pass the
 * capacity.
 */
#include "pc/dos/counted_string.h"

#include <algorithm>
#include <cstring>

namespace pc {

void CountedString::assign(std::string_view text) {
  length_ = static_cast<std::uint8_t>(std::min(text.size(), kCapacity));
  if (length_ > 0) std::memcpy(bytes_.data(), text.data(), length_);
}

CountedString& CountedString::operator+=(std::string_view text) {
  // With 250 bytes held the room is 5, so only the first 5 bytes of an 8-byte text are added.
  const std::size_t room = kCapacity - length_;
  const std::size_t n = std::min(room, text.size());
  if (n > 0) std::memcpy(bytes_.data() + length_, text.data(), n);
  length_ = static_cast<std::uint8_t>(length_ + n);
  return *this;
}

CountedString& CountedString::operator+=(char c) { return *this += std::string_view(&c, 1); }

CountedString operator+(CountedString a, std::string_view b) {
  a += b;
  return a;
}

long decimalOrZero(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    // Tested before the multiplication: the largest result is 100000000 * 10 + 9, which still fits
    // a 32-bit long.
    if (value > 100000000L) return 0;  // far beyond any field; a 16-bit DOS value would overflow
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace pc
