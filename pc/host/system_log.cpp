#include "pc/host/system_log.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pc {

namespace {

constexpr int kFacilityUser = 1 << 3;
constexpr int kSeverityError = 3;
// What a syslog daemon is sure to take in one datagram, with room to spare.
constexpr std::size_t kMaxLine = 1024;

}  // namespace

std::string systemLogDatagram(std::string_view ident, long pid, long when, std::string_view line) {
  std::tm local{};
  const std::time_t t = when;
  ::localtime_r(&t, &local);
  char stamp[32];
  // The month's name and a blank-padded day, as the C library writes them.
  static constexpr char kMonths[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::snprintf(stamp, sizeof stamp, "%s %2d %02d:%02d:%02d", kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec);
  std::string text(line.substr(0, kMaxLine));
  // One line a datagram: a control character would cut or garble it.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  return "<" + std::to_string(kFacilityUser | kSeverityError) + ">" + stamp + " " + std::string(ident) + "[" +
         std::to_string(pid) + "]: " + text;
}

bool sendToSystemLog(std::string_view ident, std::string_view line, const char* socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(socketPath) >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, socketPath);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const std::string datagram = systemLogDatagram(ident, ::getpid(), static_cast<long>(std::time(nullptr)), line);
  ssize_t sent;
  do {
    // Never waits: a daemon that takes nothing must not hold up the call.
    sent = ::sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (sent < 0 && errno == EINTR);
  ::close(fd);  // unchecked: only sent on
  return sent == static_cast<ssize_t>(datagram.size());
}

std::function<void(std::string_view)> systemLogSink(std::string ident, std::string socketPath) {
  return [ident = std::move(ident), socketPath = std::move(socketPath)](std::string_view line) {
    sendToSystemLog(ident, line, socketPath.c_str());
  };
}

}  // namespace pc
