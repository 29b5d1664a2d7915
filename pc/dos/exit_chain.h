#pragma once
// The chain of exit procedures that runs on every normal end of a program:
// an exit with a code, SIGTERM, SIGHUP, SIGINT or SIGQUIT. It is where the
// host terminal and the serial port are given back. A fatal signal (a
// crash) runs only what is safe in a signal handler: the saved terminal
// modes and modem lines of pc/dos/crash_restore.h, a fixed message, and the
// signal again with its default action, so the BBS sees a crash.

#include <csignal>
#include <functional>
#include <vector>

namespace pc {

// Thrown by the test terminator so an in-process program run ends in the test.
struct ProgramExit {
  int code;
};

class ExitChain {
 public:
  using Procedure = std::function<void()>;

  // Procedures run once, the last added first (as DOS ExitProc chains do).
  void add(Procedure procedure);

  // Runs the chain, then ends the program with `code`.
  [[noreturn]] void exit(int code);

  // What ends the process after the chain ran: by default the host's exit;
  // tests install one that throws ProgramExit.
  void setTerminator(std::function<void(int)> terminator) { terminator_ = std::move(terminator); }

  // Catches SIGTERM, SIGHUP, SIGINT and SIGQUIT, and the fatal signals.
  // A caught signal is taken at the next checkSignals(): the PC calls it
  // whenever the program touches the machine. `program` names the program
  // in the crash message ("tumbla").
  void catchSignals(const char* program = "program");
  // A program's own answer to a signal (the game treats SIGHUP as a lost
  // carrier); without one the program ends with exitCodeFor(signal).
  void onSignal(int signal, std::function<void()> handler);
  // 128 + the signal's number, unless a fixed code was set (tests).
  int exitCodeFor(int signal) const { return signalExitCode_ >= 0 ? signalExitCode_ : 128 + signal; }
  void setSignalExitCode(int code) { signalExitCode_ = code; }
  void checkSignals();
  // The signals the chain answers: a terminal keeps only these of its
  // signal keys (pc/host/host_keyboard.cpp).
  static constexpr int kCaughtSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

  // A descriptor that turns readable when a signal arrives, for poll().
  static int signalWakeFd();
  // Whether a caught signal waits for checkSignals(): a wait that cannot
  // watch the descriptor above looks here before it blocks.
  static bool signalPending();
  // Makes a signal pending as if the host had sent it (tests).
  static void raisePending(int signal);

  bool running() const { return running_; }
  // Runs the procedures without ending the program (an uncaught exception:
  // the program then aborts).
  void runProcedures();

 private:
  std::vector<Procedure> procedures_;
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  std::function<void(int)> terminator_;
  int signalExitCode_ = -1;
  bool running_ = false;
};

}  // namespace pc
