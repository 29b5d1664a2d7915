#pragma once
// The PC's serial wiring, one setting per port, as a door script gives it:
//   PC_COM1=stdio | fd:N | listen:HOST:PORT | connect:HOST:PORT | tty:PATH
// each optionally followed by ",telnet" (the door frames telnet itself) and
// ",utf8" (the caller's terminal takes UTF-8), in either order. Unset or
// empty: nothing on the line.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace pc {

struct LinkSetting {
  enum class Kind { none, stdio, fd, listen, connect, tty };
  Kind kind = Kind::none;
  int fd = -1;       // fd:N
  std::string host;  // listen: and connect:, without brackets
  std::string port;  // listen: and connect:, 1 to 65535
  std::string path;  // tty:
  bool telnet = false;
  bool utf8 = false;
};

// Parses one setting; on a wrong value fills `error` with a message that
// names the setting and says what it may be.
bool parseLinkSetting(std::string_view name, std::string_view value, LinkSetting& setting, std::string& error);

// PC_COM1 to PC_COM4 through `getenv`; also refuses two ports on one descriptor.
using SettingSource = std::function<const char*(const char* name)>;
bool parseComSettings(const SettingSource& getenv, std::array<LinkSetting, 4>& settings, std::string& error);

// Whether this build can frame telnet.
bool telnetAvailable();

}  // namespace pc
