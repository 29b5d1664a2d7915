#include "pc/host/build_info.h"

#include <algorithm>

#include "pc/dos/clock.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_codes.h"
#include "pc/dos/files.h"
#include "pc/host/system_log.h"

namespace pc {

const char* projectVersion() { return PC_PROJECT_VERSION; }

bool telnetFramingBuiltIn() {
#ifdef PC_HAVE_LIBTELNET
  return true;
#else
  return false;
#endif
}

std::string versionText(const char* program) {
  return std::string(program) + " " + projectVersion() + "\n" + "telnet framing (,telnet): " +
         (telnetFramingBuiltIn() ? "built in (libtelnet)" : "not built in (-DTUMBLA_TELNET=OFF)") + "\n";
}

std::string helpTable(std::string_view heading, std::span<const HelpRow> rows) {
  std::size_t width = 0;
  for (const HelpRow& row : rows) width = std::max(width, row.name.size());
  std::string text = std::string(heading) + "\n";
  for (const HelpRow& row : rows) {
    text +=
        "  " + std::string(row.name) + std::string(width - row.name.size() + 2, ' ') + std::string(row.meaning) + "\n";
  }
  return text;
}

namespace {

constexpr HelpRow kPcSettings[] = {
    {"PC_CONSOLE", "the local screen: tty (this terminal), none, or a terminal device such as /dev/tty8"},
    {"PC_NAMES", "the case of a file's name when it is written: lower (the default), upper or asis"},
    {"PC_COM1..PC_COM4", "where the COM port leads: stdio, fd:N, listen:HOST:PORT, connect:HOST:PORT or"},
    {"", "tty:PATH, optionally followed by ,telnet; unset: no caller on that port"},
};

}  // namespace

std::span<const HelpRow> pcSettingsHelp() { return kPcSettings; }

int reportFailedStart(const char* program, const std::string& logPath, const std::string& message) {
  HostClock clock;
  Dos dos;
  ErrorReport errors(clock, dos);
  errors.setProgram(program);
  errors.setLog(logPath);
  errors.setSystemLog(systemLogSink(program));
  errors.report(message);
  return kExitBadSetting;
}

}  // namespace pc
