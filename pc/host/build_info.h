#pragma once
// What the build put into the programs: the project's version (from CMake)
// and whether telnet framing is built in (CMake option TUMBLA_TELNET).

#include <span>
#include <string>
#include <string_view>

namespace pc {

const char* projectVersion();
bool telnetFramingBuiltIn();

// "<program> <version>" and a line on telnet framing, as --version prints it.
std::string versionText(const char* program);

// One row of a program's --help table: a name and what it means. The texts
// are held in the row, not pointed to: a table of pointers would be
// relocated at every start into each process's own memory, for a text
// only --help reads.
struct HelpRow {
  char nameText[32];
  char meaningText[224];
  std::string_view name() const { return nameText; }
  std::string_view meaning() const { return meaningText; }
};
// A heading, then the rows with their meanings lined up and broken at
// blanks to fit 80 columns; a row without a name goes on with the one
// above it.
std::string helpTable(std::string_view heading, std::span<const HelpRow> rows);

// The PC's settings, for every program's --help.
std::span<const HelpRow> pcSettingsHelp();

// A start that failed before the PC was assembled (a wrong PC_* setting):
// the message on stderr, in the program's error log `logPath` and in the
// system log; returns the exit code for a bad setting.
int reportFailedStart(const char* program, const std::string& logPath, const std::string& message);

}  // namespace pc
