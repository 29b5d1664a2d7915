// Recording a finished game in the player file.
#include <algorithm>

#include "game/records/records.h"
#include "game/records/top_ten.h"
#include "pc/dos/error_report.h"
#include "pc/dos/file_lock.h"

namespace tumbla {

void foldGame(PlayerTable& table, std::string_view name, std::string_view today, long score) {
  score = std::max(score, 0L);
  PlayerRecord mine = makeRecord(name, today, score, score);
  const auto old =
      std::find_if(table.begin(), table.end(), [&](const PlayerRecord& r) { return r.playerName == name; });
  if (old != table.end()) {
    mine.bestGame = score > bestGameValue(*old) ? mine.bestGame : old->bestGame;
    mine.monthTotal = makeRecord(name, today, 0, monthTotalValue(*old) + score).monthTotal;
    table.erase(old);
  }
  const long total = monthTotalValue(mine);
  const auto place =
      std::find_if(table.begin(), table.end(), [&](const PlayerRecord& r) { return monthTotalValue(r) <= total; });
  table.insert(place, mine);
}

std::string recordGame(Terminal& term, const ScoreCard& card, const Records& records) {
  pc::Dos& dos = term.pc().dos();
  // The day the game ended: a game may run past midnight, and past the end
  // of a month that another node has already started afresh.
  term.currentDateText();
  const CountedString today = term.todayText();
  // The whole read, change and replace is one turn on a multi-node board:
  // two games that end together both count.
  pc::FileLock lock(dos);
  lock.lock(records.playerFile);  // unchecked: without a lock the game is still recorded
  PlayerTable table;
  std::string failure;
  // A file read only in part is never written back: the rest would be lost.
  if (readWholePlayerFile(dos, records.playerFile, table, failure) != pc::kDosOk) return failure;
  // A month may have turned while the game ran (or another node found the
  // file unreadable): the game then starts the new month's file.
  if (isNewMonth(table, today)) table.clear();
  foldGame(table, storedName(term.info().fullName()), today, card.grandTotal);
  // A file that cannot be written leaves the old one as it was.
  if (writePlayerFile(dos, records.playerFile, table) != pc::kDosOk) {
    return pc::failureText(dos, "cannot write the player file", records.playerFile);
  }
  return {};
}

}  // namespace tumbla
