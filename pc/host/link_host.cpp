#include "pc/host/link_host.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/dos/crash_restore.h"
#include "pc/host/link_telnet.h"
#include "pc/host/link_utf8.h"

namespace pc {

namespace {

// A screen is a few kilobytes; a batch this large leaves in one write.
constexpr std::size_t kOutputBatch = 32 * 1024;
// The link reads no further ahead of the UART than this.
constexpr std::size_t kInputAhead = 4096;
constexpr std::size_t kReadChunk = 4096;

struct SpeedEntry {
  long bps;
  speed_t code;
};
constexpr SpeedEntry kSpeeds[] = {{300, B300},     {600, B600},     {1200, B1200},     {1800, B1800},
                                  {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                                  {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};

// The host's nearest speed to what the divisor gives.
speed_t nearestSpeed(long bps) {
  const SpeedEntry* best = &kSpeeds[0];
  for (const SpeedEntry& e : kSpeeds) {
    if (std::labs(e.bps - bps) < std::labs(best->bps - bps)) best = &e;
  }
  return best->code;
}

long speedBps(speed_t code) {
  for (const SpeedEntry& e : kSpeeds) {
    if (e.code == code) return e.bps;
  }
  return 0;
}

std::int64_t nowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);  // cannot fail for this clock
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

// What the link changed on a descriptor, to be put back at the end.
struct HostLink::Saved {
  int fd;
  int flags;
  bool hadMode;
  termios mode;
};

// One descriptor in the PC's idle wait.
class HostLink::Watch final : public IdleSource {
 public:
  Watch(HostLink& link, bool reading) : link_(link), reading_(reading) {}
  int pollFd() const override {
    if (!link_.connected_ || link_.finished_) return -1;
    if (reading_) return link_.options_.readFd;
    return link_.outputPending() ? link_.options_.writeFd : -1;
  }
  short pollEvents() const override {
    short events = 0;
    // POLLRDHUP: a caller who sent a last key and hung up is seen with
    // the key, without another read to find the end.
    if (reading_ && link_.in_.size() < kInputAhead) events |= POLLIN | POLLRDHUP;
    const bool writesHere = !reading_ || link_.writeWatch_ == nullptr;
    if (writesHere && link_.outputPending()) events |= POLLOUT;
    return events;
  }
  void onReady(short revents) override { link_.service(revents, reading_); }
  void beforeWait() override {
    if (reading_) link_.flushBeforeWait();  // once per link
  }
  bool canWaitAlone() const override { return reading_ && link_.canWaitAlone(); }
  AloneWait waitAlone(int timeoutMs) override { return link_.waitAlone(timeoutMs); }

 private:
  HostLink& link_;
  bool reading_;
};

HostLink::HostLink(Options options) : options_(std::move(options)) {
  if (options_.telnet) {
    telnet_ = std::make_unique<TelnetFraming>([this](const char* b, std::size_t n) { toWire(b, n); },
                                              [this](const char* b, std::size_t n) { toCaller(b, n); });
  }
  readWatch_ = std::make_unique<Watch>(*this, true);
  if (options_.writeFd != options_.readFd) writeWatch_ = std::make_unique<Watch>(*this, false);
}

HostLink::~HostLink() { finish(0); }

bool HostLink::isSocket(int fd) const {
  struct stat st{};
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool HostLink::open(std::string& error) {
  for (int fd : {options_.readFd, options_.writeFd}) {
    if (::fcntl(fd, F_GETFD) < 0) {
      error = options_.name + ": descriptor " + std::to_string(fd) + " is not open";
      return false;
    }
  }
  readSocket_ = isSocket(options_.readFd);
  writeSocket_ = isSocket(options_.writeFd);

  struct stat seenTerminal{};
  bool terminalDone = false;
  for (int fd : {options_.readFd, options_.writeFd}) {
    if (!saved_.empty() && saved_.back().fd == fd) continue;
    Saved saved{fd, ::fcntl(fd, F_GETFL), false, {}};
    // Sockets are read and written with MSG_DONTWAIT; anything else is
    // switched to non-blocking and switched back at the end.
    // A line left blocking would hold the whole PC up on a read: no start.
    if (!isSocket(fd) && saved.flags >= 0 && ::fcntl(fd, F_SETFL, saved.flags | O_NONBLOCK) != 0) {
      error = options_.name + ": descriptor " + std::to_string(fd) +
              " cannot be made non-blocking: " + std::strerror(errno);
      return false;
    }
    if (::isatty(fd) && ::tcgetattr(fd, &saved.mode) == 0) {
      struct stat st{};
      ::fstat(fd, &st);  // cannot fail on a descriptor just found open
      const bool sameTerminal = terminalDone && st.st_rdev == seenTerminal.st_rdev;
      if (!sameTerminal) {
        saved.hadMode = true;
        // A line handed over cooked, with echo on, becomes a raw 8-bit line:
        // every byte as it comes, nothing echoed, nothing translated.
        termios raw = saved.mode;
        raw.c_iflag &=
            static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF));
        raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
        raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
        raw.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
        raw.c_cflag |= CS8 | CREAD;
        if (options_.serialDevice) {
          // Watch the carrier (a drop hangs the line up) and leave DTR up
          // when the device is closed: the modem is the BBS's.
          raw.c_cflag &= static_cast<tcflag_t>(~(CLOCAL | HUPCL | CRTSCTS));
          deviceSpeed_ = speedBps(cfgetospeed(&saved.mode));
        }
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // A cooked line would echo and translate the caller's bytes: no start.
        if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
          error = options_.name + ": the line cannot be set raw: " + std::strerror(errno);
          saved_.push_back(saved);  // what was changed so far is given back at the end
          return false;
        }
        seenTerminal = st;
        terminalDone = true;
      }
    }
    // A crash gives the descriptor back as it was found, too.
    if (saved.flags >= 0) crashSlots_.push_back(crash::keepDescriptorFlags(fd, saved.flags));
    if (saved.hadMode) crashSlots_.push_back(crash::keepTerminalMode(fd, saved.mode));
    saved_.push_back(saved);
  }

