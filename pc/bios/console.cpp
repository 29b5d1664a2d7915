#include "pc/bios/console.h"

#include "pc/host/presenter.h"

namespace pc {

namespace {
// More than any screen: a program that writes on and on without waiting
// has it rendered as it goes.
constexpr std::size_t kMostPending = 16 * 1024;
}  // namespace

void Console::write(std::string_view bytes) {
  pending_ += bytes;
  // Unmirrored, the screen is looked at only in place: it is drawn at once.
  if (presenter_ == nullptr || pending_.size() > kMostPending) sync();
}

void Console::sync() const {
  if (pending_.empty()) return;
  const int bells = ansi_.write(pending_);
  pending_.clear();
  if (bell_)
    for (int i = 0; i < bells; ++i) bell_();
}

void Console::clearScreen() {
  sync();
  screen_.clear(directAttr_);
  screen_.setCursor(1, 1);
}

void Console::gotoXY(int col, int row) {
  // As the Crt unit does: a position off the screen is ignored.
  if (col < 1 || col > ScreenModel::kCols || row < 1 || row > ScreenModel::kRows) return;
  sync();
  screen_.setCursor(row, col);
}

void Console::textColor(int colour) {
  // Low nibble the colour, bit 7 the blink that colour + 128 asks for.
  directAttr_ = static_cast<std::uint8_t>((directAttr_ & 0x70) | (colour & 0x8F));
}

void Console::textBackground(int colour) {
  directAttr_ = static_cast<std::uint8_t>((directAttr_ & 0x8F) | ((colour & 0x07) << 4));
}

void Console::writeDirect(std::string_view text) {
  sync();
  for (char c : text)
    if (screen_.putChar(static_cast<std::uint8_t>(c), directAttr_) && bell_) bell_();
}

void Console::writeLineDirect(std::string_view text) {
  writeDirect(text);
  writeDirect("\r\n");
}

bool Console::unshown() const {
  // The PC asks when it is about to wait, after the caller's answer has
  // left: ANSI.SYS draws what waits now, while nothing else is to be done,
  // and what it has to draw never piles up until a write must draw it.
  sync();
  return presenter_ != nullptr && presenter_->behind(screen_);
}

void Console::flush() {
  sync();
  if (presenter_ != nullptr) presenter_->present(screen_);
}

}  // namespace pc
