#pragma once
// A caller on a UTF-8 terminal: the program's code page 437 goes out as
// the Unicode characters the screen shows (24 and 25 as the arrows ↑ and
// ↓, the boxes, blocks and shades, the control range's glyphs), and the
// controls the screen takes as controls (BEL, BS, TAB, LF, CR and ESC) as
// they are. Control sequences are plain ASCII and pass unchanged, so every
// cell lands where and in the colours it does on the PC. The caller's
// keys are not touched: they stay bytes.

#include <string_view>
#include <vector>

namespace pc {

// Appends `cp437` as UTF-8. Byte by byte: a text cut anywhere converts
// the same.
void appendCp437AsUtf8(std::string_view cp437, std::vector<char>& out);

}  // namespace pc
