#include "pc/dos/exit_chain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace pc {

namespace {

// The one piece of machine state a signal handler may touch: which signals
// are pending, and a pipe that wakes poll() when one arrives.
volatile std::sig_atomic_t gPending[NSIG] = {};
int gWakePipe[2] = {-1, -1};
ExitChain* gFatalChain = nullptr;

void onCaughtSignal(int signal) {
  const int saved = errno;
  gPending[signal] = 1;
  if (gWakePipe[1] >= 0) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] auto n = ::write(gWakePipe[1], &byte, 1);
  }
  errno = saved;
}

// A crash still gives the terminal and the port back before the process dies.
void onFatalSignal(int signal) {
  ExitChain* chain = gFatalChain;
  gFatalChain = nullptr;
  if (chain != nullptr && !chain->running()) {
    chain->setTerminator([signal](int) {
      std::signal(signal, SIG_DFL);
      std::raise(signal);
      std::_Exit(128 + signal);
    });
    chain->exit(128 + signal);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void ensureWakePipe() {
  if (gWakePipe[0] >= 0) return;
  if (::pipe2(gWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) gWakePipe[0] = gWakePipe[1] = -1;
}

}  // namespace

void ExitChain::add(Procedure procedure) { procedures_.push_back(std::move(procedure)); }

void ExitChain::runProcedures() {
  running_ = true;
  while (!procedures_.empty()) {
    Procedure procedure = std::move(procedures_.back());
    procedures_.pop_back();
    procedure();
  }
  running_ = false;
}

void ExitChain::exit(int code) {
  if (!running_) runProcedures();
  if (terminator_) terminator_(code);
  std::fflush(nullptr);
  std::_Exit(code);
}

void ExitChain::catchSignals() {
  ensureWakePipe();
  struct sigaction caught {};
  caught.sa_handler = onCaughtSignal;
  sigemptyset(&caught.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &caught, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a closed link shows up as a failed write, not a dead door

  gFatalChain = this;
  struct sigaction fatal {};
  fatal.sa_handler = onFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND;
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(signal, &fatal, nullptr);
  std::set_terminate([] {
    if (ExitChain* chain = gFatalChain) {
      gFatalChain = nullptr;
      std::fputs("fatal error: the program ends\n", stderr);
      chain->exit(1);
    }
    std::abort();
  });
}

void ExitChain::onSignal(int signal, std::function<void()> handler) {
  for (auto& [sig, existing] : handlers_) {
    if (sig == signal) {
      existing = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(signal, std::move(handler));
}

void ExitChain::checkSignals() {
  if (gWakePipe[0] >= 0) {
    char drain[64];
    while (::read(gWakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
    if (!gPending[signal]) continue;
    gPending[signal] = 0;
    bool handled = false;
    for (auto& [sig, handler] : handlers_) {
      if (sig == signal && handler) {
        handler();
        handled = true;
      }
    }
    if (!handled) exit(signalExitCode_);
  }
}

int ExitChain::signalWakeFd() {
  ensureWakePipe();
  return gWakePipe[0];
}

void ExitChain::raisePending(int signal) {
  ensureWakePipe();  // so that the next wait sees it, as it sees a real signal
  onCaughtSignal(signal);
}

}  // namespace pc
