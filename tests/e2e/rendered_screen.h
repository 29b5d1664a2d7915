#pragma once
// What a terminal shows after a program's output: the UTF-8 the PC's
// presenter draws with, turned back into code page 437 and rendered by
// ANSI.SYS onto an 80x25 screen model, so a test reads rows and columns.

#include <algorithm>
#include <string>
#include <string_view>

#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/cp437.h"
#include "pc/bios/screen_model.h"

namespace e2e {

inline pc::ScreenModel renderedScreen(std::string_view utf8) {
  pc::ScreenModel screen;
  pc::AnsiInterpreter ansi(screen);
  std::string cp437;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + length > utf8.size()) break;  // a character cut at the end of what has arrived
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code < 0x80) {
      cp437 += static_cast<char>(code);  // ASCII, escape sequences included
    } else {
      const int ch = pc::unicodeToCp437(code);
      cp437 += static_cast<char>(ch < 0 ? '?' : ch);
    }
  }
  // A host terminal does not scroll when the bottom-right cell is written
  // (its wrap waits for the next character); ANSI.SYS would. Such a cell is
  // put in place directly, everything else goes through the interpreter.
  for (std::size_t i = 0; i < cp437.size();) {
    if (cp437[i] == '\x1b') {
      std::size_t end = i + 1;
      if (end < cp437.size() && cp437[end] == '[') {
        ++end;
        while (end < cp437.size() && !(cp437[end] >= 0x40 && cp437[end] <= 0x7E)) ++end;
      }
      end = std::min(end + 1, cp437.size());
      ansi.write(std::string_view(cp437).substr(i, end - i));
      i = end;
    } else if (screen.cursorRow() == pc::ScreenModel::kRows && screen.cursorCol() == pc::ScreenModel::kCols &&
               static_cast<unsigned char>(cp437[i]) >= 0x20) {
      screen.at(pc::ScreenModel::kRows, pc::ScreenModel::kCols) = {static_cast<std::uint8_t>(cp437[i]),
                                                                   ansi.attribute()};
      ++i;
    } else {
      ansi.write(std::string_view(cp437).substr(i, 1));
      ++i;
    }
  }
  return screen;
}

}  // namespace e2e
