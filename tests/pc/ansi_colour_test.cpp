// SGR: the attribute byte that combinations of 0 1 5 7 30-37 40-47 give.
// Foreground in the low nibble (bright adds 8), background in bits 4-6,
// blink in bit 7; the PC numbers its colours blue-green-red.

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

struct ColourCase {
  const char* bytes;
  std::uint8_t attr;
};

class AnsiColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(AnsiColour, TextTakesTheAttribute) {
  const ColourCase& c = GetParam();
  ScreenScript s;
  s.push(c.bytes).push("A");
  EXPECT_TRUE(s.cell(1, 1, 'A', c.attr)) << "after " << c.bytes + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Sgr, AnsiColour,
    ::testing::Values(ColourCase{"", 0x07}, ColourCase{"\x1b[m", 0x07}, ColourCase{"\x1b[0m", 0x07},
                      ColourCase{"\x1b[1m", 0x0F}, ColourCase{"\x1b[30m", 0x00}, ColourCase{"\x1b[31m", 0x04},
                      ColourCase{"\x1b[32m", 0x02}, ColourCase{"\x1b[33m", 0x06}, ColourCase{"\x1b[34m", 0x01},
                      ColourCase{"\x1b[35m", 0x05}, ColourCase{"\x1b[36m", 0x03}, ColourCase{"\x1b[37m", 0x07},
                      ColourCase{"\x1b[1;33m", 0x0E}, ColourCase{"\x1b[1;31m", 0x0C}, ColourCase{"\x1b[40m", 0x07},
                      ColourCase{"\x1b[41m", 0x47}, ColourCase{"\x1b[42m", 0x27}, ColourCase{"\x1b[44m", 0x17},
                      ColourCase{"\x1b[46m", 0x37}, ColourCase{"\x1b[47m", 0x77}, ColourCase{"\x1b[0;1;33;44m", 0x1E},
                      ColourCase{"\x1b[0;1;37;44m", 0x1F}, ColourCase{"\x1b[0;30;42m", 0x20},
                      ColourCase{"\x1b[0;34;44m", 0x11}, ColourCase{"\x1b[5m", 0x87},
                      ColourCase{"\x1b[5;1;31;46m", 0xBC}, ColourCase{"\x1b[7m", 0x70}, ColourCase{"\x1b[1;7m", 0x78},
                      ColourCase{"\x1b[7;31m", 0x40}, ColourCase{"\x1b[34;47;7m", 0x17},
                      // Each SGR changes only what it names; 0 starts over.
                      ColourCase{"\x1b[1m\x1b[31m", 0x0C}, ColourCase{"\x1b[44m\x1b[1m\x1b[33m", 0x1E},
                      ColourCase{"\x1b[1;33;44m\x1b[0m", 0x07}, ColourCase{"\x1b[1;33;44;0;32m", 0x02},
                      ColourCase{"\x1b[7m\x1b[0m", 0x07}, ColourCase{"\x1b[1;33;40m", 0x0E},
                      // What a colour screen under ANSI.SYS does not have is ignored.
                      ColourCase{"\x1b[4m", 0x07}, ColourCase{"\x1b[1;4;32m", 0x0A}, ColourCase{"\x1b[91;101m", 0x07}));

TEST(AnsiColourState, TheAttributeStaysUntilChanged) {
  ScreenScript s;
  s.push("\x1b[1;33mA\r\nB\x1b[2JC");
  EXPECT_TRUE(s.cell(1, 1, 'C', 0x0E));
  EXPECT_TRUE(s.attribute(0x0E));
}

}  // namespace
}  // namespace pc::testing
