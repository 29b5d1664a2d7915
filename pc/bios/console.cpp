#include "pc/bios/console.h"

#include "pc/host/presenter.h"

namespace pc {

void Console::write(std::string_view bytes) {
  const int bells = ansi_.write(bytes);
  if (bell_)
    for (int i = 0; i < bells; ++i) bell_();
}

void Console::clearScreen() {
  screen_.clear(directAttr_);
  screen_.setCursor(1, 1);
}

void Console::gotoXY(int col, int row) {
  // As the Crt unit does: a position off the screen is ignored.
  if (col < 1 || col > ScreenModel::kCols || row < 1 || row > ScreenModel::kRows) return;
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
  for (char c : text)
    if (screen_.putChar(static_cast<std::uint8_t>(c), directAttr_) && bell_) bell_();
}

void Console::writeLineDirect(std::string_view text) {
  writeDirect(text);
  writeDirect("\r\n");
}

bool Console::unshown() const { return presenter_ != nullptr && presenter_->behind(screen_); }

void Console::flush() {
  if (presenter_ != nullptr) presenter_->present(screen_);
}

}  // namespace pc