  if (options_.serialDevice) {
    int bits = 0;
    if (::ioctl(options_.readFd, TIOCMGET, &bits) == 0) {
      crashSlots_.push_back(crash::keepModemLines(options_.readFd, bits));
      deviceLines_ = {(bits & TIOCM_CAR) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_CTS) != 0,
                      (bits & TIOCM_RNG) != 0};
      connected_ = deviceLines_.dcd;
    }
  }
  // Fails harmlessly on a local socket.
  const int on = 1;
  if (readSocket_) ::setsockopt(options_.readFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (writeSocket_ && options_.writeFd != options_.readFd)
    ::setsockopt(options_.writeFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (telnet_) telnet_->start();
  return true;
}

bool HostLink::deviceState(long& bitsPerSecond, bool& dtr, bool& rts) const {
  if (!options_.serialDevice) return false;
  int bits = 0;
  if (::ioctl(options_.readFd, TIOCMGET, &bits) != 0) bits = TIOCM_DTR | TIOCM_RTS;
  bitsPerSecond = deviceSpeed_;
  dtr = (bits & TIOCM_DTR) != 0;
  rts = (bits & TIOCM_RTS) != 0;
  return true;
}

void HostLink::addTo(Idle& idle) {
  idle.addSource(readWatch_.get());
  if (writeWatch_) idle.addSource(writeWatch_.get());
}

void HostLink::removeFrom(Idle& idle) {
  idle.removeSource(readWatch_.get());
  if (writeWatch_) idle.removeSource(writeWatch_.get());
}

void HostLink::service(short revents, bool reading) {
  if (!connected_ || finished_) return;
  if (revents & POLLOUT) writeOutput();
  if (reading && (revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) {
    readInput((revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0);
  }
  if (revents & POLLNVAL) lose();
  if (!reading && (revents & (POLLHUP | POLLERR))) lose();  // nobody reads our output any more
  changed();
}

void HostLink::flushBeforeWait() {
  if (options_.serialDevice) checkModemLines();
  if (!connected_ || finished_ || !outputPending()) return;
  writeOutput();
  changed();  // room again: the UART may hand over what it held
}

// A serial driver hangs the line up when DCD drops, which the next read
// sees; the modem lines are also read once a second in case it does not.
void HostLink::checkModemLines() {
  const std::int64_t now = nowMs();
  if (!connected_ || finished_ || now - modemCheckedMs_ < 1000) return;
  modemCheckedMs_ = now;
  int bits = 0;
  if (::ioctl(options_.readFd, TIOCMGET, &bits) != 0) return;  // a pseudo-terminal has no modem lines
  const ModemLines lines{(bits & TIOCM_CAR) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_CTS) != 0,
                         (bits & TIOCM_RNG) != 0};
  if (lines == deviceLines_) return;
  deviceLines_ = lines;
  if (!lines.dcd) lose();
  changed();
}

// Only a socket can wait by itself: its read gives up after the receive
// timeout. Output that is still waiting needs the poll that sees room again.
bool HostLink::canWaitAlone() const {
  return readSocket_ && !receiveTimeoutRefused_ && connected_ && !finished_ && in_.size() < kInputAhead &&
         !outputPending();
}

// One blocking read. A caller who sent a key and hung up is found gone at
// the next wait's read, which returns at once.
IdleSource::AloneWait HostLink::waitAlone(int timeoutMs) {
  if (!setReceiveTimeout(timeoutMs)) return IdleSource::AloneWait::timedOut;  // the poll takes over
  char buffer[kReadChunk];
  const ssize_t n = ::recv(options_.readFd, buffer, sizeof buffer, 0);
  if (n < 0 && errno == EINTR) return IdleSource::AloneWait::interrupted;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return IdleSource::AloneWait::timedOut;
  if (take(n, buffer) && static_cast<std::size_t>(n) == sizeof buffer) readInput(false);
  changed();
  return IdleSource::AloneWait::came;
}

// Set only when it changes: the wait asks for the same quiet second every
// time. The timeout belongs to the socket, which an inherited descriptor
// shares with the BBS: the one found is put back at the end, and by a crash.
bool HostLink::setReceiveTimeout(int timeoutMs) {
  if (timeoutMs == receiveTimeoutMs_) return true;
  const int fd = options_.readFd;
  if (!receiveTimeoutKept_ && !options_.ownsFds) {
    socklen_t size = sizeof foundReceiveTimeout_;
    if (::getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &foundReceiveTimeout_, &size) != 0) foundReceiveTimeout_ = {};
    crashSlots_.push_back(crash::keepReceiveTimeout(fd, foundReceiveTimeout_));
    receiveTimeoutKept_ = true;
  }
  // A zero timeout would be none at all: the shortest is a microsecond.
  const timeval timeout{timeoutMs / 1000, timeoutMs > 0 ? (timeoutMs % 1000) * 1000 : 1};
  // A socket that refuses it would make the read wait without a limit.
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) {
    receiveTimeoutRefused_ = true;
    return false;
  }
  receiveTimeoutMs_ = timeoutMs;
  return true;
}

void HostLink::readInput(bool endBehind) {
  char buffer[kReadChunk];
  while (connected_ && in_.size() < kInputAhead) {
    const ssize_t n = readSocket_ ? ::recv(options_.readFd, buffer, sizeof buffer, MSG_DONTWAIT)
                                  : ::read(options_.readFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (!take(n, buffer)) return;
    // A short read took all there is; only an end behind it needs the
    // read that finds it now.
    if (static_cast<std::size_t>(n) < sizeof buffer && !endBehind) return;
  }
}

bool HostLink::take(ssize_t n, const char* buffer) {
  if (n <= 0) {
    lose();  // end of file, or EIO, ECONNRESET and the like
    return false;
  }
  if (telnet_) {
    passOn();  // what the program sent goes before any answer to the caller's telnet
    telnet_->fromWire(buffer, static_cast<std::size_t>(n));
  } else {
    toCaller(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::size_t HostLink::batched() const { return batch_ ? static_cast<std::size_t>(lentNext() - batch_.get()) : 0; }

// The batch's room is lent to the UART from its first free byte to the
// link's limit: nothing while the line is dead.
void HostLink::relend(std::size_t size) {
  std::uint8_t* const first = batch_.get() + size;
  const std::size_t limit = kOutputBatch - std::min(out_.size(), kOutputBatch);
  lend(first, connected_ && limit > size ? batch_.get() + limit : first);
}

// The program's bytes on their way to the wire: in UTF-8 for a caller whose
// terminal takes it, then framed on a telnet line.
void HostLink::frame(const char* bytes, std::size_t size) {
  if (options_.utf8) {
    utf8_.clear();
    appendCp437AsUtf8(std::string_view(bytes, size), utf8_);
    bytes = utf8_.data();
    size = utf8_.size();
  }
  if (telnet_) {
    telnet_->send(bytes, size);  // framed into out_
  } else {
    out_.insert(out_.end(), bytes, bytes + size);
  }
}

void HostLink::passOn() {
  const std::size_t size = batched();
  if (size == 0) return;
  frame(reinterpret_cast<const char*>(batch_.get()), size);
  relend(0);
}

void HostLink::writeOutput() {
  passOn();
  while (connected_ && !out_.empty()) {
    const ssize_t n = writeSocket_ ? ::send(options_.writeFd, out_.data(), out_.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                   : ::write(options_.writeFd, out_.data(), out_.size());
    if (n > 0) {
      out_.erase(out_.begin(), out_.begin() + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    lose();  // EPIPE, ECONNRESET, EIO
  }
  if (batch_) relend(batched());  // the room the host's take freed
}

void HostLink::lose() {
  connected_ = false;
  deviceLines_.dcd = false;
  deviceLines_.dsr = false;
  in_.clear();
  out_.clear();
  if (batch_) lend(batch_.get(), batch_.get());
}

void HostLink::hangUp() {
  if (!connected_) return;
  lose();
  changed();
}

void HostLink::toCaller(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) in_.push_back(static_cast<std::uint8_t>(bytes[i]));
}

void HostLink::toWire(const char* bytes, std::size_t count) {
  if (connected_) out_.insert(out_.end(), bytes, bytes + count);
}

ModemLines HostLink::modemLines() const {
  if (!connected_) return {false, false, deviceLines_.cts, false};
  return deviceLines_;
}

bool HostLink::receive(std::uint8_t& byte) {
  if (in_.empty()) return false;
  byte = in_.front();
  in_.pop_front();
  return true;
}

bool HostLink::canSend() {
  if (!connected_ || outputWaiting() < kOutputBatch) return true;
  writeOutput();
  return !connected_ || outputWaiting() < kOutputBatch;
}

// Where the UART's bytes go once the lent room is used up (or before any
// was lent): the batch is lent again if the link can take more.
bool HostLink::offer(std::uint8_t byte) {
  if (!connected_) return true;  // the line is dead: the byte goes nowhere
  if (!batch_) {
    batch_.reset(new std::uint8_t[kOutputBatch]);  // not cleared: only what is sent is ever read
    lend(batch_.get(), batch_.get());
  }
  if (!canSend()) return false;
  if (!connected_) return true;
  relend(batched());
  return put(byte);
}

void HostLink::send(std::uint8_t byte) {
  if (!connected_ || offer(byte)) return;
  // Past the batch: the byte goes after everything that waits.
  passOn();
  const char c = static_cast<char>(byte);
  frame(&c, 1);
}

// Unchecked: a device that refuses a setting keeps the one it has, as a
// modem does with a speed it cannot do; the line goes on either way.
void HostLink::configure(const LineSettings& settings) {
  if (!options_.serialDevice || finished_) return;
  const int fd = options_.readFd;
  if (!appliedOnce_ || settings.bitsPerSecond != applied_.bitsPerSecond ||
      settings.lineControl != applied_.lineControl) {
    termios mode{};
    if (::tcgetattr(fd, &mode) == 0) {
      if (settings.bitsPerSecond > 0) {
        cfsetispeed(&mode, nearestSpeed(settings.bitsPerSecond));
        cfsetospeed(&mode, nearestSpeed(settings.bitsPerSecond));
      }
      static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
      const std::uint8_t lcr = settings.lineControl;
      mode.c_cflag &= static_cast<tcflag_t>(~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR));
      mode.c_cflag |= kSizes[lcr & 0x03];
      if (lcr & 0x04) mode.c_cflag |= CSTOPB;
      if (lcr & 0x08) {
        mode.c_cflag |= PARENB;
        if (!(lcr & 0x10)) mode.c_cflag |= PARODD;  // bit 4 chooses even parity
        if (lcr & 0x20) mode.c_cflag |= CMSPAR;     // stick parity
      }
      ::tcsetattr(fd, TCSANOW, &mode);
    }
  }
  const bool breakOn = (settings.lineControl & 0x40) != 0;
  if (!appliedOnce_ || breakOn != ((applied_.lineControl & 0x40) != 0)) ::ioctl(fd, breakOn ? TIOCSBRK : TIOCCBRK);
  int dtr = TIOCM_DTR;
  int rts = TIOCM_RTS;
  if (!appliedOnce_ || settings.dtr != applied_.dtr) ::ioctl(fd, settings.dtr ? TIOCMBIS : TIOCMBIC, &dtr);
  if (!appliedOnce_ || settings.rts != applied_.rts) ::ioctl(fd, settings.rts ? TIOCMBIS : TIOCMBIC, &rts);
  applied_ = settings;
  appliedOnce_ = true;
}

void HostLink::finish(int timeoutMs) {
  if (finished_) return;
  const std::int64_t deadline = nowMs() + timeoutMs;
  while (connected_ && outputPending()) {
    writeOutput();
    const std::int64_t left = deadline - nowMs();
    if (out_.empty() || !connected_ || left <= 0) break;
    pollfd p{options_.writeFd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  finished_ = true;
  // In reverse, so a descriptor changed twice ends as it was found.
  // Unchecked: each is tried once at the end, and a failure must not keep
  // the rest from being given back; the closes lose nothing, every byte
  // having been sent or given up above.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->hadMode) ::tcsetattr(it->fd, TCSANOW, &it->mode);
    if (it->flags >= 0) ::fcntl(it->fd, F_SETFL, it->flags);
  }
  saved_.clear();
  if (receiveTimeoutKept_)
    ::setsockopt(options_.readFd, SOL_SOCKET, SO_RCVTIMEO, &foundReceiveTimeout_, sizeof foundReceiveTimeout_);
  for (int slot : crashSlots_) crash::forget(slot);
  crashSlots_.clear();
  if (options_.ownsFds) {
    ::close(options_.readFd);
    if (options_.writeFd != options_.readFd) ::close(options_.writeFd);
  }
}

}  // namespace pc
