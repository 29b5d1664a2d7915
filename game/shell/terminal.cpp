#include "game/shell/terminal.h"

#include <cstdio>
#include <optional>

#include "game/shell/caller_keys.h"

#include "screen/pieces.h"

namespace tumbla {

namespace {

// Tells a canvas's request from a drawn text's in the encoding cache.
constexpr int kCanvasRequest = screen::ScreenText::kTextRequest + 1;

CountedString twoDigits(int value) {
  char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), 0};
  return text;
}

}  // namespace

void Terminal::sendText(std::string_view text) {
  shown_ = {};  // the text may move the cursor, change the colours, paint anything
  shownCells_ = {};
  transmit(text);
}

void Terminal::transmit(std::string_view text) {
  pc_.console().write(text);  // the sysop sees it even when the carrier is gone
  if (info_.isLocal()) return;
  if (!link_.carrierPresent()) handleCarrierLoss();
  link_.sendBytes(text.data(), text.size());
}

void Terminal::sendScreen(std::string_view screen) {
  shown_ = {};
  shownCells_ = {};
  screen::forEachPiece(screen, CountedString::kCapacity, [this](std::string_view piece) { transmit(piece); });
}

void Terminal::sendScreen(std::string_view screen, const screen::Canvas& shows) {
  screen::forEachPiece(screen, CountedString::kCapacity, [this](std::string_view piece) { transmit(piece); });
  shown_ = {};
  shownCells_.overlay(shows);
}

void Terminal::sendScreen(const screen::Drawn& screen, const screen::Canvas& shows) {
  static_assert(screen::kLongestPiece == CountedString::kCapacity);
  screen.forEachPiece([this](std::string_view piece) { transmit(piece); });
  shownCells_.overlay(shows);
  shown_ = screen.end;
}

void Terminal::sendDrawn(const screen::ScreenText& text) {
  const std::string& bytes = encodings_.encode(text.request(), shown_, shownCells_,
                                               [&text](screen::TerminalState& state, screen::Canvas& shown,
                                                       screen::Bytes& out) { out.bytes = text.encode(state, shown); });
  screen::forEachPiece(bytes, CountedString::kCapacity, [this](std::string_view piece) { transmit(piece); });
}

void Terminal::sendCanvas(const screen::Canvas& canvas, screen::Effort effort, const screen::encoding::Passes& layers) {
  const screen::encoding::Passes* given = layers == screen::encoding::Passes{} ? nullptr : &layers;
  const std::string& bytes = encodings_.encode(
      {&canvas, {kCanvasRequest, static_cast<int>(effort)}, layers}, shown_, shownCells_,
      [&canvas, effort, given](screen::TerminalState& state, screen::Canvas& shown, screen::Bytes& out) {
        screen::encodeBest(canvas, shown, state, out, effort, given);
        shown.overlay(canvas);
      });
  screen::forEachPiece(bytes, CountedString::kCapacity, [this](std::string_view piece) { transmit(piece); });
}

void Terminal::forgetLocalWrite(int fromRow, int toRow) {
  shown_.cursorKnown = shown_.wrapPending = false;
  shownCells_.leave(fromRow, 1, toRow, screen::kCols);
}

std::uint8_t Terminal::readKey() {
  if (!info_.isLocal() && !link_.carrierPresent()) handleCarrierLoss();
  pc::Keyboard& keyboard = pc_.keyboard();
  std::optional<std::uint8_t> key;
  while (!key) {  // an escape sequence that stands for no key: wait for the next
    bool local = false;
    // The count is brought up to date on every call, not only while waiting:
    // keys typed ahead would otherwise leave it stale (or never set) when the
    // game looks at it.
    updateMinutesLeft();
    for (;;) {
      if (!link_.receiveBufferEmpty()) {
        local = keyboard.keyReady();
        break;
      }
      // Idles until input on either side, or until the minutes-left count
      // changes: nothing else can change what the game shows or does.
      local = keyboard.keyWaitingUntil(nextMinuteMs());
      if (local) break;
      updateMinutesLeft();
    }
    if (!link_.receiveBufferEmpty())
      key = readCallerKey(pc_, link_, link_.receiveByte(), [this] { handleCarrierLoss(); });
    // A key at the console wins; the caller's key taken above is dropped.
    if (local) {
      if (const auto localKey = decodeLocalKey(keyboard.readKey(), [&keyboard] { return keyboard.readKey(); }))
        key = localKey;
    }
  }
  lastKey_ = static_cast<std::uint8_t>(pc::upperLetter(static_cast<char>(*key)));
  return lastKey_;
}

