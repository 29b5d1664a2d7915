// The start-up's look into the player file: the caller's record, the two
// best games the board shows, and the restart of a new month's file.
#include <optional>

#include "game/records/player_file.h"
#include "game/records/records.h"
#include "pc/dos/error_report.h"
#include "pc/dos/file_lock.h"
#include "pc/dos/file_replace.h"

namespace tumbla {

namespace {

constexpr std::string_view kNoBestGame = "-0-";

}  // namespace

std::string lookUpPlayer(Terminal& term, Records& records) {
  term.currentDateText();
  const CountedString today = term.todayText();
  const CountedString name = storedName(term.info().fullName());
  pc::Dos& dos = term.pc().dos();
  PlayerLookup& found = records.lookup;
  found = PlayerLookup{};

  // Held while a new month's file is put in place, so that a game another
  // node records meanwhile is not lost. Without a lock the lookup still runs.
  pc::FileLock lock(dos);
  // Unchecked, as said; with the lock held, the new files a killed game
  // left beside the player file go, whatever this call then does.
  if (lock.lock(records.playerFile) == pc::kDosOk) pc::removeLeftovers(dos, records.playerFile);
  // One pass, record by record: a month of any size costs a record's room.
  std::optional<PlayerRecord> mine;
  std::optional<CountedString> bestGame;  // the highest among the first ten, as stored
  long bestValue = -1;
  CountedString firstLastPlayed;
  bool anyRecord = false;
  bool thisMonth = false;
  int seen = 0;
  std::string failure;
  const int error = readPlayerRecords(
      dos, records.playerFile,
      [&](const PlayerRecord& r) {
        if (!anyRecord) firstLastPlayed = r.lastPlayed;
        anyRecord = true;
        if (seen++ < 10 && bestGameValue(r) > bestValue) {
          bestValue = bestGameValue(r);
          bestGame = r.bestGame;
        }
        if (!mine && r.playerName == name) mine = r;
        thisMonth = thisMonth || sameMonth(r.lastPlayed, today);
        return true;
      },
      failure);
  if (error != pc::kDosOk) return failure;

  // The month's best game is taken from the file as found, so the first
  // caller of a month still sees last month's.
  if (bestGame) found.monthBestText = *bestGame;

  if (!thisMonth) {
    // The month starts with an empty file: a caller is written in only by
    // a finished game, so one who leaves before the end may come back
    // today, and the top ten holds no one who did not play. A restart
    // happens only under the lock and only when no record of this month
    // is there, so it never takes a game another node recorded. The
    // caller counts as having last month's date.
    found.playedThisMonth = true;
    if (mine) {
      found.lastPlayedDate = mine->lastPlayed;
    } else if (anyRecord) {
      found.lastPlayedDate = firstLastPlayed;
    }
    found.yourBestText = kNoBestGame;
    // Unchecked: a file that cannot be written now is started afresh at a
    // later call; what the caller is shown stands either way.
    writePlayerFile(dos, records.playerFile, {});
    return {};
  }
  found.playedThisMonth = mine.has_value();
  found.lastPlayedDate = mine ? mine->lastPlayed : CountedString();
  found.yourBestText = mine ? mine->bestGame : CountedString(kNoBestGame);
  return {};
}

std::string checkPlayerFile(pc::Dos& dos, const Records& records) {
  if (pc::checkReplaceable(dos, records.playerFile) == pc::kDosOk) return {};
  return pc::failureText(dos, "cannot write the player file", records.playerFile);
}

}  // namespace tumbla
