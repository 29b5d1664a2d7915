// The system log: each failure line as one syslog datagram on the host's
// socket, under the program's name.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <regex>
#include <string>

#include "pc/dos/error_report.h"
#include "pc/host/system_log.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

// A syslog daemon's socket in a temporary directory.
struct LogSocket {
  LogSocket() {
    path = dir.file("log");
    fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  }
  ~LogSocket() { ::close(fd); }
  // The next datagram, or empty when none comes within the wait. A line
  // is in the socket's queue once it is sent: the wait is a deadline only.
  std::string next(int waitMs = 1000) const {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) != 1) return {};
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  TempDir dir;
  std::string path;
  int fd = -1;
};

TEST(SystemLog, OneDatagramALineAsTheCLibrarySendsIt) {
  std::tm local{};
  local.tm_year = 2027 - 1900, local.tm_mon = 0, local.tm_mday = 2, local.tm_hour = 3, local.tm_min = 4,
  local.tm_sec = 5, local.tm_isdst = -1;
  const long when = static_cast<long>(std::mktime(&local));
  struct Case {
    const char* line;
    const char* sent;
  } cases[] = {
      {"cannot write the player file /bbs/tumbla.dat: Permission denied",
       "<11>Jan  2 03:04:05 tumbla[42]: cannot write the player file /bbs/tumbla.dat: Permission denied"},
      // A name from a drop file cannot start a line of its own in the log.
      {"no player \"Ann\nLee\x1b[2J\"", "<11>Jan  2 03:04:05 tumbla[42]: no player \"Ann Lee [2J\""},
  };
  for (const auto& c : cases) EXPECT_EQ(systemLogDatagram("tumbla", 42, when, c.line), c.sent) << c.line;
  EXPECT_EQ(systemLogDatagram("tumbla", 42, when, std::string(5000, 'x')).size(),
            std::string("<11>Jan  2 03:04:05 tumbla[42]: ").size() + 1024)
      << "a long line is cut, not lost";
}

TEST(SystemLog, TheLineReachesTheSocketAndNoSocketLosesNothingElse) {
  LogSocket daemon;
  EXPECT_TRUE(sendToSystemLog("dropmend", "cannot read the drop file /bbs/door.sys", daemon.path.c_str()));
  const std::regex sent(R"(<11>[A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d dropmend\[)" + std::to_string(::getpid()) +
                        R"(\]: cannot read the drop file /bbs/door\.sys)");
  const std::string got = daemon.next();
  EXPECT_TRUE(std::regex_match(got, sent)) << got;
  EXPECT_FALSE(sendToSystemLog("dropmend", "nobody listens", daemon.dir.file("none").c_str()));
}

// What ErrorReport hands the system log: the text, after the node once it
// is known (the sink adds the program's name).
TEST(SystemLog, EveryReportedLineGoesThereWithItsNode) {
  TestPc t;
  LogSocket daemon;
  std::string onStderr;
  ErrorReport& errors = t.pc.errors();
  errors.setStderr([&](std::string_view line) { onStderr += line; });
  errors.setProgram("tumbla");
  errors.setSystemLog(systemLogSink("tumbla", daemon.path));
  errors.report("before the node is known");
  errors.setNode("3");
  errors.report("cannot write the error log /bbs/tumbla-error.log: Permission denied");
  EXPECT_NE(daemon.next().find(" tumbla[" + std::to_string(::getpid()) + "]: before the node is known"),
            std::string::npos);
  EXPECT_NE(daemon.next().find("]: node 3: cannot write the error log /bbs/tumbla-error.log: Permission denied"),
            std::string::npos);
  EXPECT_EQ(daemon.next(0), "") << "one datagram a line";
}

}  // namespace
}  // namespace pc
