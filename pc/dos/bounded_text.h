#pragma once
// A counted text for a field the program reads to a fixed width (a name of
// up to 15 characters, a port of 4): it holds that width, not the 255
// bytes of a CountedString, and cuts longer input the same way.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/dos/counted_string.h"

namespace pc {

template <std::size_t N>
class BoundedText {
  static_assert(N <= CountedString::kCapacity, "no wider than a counted text");

 public:
  static constexpr std::size_t kCapacity = N;

  BoundedText() = default;
  BoundedText(std::string_view text) { assign(text); }                           // NOLINT: texts convert freely
  BoundedText(const char* text) : BoundedText(std::string_view(text)) {}         // NOLINT
  BoundedText(const CountedString& text) : BoundedText(text.view()) {}           // NOLINT
  BoundedText(const std::string& text) : BoundedText(std::string_view(text)) {}  // NOLINT

  void assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
    if (length_ > 0) std::memcpy(bytes_.data(), text.data(), length_);
  }
  BoundedText& operator+=(char c) {
    if (length_ < N) bytes_[length_++] = c;
    return *this;
  }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const char* data() const { return bytes_.data(); }
  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  char operator[](std::size_t i) const { return bytes_[i]; }
  CountedString left(std::size_t n) const { return view().substr(0, n); }

  friend bool operator==(const BoundedText& a, std::string_view b) { return a.view() == b; }
  friend CountedString operator+(const BoundedText& a, std::string_view b) { return CountedString(a.view()) + b; }

 private:
  std::uint8_t length_ = 0;
  std::array<char, N> bytes_{};
};

}  // namespace pc
