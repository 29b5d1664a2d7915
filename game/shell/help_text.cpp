/*
 * Builds the text that --help prints: a usage block and notes written by hand, then tables that
 * pc::helpTable lays out from rows of name and explanation. The rows for parameters, options and
 * exit codes are constants here, while those for the PC's settings come from pc::pcSettingsHelp().
 * Nothing here parses the command line or sets an exit code, so a change to either has to be
 * repeated in these texts.
 */
#include "game/shell/help_text.h"

#include "pc/host/build_info.h"

namespace tumbla {

namespace {

// These rows restate what dropFilePath does: DORINFO1.DEF wins, and another node's file is taken
// only when it is alone. With DORINFO2.DEF and DORINFO3.DEF and no DORINFO1.DEF, the start fails
// with Error #1.
constexpr pc::HelpRow kParameters[] = {
    {"path1",
     "the drop file DORINFO1.DEF itself, or its directory; in a directory without a DORINFO1.DEF, the one "
     "DORINFOn.DEF there (node n)"},
    {"path2",
     "the directory of tumbla.cfg: line 1 the port COM1 to COM4, line 2 the locked speed 1200 ... 38400, "
     "or NO to take the drop file's"},
};

// Each command here also stands in the usage block of helpText(), so a new one has to be entered
// in both places.
constexpr pc::HelpRow kOptions[] = {
    {"--bulletin FORM FILE",
     "writes this month's top ten as a bulletin: FORM ans (ANSI), txt or html; FILE - is standard output"},
    {"--bulletin ... --league", "the same for the league's top ten"},
    {"--league-keygen [DIR]", "makes the board's league keys in the door directory"},
    {"--league-sync DIR", "takes in and sends the league's packets"},
    {"--players", "lists this month's players"},
    {"--again NAME", "lets the player NAME play once more today"},
    {"--remove NAME", "takes the player NAME out of this month's players"},
    {"--new-month",
     "starts the month afresh; the old tumbla.dat is kept beside it as "
     "tumbla-YYYYMMDD-HHMMSS.dat"},
    {"--help", "this text"},
    {"--version", "the version, and whether telnet framing is built in"},
};

// The codes are typed as text and do not follow the kExit constants. The ports and speeds named
// under 78 repeat what checkPort and checkLockedSpeed accept. In the last row n is the signal's
// number: SIGTERM is 15, which gives 143.
constexpr pc::HelpRow kExitCodes[] = {
    {"0",
     "the call ended: E, a finished game, the once-a-day refusal, time up, a lost carrier or SIGHUP (a local "
     "game's console too), N at the colour test; a sysop's command did its job"},
    {"64", "wrong command line: the syntax screen"},
    {"66", "Error #1: DORINFO1.DEF or tumbla.cfg missing or unreadable; a sysop's command cannot read tumbla.dat"},
    {"67", "a sysop's command: no such player in tumbla.dat"},
    {"73",
     "tumbla.dat or tumbla-error.log cannot be written (the file or its directory), or tumbla.dat cannot be "
     "read to its end: the caller is told the game cannot be played now, or the game is not recorded"},
    {"78",
     "a bad setting: a port in tumbla.cfg that is not COM1 to COM4 for a remote caller, or whose PC_COMn is "
     "not set; a locked speed on line 2 other than 1200, 2400, 4800, 9600, 19200, 38400 or NO; a wrong PC_* "
     "value"},
    {"128+n", "ended by signal n (SIGTERM 143, SIGINT 130, SIGQUIT 131)"},
};

}  // namespace

// The neighbouring literals merge into one before the first + joins them to a table. Two literals
// cannot be added with +, so a helpTable result has to stay between them.
std::string helpText() {
  return "Usage: tumbla <path1> <path2>\n"
         "       tumbla --bulletin ans|txt|html FILE [--league]\n"
         "       tumbla --league-keygen [DIR] | --league-sync DIR\n"
         "       tumbla --players | --again NAME | --remove NAME | --new-month\n"
         "       tumbla --help | --version\n"
         "\n"
         "A five-dice door game. Run it from the door's own directory, which the BBS's\n"
         "user must be able to write: the player file tumbla.dat, the carrier-loss log\n"
         "tumbla.log and the error log tumbla-error.log are kept there. The sysop's\n"
         "commands work on tumbla.dat there, under the lock a game takes; NAME is\n"
         "matched as the game matches a caller, case and all (\"Ann Lee\" or Ann Lee).\n"
         "\n" +
         pc::helpTable("Parameters:", kParameters) + "\n" + pc::helpTable("Options:", kOptions) + "\n" +
         pc::helpTable("Exit codes:", kExitCodes) +
         "Every failure also writes one line to stderr, to tumbla-error.log and to the\n"
         "system log (journalctl -t tumbla).\n"
         "\n" +
         pc::helpTable("The PC's settings (environment variables):", pc::pcSettingsHelp());
}

}  // namespace tumbla
