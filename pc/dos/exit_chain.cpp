#include "pc/dos/exit_chain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "pc/dos/crash_restore.h"

namespace pc {

namespace {

// The one piece of machine state a signal handler may touch: which signals
// are pending, and a pipe that wakes poll() when one arrives.
volatile std::sig_atomic_t gPending[NSIG] = {};
int gWakePipe[2] = {-1, -1};
ExitChain* gAbortChain = nullptr;

void onCaughtSignal(int signal) {
  const int saved = errno;
  gPending[signal] = 1;
  if (gWakePipe[1] >= 0) {
    const char byte = static_cast<char>(signal);
    // Unchecked: a full pipe already holds a wake-up, and the flag above
    // is what the wait looks at; a handler has nothing else to try.
    [[maybe_unused]] const ssize_t written = ::write(gWakePipe[1], &byte, 1);
  }
  errno = saved;
}

// The crash message, made before any crash: a handler may not format text.
char gCrashMessage[96] = "the program crashed\n";
std::size_t gCrashMessageLength = 20;

void prepareCrashMessage(const char* program) {
  std::size_t n = 0;
  auto put = [&n](const char* text) {
    while (*text != '\0' && n + 1 < sizeof gCrashMessage) gCrashMessage[n++] = *text++;
  };
  put(program);
  put(": crashed; the terminal and the port are given back\n");
  gCrashMessageLength = n;
}

// Only what is async-signal-safe: the saved modes and modem lines back, the
// fixed message, then the signal once more with its default action
// (SA_RESETHAND restored it). The signal stays blocked while its handler
// runs, so it is unblocked to take effect here and now.
void onFatalSignal(int signal) {
  crash::restoreAll();
  // Unchecked: a crashing program has no one else to tell.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, gCrashMessage, gCrashMessageLength);
  ::raise(signal);
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, signal);
  ::sigprocmask(SIG_UNBLOCK, &mask, nullptr);
  ::_exit(128 + signal);  // not reached: the signal's default action ends the process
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
  std::fflush(nullptr);  // unchecked: the exit code is already decided
  std::_Exit(code);
}

void ExitChain::catchSignals(const char* program) {
  ensureWakePipe();
  prepareCrashMessage(program);
  struct sigaction caught{};
  caught.sa_handler = onCaughtSignal;
  sigemptyset(&caught.sa_mask);
  // sigaction fails only for a signal number that does not exist.
  for (int signal : kCaughtSignals) ::sigaction(signal, &caught, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a closed link shows up as a failed write, not a dead door

  struct sigaction fatal{};
  fatal.sa_handler = onFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND;
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(signal, &fatal, nullptr);
  // An exception nobody caught is no signal: the whole chain may run, and
  // the program then aborts, so the BBS still sees a crash.
  gAbortChain = this;
  std::set_terminate([] {
    if (ExitChain* chain = gAbortChain) {
      gAbortChain = nullptr;
      // Unchecked: the program aborts whatever becomes of the message.
      std::fputs("fatal error: an exception nobody caught; the program aborts\n", stderr);
      if (!chain->running()) chain->runProcedures();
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
  for (int signal : kCaughtSignals) {
    if (!gPending[signal]) continue;
    gPending[signal] = 0;
    bool handled = false;
    for (auto& [sig, handler] : handlers_) {
      if (sig == signal && handler) {
        handler();
        handled = true;
      }
    }
    if (!handled) exit(exitCodeFor(signal));
  }
}

int ExitChain::signalWakeFd() {
  ensureWakePipe();
  return gWakePipe[0];
}

bool ExitChain::signalPending() {
  for (int signal : kCaughtSignals) {
    if (gPending[signal]) return true;
  }
  return false;
}

void ExitChain::raisePending(int signal) {
  ensureWakePipe();  // so that the next wait sees it, as it sees a real signal
  onCaughtSignal(signal);
}

}  // namespace pc
