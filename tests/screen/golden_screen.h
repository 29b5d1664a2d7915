#pragma once
// Golden screens: what a screen must show, written by hand from its layout
// as rows of characters, a foreground map and a background map (one
// character per cell; '.' in the foreground map for a blank, which shows
// only its background). A screen's bytes are rendered through the ANSI.SYS
// model onto the screen model and compared cell by cell and colour by
// colour; the first differing cell is named.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "pc/bios/screen_model.h"

namespace golden {

struct GoldenScreen {
  std::string name;
  std::array<std::string, pc::ScreenModel::kRows> chars;  // code page 437, 80 a row
  std::array<std::string, pc::ScreenModel::kRows> foreground;
  std::array<std::string, pc::ScreenModel::kRows> background;
};

// tests/fixtures/screens/<name>.screen
GoldenScreen readGolden(const std::string& name);

// The bytes as ANSI.SYS renders them, on `start` (a blank screen unless given).
pc::ScreenModel render(std::string_view bytes, const pc::ScreenModel& start = {});

// A caller's terminal whose own colours (what a reset gives, what its
// screen starts in) are `foreground` on `background`, PC colours 0 to 7.
struct DefaultColours {
  const char* name;
  std::uint8_t foreground;
  std::uint8_t background;
};
inline constexpr DefaultColours kWhiteOnBlack{"white on black", 7, 0};
inline constexpr DefaultColours kBlackOnWhite{"black on white", 0, 7};
inline constexpr DefaultColours kGreenOnBlack{"green on black", 2, 0};

// The bytes as such a terminal renders them (ANSI.SYS's rendering with
// the terminal's own colours after every reset).
pc::ScreenModel render(std::string_view bytes, const DefaultColours& colours);

// The same bytes for a terminal whose own default background is white, as
// light themes have it: every colour reset leaves a white background, so a
// cell drawn after a reset without a background of its own shows white.
std::string onLightDefaultBackground(std::string_view bytes);

::testing::AssertionResult matches(const pc::ScreenModel& screen, const GoldenScreen& golden);

}  // namespace golden
