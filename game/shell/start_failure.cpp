#include "game/shell/start_failure.h"

#include <string>

#include "screen/text.h"

namespace tumbla {

namespace {

void showFailureLine(pc::Console& console, std::string_view failure) {
  console.textColor(15);
  console.textBackground(0);
  console.gotoXY(1, 1);
  console.writeLineDirect("tumbla: " + std::string(failure));
}

void sendCannotPlay(Terminal& term) {
  using screen::sgr;
  screen::ScreenText()
      .clearFirst(screen::on(screen::lightGrey, screen::black))
      .colour(sgr("1;37"))
      .at(10, 12)
      .text("Sorry ")
      .text(shownName(term.info().callerFirstName).view())
      .text(", but ")
      .colour(sgr("1;33"))
      .text("Tumbla ")
      .colour(sgr("1;37"))
      .text("cannot be played right now.")
      .at(11, 12)
      .text("Please tell the sysop, so that it can be put right.")
      .colour(sgr("1;34"))
      .at(12, 12)
      .text("Please try again later...")
      .resetAfter()
      .send(term);
}

}  // namespace

void endWithFailure(pc::Pc& pc, std::string_view failure, int exitCode) {
  pc::Console& console = pc.console();
  console.textBackground(0);
  console.clearScreen();
  showFailureLine(console, failure);
  pc.errors().report(failure);
  pc.exit(exitCode);
}

void refuseCall(Terminal& term, std::string_view failure, int exitCode) {
  pc::Pc& pc = term.pc();
  // Told first: a caller who hangs up at once ends the program.
  pc.errors().report(failure);
  const auto callerThere = [&term] { return term.info().isLocal() || term.link().carrierPresent(); };
  if (!callerThere()) pc.exit(exitCode);  // no one to tell; not a lost carrier to log either
  sendCannotPlay(term);
  showFailureLine(pc.console(), failure);
  term.forgetLocalWrite(1, 4);  // a long line takes more than one row
  // Held until read or until the caller is gone; a hang-up here is no
  // lost carrier to log, and the code stays the failure's.
  const std::int64_t deadline = pc.clock().monotonicMs() + kRefusalHoldMs;
  while (pc.clock().monotonicMs() < deadline && callerThere()) {
    pc.idle().waitUntil(deadline, false);
    pc.exits().checkSignals();
  }
  pc.exit(exitCode);
}

}  // namespace tumbla
