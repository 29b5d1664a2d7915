#pragma once
// Code page 437, the IBM PC character set, and its Unicode forms.

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

char32_t cp437ToUnicode(std::uint8_t ch);  // 0 shows as a blank; 1..31 and 127 as their glyphs
void appendUtf8(std::string& out, char32_t codePoint);
std::string cp437ToUtf8(std::string_view cp437);
// The cp437 byte of a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t codePoint);

}  // namespace pc
