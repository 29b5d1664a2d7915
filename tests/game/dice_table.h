#pragma once
// A door on the test PC, ready for the dice game: a local caller with an
// hour to play, a standing clock, and a record of the screen at every wait
// (a message shown for a second or two is gone once the wait ends).

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/turn_play.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace tumbla::testing_support {

// Screen attributes as the tests name them.
namespace attr {
constexpr std::uint8_t kBrightWhiteOnBlack = 0x0F;  // 1;37;40
constexpr std::uint8_t kBrightWhiteOnWhite = 0x7F;  // 1;37;47
constexpr std::uint8_t kBlackOnWhite = 0x70;        // 0;30;47
constexpr std::uint8_t kWhiteOnBlack = 0x07;        // 0;37;40
constexpr std::uint8_t kYellowOnWhite = 0x7E;       // 1;33;47
constexpr std::uint8_t kRedOnWhite = 0x74;          // 0;31;47
constexpr std::uint8_t kBrightWhiteOnGreen = 0x2F;  // 0;1;37;42
constexpr std::uint8_t kBlackOnGreen = 0x20;        // 0;30;42
constexpr std::uint8_t kYellowOnGreen = 0x2E;       // 0;1;33;42
constexpr std::uint8_t kYellowOnBlue = 0x1E;        // 0;1;33;44
}  // namespace attr

class ScreenRecorder final : public pc::IdleSource {
 public:
  explicit ScreenRecorder(const pc::ScreenModel& screen) : screen_(screen) {}
  int pollFd() const override { return -1; }
  short pollEvents() const override { return 0; }
  void onReady(short) override { shots.push_back(screen_); }
  // True when some recorded screen held `text` at row, col.
  bool sawText(int row, int col, std::string_view text) const {
    for (const pc::ScreenModel& s : shots)
      if (s.text(col, row, static_cast<int>(text.size())) == text) return true;
    return false;
  }
  std::vector<pc::ScreenModel> shots;

 private:
  const pc::ScreenModel& screen_;
};

struct DiceTable {
  DiceTable() {
    t.clock.set(1992, 3, 7, 10, 0, 0, 0);
    call.term.info().speedText = "0 BA";
    call.term.info().callerFirstName = "JOHN";
    call.term.info().callerLastName = "SMITH";
    call.term.info().timeLimitText = "60";
    call.term.startTimeWatch();
    call.term.updateMinutesLeft();
    t.idle.addSource(&recorder);
  }
  ~DiceTable() { t.idle.removeSource(&recorder); }

  // Keys as typed; '~' stands for a pause of a second, which moves the clock.
  void type(std::string_view keys) {
    for (char c : keys) {
      if (c == '~') {
        t.keys.pauseMs(1000);
      } else {
        t.keys.type(std::string_view(&c, 1));
      }
    }
  }

  const pc::ScreenModel& screen() const { return t.console.screen(); }
  std::string text(int row, int col, int length) const { return screen().text(col, row, length); }
  const pc::Cell& cell(int row, int col) const { return screen().at(row, col); }

  pc::TestPc t;
  NoLink link;
  Call call{t.pc, link};
  Game game;
  Records records;
  ScreenRecorder recorder{t.console.screen()};
};

// Keys as a test's message shows them: Enter as \r.
inline std::string shownKeys(std::string_view keys) {
  std::string out;
  for (char c : keys) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

}  // namespace tumbla::testing_support
