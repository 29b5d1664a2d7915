#pragma once
// A text of 0 to 255 bytes held with its length: every text, file field and
// screen piece of both programs is one. Longer input is cut, never grown.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class CountedString {
 public:
  static constexpr std::size_t kCapacity = 255;

  CountedString() = default;
  CountedString(std::string_view text) { assign(text); }                             // NOLINT: texts convert freely
  CountedString(const char* text) : CountedString(std::string_view(text)) {}         // NOLINT
  CountedString(const std::string& text) : CountedString(std::string_view(text)) {}  // NOLINT

  void assign(std::string_view text);
  CountedString& operator+=(std::string_view text);
  CountedString& operator+=(char c);

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const char* data() const { return bytes_.data(); }
  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  char operator[](std::size_t i) const { return bytes_[i]; }

  // The first n characters (the whole text when it is shorter).
  CountedString left(std::size_t n) const { return view().substr(0, n); }

  friend bool operator==(const CountedString& a, const CountedString& b) { return a.view() == b.view(); }
  friend bool operator==(const CountedString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const CountedString& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const CountedString& a, const std::string& b) { return a.view() == std::string_view(b); }

 private:
  std::uint8_t length_ = 0;
  std::array<char, kCapacity> bytes_{};
};

CountedString operator+(CountedString a, std::string_view b);

// The shared number rule: leading blanks are skipped, then an optional sign and
// decimal digits up to the end of the text; anything else counts as 0.
long decimalOrZero(std::string_view text);

// Upper-cases the letters a to z only, as the programs do with keys and names.
char upperLetter(char c);

}  // namespace pc
