#include "pc/testing/scripted_keyboard.h"

#include <algorithm>

#include "pc/dos/clock.h"
#include "pc/host/idle.h"

namespace pc {

void ScriptedKeyboard::type(std::string_view keys) {
  for (char c : keys) script_.push_back({static_cast<std::uint8_t>(c), 0});
}

void ScriptedKeyboard::extended(std::uint8_t scanCode) {
  script_.push_back({0, 0});
  script_.push_back({scanCode, 0});
}

void ScriptedKeyboard::pauseMs(std::int64_t ms) { script_.push_back({-1, ms}); }

std::size_t ScriptedKeyboard::keysLeft() const {
  return static_cast<std::size_t>(
      std::count_if(script_.begin(), script_.end(), [](const Step& s) { return s.key >= 0; }));
}

bool ScriptedKeyboard::keyWaitingUntil(std::int64_t deadlineMs) {
  while (!script_.empty() && script_.front().key < 0 && script_.front().pauseMs <= 0) script_.pop_front();
  if (script_.empty()) throw ScriptEnded{};
  Step& head = script_.front();
  if (head.key >= 0) return true;
  // A pause: idle as a real key check would, until the pause ends or the
  // check's deadline comes, and count off the time that passed.
  const std::int64_t before = clock_.monotonicMs();
  idle_.waitUntil(std::min(deadlineMs, before + head.pauseMs));
  head.pauseMs -= clock_.monotonicMs() - before;
  if (head.pauseMs <= 0) script_.pop_front();
  return false;
}

std::uint8_t ScriptedKeyboard::readKey() {
  while (!keyWaitingUntil(kNoDeadline)) {
  }
  const auto key = static_cast<std::uint8_t>(script_.front().key);
  script_.pop_front();
  return key;
}

}  // namespace pc