void Terminal::startTimeWatch() {
  const CountedString digits = clockDigitsText();
  startDay_ = pc::dayNumber(pc_.clock().date());
  endMinute_ =
      pc::decimalOrZero(digits.left(2)) * 60 + pc::decimalOrZero(digits.view().substr(2, 2)) + info_.timeLimitMinutes();
  countedMinute_ = kNoMinute;
}

// The clock's next minute, when the minutes-left count changes, on the
// monotonic clock.
std::int64_t Terminal::nextMinuteMs() {
  const pc::DosTime now = pc_.clock().time();
  const std::int64_t intoMinute = now.second * 1000 + now.hundredths * 10;
  return pc_.clock().monotonicMs() + (60000 - intoMinute);
}

void Terminal::updateMinutesLeft() {
  const pc::DosTime now = pc_.clock().time();
  // A call that runs past midnight keeps counting down: each day since the
  // start adds a day's minutes, so nobody gains a day of time.
  const long daysSinceStart = static_cast<long>(pc::dayNumber(pc_.clock().date()) - startDay_);
  const long minuteNow = now.hour * 60L + now.minute + 1440 * daysSinceStart;
  // Looked at on every key: the count and its text change with the minute.
  if (minuteNow != countedMinute_) {
    countedMinute_ = minuteNow;
    minutesLeft_ = endMinute_ - minuteNow - 2;
    minutesLeftText_ = std::to_string(minutesLeft_);
  }
  if (!info_.isLocal() && !link_.carrierPresent()) handleCarrierLoss();
}

CountedString Terminal::clockDigitsText() {
  const pc::DosTime now = pc_.clock().time();
  clockText_ = twoDigits(now.hour) + ":" + twoDigits(now.minute).view();
  return twoDigits(now.hour) + twoDigits(now.minute).view();
}

void Terminal::currentDateText() {
  const pc::DosDate today = pc_.clock().date();
  todayText_ = twoDigits(today.month) + "-" + twoDigits(today.day).view() + "-" + std::to_string(today.year);
}

void Terminal::askContinue() {
  while (readKey() != 'Y' && lastKey_ != 'N' && lastKey_ != kEnter) {
  }
}

void Terminal::delay(int ms) {
  if (info_.isLocal()) {
    pc_.delay(ms);
    return;
  }
  const std::int64_t deadline = pc_.clock().monotonicMs() + ms;
  do {
    pc_.idle().waitUntil(deadline, false);  // a hang-up wakes it
    pc_.exits().checkSignals();
    if (!link_.carrierPresent()) handleCarrierLoss();
  } while (pc_.clock().monotonicMs() < deadline);
}

void Terminal::bellToModem() {
  if (info_.isLocal()) return;
  const char bell = 7;
  link_.sendBytes(&bell, 1);
}

// Six lines appended to tumbla.log in the DOS's current directory; nothing is shown.
void Terminal::handleCarrierLoss() {
  currentDateText();
  clockDigitsText();
  const std::string square(1, static_cast<char>(screen::glyph::square));
  const std::string box = square + " " + square;
  pc::FileWriter log(pc_.dos());
  if (log.append("tumbla.log") == pc::kDosOk) {
    log.writeLine(" ");
    log.writeLine(" " + box + " Tumbla On-Line Game error checking " + square + "   ");
    log.writeLine(" " + box + std::string(9, ' ') + "carrier dropped!!" + std::string(12, ' ') + square + " ");
    log.writeLine("          On " + todayText_.str() + "  At " + clockText_.str());
    log.writeLine("              by " + info_.fullName().str());
    log.writeLine(" " + std::string(42, static_cast<char>(screen::glyph::doubleHorizontal)));
    log.close();  // a log that cannot be written is lost; the call still ends
  }
  pc_.exit(0);
}

}  // namespace tumbla
