#pragma once
// Colours as the PC text screen holds them: an attribute byte with the
// foreground and its intensity in the low nibble and the background (and
// blink) in the high nibble. Screens name them (on(yellow, blue)) or give
// the SGR parameters their layout table gives ("1;33;44").

#include <cstdint>
#include <string_view>

namespace screen {

using Attr = std::uint8_t;

enum Colour : std::uint8_t {
  black = 0,
  blue = 1,
  green = 2,
  cyan = 3,
  red = 4,
  magenta = 5,
  brown = 6,
  lightGrey = 7,
  darkGrey = 8,
  lightBlue = 9,
  lightGreen = 10,
  lightCyan = 11,
  lightRed = 12,
  lightMagenta = 13,
  yellow = 14,
  white = 15,
};

// A foreground of the sixteen on a background of the first eight.
constexpr Attr on(Colour fg, Colour bg = black) { return static_cast<Attr>(fg | ((bg & 0x07) << 4)); }

constexpr int foreground(Attr a) { return a & 0x07; }
constexpr int background(Attr a) { return (a >> 4) & 0x07; }
constexpr bool bold(Attr a) { return (a & 0x08) != 0; }
constexpr bool blink(Attr a) { return (a & 0x80) != 0; }

// ANSI numbers its colours red first, the PC blue first.
inline constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The attribute that an SGR parameter list gives right after a reset:
// "1;33;44" is bright yellow on blue, "42" light grey on green.
constexpr Attr sgr(std::string_view params) {
  constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = 7, bg = 0;
  bool bright = false, blinking = false;
  int value = 0;
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i < params.size() && params[i] >= '0' && params[i] <= '9') {
      value = value * 10 + (params[i] - '0');
      continue;
    }
    if (i < params.size() && params[i] == 'm') continue;
    if (value == 0) {
      fg = 7, bg = 0, bright = blinking = false;
    } else if (value == 1) {
      bright = true;
    } else if (value == 5) {
      blinking = true;
    } else if (value >= 30 && value <= 37) {
      fg = kAnsiToPc[value - 30];
    } else if (value >= 40 && value <= 47) {
      bg = kAnsiToPc[value - 40];
    }
    value = 0;
  }
  return static_cast<Attr>(fg | (bright ? 0x08 : 0) | (bg << 4) | (blinking ? 0x80 : 0));
}

}  // namespace screen
