#pragma once
// Fixed-layout binary records, built the way their layout tables read: one
// call per row, offset and width first, then the content. Offsets and widths
// are template arguments, so a row that runs past the end of its record does
// not compile. The record starts as all zero bytes; a byte no row names
// stays zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dropmend {

// A text field of fixed width: the text left-justified, filled with `fill`
// (blanks unless the format says otherwise) and cut to the width.
std::string fitText(std::string_view text, std::size_t width, char fill = ' ');

template <std::size_t Size>
class RecordWriter {
 public:
  static constexpr std::size_t kSize = Size;

  // A blank-filled text field: `Width` bytes of `text`, filled with `fill`.
  template <std::size_t Offset, std::size_t Width>
  RecordWriter& text(std::string_view text, char fill = ' ') {
    static_assert(Offset + Width <= Size, "text field runs past the record");
    for (std::size_t i = 0; i < Width; ++i) bytes_[Offset + i] = i < text.size() ? text[i] : fill;
    return *this;
  }

  // A text[Capacity] field: a length byte, then Capacity character bytes of
  // which the first (length) hold the text and the rest are zero. A longer
  // text is cut to Capacity.
  template <std::size_t Offset, std::size_t Capacity>
  RecordWriter& lengthText(std::string_view text) {
    static_assert(Capacity <= 255, "a length byte counts to 255");
    static_assert(Offset + 1 + Capacity <= Size, "text field runs past the record");
    const std::size_t length = text.size() < Capacity ? text.size() : Capacity;
    bytes_[Offset] = static_cast<char>(length);
    for (std::size_t i = 0; i < Capacity; ++i) bytes_[Offset + 1 + i] = i < length ? text[i] : '\0';
    return *this;
  }

  template <std::size_t Offset>
  RecordWriter& byte(std::uint8_t value) {
    static_assert(Offset + 1 <= Size, "byte runs past the record");
    bytes_[Offset] = static_cast<char>(value);
    return *this;
  }

  // A 16-bit little-endian field; the low 16 bits of `value`, so a signed
  // value is stored in two's complement.
  template <std::size_t Offset>
  RecordWriter& word(long value) {
    static_assert(Offset + 2 <= Size, "word runs past the record");
    const auto v = static_cast<std::uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu);
    bytes_[Offset] = static_cast<char>(v & 0xFF);
    bytes_[Offset + 1] = static_cast<char>(v >> 8);
    return *this;
  }

  // A 32-bit little-endian field; the low 32 bits of `value`.
  template <std::size_t Offset>
  RecordWriter& longWord(long value) {
    static_assert(Offset + 4 <= Size, "long runs past the record");
    const auto v = static_cast<std::uint32_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFu);
    for (std::size_t i = 0; i < 4; ++i) bytes_[Offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }

  // Bytes given by value, as a table row gives them in hex.
  template <std::size_t Offset, std::size_t N>
  RecordWriter& raw(const std::uint8_t (&values)[N]) {
    static_assert(Offset + N <= Size, "bytes run past the record");
    for (std::size_t i = 0; i < N; ++i) bytes_[Offset + i] = static_cast<char>(values[i]);
    return *this;
  }

  // `Width` copies of one byte.
  template <std::size_t Offset, std::size_t Width>
  RecordWriter& fill(char value) {
    static_assert(Offset + Width <= Size, "fill runs past the record");
    for (std::size_t i = 0; i < Width; ++i) bytes_[Offset + i] = value;
    return *this;
  }

  // A whole smaller record embedded at `Offset`.
  template <std::size_t Offset, std::size_t InnerSize>
  RecordWriter& record(const RecordWriter<InnerSize>& inner) {
    static_assert(Offset + InnerSize <= Size, "embedded record runs past the record");
    const std::string_view innerBytes = inner.bytes();
    for (std::size_t i = 0; i < InnerSize; ++i) bytes_[Offset + i] = innerBytes[i];
    return *this;
  }

  std::string_view bytes() const { return {bytes_.data(), Size}; }

 private:
  std::array<char, Size> bytes_{};
};

}  // namespace dropmend
