#pragma once
// The PC assembled on the host from its settings (environment variables
// read once at start): PC_NAMES for the case of new file names, PC_CONSOLE
// for where the local screen goes ("tty", "none" or a terminal device).

#include <memory>
#include <string>

#include "pc/pc.h"

namespace pc {

class HostPc {
 public:
  // Builds the PC for `program` ("tumbla": the name its crash message and
  // failure lines start with), or fills `error` with a message naming the
  // wrong setting.
  static std::unique_ptr<HostPc> start(std::string& error, const char* program = "program");
  ~HostPc();

  Pc& pc() { return *pc_; }

 private:
  HostPc();
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<Pc> pc_;
};

}  // namespace pc
