// The queue of a link's and the keyboard's bytes: first in, first out,
// also across the moves that keep its storage from growing without end.
#include "pc/host/byte_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pc {
namespace {

TEST(ByteQueue, GivesBytesInTheOrderTheyCameThroughItsCompactions) {
  // A reader that lags behind a writer by a few bytes, then catches up: the
  // queue never empties for thousands of bytes, so the taken ones are moved
  // out of the way many times.
  ByteQueue queue;
  std::uint8_t next = 0, expected = 0;
  for (int round = 0; round < 5000; ++round) {
    for (int i = 0; i < 3; ++i) queue.push_back(next++);
    for (int i = 0; i < 2; ++i) {
      ASSERT_FALSE(queue.empty());
      ASSERT_EQ(queue.front(), expected) << "round " << round;
      queue.pop_front();
      ++expected;
    }
  }
  EXPECT_EQ(queue.size(), 5000u);
  EXPECT_EQ(std::vector<std::uint8_t>(queue.begin(), queue.end()).front(), expected);
  while (!queue.empty()) {
    ASSERT_EQ(queue.front(), expected++);
    queue.pop_front();
  }
  EXPECT_EQ(expected, next);
  queue.push_back(7);
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.front(), 7);
  queue.clear();
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace pc
