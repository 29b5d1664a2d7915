#include "pc/bios/ansi_interpreter.h"

#include <algorithm>
#include <array>

namespace pc {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kLargestParam = 9999;  // more digits change nothing on an 80x25 screen

// SGR colour n (30+n, 40+n) as the PC's colour number: ANSI counts
// red-green-blue from bit 0, the PC's attribute blue-green-red.
constexpr std::uint8_t kAnsiToPc[8] = {
    0,  // black
    4,  // red
    2,  // green
    6,  // yellow: brown on the PC, yellow once bright
    1,  // blue
    5,  // magenta
    3,  // cyan
    7,  // white: light grey
};

// The bytes a run of text goes on over: every byte but ESC and the
// controls the screen acts on.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int b = 0; b < 256; ++b) plain[b] = b != kEsc && ScreenModel::isGlyph(static_cast<std::uint8_t>(b));
  return plain;
}();

}  // namespace

int AnsiInterpreter::write(std::string_view bytes) {
  int bells = 0;
  const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* end = at + bytes.size();
  while (at < end) {
    if (state_ == State::kText) {
      // Most of a screen is text between sequences: a run of glyphs goes
      // onto the screen in one step.
      const std::uint8_t* run = at;
      while (at < end && kPlain[*at]) ++at;
      if (at > run) screen_.putGlyphs(run, static_cast<std::size_t>(at - run), attr_);
      if (at == end) break;
      // And most sequences are whole in one write: CSI, numbers and
      // semicolons, a command. The parameters are taken as take() takes
      // them, so anything else goes on from there byte by byte.
      if (*at == kEsc && end - at > 1 && at[1] == '[') {
        const std::uint8_t* p = at + 2;
        paramCount_ = 0;
        privateMarker_ = false;
        for (; p < end; ++p) {
          if (*p >= '0' && *p <= '9') {
            digit(*p);
          } else if (*p == ';') {
            separator();
          } else {
            break;
          }
        }
        if (p < end && *p >= 0x40 && *p <= 0x7E) {
          at = p + 1;
          perform(*p);
        } else {
          state_ = State::kParams;
          at = p;
        }
        continue;
      }
    }
    take(*at++, bells);
  }
  return bells;
}

void AnsiInterpreter::digit(std::uint8_t byte) {
  if (paramCount_ == 0) params_[paramCount_++] = kMissing;
  if (paramCount_ <= kMaxParams) {
    int& p = params_[paramCount_ - 1];
    p = (p == kMissing ? 0 : p) * 10 + (byte - '0');
    if (p > kLargestParam) p = kLargestParam;
  }
}

void AnsiInterpreter::separator() {
  if (paramCount_ == 0) params_[paramCount_++] = kMissing;
  if (paramCount_ < kMaxParams) params_[paramCount_] = kMissing;
  if (paramCount_ <= kMaxParams) ++paramCount_;
}

void AnsiInterpreter::take(std::uint8_t byte, int& bells) {
  switch (state_) {
    case State::kText:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else if (screen_.putChar(byte, attr_)) {
        ++bells;
      }
      return;

    case State::kEscape:
      if (byte == '[') {
        state_ = State::kParams;
        paramCount_ = 0;
        privateMarker_ = false;
      } else if (byte != kEsc) {
        // ANSI.SYS drops an escape that does not open a sequence.
        state_ = State::kText;
        take(byte, bells);
      }
      return;

    case State::kParams:
      if (byte >= '0' && byte <= '9') {
        digit(byte);
      } else if (byte == ';') {
        separator();
      } else if (byte == '"' || byte == '\'') {
        // A quoted string, as key reassignment carries: its letters are
        // not commands.
        quote_ = byte;
        state_ = State::kQuoted;
      } else if (byte == '=' || byte == '?' || byte == '<' || byte == '>') {
        privateMarker_ = true;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kText;
        perform(byte);
      } else if (byte == kEsc) {
        state_ = State::kEscape;
      } else if (byte < 0x20 || byte > 0x7E) {
        // Not part of any sequence: the sequence is abandoned and the byte
        // is shown, so a stray ESC [ cannot swallow the text after it.
        state_ = State::kText;
        take(byte, bells);
      }
      // Other punctuation (intermediate bytes) is consumed.
      return;

    case State::kQuoted:
      if (byte == quote_) state_ = State::kParams;
      return;
  }
}

int AnsiInterpreter::param(int i, int missing) const {
  if (i >= paramCount_ || i >= kMaxParams || params_[i] == kMissing) return missing;
  return params_[i];
}

void AnsiInterpreter::perform(std::uint8_t command) {
  if (privateMarker_) return;  // ESC [ = n h and the like: display modes, not carried out
  const int row = screen_.cursorRow();
  const int col = screen_.cursorCol();
  auto count = [this] { return param(0, 1) == 0 ? 1 : param(0, 1); };
  switch (command) {
    case 'H':
    case 'f': {
      const int r = param(0, 1), c = param(1, 1);
      screen_.setCursor(r == 0 ? 1 : r, c == 0 ? 1 : c);
      break;
    }
    case 'A':
      screen_.setCursor(row - count(), col);
      break;
    case 'B':
      screen_.setCursor(row + count(), col);
      break;
    case 'C':
      screen_.setCursor(row, col + count());
      break;
    case 'D':
      screen_.setCursor(row, col - count());
      break;
    case 'J':
      if (param(0, 0) == 2) {
        screen_.clear(attr_);
        screen_.setCursor(1, 1);  // ANSI.SYS homes the cursor on a clear
      }
      break;
    case 'K':
      if (param(0, 0) == 0) screen_.clearToEndOfRow(attr_);
      break;
    case 'm':
      selectGraphicRendition();
      break;
    case 's':
      savedRow_ = row;
      savedCol_ = col;
      break;
    case 'u':
      screen_.setCursor(savedRow_, savedCol_);
      break;
    default:
      // Key reassignment (p), device status (n), modes (h, l) and anything
      // else: consumed and ignored.
      break;
  }
}

void AnsiInterpreter::selectGraphicRendition() {
  const int n = paramCount_ == 0 ? 1 : std::min(paramCount_, kMaxParams);
  for (int i = 0; i < n; ++i) {
    const int p = param(i, 0);
    if (p == 0) {
      foreground_ = defaultForeground_;
      background_ = defaultBackground_;
      bold_ = blink_ = reverse_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 5) {
      blink_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p >= 30 && p <= 37) {
      foreground_ = kAnsiToPc[p - 30];
    } else if (p >= 40 && p <= 47) {
      background_ = kAnsiToPc[p - 40];
    }
  }
  updateAttribute();
}

void AnsiInterpreter::setDefaultColours(std::uint8_t foreground, std::uint8_t background) {
  defaultForeground_ = foreground & 0x07;
  defaultBackground_ = background & 0x07;
  foreground_ = defaultForeground_;
  background_ = defaultBackground_;
  bold_ = blink_ = reverse_ = false;
  updateAttribute();
}

void AnsiInterpreter::updateAttribute() {
  // Reverse swaps the two colours; intensity stays with the foreground and
  // blink with bit 7, as the attribute byte has them.
  const std::uint8_t fg = reverse_ ? background_ : foreground_;
  const std::uint8_t bg = reverse_ ? foreground_ : background_;
  attr_ = static_cast<std::uint8_t>(fg | (bold_ ? 0x08 : 0) | (bg << 4) | (blink_ ? 0x80 : 0));
}

}  // namespace pc
