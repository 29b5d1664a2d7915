// What ANSI.SYS does not carry out is consumed without a trace: key
// reassignment above all, modes, and sequences it does not know. An ESC
// that opens no sequence is dropped.

#include "tests/pc/screen_script.h"

namespace pc::testing {
namespace {

struct IgnoredCase {
  const char* name;
  const char* bytes;
};

class AnsiIgnored : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(AnsiIgnored, LeavesNoTrace) {
  ScreenScript s;
  s.push("\x1b[3;3H").push(GetParam().bytes).push("A");
  EXPECT_TRUE(s.row(3, "  A"));
  EXPECT_TRUE(s.cell(3, 3, 'A', 0x07));
  EXPECT_TRUE(s.cursor(3, 4));
  EXPECT_TRUE(s.attribute(0x07));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiIgnored,
    ::testing::Values(IgnoredCase{"KeyReassignment", "\x1b[65;66p"},
                      IgnoredCase{"KeyReassignedToAString", "\x1b[0;68;\"format c: /u\";13p"},
                      IgnoredCase{"StringHoldsCommandLetters", "\x1b[\"Hm2JK\"p"},
                      IgnoredCase{"SingleQuotedString", "\x1b[0;59;'dir;H'p"},
                      IgnoredCase{"StringHoldsAnEscape", "\x1b[\"\x1b[2J\"p"}, IgnoredCase{"ModeSet", "\x1b[=7h"},
                      IgnoredCase{"ModeReset", "\x1b[=7l"}, IgnoredCase{"ScreenMode", "\x1b[=1h"},
                      IgnoredCase{"PrivateMode", "\x1b[?25l"}, IgnoredCase{"PrivateModeIsNoPosition", "\x1b[?5;5H"},
                      IgnoredCase{"PrivateModeIsNoColour", "\x1b[=31m"}, IgnoredCase{"DeviceStatusReport", "\x1b[6n"},
                      IgnoredCase{"ScrollRegion", "\x1b[2;20r"}, IgnoredCase{"InsertLines", "\x1b[3L"},
                      IgnoredCase{"EraseLineBefore", "\x1b[1K"}, IgnoredCase{"Intermediate", "\x1b[ q"},
                      IgnoredCase{"UnknownFinal", "\x1b[12z"},
                      IgnoredCase{"ManyParameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20p"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AnsiIgnoredText, ALoneEscapeIsDroppedAndTheNextByteShown) {
  ScreenScript s;
  s.push(
      "\x1b"
      "X\x1b(B\x1b"
      "cok");
  EXPECT_TRUE(s.row(1, "X(Bcok"));
}

TEST(AnsiIgnoredText, AnEscapeAfterAnEscapeOpensTheSequence) {
  ScreenScript s;
  s.push("\x1b\x1b[1;31mA");
  EXPECT_TRUE(s.cell(1, 1, 'A', 0x0C));
}

TEST(AnsiIgnoredText, ASequenceBrokenByAControlByteShowsWhatFollows) {
  // A stray ESC [ must not swallow the text after it.
  ScreenScript s;
  s.push("ab\x1b[12\r\nnext line");
  EXPECT_TRUE(s.row(1, "ab"));
  EXPECT_TRUE(s.row(2, "next line"));
}

TEST(AnsiIgnoredText, AnEscapeInsideASequenceStartsANewOne) {
  ScreenScript s;
  s.push("\x1b[5;\x1b[2;2HZ");
  EXPECT_TRUE(s.cell(2, 2, 'Z', 0x07));
}

TEST(AnsiIgnoredText, ManyParametersStillColour) {
  ScreenScript s;
  s.push("\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;33;44;5mA");
  // The first sixteen parameters count: bright yellow on black.
  EXPECT_TRUE(s.cell(1, 1, 'A', 0x0E));
}

}  // namespace
}  // namespace pc::testing
