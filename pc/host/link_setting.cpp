/*
 * Turns the text of each port's serial setting into a LinkSetting, or into one error message that
 * quotes the setting, its value and the reason. parseComSettings fetches the four values through
 * the caller's lookup, passes each to parseLinkSetting, and then compares the results pair by
 * pair. A single setting is read in two passes: the options after the first comma, then the wiring
 * before it. Nothing is opened here; descriptors, hosts and paths are checked for form only.
 */
#include "pc/host/link_setting.h"

#ifdef PC_HAVE_LIBTELNET
#include "pc/host/telnet_library.h"
#endif

#include <charconv>

namespace pc {

namespace {

constexpr std::string_view kForms =
    "use stdio, fd:N, listen:HOST:PORT, connect:HOST:PORT or tty:PATH, optionally followed by ,telnet and ,utf8";

// Returns false in every case, so a caller can fill the message and leave in one statement.
bool fail(std::string_view name, std::string_view value, std::string_view why, std::string& error) {
  error = std::string(name) + "=" + std::string(value) + ": " + std::string(why);
  return false;
}

bool wholeNumber(std::string_view text, long max, long& out) {
  // Nine digits at most fit even a 32-bit long, so the range check below works on an exact value.
  if (text.empty() || text.size() > 9) return false;
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text: "3x" parses as 3 but stops before the x.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max) return false;
  out = value;
  return true;
}

// HOST:PORT, where HOST may be an IPv6 address in brackets.
bool hostAndPort(std::string_view text, std::string& host, std::string& port) {
  std::string_view h;
  std::string_view p;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    // For "[::1]:2323" the bracket closes at index 4 and the colon must be at 5, giving host "::1"
    // and port "2323".
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
    h = text.substr(1, close - 1);
    p = text.substr(close + 2);
  } else {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    h = text.substr(0, colon);
    p = text.substr(colon + 1);
    if (h.find(':') != std::string_view::npos) return false;  // an IPv6 address needs brackets
  }
  long number = 0;
  if (h.empty() || !wholeNumber(p, 65535, number) || number == 0) return false;
  // Written only once both parts have passed, so a refused text leaves the outputs alone.
  host = std::string(h);
  port = std::string(p);
  return true;
}

}  // namespace

bool parseLinkSetting(std::string_view name, std::string_view value, LinkSetting& setting, std::string& error) {
  // Clears what an earlier parse left; an empty value then means Kind::none with both flags off.
  setting = LinkSetting{};
  if (value.empty()) return true;

  // The first comma ends the wiring, so a tty path cannot contain one.
  const std::size_t comma = value.find(',');
  const std::string_view wiring = value.substr(0, comma);
  if (comma != std::string_view::npos) {
    std::string_view options = value.substr(comma + 1);
    for (;;) {
      const std::size_t next = options.find(',');
      const std::string_view option = options.substr(0, next);
      // Pointing at the flag lets one path handle both options in either order; a trailing comma
      // yields an empty option, refused as unknown.
      bool* flag = option == "telnet" ? &setting.telnet : option == "utf8" ? &setting.utf8 : nullptr;
      if (flag == nullptr) {
        return fail(name, value, "unknown option \"" + std::string(option) + "\" (" + std::string(kForms) + ")", error);
      }
      if (*flag) return fail(name, value, std::string(option) + " is given twice", error);
      *flag = true;
      // Must come before the substr: npos + 1 wraps to 0 and would read the same option again.
      if (next == std::string_view::npos) break;
      options = options.substr(next + 1);
    }
  }
  if (setting.telnet && !telnetAvailable()) {
    return fail(name, value, "this program was built without telnet framing (libtelnet)", error);
  }
#ifdef PC_HAVE_LIBTELNET
  std::string unloadable;
  // Loading is tried only when telnet is asked for, so other settings work without the library.
  if (setting.telnet && telnetLibrary(&unloadable) == nullptr) return fail(name, value, unloadable, error);
#endif

  const std::size_t colon = wiring.find(':');
  const std::string_view kind = wiring.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : wiring.substr(colon + 1);
  // Tells "stdio:" from "stdio", since both leave `rest` empty.
  const bool hasArgument = colon != std::string_view::npos;

  if (kind == "stdio") {
    if (hasArgument) return fail(name, value, "stdio takes nothing after it", error);
    setting.kind = LinkSetting::Kind::stdio;
  } else if (kind == "fd") {
    long fd = 0;
    if (!wholeNumber(rest, 1 << 20, fd)) return fail(name, value, "N must be a descriptor number, as in fd:3", error);
    setting.kind = LinkSetting::Kind::fd;
    setting.fd = static_cast<int>(fd);
  } else if (kind == "listen" || kind == "connect") {
    if (!hostAndPort(rest, setting.host, setting.port)) {
      return fail(name, value,
                  "give a host and a port from 1 to 65535, as in " + std::string(kind) + ":127.0.0.1:2323 or " +
                      std::string(kind) + ":[::1]:2323",
                  error);
    }
    setting.kind = kind == "listen" ? LinkSetting::Kind::listen : LinkSetting::Kind::connect;
  } else if (kind == "tty") {
    if (rest.empty()) return fail(name, value, "give the device's path, as in tty:/dev/ttyS0", error);
    setting.kind = LinkSetting::Kind::tty;
    setting.path = std::string(rest);
  } else {
    return fail(name, value, kForms, error);
  }
  return true;
}

bool parseComSettings(const SettingSource& getenv, std::array<LinkSetting, 4>& settings, std::string& error) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = "PC_COM" + std::to_string(i + 1);
    const char* value = getenv(name.c_str());
    // An unset variable counts as empty. The first bad setting ends the loop, leaving later
    // entries as the caller passed them.
    if (!parseLinkSetting(name, value != nullptr ? value : "", settings[i], error)) return false;
  }
  // A descriptor can carry one caller only.
  for (int i = 0; i < 4; ++i) {
    // With j below i each pair is compared once, and the message names the higher port first.
    for (int j = 0; j < i; ++j) {
      const LinkSetting& a = settings[i];
      const LinkSetting& b = settings[j];
      const bool bothStdio = a.kind == LinkSetting::Kind::stdio && b.kind == LinkSetting::Kind::stdio;
      const bool sameFd = a.kind == LinkSetting::Kind::fd && b.kind == LinkSetting::Kind::fd && a.fd == b.fd;
      if (bothStdio || sameFd) {
        error = "PC_COM" + std::to_string(i + 1) + " and PC_COM" + std::to_string(j + 1) +
                " are wired to the same descriptor: give each port its own";
        return false;
      }
    }
  }
  return true;
}

// Fixed at compile time; whether the library actually loads is a separate check in
// parseLinkSetting.
bool telnetAvailable() {
#ifdef PC_HAVE_LIBTELNET
  return true;
#else
  return false;
#endif
}

}  // namespace pc
