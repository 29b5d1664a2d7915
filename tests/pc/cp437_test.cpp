// Code page 437 and its Unicode forms.

#include "pc/bios/cp437.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

struct GlyphCase {
  std::uint8_t code;
  char32_t unicode;
};

class Cp437Glyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Glyph, HasItsUnicodeForm) {
  const auto& c = GetParam();
  // Both sides are cast to plain integers so that a failure prints code point numbers; the code is
  // printed as int because a uint8_t would be streamed as a character.
  EXPECT_EQ(static_cast<std::uint32_t>(cp437ToUnicode(c.code)), static_cast<std::uint32_t>(c.unicode))
      << "code " << int(c.code);
}

// Codes below 0x20 are expected as their screen glyphs, not as control characters. 0x00 and 0x20
// both become a space, while 0xFF has the no-break space to itself.
INSTANTIATE_TEST_SUITE_P(
    SpotChecks, Cp437Glyph,
    ::testing::Values(GlyphCase{0x00, U' '}, GlyphCase{0x01, U'☺'}, GlyphCase{0x02, U'☻'}, GlyphCase{0x03, U'♥'},
                      GlyphCase{0x07, U'•'}, GlyphCase{0x0D, U'♪'}, GlyphCase{0x10, U'►'}, GlyphCase{0x1B, U'←'},
                      GlyphCase{0x1F, U'▼'}, GlyphCase{0x20, U' '}, GlyphCase{0x41, U'A'}, GlyphCase{0x7E, U'~'},
                      GlyphCase{0x7F, U'⌂'}, GlyphCase{0x80, U'Ç'}, GlyphCase{0x81, U'ü'}, GlyphCase{0x9E, U'₧'},
                      GlyphCase{0xA8, U'¿'}, GlyphCase{0xB0, U'░'}, GlyphCase{0xB1, U'▒'}, GlyphCase{0xB2, U'▓'},
                      GlyphCase{0xB3, U'│'}, GlyphCase{0xBA, U'║'}, GlyphCase{0xBB, U'╗'}, GlyphCase{0xBC, U'╝'},
                      GlyphCase{0xC4, U'─'}, GlyphCase{0xC5, U'┼'}, GlyphCase{0xC8, U'╚'}, GlyphCase{0xC9, U'╔'},
                      GlyphCase{0xCD, U'═'}, GlyphCase{0xCE, U'╬'}, GlyphCase{0xDA, U'┌'}, GlyphCase{0xD9, U'┘'},
                      GlyphCase{0xDB, U'█'}, GlyphCase{0xDC, U'▄'}, GlyphCase{0xDD, U'▌'}, GlyphCase{0xDE, U'▐'},
                      GlyphCase{0xDF, U'▀'}, GlyphCase{0xE1, U'ß'}, GlyphCase{0xE6, U'µ'}, GlyphCase{0xF9, U'∙'},
                      GlyphCase{0xFA, U'·'}, GlyphCase{0xFB, U'√'}, GlyphCase{0xFD, U'²'}, GlyphCase{0xFE, U'■'},
                      GlyphCase{0xFF, U'\u00A0'}));

TEST(Cp437, EveryGlyphIsDistinctAndFindsItsWayBack) {
  // Starts at 1 because code 0 shares the space with 0x20, and the way back from a space can lead
  // to just one of them.
  for (int code = 1; code < 256; ++code) {
    const auto ch = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(ch)), code) << "code " << code;
  }
}

TEST(Cp437, ReverseLookupOfOtherCharacters) {
  EXPECT_EQ(unicodeToCp437(U'β'), 0xE1);  // fonts draw the sharp s as beta
  // Control characters go back to their own code, so 0x0D is reached both from a carriage return
  // and from its glyph, the note.
  EXPECT_EQ(unicodeToCp437(U'\r'), 0x0D);
  EXPECT_EQ(unicodeToCp437(U'\x1b'), 0x1B);
  EXPECT_EQ(unicodeToCp437(U'€'), -1);
  EXPECT_EQ(unicodeToCp437(U'ø'), -1);
  // One past the highest Unicode code point; like a character the page lacks, it gives -1.
  EXPECT_EQ(unicodeToCp437(0x110000), -1);
}

TEST(Cp437, TextToUtf8) {
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB Tumbla \xFE"), "╔═╗ Tumbla ■");
  // The length is given explicitly because the leading zero byte would otherwise end the text at
  // once.
  EXPECT_EQ(cp437ToUtf8(std::string_view("\x00\x01", 2)), " ☺");
}

TEST(Cp437, Utf8OfEveryLength) {
  std::string out;
  // These take one, two, three and four bytes in UTF-8, in that order.
  for (char32_t cp : {U'A', U'é', U'█', U'\U0001F3B2'}) appendUtf8(out, cp);
  EXPECT_EQ(out, "Aé█\U0001F3B2");
}

}  // namespace
}  // namespace pc
