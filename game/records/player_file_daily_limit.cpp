// One game a day: a caller whose record shows today's date is sent away.
#include "game/records/records.h"

namespace tumbla {

namespace {

void sendRefusal(Terminal& term) {
  term.sendText("\x1b[2J");
  term.sendText("\x1b[1;37m\x1b[10;25HSorry " + shownName(term.info().callerFirstName).str() + " but you may only");
  term.sendText("\x1b[1;37m\x1b[11;25Hplay \x1b[1;33mTumbla ");
  term.sendText("\x1b[1;37mONCE a day");
  term.sendText("\x1b[1;34m\x1b[12;25HPlease try again tomorrow...");
  term.sendText("\x1b[0m");
}

}  // namespace

bool checkOncePerDay(Terminal& term, const Records& records) {
  const PlayerLookup& found = records.lookup;
  if (!found.playedThisMonth || found.lastPlayedDate != term.todayText()) return true;
  sendRefusal(term);
  term.delay(5000);
  term.pc().exit(0);
}

}  // namespace tumbla
