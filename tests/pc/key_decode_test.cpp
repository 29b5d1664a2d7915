// Terminal bytes to BIOS keys: cursor and function keys as 0 and a scan
// code, Enter as CR, both rubouts as backspace, letters of other alphabets
// in code page 437.

#include <gtest/gtest.h>

#include "pc/host/host_keyboard.h"

namespace pc {
namespace {

using Keys = std::vector<int>;

// Takes the bytes by value because decode removes from its argument what it has used up. What
// stays pending is lost here; the split tests below call decode themselves to see it.
Keys decodeAll(std::string bytes, bool flush) {
  ByteQueue keys;
  HostKeyboard::decode(bytes, keys, flush);
  return Keys(keys.begin(), keys.end());
}

// The scan codes of F1 to F10 are consecutive: F(10) is kF1 + 9, which the table also checks as
// the plain number 0x44.
constexpr int F(int n) { return scan::kF1 + n - 1; }

struct DecodeCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // A std::string and not a char pointer, so that a case can hold a NUL byte, given with its
  // length.
  std::string bytes;
  Keys keys;
};

class KeyDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecode, GivesTheBiosKeys) {
  const auto& c = GetParam();
  // Without a flush, an unfinished sequence would show up as missing keys.
  EXPECT_EQ(decodeAll(c.bytes, false), c.keys);
}

// An extended key is two entries, 0 and then its scan code, so Down's 'P' is the scan code 0x50
// and not a letter. CR LF is one Enter, but LF CR is two. An unknown sequence vanishes up to its
// final byte: after ESC O Z the x is a key again. In the broken UTF-8, 0xC3 is dropped for lack of
// a continuation byte, while the '(' after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecode,
    ::testing::Values(
        DecodeCase{"Letters", "aZ9 ", {'a', 'Z', '9', ' '}}, DecodeCase{"Up", "\x1b[A", {0, scan::kUp}},
        DecodeCase{"Down", "\x1b[B", {0, 'P'}}, DecodeCase{"Right", "\x1b[C", {0, scan::kRight}},
        DecodeCase{"Left", "\x1b[D", {0, scan::kLeft}},
        DecodeCase{"ApplicationCursor",
                   "\x1bOA\x1bOB\x1bOC\x1bOD",
                   {0, scan::kUp, 0, scan::kDown, 0, scan::kRight, 0, scan::kLeft}},
        DecodeCase{"CursorWithModifier", "\x1b[1;5A", {0, scan::kUp}},
        DecodeCase{"HomeForms",
                   "\x1b[H\x1b[1~\x1b[7~\x1bOH",
                   {0, scan::kHome, 0, scan::kHome, 0, scan::kHome, 0, scan::kHome}},
        DecodeCase{
            "EndForms", "\x1b[F\x1b[4~\x1b[8~\x1bOF", {0, scan::kEnd, 0, scan::kEnd, 0, scan::kEnd, 0, scan::kEnd}},
        DecodeCase{"PageKeys", "\x1b[5~\x1b[6~", {0, scan::kPgUp, 0, scan::kPgDn}},
        DecodeCase{"InsertDelete", "\x1b[2~\x1b[3~", {0, scan::kIns, 0, scan::kDel}},
        DecodeCase{"F1ToF4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, F(1), 0, F(2), 0, F(3), 0, F(4)}},
        DecodeCase{"F1ToF4Tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0, F(1), 0, F(2), 0, F(3), 0, F(4)}},
        DecodeCase{"F5ToF10",
                   "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
                   {0, F(5), 0, F(6), 0, F(7), 0, F(8), 0, F(9), 0, F(10)}},
        DecodeCase{"LinuxConsoleF1ToF5", "\x1b[[A\x1b[[E", {0, F(1), 0, F(5)}},
        DecodeCase{"F10IsScanCode44", "\x1b[21~", {0, 0x44}},
        DecodeCase{"KeypadInApplicationMode",
                   "\x1bOx\x1bOr\x1bOt\x1bOv\x1bOp\x1bOM\x1bOk",
                   {'8', '2', '4', '6', '0', '\r', '+'}},
        DecodeCase{"UnknownSequencesAreDropped", "\x1b[99~\x1b[12z\x1bOZx", {'x'}}, DecodeCase{"Return", "\r", {'\r'}},
        DecodeCase{"LineFeed", "\n", {'\r'}}, DecodeCase{"ReturnLineFeedIsOneEnter", "\r\n", {'\r'}},
        DecodeCase{"TwoReturns", "\r\r", {'\r', '\r'}}, DecodeCase{"LineFeedReturnIsTwo", "\n\r", {'\r', '\r'}},
        DecodeCase{"Rubouts", std::string("\x7f\b", 2), {8, 8}},
        DecodeCase{"NulIsDropped", std::string("a\0b", 3), {'a', 'b'}},
        DecodeCase{"Controls", "\x03\x11\x13\t", {3, 0x11, 0x13, 9}},
        DecodeCase{"EscapeThenLetter", "\x1bx", {27, 'x'}},
        DecodeCase{"EscapeThenEscapeSequence", "\x1b\x1b[A", {27, 0, scan::kUp}},
        DecodeCase{"AccentedLetters", "éüÇñ", {0x82, 0x81, 0x80, 0xA4}}, DecodeCase{"BoxDrawingCharacter", "═", {0xCD}},
        DecodeCase{"NoPcForm", "€x✓", {'x'}}, DecodeCase{"SymbolForAControlCodeIsDropped", "☺", {}},
        DecodeCase{"BrokenUtf8IsDropped", "\xC3(\xFF\x80z", {'(', 'z'}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(KeyDecodeSplit, AnUnfinishedSequenceWaitsForTheRest) {
  std::string pending = "a\x1b[";
  ByteQueue keys;
  HostKeyboard::decode(pending, keys, false);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), Keys{'a'});
  // The finished 'a' has left the buffer; the start of the sequence stays at its front, so the
  // caller only has to append the next bytes.
  EXPECT_EQ(pending, "\x1b[");
  pending += "B";
  HostKeyboard::decode(pending, keys, false);
  // Decoding adds to the queue, so the 'a' of the first call is still in front.
  EXPECT_EQ(Keys(keys.begin(), keys.end()), (Keys{'a', 0, scan::kDown}));
  EXPECT_TRUE(pending.empty());
}

TEST(KeyDecodeSplit, AnUnfinishedLetterWaitsForTheRest) {
  std::string pending = "\xC3";
  ByteQueue keys;
  HostKeyboard::decode(pending, keys, false);
  EXPECT_TRUE(keys.empty());
  // 0xC3 0xA9 is é in UTF-8, which is 0x82 in code page 437.
  pending += "\xA9";
  HostKeyboard::decode(pending, keys, false);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), Keys{0x82});
}

// A single ESC may be the key or the start of a sequence, so without a flush it gives nothing. The
// flush says that no more is coming: ESC becomes 27, and a '[' or 'O' after it an ordinary
// character.
TEST(KeyDecodeSplit, ALoneEscapeIsTheEscKeyOnceFlushed) {
  EXPECT_EQ(decodeAll("\x1b", false), Keys{});
  EXPECT_EQ(decodeAll("\x1b", true), Keys{27});
  EXPECT_EQ(decodeAll("\x1b[", true), (Keys{27, '['}));
  EXPECT_EQ(decodeAll("\x1bO", true), (Keys{27, 'O'}));
}

}  // namespace
}  // namespace pc
