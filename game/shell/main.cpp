// tumbla: the door game. The command line is the game's own; the PC it runs
// on is set up from the PC_* settings of the door script.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/serial/remote_link.h"
#include "game/serial/serial_port.h"
#include "game/shell/bulletin_command.h"
#include "game/shell/help_text.h"
#include "game/shell/league_command.h"
#include "game/shell/shell.h"
#include "game/shell/sysop_commands.h"
#include "pc/host/build_info.h"
#include "pc/host/host_pc.h"

int main(int argc, char** argv) {
  const std::vector<std::string> params(argv + 1, argv + argc);
  // The sysop's commands serve no call: no PC is set up for them.
  if (params.size() == 1 && (params[0] == "--help" || params[0] == "--version")) {
    const std::string text = params[0] == "--help" ? tumbla::helpText() : pc::versionText("tumbla");
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  if (tumbla::isLeagueCommand(params)) return tumbla::runLeagueCommand(params);
  if (!params.empty() && params[0] == "--bulletin") return tumbla::runBulletin(params);
  if (!params.empty() && tumbla::isSysopCommand(params[0])) return tumbla::runSysopCommand(params);
  std::string error;
  auto host = pc::HostPc::start(error, "tumbla");
  if (!host) return pc::reportFailedStart("tumbla", "tumbla-error.log", error);
  // The UART driver is the remote link. Its close goes into the exit chain
  // before anything else of the game runs, so every end of the program
  // gives the port back before the procedures installed earlier run.
  auto link = std::make_unique<tumbla::SerialPort>(host->pc().machine());
  host->pc().exits().add([port = link.get()] { port->closePort(); });
  // The player file, tumbla.log and a relative drop-file directory are
  // found from the directory the game was started in.
  host->pc().dos().setCurrentDirectory(pc::workingDirectory());
  // The run state, by who needs it: the call, the dice game, the records.
  // On the heap, so that main's frame is small: the stack below a waiting
  // node's frames is given back, with the pages the start-up touched there.
  auto call = std::make_unique<tumbla::Call>(host->pc(), *link);
  auto game = std::make_unique<tumbla::Game>();
  auto records = std::make_unique<tumbla::Records>();
  tumbla::startUp(*call, *game, *records, params);
}
