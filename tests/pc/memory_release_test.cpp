// What a node gives back while it waits is only what it no longer uses:
// the heap it holds and every frame above the wait come through whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "pc/host/memory_release.h"

namespace pc {
namespace {

// A frame of its own with live bytes in it, below the test's frame.
[[gnu::noinline]] bool releaseFromBelow(int depth) {
  volatile unsigned char live[4096];
  for (std::size_t i = 0; i < sizeof live; ++i) live[i] = static_cast<unsigned char>(i * 7 + depth);
  if (depth > 0) {
    if (!releaseFromBelow(depth - 1)) return false;
  } else {
    releaseIdleMemory();
  }
  for (std::size_t i = 0; i < sizeof live; ++i) {
    if (live[i] != static_cast<unsigned char>(i * 7 + depth)) return false;
  }
  return true;
}

// Deep work first: pages of the stack below the frames that stay.
[[gnu::noinline]] unsigned deepWork(int depth) {
  volatile unsigned char scratch[8192];
  for (std::size_t i = 0; i < sizeof scratch; ++i) scratch[i] = static_cast<unsigned char>(i);
  return depth > 0 ? deepWork(depth - 1) + scratch[100] : scratch[200];
}

TEST(ReleaseIdleMemory, KeepsTheHeapInUseAndTheFramesAboveTheWait) {
  std::vector<std::string> held;
  for (int i = 0; i < 64; ++i) held.emplace_back(4000, static_cast<char>('a' + i % 26));
  std::vector<std::string> freed(64, std::string(4000, 'x'));
  freed.clear();
  freed.shrink_to_fit();
  EXPECT_GT(deepWork(16), 0u);
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(releaseFromBelow(4)) << "round " << round;
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(held[static_cast<std::size_t>(i)], std::string(4000, static_cast<char>('a' + i % 26))) << i;
    }
  }
}

}  // namespace
}  // namespace pc
