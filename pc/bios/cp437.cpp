#include "pc/bios/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace pc {

namespace {

// The glyphs of the IBM PC character ROM, sixteen to a row, as the screen
// shows them. Code 0 is a blank cell; 0xFF is the ROM's second blank, kept
// apart from the space as a no-break space.
constexpr std::array<std::u32string_view, 16> kRows = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",       // 0x00
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",       // 0x10
    U" !\"#$%&'()*+,-./",      // 0x20
    U"0123456789:;<=>?",       // 0x30
    U"@ABCDEFGHIJKLMNO",       // 0x40
    U"PQRSTUVWXYZ[\\]^_",      // 0x50
    U"`abcdefghijklmno",       // 0x60
    U"pqrstuvwxyz{|}~⌂",       // 0x70
    U"ÇüéâäàåçêëèïîìÄÅ",       // 0x80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",       // 0x90
    U"áíóúñÑªº¿⌐¬½¼¡«»",       // 0xA0
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",       // 0xB0
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",       // 0xC0
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",       // 0xD0
    U"αßΓπΣσµτΦΘΩδ∞φε∩",       // 0xE0
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // 0xF0
};

constexpr bool allRowsFull() {
  for (auto row : kRows)
    if (row.size() != 16) return false;
  return true;
}
static_assert(allRowsFull(), "every row of the code page has sixteen glyphs");

// Unicode forms that other fonts use for the same ROM glyph: Greek beta for
// the sharp s, the Greek mu for the micro sign, and so on.
constexpr std::pair<char32_t, std::uint8_t> kAliases[] = {
    {U'β', 0xE1}, {U'μ', 0xE6}, {U'Ω', 0xEA}, {U'∈', 0xEE}, {U'ϕ', 0xED}, {U'∅', 0xED},
};

// The control codes themselves (a text's CR, LF or ESC) stand for their own byte as well.
constexpr int kControls = 32;  // 0x01..0x1F and 0x7F

using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 256 + std::size(kAliases) + kControls>;

ReverseTable buildReverse() {
  ReverseTable table{};
  std::size_t n = 0;
  for (int ch = 0; ch < 256; ++ch) table[n++] = {kRows[ch >> 4][ch & 15], static_cast<std::uint8_t>(ch)};
  table[0] = {U'\0', 0};  // a NUL stays NUL; the blank of code 0 is not a space to type
  for (auto alias : kAliases) table[n++] = alias;
  for (int ch = 1; ch < 0x20; ++ch) table[n++] = {static_cast<char32_t>(ch), static_cast<std::uint8_t>(ch)};
  table[n++] = {U'\x7F', 0x7F};
  // Stable, so a glyph's own code wins over an alias of the same character.
  std::stable_sort(table.begin(), table.end(), [](auto a, auto b) { return a.first < b.first; });
  return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t ch) { return kRows[ch >> 4][ch & 15]; }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  for (char c : cp437) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

int unicodeToCp437(char32_t codePoint) {
  static const ReverseTable table = buildReverse();
  auto it = std::lower_bound(table.begin(), table.end(), codePoint,
                             [](const auto& entry, char32_t cp) { return entry.first < cp; });
  if (it == table.end() || it->first != codePoint) return -1;
  return it->second;
}

}  // namespace pc
