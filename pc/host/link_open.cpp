#include "pc/host/link_open.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/dos/exit_chain.h"

namespace pc {

namespace {

constexpr int kConnectTimeoutMs = 10000;

std::string where(const LinkSetting& s) {
  return (s.host.find(':') != std::string::npos ? "[" + s.host + "]" : s.host) + ":" + s.port;
}

// Waits until `fd` is ready for `events`, taking signals meanwhile; false on
// a time-out (timeoutMs < 0: none).
bool waitFor(int fd, short events, int timeoutMs, ExitChain& exits) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {ExitChain::signalWakeFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      exits.checkSignals();
      continue;
    }
    if (ready <= 0) return false;
    if (count == 2 && fds[1].revents) exits.checkSignals();  // may end the program
    if (fds[0].revents) return true;
  }
}

bool resolve(const LinkSetting& s, bool passive, addrinfo*& found, std::string& error, const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = passive ? AI_PASSIVE : 0;
  const int rc = ::getaddrinfo(s.host.c_str(), s.port.c_str(), &hints, &found);
  if (rc != 0) {
    error = name + ": cannot find " + s.host + ": " + ::gai_strerror(rc);
    return false;
  }
  return true;
}

int listenAndAccept(const std::string& name, const LinkSetting& s, ExitChain& exits, std::string& error) {
  addrinfo* found = nullptr;
  if (!resolve(s, true, found, error, name)) return -1;
  int listener = -1;
  int lastErrno = 0;
  for (addrinfo* a = found; a != nullptr && listener < 0; a = a->ai_next) {
    listener = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (listener < 0) {
      lastErrno = errno;
      continue;
    }
    const int on = 1;
    // Unchecked: without it a quick restart may find the port still held,
    // and the bind below says so.
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener, a->ai_addr, a->ai_addrlen) != 0 || ::listen(listener, 1) != 0) {
      lastErrno = errno;
      ::close(listener);  // never used: nothing to lose
      listener = -1;
    }
  }
  ::freeaddrinfo(found);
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
    if (caller < 0 && errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
      error = name + ": cannot take the caller on " + where(s) + ": " + std::strerror(errno);
      break;
    }
  }
  ::close(listener);  // one caller per run
  return caller;
}

int connectOut(const std::string& name, const LinkSetting& s, ExitChain& exits, std::string& error) {
  addrinfo* found = nullptr;
  if (!resolve(s, false, found, error, name)) return -1;
  int fd = -1;
  int lastErrno = ETIMEDOUT;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      lastErrno = errno;
      continue;
    }
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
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
  ::freeaddrinfo(found);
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
  options = HostLink::Options{};
  options.name = name;
  options.telnet = setting.telnet;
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
      options.serialDevice = true;
      return true;
    }
  }
  return false;
}

}  // namespace pc
