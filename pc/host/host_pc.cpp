#include "pc/host/host_pc.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "pc/host/host_keyboard.h"
#include "pc/host/link_setting.h"
#include "pc/host/link_wiring.h"
#include "pc/host/memory_release.h"
#include "pc/host/presenter.h"
#include "pc/host/system_log.h"
#include "pc/machine/machine.h"

namespace pc {

struct HostPc::Parts {
  HostClock clock;
  Dos dos;
  Console console;
  ExitChain exits;
  HostIdle idle{clock, console, exits};
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Speaker> speaker;
  int consoleFd = -1;
  bool ownsConsoleFd = false;
  Machine machine{clock, idle};
  std::unique_ptr<LinkWiring> links;  // PC_COM1 to PC_COM4
};

HostPc::HostPc() : parts_(std::make_unique<Parts>()) {}

HostPc::~HostPc() {
  // Unchecked: the console was only written to, and every write was waited for.
  if (parts_ && parts_->ownsConsoleFd) ::close(parts_->consoleFd);
}

std::unique_ptr<HostPc> HostPc::start(std::string& error, const char* program) {
  shapeHeapForWaiting();
  std::unique_ptr<HostPc> host(new HostPc());
  Parts& p = *host->parts_;

  NameCase nameCase;
  if (!Dos::nameCaseFromSetting(std::getenv("PC_NAMES"), nameCase, error)) return nullptr;
  p.dos = Dos(nameCase);

  std::array<LinkSetting, 4> ports;
  if (!parseComSettings([](const char* name) { return std::getenv(name); }, ports, error)) return nullptr;
  // A port on the process's own stdin/stdout leaves no terminal for the
  // local screen unless PC_CONSOLE names one.
  const bool portOnStdio = std::any_of(ports.begin(), ports.end(),
                                       [](const LinkSetting& port) { return port.kind == LinkSetting::Kind::stdio; });

  const char* consoleSetting = std::getenv("PC_CONSOLE");
  std::string console = consoleSetting != nullptr ? consoleSetting : "";
  if (console.empty()) console = (!portOnStdio && ::isatty(STDOUT_FILENO)) ? "tty" : "none";
  if (console == "tty" && portOnStdio) {
    // The terminal the program runs in is the caller's line then.
    error =
        "PC_CONSOLE=tty: a port uses stdio, so this terminal is the caller's line: name the sysop's terminal device, or none";
    return nullptr;
  }
  if (console == "tty") {
    if (::isatty(STDOUT_FILENO)) p.consoleFd = STDOUT_FILENO;
  } else if (console != "none") {
    p.consoleFd = ::open(console.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (p.consoleFd < 0 || !::isatty(p.consoleFd)) {
      error = "PC_CONSOLE=" + console + " is not a terminal: use tty, none or a terminal device";
      if (p.consoleFd >= 0) ::close(p.consoleFd);  // never used: nothing to lose
      return nullptr;
    }
    p.ownsConsoleFd = true;
  }

  p.exits.catchSignals(program);
  p.links = LinkWiring::start(p.machine, p.idle, p.exits, error, ports);
  if (!p.links) return nullptr;

  if (p.consoleFd >= 0) {
    p.presenter = std::make_unique<Presenter>(p.consoleFd);
    p.console.setPresenter(p.presenter.get());
    Parts* parts = &p;
    // Added first, so it runs last: the screen is complete and the terminal
    // is back in its own mode when the program has gone.
    p.exits.add([parts] {
      parts->console.flush();
      parts->presenter->finish(parts->console.screen());
    });
    const int keyFd = p.ownsConsoleFd ? p.consoleFd : (::isatty(STDIN_FILENO) ? STDIN_FILENO : -1);
    if (keyFd >= 0) {
      auto keyboard = std::make_unique<HostKeyboard>(keyFd, p.clock, p.idle);
      keyboard->enterRawMode(p.exits);
      p.idle.setKeyboardFd(keyFd);
      p.keyboard = std::move(keyboard);
    }
    p.speaker = std::make_unique<BellSpeaker>(p.consoleFd);
  } else {
    p.speaker = std::make_unique<SilentSpeaker>();
    p.console.setWatched(false);
  }
  if (!p.keyboard) p.keyboard = std::make_unique<NoKeyboard>(p.clock, p.idle);
  p.console.setBell([speaker = p.speaker.get()] { speaker->sound(800, 0); });

  host->pc_ = std::make_unique<Pc>(p.clock, *p.keyboard, p.console, p.dos, *p.speaker, p.exits, p.idle);
  host->pc_->setMachine(p.machine);
  host->pc_->errors().setProgram(program);
  host->pc_->errors().setSystemLog(systemLogSink(program));
  return host;
}

}  // namespace pc
