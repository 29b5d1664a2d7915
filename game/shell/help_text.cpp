#include "game/shell/help_text.h"

#include "pc/host/build_info.h"

namespace tumbla {

namespace {

constexpr pc::HelpRow kParameters[] = {
    {"path1", "the directory of DORINFO1.DEF, without a trailing slash"},
    {"path2", "the directory of tumbla.cfg (line 1 the port COM1 to COM4, line 2 the locked"},
    {"", "speed 1200 ... 38400 or NO)"},
};

constexpr pc::HelpRow kOptions[] = {
    {"--bulletin ans|txt|html FILE", "writes this month's top ten as a bulletin"},
    {"--bulletin ... --league", "the same for the league's top ten"},
    {"--league-keygen [DIR]", "makes the board's league keys in the door directory"},
    {"--league-sync DIR", "takes in and sends the league's packets"},
    {"--help", "this text"},
    {"--version", "the version, and whether telnet framing is built in"},
};

constexpr pc::HelpRow kExitCodes[] = {
    {"0", "the call ended: E, a finished game, the once-a-day refusal, time up, a lost"},
    {"", "carrier or SIGHUP (a local game's console too), N at the colour test"},
    {"64", "wrong command line: the syntax screen"},
    {"66", "Error #1: DORINFO1.DEF or tumbla.cfg missing or unreadable"},
    {"73", "the player file tumbla.dat cannot be written (the file or its directory), or"},
    {"", "cannot be read to its end: the caller cannot play, or the game is not recorded"},
    {"78", "a bad setting: a port in tumbla.cfg that is not COM1 to COM4 for a remote"},
    {"", "caller, or whose PC_COMn is not set; a locked speed on line 2 other than 1200,"},
    {"", "2400, 4800, 9600, 19200, 38400 or NO; a wrong PC_* value"},
    {"128+n", "ended by signal n (SIGTERM 143, SIGINT 130, SIGQUIT 131)"},
};

}  // namespace

std::string helpText() {
  return "Usage: tumbla <path1> <path2>\n"
         "       tumbla --bulletin ans|txt|html FILE [--league]\n"
         "       tumbla --league-keygen [DIR] | --league-sync DIR\n"
         "       tumbla --help | --version\n"
         "\n"
         "A five-dice door game. Run it from the door's own directory: the player file\n"
         "tumbla.dat, the carrier-loss log tumbla.log and the error log tumbla-error.log\n"
         "are kept there.\n"
         "\n" +
         pc::helpTable("Parameters:", kParameters) + "\n" + pc::helpTable("Options:", kOptions) + "\n" +
         pc::helpTable("Exit codes:", kExitCodes) +
         "Every failure also writes one line to stderr and to tumbla-error.log.\n"
         "\n" +
         pc::helpTable("The PC's settings (environment variables):", pc::pcSettingsHelp());
}

}  // namespace tumbla
