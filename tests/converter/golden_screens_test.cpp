// The converter's two stored screens against their golden screens: as
// stored now, and as stored before the encoding changed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../screen/golden_screen.h"
#include "converter/screens/banner_screen.h"
#include "converter/screens/syntax_screen.h"

namespace dropmend {
namespace {

// Reads the older screen's bytes unchanged; a file that can't be opened gives an empty string.
std::string before(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURES) + "/screens/before/" + name + ".ans", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Takes any range whose elements convert to string_view and copies the pieces in order into one
// string, so the result doesn't depend on the pieces staying alive.
template <typename Pieces>
std::string joined(const Pieces& pieces) {
  std::string out;
  for (std::string_view p : pieces) out += p;
  return out;
}

TEST(ConverterGoldenScreens, TheBannerNowAndBeforeMatchesItsGolden) {
  const golden::GoldenScreen g = golden::readGolden("dropmend_banner");
  EXPECT_TRUE(golden::matches(golden::render(joined(bannerScreen())), g));
  EXPECT_TRUE(golden::matches(golden::render(before("dropmend_banner")), g));
  // The stored banner must still give the same golden after onLightDefaultBackground, so its look
  // may not depend on that change.
  EXPECT_TRUE(golden::matches(golden::render(golden::onLightDefaultBackground(joined(bannerScreen()))), g));
}

// All three checks share one golden, so a change to it must suit the stored screen, its
// light-background form and the older file.
TEST(ConverterGoldenScreens, TheSyntaxScreenNowAndBeforeMatchesItsGolden) {
  const golden::GoldenScreen g = golden::readGolden("dropmend_syntax");
  EXPECT_TRUE(golden::matches(golden::render(joined(syntaxScreen())), g));
  EXPECT_TRUE(golden::matches(golden::render(before("dropmend_syntax")), g));
  EXPECT_TRUE(golden::matches(golden::render(golden::onLightDefaultBackground(joined(syntaxScreen()))), g));
}

}  // namespace
}  // namespace dropmend
