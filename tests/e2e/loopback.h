#pragma once
// A loopback TCP port for a door that connects out: listen on it, then take
// the door's connection. Shared by the end-to-end tests and the benchmarks.

#include <arpa/inet.h>
#include <netinet/in.h>
#ifndef TCP_NODELAY  // a program that reads linux/tcp.h has it already
#include <netinet/tcp.h>
#endif
#include <poll.h>
#include <sys/socket.h>

namespace e2e {

// Listens on a free loopback port; fills `listener` and returns the port.
inline int listenOnLoopback(int& listener) {
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener, 1);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// The door's connection, with Nagle off, or -1 when none came within the
// guard (which only a broken door reaches).
inline int acceptWithin(int listener, int guardMs) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, guardMs) <= 0) return -1;
  const int fd = ::accept(listener, nullptr, nullptr);
  const int on = 1;
  if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace e2e
