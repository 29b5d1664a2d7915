#include "pc/host/host_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "pc/bios/cp437.h"
#include "pc/dos/clock.h"
#include "pc/dos/crash_restore.h"
#include "pc/dos/exit_chain.h"
#include "pc/host/idle.h"

namespace pc {

struct HostKeyboard::SavedMode {
  int fd;
  termios mode;
  bool active = true;
  int crashSlot = -1;  // what a crash puts back (pc/dos/crash_restore.h)
  void restore() {
    if (active) ::tcsetattr(fd, TCSANOW, &mode);  // unchecked: the program is ending; nothing else to try
    active = false;
    crash::forget(crashSlot);
    crashSlot = -1;
  }
};

HostKeyboard::~HostKeyboard() {
  if (saved_) saved_->restore();
}

bool HostKeyboard::enterRawMode(ExitChain& exits) {
  if (saved_) return true;
  termios mode{};
  if (!::isatty(fd_) || ::tcgetattr(fd_, &mode) != 0) return false;
  auto saved = std::make_shared<SavedMode>(SavedMode{fd_, mode});
  termios raw = mode;
  // Every key as it is pressed, unechoed: CR stays CR, Ctrl-S and Ctrl-Q are
  // keys. Ctrl-C and Ctrl-\ still raise SIGINT and SIGQUIT, which end the
  // program through the exit chain as Ctrl-Break ends a DOS program; Ctrl-Z
  // would stop it with the terminal raw, so it is a key as well.
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | INPCK));
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 0;  // a read never blocks: the PC waits in poll()
  raw.c_cc[VTIME] = 0;
  saved->crashSlot = crash::keepTerminalMode(fd_, mode);
  if (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
    saved->restore();
    return false;
  }
  saved_ = saved;
  exits.add([saved] { saved->restore(); });
  idle_.setKeyboardFd(fd_);
  return true;
}

namespace {

constexpr std::uint8_t kEsc = 27;

// The number of `ESC [ n ~`.
std::uint8_t tildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return scan::kHome;
    case 2:
      return scan::kIns;
    case 3:
      return scan::kDel;
    case 4:
    case 8:
      return scan::kEnd;
    case 5:
      return scan::kPgUp;
    case 6:
      return scan::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<std::uint8_t>(scan::kF1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<std::uint8_t>(scan::kF1 + n - 12);
    default:
      return 0;
  }
}

// The final letter of `ESC [ x` and `ESC O x`.
std::uint8_t letterKey(std::uint8_t letter, bool ss3) {
  switch (letter) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return ss3 ? static_cast<std::uint8_t>(scan::kF1 + letter - 'P') : 0;
    default:
      return 0;
  }
}

// An escape sequence at the start of `s` (which begins with ESC): its length
// and the scan code or the plain key it stands for (both 0: a sequence of no
// key, dropped). Length 0: the sequence is not complete yet; -1: ESC opens
// no sequence.
int escapeSequence(std::string_view s, std::uint8_t& code, std::uint8_t& plain) {
  code = plain = 0;
  if (s.size() < 2) return 0;
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  if (at(1) == 'O') {
    if (s.size() < 3) return 0;
    code = letterKey(at(2), true);
    if (code == 0) plain = keypadKey(at(2));
    return 3;
  }
  if (at(1) != '[') return -1;
  if (s.size() < 3) return 0;
  if (at(2) == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (s.size() < 4) return 0;
    if (at(3) >= 'A' && at(3) <= 'E') code = static_cast<std::uint8_t>(scan::kF1 + at(3) - 'A');
    return 4;
  }
  int first = -1;  // the first parameter; later ones (modifiers) do not matter
  bool firstDone = false;
  for (std::size_t i = 2; i < s.size(); ++i) {
    const std::uint8_t b = at(i);
    if (b >= '0' && b <= '9') {
      if (!firstDone) first = std::min((first < 0 ? 0 : first) * 10 + (b - '0'), 999);
    } else if (b >= 0x20 && b <= 0x3F) {
      firstDone = true;
    } else if (b >= 0x40 && b <= 0x7E) {
      code = b == '~' ? tildeKey(first) : letterKey(b, false);
      return static_cast<int>(i + 1);
    } else {
      return static_cast<int>(i);  // broken off: drop what came so far
    }
  }
  return 0;
}

