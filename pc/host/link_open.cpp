/*
 * Turns a link setting into open descriptors and the options a HostLink is built from. Stdio and
 * an inherited descriptor are passed through as they are; a serial device is opened here; a TCP
 * link goes through resolve(), which lists candidate addresses, and then either listens for one
 * caller or connects out, settling on the first address that works. Both TCP paths wait in
 * waitFor(), so signals are still taken while no caller or answer has come. Failures come back as
 * -1 or false with a message in `error`, and sockets given up on the way are closed first.
 */
#include "pc/host/link_open.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/dos/exit_chain.h"

namespace pc {

namespace {

// For each address, not for the whole attempt: a name with three silent addresses can take about
// 30 seconds.
constexpr int kConnectTimeoutMs = 10000;

// Brackets keep an IPv6 host's colons apart from the port's: host "::1" with port "23" gives
// "[::1]:23".
std::string where(const LinkSetting& s) {
  return (s.host.find(':') != std::string::npos ? "[" + s.host + "]" : s.host) + ":" + s.port;
}

// Waits until `fd` is ready for `events`, taking signals meanwhile; false on
// a time-out (timeoutMs < 0: none).
bool waitFor(int fd, short events, int timeoutMs, ExitChain& exits) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {ExitChain::signalWakeFd(), POLLIN, 0}};
    // Without a signal pipe only `fd` is polled, and signals show up as EINTR alone.
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      exits.checkSignals();
      continue;
    }
    // Zero is the time-out, a negative value a failed poll(). With no time limit only the failure
    // can end up here, so the caller may report errno.
    if (ready <= 0) return false;
    if (count == 2 && fds[1].revents) exits.checkSignals();  // may end the program
    // Errors and hang-ups count as ready too; the caller's next call on `fd` finds out which it
    // was. If only the signal pipe woke the poll, the loop waits again.
    if (fds[0].revents) return true;
  }
}

struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = AF_UNSPEC;
  const sockaddr* addr() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// An address written as numbers needs no resolver, and a node that waits
