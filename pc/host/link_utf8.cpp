#include "pc/host/link_utf8.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/bios/cp437.h"

namespace pc {

namespace {

constexpr bool isControl(std::uint8_t b) { return b == 7 || b == 8 || b == 9 || b == 10 || b == 13 || b == 27; }

// Each byte's UTF-8, worked out once.
struct Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> size{};
  Table() {
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      std::string utf8;
      if (isControl(byte) || (byte >= 0x20 && byte < 0x7F)) {
        utf8 = std::string(1, static_cast<char>(byte));
      } else {
        appendUtf8(utf8, cp437ToUnicode(byte));
      }
      size[byte] = static_cast<std::uint8_t>(utf8.size());
      for (std::size_t i = 0; i < utf8.size() && i < 4; ++i) bytes[byte][i] = utf8[i];
    }
  }
};

}  // namespace

void appendCp437AsUtf8(std::string_view cp437, std::vector<char>& out) {
  // Made on a UTF-8 line's first output: in the program's static data it
  // would sit among the variables every run touches, on a page of its own.
  static const std::unique_ptr<const Table> table = std::make_unique<const Table>();
  for (char c : cp437) {
    const auto b = static_cast<std::uint8_t>(c);
    out.insert(out.end(), table->bytes[b].begin(), table->bytes[b].begin() + table->size[b]);
  }
}

}  // namespace pc
