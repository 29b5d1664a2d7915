// The record builder's field kinds: what each leaves in its bytes, and
// that nothing spills into the next field.
#include "converter/writers/record_writer.h"

#include <gtest/gtest.h>

namespace dropmend {
namespace {

TEST(RecordWriter, FieldsStayInsideTheirWidths) {
  RecordWriter<24> r;
  r.fill<0, 24>('.')
      .text<0, 4>("ABCDEFG")      // cut
      .text<4, 4>("AB")           // blank-filled
      .text<8, 4>("AB", '\0')     // NUL-filled
      .lengthText<12, 3>("WXYZ")  // length byte 3, cut
      .word<16>(-1)
      .longWord<18>(-2)
      .raw<22>({0x12, 0x34});
  EXPECT_EQ(r.bytes(), std::string_view("ABCDAB  AB\0\0\3WXY\xFF\xFF\xFE\xFF\xFF\xFF\x12\x34", 24));
}

TEST(RecordWriter, LengthTextZeroesWhatItsTextDoesNotUse) {
  RecordWriter<6> r;
  r.fill<0, 6>('x').lengthText<0, 4>("AB");
  EXPECT_EQ(r.bytes(), std::string_view("\2AB\0\0x", 6));
}

TEST(RecordWriter, WordsKeepTheLowBits) {
  RecordWriter<6> r;
  r.word<0>(0x12345).longWord<2>(0x123456789L);
  EXPECT_EQ(r.bytes(), std::string_view("\x45\x23\x89\x67\x45\x23", 6));
}

TEST(FitText, CutsOrFills) {
  EXPECT_EQ(fitText("2400", 5), "2400 ");
  EXPECT_EQ(fitText("2400", 5, '\0'), std::string("2400\0", 5));
  EXPECT_EQ(fitText("19200", 4), "1920");
  EXPECT_EQ(fitText("", 3), "   ");
}

}  // namespace
}  // namespace dropmend
