/*
 * Builds the text that main prints for --help, which happens before the host PC is started and so
 * does not depend on its settings. Three tables of name and description rows cover parameters,
 * options and exit codes, and helpText joins them with the usage lines. Nothing ties the rows to
 * the code they describe, so a changed parameter, option or exit code has to be changed here by
 * hand too.
 */
#include "converter/help_text.h"

#include "pc/host/build_info.h"

namespace dropmend {

namespace {

// A row with an empty first cell carries on the description of the row above it.
constexpr pc::HelpRow kParameters[] = {
    {"doortype", "0 QuickBBS/RA (DORINFO1.DEF, EXITINFO.BBS), 1 PCBoard v12, 2 PCBoard v14"},
    {"", "(PCBOARD.SYS, PCBOARD.DAT, USERS), 3 DoorWay and 4 GAP (DOOR.SYS),"},
    {"", "5 GT PowerNode (GTUSER.BBS), 6 Wildcat 2.xx (CALLINFO.BBS)"},
    {"path", "the directory the files are written into, without a trailing slash"},
    {"/C, /D or /3", "what the BBS wrote: CALLINFO.BBS, DOOR.SYS or DOOR32.SYS (capital letters)"},
    {"flags", "optional, door type 0: FLAGS, Flags or flags take the user flags from the"},
    {"", "configuration file; any text here also copies the caller's credit"},
    {"#", "optional: read dmend#.cfg instead of dropmend.cfg"},
};

// main answers --help and --version only when they are the sole argument.
constexpr pc::HelpRow kOptions[] = {
    {"--config FILE", "the configuration file to read, instead of dropmend.cfg or dmend#.cfg"},
    {"--from DIR", "where the BBS's drop file is, instead of the current directory"},
    {"--help", "this text"},
    {"--version", "the version, and whether telnet framing is built in"},
};

// The last row stands for a range: SIGTERM is signal 15, so it ends the run with 128 + 15 = 143.
constexpr pc::HelpRow kExitCodes[] = {
    {"0", "the files are written"},
    {"64", "wrong command line: the syntax screen, Error #2 (door type), Error #3 (input kind)"},
    {"66", "Error #4: door type 0's USERS.BBS cannot be opened (no EXITINFO.BBS is left)"},
    {"78", "a bad setting: Error #1 (the configuration file is missing), a wrong PC_* value"},
    {"2", "I/O stop: the drop file is not there (nothing is written)"},
    {"3", "I/O stop: the output directory does not exist"},
    {"5", "I/O stop: access denied"},
    {"100", "I/O stop: USERS.BBS ends inside a record (no EXITINFO.BBS is left)"},
    {"101", "I/O stop: a write failed (a full disk): the old files stay as they were"},
    {"128+n", "ended by signal n (SIGTERM 143, SIGINT 130, SIGHUP 129, SIGQUIT 131)"},
};

}  // namespace

std::string helpText() {
  // Adjacent literals are joined before any + applies, so each + has a helpTable result or the
  // string built so far on one side; two bare literals cannot be added. The settings rows come
  // from pcSettingsHelp and are not kept here.
  return "Usage: dropmend [--config FILE] [--from DIR] <doortype> <path> </C, /D or /3>\n"
         "                [flags] [#]\n"
         "       dropmend --help | --version\n"
         "\n"
         "Reads the drop file the BBS wrote and writes the drop files and user records\n"
         "that doors made for another BBS package expect.\n"
         "\n" +
         pc::helpTable("Parameters:", kParameters) + "\n" + pc::helpTable("Options, before the parameters:", kOptions) +
         "\n" + pc::helpTable("Exit codes:", kExitCodes) +
         "Every failure also writes one line to stderr, to dropmend-error.log in the\n"
         "current directory and to the system log (journalctl -t dropmend).\n"
         "\n" +
         pc::helpTable("The PC's settings (environment variables):", pc::pcSettingsHelp());
}

}  // namespace dropmend
