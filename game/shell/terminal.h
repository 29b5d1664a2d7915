#pragma once
// The game's terminal layer: every text goes to the local console first and
// then, in remote mode, to the caller; every key comes from either side. It
// keeps the minutes left while it waits and watches the carrier. It holds
// the drop-file info of the call it serves: local or remote, the time
// limit, and the caller's name for the carrier log.

#include <climits>
#include <cstdint>
#include <string_view>

#include "game/serial/remote_link.h"
#include "game/shell/drop_file_info.h"
#include "pc/dos/bounded_text.h"
#include "pc/pc.h"
#include "screen/canvas.h"
#include "screen/encoder.h"
#include "screen/encoding_cache.h"
#include "screen/text.h"

namespace tumbla {

inline constexpr char kEnter = '\r';
// How long a screen that sends the caller away stays up before the door
// ends: long enough to read it before the BBS draws its own.
inline constexpr int kRefusalHoldMs = 5000;

class Terminal {
 public:
  Terminal(pc::Pc& pc, RemoteLink& link) : pc_(pc), link_(link) {}

  void sendText(std::string_view text);  // at most 255 bytes, sent unchanged
  // Sends a longer fixed text in pieces of at most 255 bytes. What the
  // terminal shows after it is not known to the drawn texts that follow.
  void sendScreen(std::string_view screen);
  // The same for a screen whose cells are known: the screen shows what
  // `shows` paints after it, over what it showed.
  void sendScreen(std::string_view screen, const screen::Canvas& shows);
  // And one whose end is known too: the cursor and colours it leaves.
  void sendScreen(const screen::Drawn& screen, const screen::Canvas& shows);
  // Drawn texts: encoded from the cursor and colours the caller's
  // terminal is known to have and the cells its screen is known to show,
  // and sent in pieces of at most 255 bytes.
  void sendDrawn(const screen::ScreenText& text);
  // A canvas, in the cheapest order of writing the effort finds or its
  // layout gives.
  void sendCanvas(const screen::Canvas& canvas, screen::Effort effort = screen::Effort::kPlainOrders,
                  const screen::encoding::Passes& layers = {});
  // Something wrote to the local screen alone (a direct console write):
  // the cursor and those rows are no longer the same at both ends.
  void forgetLocalWrite(int fromRow, int toRow);
  std::uint8_t readKey();  // waits; upper-cased into lastKey
  std::uint8_t lastKey() const { return lastKey_; }

  void startTimeWatch();
  void updateMinutesLeft();
  long minutesLeft() const { return minutesLeft_; }
  std::string_view minutesLeftText() const { return minutesLeftText_; }

  CountedString clockDigitsText();  // HHMM; also sets clockText
  void currentDateText();           // sets todayText
  std::string_view todayText() const { return todayText_; }
  std::string_view clockText() const { return clockText_; }

  void askContinue();  // until Y, N or Enter
  [[noreturn]] void handleCarrierLoss();

  // A pause in milliseconds. The caller's screen keeps receiving meanwhile,
  // and a carrier lost during it is logged at once: a BBS that hangs up may
  // kill the door a moment later.
  void delay(int ms);
  // The bell, to the caller only (nothing in local mode).
  void bellToModem();

  pc::Pc& pc() { return pc_; }
  RemoteLink& link() { return link_; }
  DropFileInfo& info() { return info_; }  // filled in by the start-up
  const DropFileInfo& info() const { return info_; }

 private:
  std::int64_t nextMinuteMs();
  void transmit(std::string_view text);  // to the console, then to the caller
  pc::Pc& pc_;
  RemoteLink& link_;
  DropFileInfo info_;
  std::uint8_t lastKey_ = 0;
  // What both ends show: the same bytes went to each.
  screen::TerminalState shown_;
  screen::Canvas shownCells_;
  // The same screen drawn over the same terminal again is the same bytes.
  screen::EncodingCache encodings_;
  static constexpr long kNoMinute = LONG_MIN;
  long endMinute_ = 0;
  long countedMinute_ = kNoMinute;  // the minute minutesLeft_ was counted in
  long minutesLeft_ = 0;
  std::int64_t startDay_ = 0;
  // As wide as their numbers' texts can be: a long's, MM-DD- and an int's year, HH:MM.
  pc::BoundedText<20> minutesLeftText_;
  pc::BoundedText<17> todayText_;
  pc::BoundedText<5> clockText_;
};

}  // namespace tumbla
