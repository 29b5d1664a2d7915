#pragma once
// The PC a program runs on: its clock, keyboard, console, DOS, speaker,
// exit chain and idle wait. A program is handed one and touches nothing
// of the host but through it. The host PC and the test PC assemble it.

#include <cstdint>

#include "pc/bios/console.h"
#include "pc/bios/keyboard.h"
#include "pc/bios/speaker.h"
#include "pc/dos/clock.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_chain.h"
#include "pc/dos/files.h"
#include "pc/host/idle.h"

namespace pc {

class Machine;

class Pc {
 public:
  Pc(Clock& clock, Keyboard& keyboard, Console& console, Dos& dos, Speaker& speaker, ExitChain& exits, Idle& idle)
      : clock_(clock),
        keyboard_(keyboard),
        console_(console),
        dos_(dos),
        speaker_(speaker),
        exits_(exits),
        idle_(idle),
        errors_(clock, dos) {}

  Clock& clock() { return clock_; }
  Keyboard& keyboard() { return keyboard_; }
  Console& console() { return console_; }
  Dos& dos() { return dos_; }
  ExitChain& exits() { return exits_; }
  Idle& idle() { return idle_; }
  // Where a failure is told: stderr and the program's error log.
  ErrorReport& errors() { return errors_; }
  // The serial hardware: I/O ports, interrupt flag, vectors (fitted by the
  // host and test PCs).
  Machine& machine() { return *machine_; }
  void setMachine(Machine& machine) { machine_ = &machine; }

  // Waits `ms` milliseconds; the links are served meanwhile and a signal
  // ends the wait (and the program).
  void delay(int ms);
  // A tone of `hz` for `ms`; returns when it has sounded.
  void tone(int hz, int ms);
  // Ends the program through the exit chain.
  [[noreturn]] void exit(int code) { exits_.exit(code); }

 private:
  Clock& clock_;
  Keyboard& keyboard_;
  Console& console_;
  Dos& dos_;
  Speaker& speaker_;
  ExitChain& exits_;
  Idle& idle_;
  ErrorReport errors_;
  Machine* machine_ = nullptr;
};

}  // namespace pc
