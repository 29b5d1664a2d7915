#pragma once
// The system log: every failure line a program reports also goes to the
// host's syslog socket (/dev/log, which journald and rsyslog serve) under
// the program's name, so `journalctl -t tumbla` shows it whatever the BBS
// kept of the program's stderr, and even when the door directory (and so
// the program's own error log) cannot be written.
//
// One datagram per line in the form the C library's syslog() sends:
//   <11>Jan  2 03:04:05 tumbla[4242]: cannot write the player file ...
// (facility user, severity error). Without a syslog socket the line is
// dropped: the other places it is told still hold it.

#include <functional>
#include <string>
#include <string_view>

namespace pc {

inline constexpr const char* kSystemLogSocket = "/dev/log";

// The datagram for one line; `when` is the host's local time in seconds.
std::string systemLogDatagram(std::string_view ident, long pid, long when, std::string_view line);

// Sends one line to the syslog socket at `socketPath`; false when nothing
// took it (no socket there, or the daemon's queue is full).
bool sendToSystemLog(std::string_view ident, std::string_view line, const char* socketPath = kSystemLogSocket);

// A sink for ErrorReport::setSystemLog that sends under `ident`.
std::function<void(std::string_view)> systemLogSink(std::string ident, std::string socketPath = kSystemLogSocket);

}  // namespace pc
