#pragma once
// The chain of exit procedures that runs on every end of a program: a normal
// end, an exit with a code, a fatal error, SIGTERM, SIGHUP or SIGINT. It is
// where the host terminal and the serial port are given back.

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

  // Catches SIGTERM, SIGHUP and SIGINT (and runs the chain on fatal errors).
  // A caught signal is taken at the next checkSignals(): the PC calls it
  // whenever the program touches the machine.
  void catchSignals();
  // A program's own answer to a signal (the game treats SIGHUP as a lost
  // carrier); without one the program ends with signalExitCode().
  void onSignal(int signal, std::function<void()> handler);
  void setSignalExitCode(int code) { signalExitCode_ = code; }
  int signalExitCode() const { return signalExitCode_; }
  void checkSignals();

  // A descriptor that turns readable when a signal arrives, for poll().
  static int signalWakeFd();
  // Makes a signal pending as if the host had sent it (tests).
  static void raisePending(int signal);

  bool running() const { return running_; }

 private:
  void runProcedures();
  std::vector<Procedure> procedures_;
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  std::function<void(int)> terminator_;
  int signalExitCode_ = 0;
  bool running_ = false;
};

}  // namespace pc
