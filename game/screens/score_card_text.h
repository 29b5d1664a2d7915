#pragma once
// Texts the dice game builds at run time: ansiPrefix, a colour, a position,
// the text. One ScreenText is one sendText, so each stays well under 255 bytes.

#include <string>
#include <string_view>

#include "game/shell/terminal.h"

namespace tumbla {

class ScreenText {
 public:
  // CSI and SGR parameters, for example "0;1;37;42m".
  ScreenText& colour(std::string_view sgr) { return csi(sgr); }
  // CSI row;col H, 1-based.
  ScreenText& at(int row, int col) {
    csi(std::to_string(row));
    bytes_ += ';';
    bytes_ += std::to_string(col);
    bytes_ += 'H';
    return *this;
  }
  ScreenText& text(std::string_view t) {
    bytes_ += t;
    return *this;
  }
  ScreenText& number(long n) { return text(std::to_string(n)); }
  ScreenText& repeat(unsigned char ch, int count) {
    bytes_.append(static_cast<std::size_t>(count), static_cast<char>(ch));
    return *this;
  }
  ScreenText& csi(std::string_view params) {
    bytes_ += ansiPrefix;
    bytes_ += params;
    return *this;
  }

  std::string_view view() const { return bytes_; }
  // Sends the text; one too long for a single send goes in pieces.
  void send(Terminal& term) const {
    if (bytes_.size() <= 255) {
      term.sendText(bytes_);
    } else {
      term.sendScreen(bytes_);
    }
  }

 private:
  std::string bytes_;
};

}  // namespace tumbla
