// One game a day: a caller whose record shows today's date is sent away.
#include "game/records/records.h"

namespace tumbla {

namespace {

void sendRefusal(Terminal& term) {
  using screen::sgr;
  screen::ScreenText()
      .clearFirst(screen::on(screen::lightGrey, screen::black))
      .colour(sgr("1;37"))
      .at(10, 25)
      .text("Sorry ")
      .text(shownName(term.info().callerFirstName).view())
      .text(" but you may only")
      .at(11, 25)
      .text("play ")
      .colour(sgr("1;33"))
      .text("Tumbla ")
      .colour(sgr("1;37"))
      .text("ONCE a day")
      .colour(sgr("1;34"))
      .at(12, 25)
      .text("Please try again tomorrow...")
      .resetAfter()
      .send(term);
}

}  // namespace

// Compares the date lookUpPlayer stored, so that call must come first. After a new month's restart
// playedThisMonth is true but the date is last month's or empty, so the caller still gets in.
bool checkOncePerDay(Terminal& term, const Records& records) {
  const PlayerLookup& found = records.lookup;
  if (!found.playedThisMonth || found.lastPlayedDate != term.todayText()) return true;
  sendRefusal(term);
  // Keeps the refusal on the caller's screen for a while, since the exit follows at once.
  term.delay(kRefusalHoldMs);
  term.pc().exit(0);
}

}  // namespace tumbla
