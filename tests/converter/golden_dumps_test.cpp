// Every binary golden file is exactly what its hand-written dump says, so
// the two never drift apart.
#include <filesystem>

#include <gtest/gtest.h>

#include "golden_file.h"

namespace {

TEST(GoldenDumps, EachBinaryMatchesItsDump) {
  int dumps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(golden::fixturePath(""))) {
    if (entry.path().extension() != ".hex") continue;
    ++dumps;
    const std::string base = entry.path().stem().string();
    const golden::Dump dump = golden::readDump(base + ".hex");
    EXPECT_EQ(dump.error, "") << base;
    EXPECT_EQ(golden::readFixture(base + ".bin"), dump.bytes) << base << ".bin differs from its dump";
  }
  EXPECT_GT(dumps, 0);
}

}  // namespace
