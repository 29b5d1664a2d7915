#pragma once
// The call: the terminal (with the drop-file info it serves and the time
// watch) and the time warnings already given. The program entry owns it.

#include "game/serial/remote_link.h"
#include "game/shell/terminal.h"
#include "pc/pc.h"

namespace tumbla {

// Each warning is shown once, the first time its minute comes up.
struct TimeWarnings {
  bool three = false;
  bool two = false;
  bool one = false;
};

struct Call {
  Call(pc::Pc& pc, RemoteLink& link) : term(pc, link) {}

  Terminal term;
  TimeWarnings warned;
};

}  // namespace tumbla
