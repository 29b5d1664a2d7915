// The PC_COMx settings: every form a door script may give, and a clear
// message for every wrong one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pc/host/link_setting.h"

namespace pc {
namespace {

using Kind = LinkSetting::Kind;

// Each row lists all that the parser must fill in, including what stays at its default: fd is -1
// unless the form is fd:N, and host, port and path stay empty where the form has none. The
// brackets of an IPv6 host are stripped, so "[::1]:2323" gives host "::1" and port "2323". A tty
// path runs to the end or to an option, so a colon inside it is kept.
TEST(LinkSetting, ReadsEveryForm) {
  struct Case {
    const char* value;
    Kind kind;
    int fd;
    const char* host;
    const char* port;
    const char* path;
    bool telnet;
    // Last, and with a default, so that rows without the option can leave it out.
    bool utf8 = false;
  } cases[] = {
      {"", Kind::none, -1, "", "", "", false},
      {"stdio", Kind::stdio, -1, "", "", "", false},
      {"stdio,telnet", Kind::stdio, -1, "", "", "", true},
      {"fd:3", Kind::fd, 3, "", "", "", false},
      {"fd:0", Kind::fd, 0, "", "", "", false},
      {"fd:12,telnet", Kind::fd, 12, "", "", "", true},
      {"listen:127.0.0.1:2323", Kind::listen, -1, "127.0.0.1", "2323", "", false},
      {"listen:localhost:23,telnet", Kind::listen, -1, "localhost", "23", "", true},
      {"listen:[::1]:2323", Kind::listen, -1, "::1", "2323", "", false},
      {"connect:bbs.example:65535", Kind::connect, -1, "bbs.example", "65535", "", false},
      {"connect:[fe80::1%eth0]:1,telnet", Kind::connect, -1, "fe80::1%eth0", "1", "", true},
      {"tty:/dev/ttyS0", Kind::tty, -1, "", "", "/dev/ttyS0", false},
      {"tty:/dev/serial/by-id/usb-modem:1", Kind::tty, -1, "", "", "/dev/serial/by-id/usb-modem:1", false},
      {"stdio,utf8", Kind::stdio, -1, "", "", "", false, true},
      {"fd:6,telnet,utf8", Kind::fd, 6, "", "", "", true, true},
      {"connect:127.0.0.1:2323,utf8,telnet", Kind::connect, -1, "127.0.0.1", "2323", "", true, true},
  };
  for (const Case& c : cases) {
    // A fresh setting for each row keeps one row's values from satisfying the next.
    LinkSetting s;
    std::string error;
    // A row that fails to parse ends the test here, since the fields compared below would mean
    // nothing.
    ASSERT_TRUE(parseLinkSetting("PC_COM1", c.value, s, error)) << c.value << ": " << error;
    EXPECT_EQ(s.kind, c.kind) << c.value;
    EXPECT_EQ(s.fd, c.fd) << c.value;
    EXPECT_EQ(s.host, c.host) << c.value;
    EXPECT_EQ(s.port, c.port) << c.value;
    EXPECT_EQ(s.path, c.path) << c.value;
    EXPECT_EQ(s.telnet, c.telnet) << c.value;
    EXPECT_EQ(s.utf8, c.utf8) << c.value;
  }
}

// The expected text is a fragment of the message, so a row can pin down just the part that matters
// to it.
TEST(LinkSetting, NamesWhatIsWrong) {
  struct Case {
    const char* value;
    const char* says;
  } cases[] = {
      {"serial", "use stdio, fd:N, listen:HOST:PORT, connect:HOST:PORT or tty:PATH"},
      {"STDIO", "use stdio"},
      {"stdio:1", "stdio takes nothing after it"},
      {"fd:", "N must be a descriptor number"},
      {"fd:x", "N must be a descriptor number"},
      {"fd:-1", "N must be a descriptor number"},
      {"fd:3 ", "N must be a descriptor number"},
      {"listen:2323", "give a host and a port from 1 to 65535"},
      {"listen::2323", "give a host and a port"},
      {"listen:127.0.0.1:0", "from 1 to 65535"},
      {"listen:127.0.0.1:65536", "from 1 to 65535"},
      {"connect:127.0.0.1:", "give a host and a port"},
      {"connect:::1:2323", "give a host and a port"},
      {"connect:[::1]2323", "give a host and a port"},
      {"tty:", "give the device's path"},
      {"stdio,", "unknown option \"\""},
      {"stdio,Telnet", "unknown option \"Telnet\""},
      {"fd:3,telnet,telnet", "telnet is given twice"},
      {"stdio,utf8,utf8", "utf8 is given twice"},
      {"stdio,UTF-8",
       "unknown option \"UTF-8\" (use stdio, fd:N, listen:HOST:PORT, connect:HOST:PORT or tty:PATH, "
       "optionally followed by ,telnet and ,utf8)"},
  };
  for (const Case& c : cases) {
    LinkSetting s;
    std::string error;
    EXPECT_FALSE(parseLinkSetting("PC_COM2", c.value, s, error)) << c.value;
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // check: for "fd:x" the message must open with "PC_COM2=fd:x: ".
    EXPECT_EQ(error.rfind(std::string("PC_COM2=") + c.value + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.value << " -> " << error;
  }
}

// Two ports clash when they name the same descriptor, whatever their options: stdio and
// "stdio,telnet" collide. The message names the later port first, then the one that already holds
// the descriptor.
TEST(LinkSetting, OnePortPerDescriptor) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* error;  // empty: accepted
  } cases[] = {
      {{}, ""},
      {{{"PC_COM1", "stdio"}, {"PC_COM2", "fd:3"}}, ""},
      {{{"PC_COM1", "fd:3"}, {"PC_COM4", "fd:4"}}, ""},
      {{{"PC_COM1", "stdio"}, {"PC_COM3", "stdio,telnet"}}, "PC_COM3 and PC_COM1 are wired to the same descriptor"},
      {{{"PC_COM2", "fd:5"}, {"PC_COM4", "fd:5"}}, "PC_COM4 and PC_COM2"},
      {{{"PC_COM3", "nonsense"}}, "PC_COM3=nonsense: "},
  };
  for (const Case& c : cases) {
    std::array<LinkSetting, 4> settings;
    std::string error;
    const bool ok = parseComSettings(
        [&](const char* name) {
          // The pointer handed out points into the row's own map, which outlives the call. A port
          // that is not in the map gives null, as getenv does for an unset variable.
          auto it = c.env.find(name);
          return it == c.env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
        },
        settings, error);
    // The row's text serves as the flag too: an empty one means that the settings must be
    // accepted.
    EXPECT_EQ(ok, std::string(c.error).empty()) << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace pc
