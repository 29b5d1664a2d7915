#pragma once
// Texts drawn at run time, as their layout gives them: a position, a
// colour, the text. A text paints cells; the encoder sends them in as few
// bytes as it can from what the terminal is known to show (its cursor and
// colours), so writing at the cursor costs no position and keeping the
// colour costs no change.

#include <optional>
#include <string>
#include <string_view>

#include "screen/canvas.h"
#include "screen/csi.h"
#include "screen/encoder.h"
#include "screen/encoding_cache.h"

namespace screen {

class ScreenText {
 public:
  ScreenText& at(int row, int col) {
    row_ = row;
    col_ = col;
    return *this;
  }
  ScreenText& colour(Attr attr) {
    attr_ = attr;
    return *this;
  }
  // SGR parameters as a layout table gives them ("0;1;37;42m").
  ScreenText& colour(std::string_view params) { return colour(sgr(params)); }
  ScreenText& text(std::string_view t) {
    canvas_.text(row_, col_, attr_, t);
    col_ += static_cast<int>(t.size());
    return *this;
  }
  ScreenText& number(long n) { return text(std::to_string(n)); }
  ScreenText& repeat(glyph::Glyph ch, int count) {
    canvas_.repeat(row_, col_, count, attr_, ch);
    col_ += count;
    return *this;
  }
  ScreenText& blanks(int count) { return repeat(' ', count); }
  // Cells painted elsewhere, over what this text paints so far.
  ScreenText& paint(const Canvas& cells) {
    canvas_.overlay(cells);
    return *this;
  }
  // Clears the whole screen before the text; the cells it leaves alone
  // are blanks in `background`.
  ScreenText& clearFirst(Attr background) {
    clear_ = true;
    clearAttr_ = background;
    return *this;
  }
  // Leaves the terminal's colours reset after the text.
  ScreenText& resetAfter() {
    reset_ = true;
    return *this;
  }
  // An order of writing its layout knows to be cheap, tried besides the
  // encoder's own.
  ScreenText& layers(const encoding::Passes& order) {
    layers_ = order;
    return *this;
  }
  // Leaves the cursor here after the text.
  ScreenText& cursorAfter(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
    return *this;
  }

  // The bytes that draw it, from what `state` says the terminal has and
  // `shown` says the screen shows; both are left with what the terminal
  // shows after them.
  std::string encode(TerminalState& state, Canvas& shown) const;
  // Sent through anything that sends drawn texts (the game's terminal).
  template <typename Sender>
  void send(Sender& sender) const {
    sender.sendDrawn(*this);
  }

  const Canvas& canvas() const { return canvas_; }
  // What the text draws and how, as an encoding cache knows it.
  // It refers to this text's canvas.
  EncodeRequest request() const {
    std::optional<Attr> clears;
    if (clear_) clears = clearAttr_;
    return {
        &canvas_, {kTextRequest, clear_ ? 1 : 0, clearAttr_, reset_ ? 1 : 0, cursorRow_, cursorCol_}, layers_, clears};
  }
  // Tells a text's request from a canvas's (EncodeRequest::options[0]).
  static constexpr int kTextRequest = 1;

 private:
  Canvas canvas_;
  Attr attr_ = on(lightGrey, black);
  int row_ = 1;
  int col_ = 1;
  bool clear_ = false;
  Attr clearAttr_ = 0x07;
  bool reset_ = false;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  encoding::Passes layers_{};
};

}  // namespace screen