// on it maps none of the C library's lookup code. (The setting's port is
// a number from 1 to 65535.)
bool numericAddress(const LinkSetting& s, Address& a) {
  const auto port = htons(static_cast<std::uint16_t>(std::strtol(s.port.c_str(), nullptr, 10)));
  auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
  if (::inet_pton(AF_INET, s.host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = port;
    a.length = sizeof(sockaddr_in);
    a.family = AF_INET;
    return true;
  }
  // The same storage is now read as an IPv6 address, whose flow and scope fields are not set below
  // and must be zero.
  a.storage = {};
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
  if (::inet_pton(AF_INET6, s.host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = port;
    a.length = sizeof(sockaddr_in6);
    a.family = AF_INET6;
    return true;
  }
  return false;
}

bool resolve(const LinkSetting& s, bool passive, std::vector<Address>& found, std::string& error,
             const std::string& name) {
  // The resolver is asked only when the host is not a plain IPv4 or IPv6 number.
  if (Address a; numericAddress(s, a)) {
    found.push_back(a);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = passive ? AI_PASSIVE : 0;
  addrinfo* list = nullptr;
  const int rc = ::getaddrinfo(s.host.c_str(), s.port.c_str(), &hints, &list);
  if (rc != 0) {
    error = name + ": cannot find " + s.host + ": " + ::gai_strerror(rc);
    return false;
  }
  for (const addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address a;
    std::memcpy(&a.storage, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    a.family = ai->ai_family;
    found.push_back(a);
  }
  ::freeaddrinfo(list);
  return true;
}

int listenAndAccept(const std::string& name, const LinkSetting& s, ExitChain& exits, std::string& error) {
  std::vector<Address> found;
  if (!resolve(s, true, found, error, name)) return -1;
  int listener = -1;
  // Reported if the resolver's list yields no address to try; otherwise the last failure replaces
  // it.
  int lastErrno = EADDRNOTAVAIL;
  for (const Address& a : found) {
    if (listener >= 0) break;
    listener = ::socket(a.family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
      lastErrno = errno;
      continue;
    }
    const int on = 1;
    // Unchecked: without it a quick restart may find the port still held,
    // and the bind below says so.
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener, a.addr(), a.length) != 0 || ::listen(listener, 1) != 0) {
      lastErrno = errno;
      ::close(listener);  // never used: nothing to lose
      listener = -1;
    }
  }
  if (listener < 0) {
    error = name + ": cannot listen on " + where(s) + ": " + std::strerror(lastErrno);
    return -1;
  }
  int caller = -1;
  while (caller < 0) {
    if (!waitFor(listener, POLLIN, -1, exits)) {
      error = name + ": cannot wait for a caller on " + where(s) + ": " + std::strerror(errno);
      break;
    }
    caller = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // A caller who gave up before being accepted, or a signal, is no reason to stop: `caller`
    // stays negative and the loop waits for the next one.
    if (caller < 0 && errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
      error = name + ": cannot take the caller on " + where(s) + ": " + std::strerror(errno);
      break;
    }
  }
  ::close(listener);  // one caller per run
  return caller;
}

int connectOut(const std::string& name, const LinkSetting& s, ExitChain& exits, std::string& error) {
  std::vector<Address> found;
  if (!resolve(s, false, found, error, name)) return -1;
  int fd = -1;
  int lastErrno = ETIMEDOUT;
  for (const Address& a : found) {
    if (fd >= 0) break;
    // Non-blocking, so that connect() returns at once with EINPROGRESS and the wait for the answer
    // has a time limit and takes signals.
    fd = ::socket(a.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      lastErrno = errno;
      continue;
    }
    int rc = ::connect(fd, a.addr(), a.length);
    if (rc != 0 && errno == EINPROGRESS) {
      // Stays as it is when the wait times out. A finished attempt, good or bad, makes the socket
      // writable, and SO_ERROR tells which: a refused one gives ECONNREFUSED here, which passes
      // through errno into lastErrno and the message.
      int soError = ETIMEDOUT;
      if (waitFor(fd, POLLOUT, kConnectTimeoutMs, exits)) {
        socklen_t len = sizeof soError;
        // A failed look leaves soError at ETIMEDOUT: the address is given up.
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      }
      rc = soError == 0 ? 0 : -1;
      errno = soError;
    }
    if (rc != 0) {
      lastErrno = errno;
      ::close(fd);  // never connected: nothing to lose
      fd = -1;
    }
  }
  if (fd < 0) {
    error = name + ": cannot connect to " + where(s) + ": " + std::strerror(lastErrno);
    return -1;
  }
  // Unchecked: the link sends and reads with MSG_DONTWAIT either way.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool openLinkDescriptors(const std::string& name, const LinkSetting& setting, ExitChain& exits,
                         HostLink::Options& options, std::string& error) {
  // Starts from the defaults, so ownsFds stays false for stdio and inherited descriptors and
  // HostLink::finish() does not close them.
  options = HostLink::Options{};
  options.name = name;
  options.telnet = setting.telnet;
  options.utf8 = setting.utf8;
  switch (setting.kind) {
    case LinkSetting::Kind::none:
      error = name + ": nothing to open";
      return false;
    case LinkSetting::Kind::stdio:
      options.readFd = STDIN_FILENO;
      options.writeFd = STDOUT_FILENO;
      return true;
    case LinkSetting::Kind::fd:
      options.readFd = options.writeFd = setting.fd;
      return true;
    case LinkSetting::Kind::listen:
    case LinkSetting::Kind::connect: {
      const int fd = setting.kind == LinkSetting::Kind::listen ? listenAndAccept(name, setting, exits, error)
                                                               : connectOut(name, setting, exits, error);
      if (fd < 0) return false;
      options.readFd = options.writeFd = fd;
      options.ownsFds = true;
      return true;
    }
    case LinkSetting::Kind::tty: {
      // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
      // becoming the process's controlling terminal.
      const int fd = ::open(setting.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        error = name + ": cannot open " + setting.path + ": " + std::strerror(errno);
        return false;
      }
      if (!::isatty(fd)) {
        ::close(fd);  // never used: nothing to lose
        error = name + ": " + setting.path + " is not a terminal device";
        return false;
      }
      options.readFd = options.writeFd = fd;
      options.ownsFds = true;
      // Makes HostLink follow the carrier and apply the program's speed, parity and DTR/RTS to the
      // device.
      options.serialDevice = true;
      return true;
    }
  }
  return false;
}

}  // namespace pc
