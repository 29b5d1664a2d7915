// A PC without a local keyboard (the line on stdin/stdout, or no terminal):
// asking whether a key is ready while a caller's key waits must not idle, or
// every answer to the caller would wait for the next tick or the next key.
#include <gtest/gtest.h>

#include "pc/bios/keyboard.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

TEST(NoKeyboard, KeyReadyAnswersAtOnceAndKeyWaitingIdles) {
  TestClock clock;
  TestIdle idle(clock);
  NoKeyboard keyboard(clock, idle);
  EXPECT_FALSE(keyboard.keyReady());
  EXPECT_EQ(clock.monotonicMs(), 0) << "no idling while the caller's key waits";
  EXPECT_FALSE(keyboard.keyWaitingUntil(250));
  EXPECT_EQ(clock.monotonicMs(), 250) << "an empty key check idles until its deadline";
}

}  // namespace
}  // namespace pc