// A UTF-8 character at the start of `s`: its length and code point.
// Length 0: not complete yet; -1: not a valid start.
int utf8Character(std::string_view s, char32_t& cp) {
  const auto lead = static_cast<std::uint8_t>(s[0]);
  int length;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= s.size()) return 0;
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  return length;
}

}  // namespace

void HostKeyboard::decode(std::string& pending, ByteQueue& keys, bool flushLoneEscape) {
  std::size_t i = 0;
  while (i < pending.size()) {
    const std::string_view rest = std::string_view(pending).substr(i);
    const auto b = static_cast<std::uint8_t>(rest[0]);
    if (b == kEsc) {
      std::uint8_t code = 0, plain = 0;
      const int length = escapeSequence(rest, code, plain);
      if (length > 0) {
        if (code != 0) {
          keys.push_back(0);
          keys.push_back(code);
        } else if (plain != 0) {
          keys.push_back(plain);
        }
        i += static_cast<std::size_t>(length);
        continue;
      }
      if (length == 0 && !flushLoneEscape) break;  // the rest may be on its way
      keys.push_back(kEsc);                        // the Esc key, or Alt with a key
      ++i;
    } else if (b == '\r') {
      keys.push_back('\r');
      i += rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
    } else if (b == '\n') {
      keys.push_back('\r');
      ++i;
    } else if (b == 127 || b == 8) {
      keys.push_back(8);
      ++i;
    } else if (b == 0) {
      ++i;  // a 0 would read as the start of an extended key
    } else if (b < 0x80) {
      keys.push_back(b);
      ++i;
    } else {
      char32_t cp = 0;
      const int length = utf8Character(rest, cp);
      if (length == 0 && !flushLoneEscape) break;
      if (length > 0) {
        const int ch = unicodeToCp437(cp);
        if (ch >= 0x80) keys.push_back(static_cast<std::uint8_t>(ch));  // no PC key for it otherwise
        i += static_cast<std::size_t>(length);
      } else {
        ++i;  // a stray byte
      }
    }
  }
  pending.erase(0, i);
}

void HostKeyboard::pump() {
  idle_.keyboardRead();
  if (gone_) return;
  char buffer[256];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    const bool wasEmpty = pending_.empty();
    pending_.append(buffer, static_cast<std::size_t>(n));
    decode(pending_, keys_, false);
    if (wasEmpty && !pending_.empty()) pendingSinceMs_ = clock_.monotonicMs();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    // Readable with nothing to read: the terminal hung up. Stop watching it,
    // or every wait would return at once.
    gone_ = true;
    idle_.setKeyboardFd(-1);
  }
}

bool HostKeyboard::settleEscape() {
  if (!pending_.empty() && clock_.monotonicMs() - pendingSinceMs_ >= kLoneEscapeMs) decode(pending_, keys_, true);
  return !keys_.empty();
}

bool HostKeyboard::keyWaitingUntil(std::int64_t deadlineMs) {
  if (!keys_.empty() || settleEscape()) return true;
  // An unfinished escape sequence has a deadline of its own.
  if (!pending_.empty()) deadlineMs = std::min(deadlineMs, pendingSinceMs_ + kLoneEscapeMs);
  idle_.waitUntil(deadlineMs);
  if (idle_.keyboardReadable()) pump();
  return settleEscape();
}

// The wait that brought the caller's key also watched the keyboard: what it
// found is the answer, without another system call.
bool HostKeyboard::keyReady() {
  if (!keys_.empty() || settleEscape()) return true;
  if (idle_.keyboardReadable()) pump();
  return settleEscape();
}

std::uint8_t HostKeyboard::readKey() {
  while (!keyWaiting()) {
  }
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace pc
