#pragma once
// Scripted keys for tests, through the BIOS keyboard's interface.

#include <cstdint>
#include <deque>
#include <string_view>

#include "pc/bios/keyboard.h"

namespace pc {

// Keys for tests: bytes, and pauses during which no key waits and the test
// clock moves on. When the script is used up, a key check throws ScriptEnded.
struct ScriptEnded {};

class ScriptedKeyboard final : public Keyboard {
 public:
  explicit ScriptedKeyboard(Clock& clock, Idle& idle) : clock_(clock), idle_(idle) {}
  void type(std::string_view keys);      // bytes as typed, "\r" for Enter
  void extended(std::uint8_t scanCode);  // 0, then the scan code
  void pauseMs(std::int64_t ms);         // nothing waits for this long
  bool empty() const { return script_.empty(); }
  std::size_t keysLeft() const;

  bool keyWaitingUntil(std::int64_t deadlineMs) override;
  bool keyReady() override { return !script_.empty() && script_.front().key >= 0; }
  std::uint8_t readKey() override;

 private:
  struct Step {
    int key;  // -1 for a pause
    std::int64_t pauseMs;
  };
  Clock& clock_;
  Idle& idle_;
  std::deque<Step> script_;
};

}  // namespace pc
