// Scripted keys for tests: keys, pauses that move the test clock while a
// program checks for keys, and the end of the script.

#include <gtest/gtest.h>

#include "pc/testing/test_pc.h"

namespace pc {
namespace {

// The keyboard uses the same clock and idle as the test, so a scripted pause shows up as time
// passed on clock.
class ScriptedKeys : public ::testing::Test {
 protected:
  TestClock clock;
  TestIdle idle{clock};
  ScriptedKeyboard keys{clock, idle};
};

// An extended key takes two places in the queue, 0 and then its scan code, which makes four with
// 's' and '\r'.
TEST_F(ScriptedKeys, KeysInOrderThenTheEnd) {
  keys.type("s\r");
  keys.extended(scan::kDown);
  EXPECT_EQ(keys.keysLeft(), 4u);
  EXPECT_TRUE(keys.keyWaiting());
  EXPECT_EQ(keys.readKey(), 's');
  EXPECT_EQ(keys.readKey(), '\r');
  EXPECT_EQ(keys.readKey(), 0);
  EXPECT_EQ(keys.readKey(), 'P');
  EXPECT_TRUE(keys.empty());
  EXPECT_THROW(keys.keyWaiting(), ScriptEnded);
  EXPECT_THROW(keys.readKey(), ScriptEnded);
}

TEST_F(ScriptedKeys, APauseIsIdledUntilEachChecksDeadline) {
  keys.type("a");
  keys.pauseMs(2500);
  keys.type("b");
  EXPECT_EQ(keys.readKey(), 'a');
  const std::int64_t start = clock.monotonicMs();
  std::vector<std::int64_t> seen;
  while (!keys.keyWaitingUntil(clock.monotonicMs() + 1000)) seen.push_back(clock.monotonicMs() - start);
  // The third check could wait until 3000 but the pause ends at 2500. It still reports no key; the
  // fourth finds 'b'.
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1000, 2000, 2500}));
  EXPECT_EQ(keys.readKey(), 'b');
}

// With no deadline, one check uses up the whole pause and returns false, and the next one sees the
// key.
TEST_F(ScriptedKeys, WithoutADeadlineAPauseIsOneWait) {
  keys.pauseMs(2500);
  keys.type("b");
  EXPECT_FALSE(keys.keyWaiting());
  EXPECT_EQ(clock.monotonicMs(), 2500);
  EXPECT_TRUE(keys.keyWaiting());
}

TEST_F(ScriptedKeys, ReadKeyWaitsThroughAPause) {
  keys.pauseMs(90 * 1000);
  keys.type("y");
  const std::int64_t start = clock.monotonicMs();
  EXPECT_EQ(keys.readKey(), 'y');
  EXPECT_EQ(clock.monotonicMs() - start, 90 * 1000);
}

// The second check stops at 1500, short of its deadline, and returns false. The script counts as
// ended from the check after that.
TEST_F(ScriptedKeys, APauseAtTheEndRunsOutThenTheScriptEnds) {
  keys.pauseMs(1500);
  EXPECT_FALSE(keys.keyWaitingUntil(1000));
  EXPECT_FALSE(keys.keyWaitingUntil(2000));
  EXPECT_THROW(keys.keyWaiting(), ScriptEnded);
  EXPECT_EQ(clock.monotonicMs(), 1500);
}

// There is no script to run out here, so the check returns false at its deadline and does not
// throw.
TEST(NoKeyboardAtAll, AKeyCheckIdlesUntilItsDeadlineAndFindsNothing) {
  TestClock clock;
  TestIdle idle{clock};
  NoKeyboard keys(clock, idle);
  const std::int64_t start = clock.monotonicMs();
  EXPECT_FALSE(keys.keyWaitingUntil(start + 700));
  EXPECT_EQ(clock.monotonicMs() - start, 700);
}

}  // namespace
}  // namespace pc
