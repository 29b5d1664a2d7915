#pragma once
// A failure is told twice: one line on stderr, as in
//   tumbla: cannot write the player file /bbs/doors/tumbla/tumbla.dat: Permission denied
// and the same line, after the date, the time and the node, appended to the
// program's error log when that can be written:
//   12-22-2026 10:44:07 node 1 tumbla: cannot write the player file ...
// and, on a host, to the system log (syslog) under the program's name:
//   tumbla[4242]: node 1: cannot write the player file ...
// The screens a program shows stay as they are; this line is in addition.

#include <functional>
#include <string>
#include <string_view>

namespace pc {

class Clock;
class Dos;

class ErrorReport {
 public:
  ErrorReport(Clock& clock, const Dos& dos) : clock_(clock), dos_(dos) {}

  // The program's name, which starts every line ("tumbla").
  void setProgram(std::string program) { program_ = std::move(program); }
  // The log's DOS path ("tumbla-error.log"); empty: no log.
  void setLog(std::string dosPath) { log_ = std::move(dosPath); }
  // The node the run serves, once it is known.
  void setNode(std::string node) { node_ = std::move(node); }
  // Where the stderr line goes (the host's stderr unless a test takes it).
  void setStderr(std::function<void(std::string_view)> sink) { stderr_ = std::move(sink); }
  // Where the line goes besides: the host's system log (none unless set;
  // the sink adds the program's name).
  void setSystemLog(std::function<void(std::string_view)> sink) { systemLog_ = std::move(sink); }

  // "<program>: <text>" on stderr and in the log.
  void report(std::string_view text);
  // The lines reported so far (a program's tests read them).
  const std::string& reported() const { return reported_; }

 private:
  Clock& clock_;
  const Dos& dos_;
  std::string program_ = "program";
  std::string log_;
  std::string node_;
  std::function<void(std::string_view)> stderr_;
  std::function<void(std::string_view)> systemLog_;
  std::string reported_;
};

// "<what> <host path>: <reason>", the host path being the DOS path as the
// host names it (the directory made absolute), so the line says where.
std::string failureText(const Dos& dos, std::string_view what, std::string_view dosPath);

// "stopped by signal 15 (Terminated)", for the line of a program a signal
// ended.
std::string signalText(int signal);

// The host's absolute spelling of a DOS path, for messages: the file's own
// name when it exists (found without regard to case), else the path as
// the program gave it.
std::string hostPathForMessage(std::string_view dosPath);
std::string hostPathForMessage(const Dos& dos, std::string_view dosPath);

}  // namespace pc
