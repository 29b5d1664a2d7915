/*
 * Builds the texts for --version and --help and reports a failed start. A help table is made in
 * steps: rows are joined into whole meanings, these are broken into lines by a local helper, and
 * the lines are set beside a column as wide as the longest name.
 */
#include "pc/host/build_info.h"

#include <algorithm>
#include <vector>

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

namespace {

constexpr std::size_t kHelpWidth = 80;  // what a terminal shows without wrapping

// `text` broken at blanks into lines of at most `width`; a word longer
// than that stands on a line of its own.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  // One empty line to begin with keeps back() valid, and a row with an empty meaning still prints
  // its name.
  std::vector<std::string> lines(1);
  std::size_t at = 0;
  while (at < text.size()) {
    // Without the min, the last word's npos + 1 would wrap to 0 and the loop would start over.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (!word.empty()) {
      // The 1 is the joining blank: at width 10, words of 4 and 5 share a line, 4 and 6 do not.
      if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
      if (!lines.back().empty()) lines.back() += ' ';
      lines.back() += word;
    }
    at = end + 1;
  }
  return lines;
}

}  // namespace

std::string helpTable(std::string_view heading, std::span<const HelpRow> rows) {
  std::size_t width = 0;
  for (const HelpRow& row : rows) width = std::max(width, row.name().size());
  // The longest name in kPcSettings has 16 characters, so meanings start after 20 columns and get
  // 60.
  const std::size_t indent = 2 + width + 2;
  std::string text = std::string(heading) + "\n";
  for (std::size_t i = 0; i < rows.size();) {
    // A row with no name goes on with the meaning of the row above it.
    std::string meaning(rows[i].meaning());
    const std::string_view name = rows[i].name();
    // This loop also advances the outer one, past every row it has joined.
    for (++i; i < rows.size() && rows[i].name().empty(); ++i) meaning += " " + std::string(rows[i].meaning());
    bool first = true;
    for (const std::string& line : wrapped(meaning, kHelpWidth - indent)) {
      text += first ? "  " + std::string(name) + std::string(width - name.size() + 2, ' ') : std::string(indent, ' ');
      text += line + "\n";
      first = false;
    }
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
  // The PC is not assembled yet, so the report gets its own clock and Dos.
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
