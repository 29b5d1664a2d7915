// Recording a finished game in the player file.
#include <algorithm>
#include <optional>

#include "game/records/records.h"
#include "game/records/top_ten.h"
#include "pc/dos/error_report.h"
#include "pc/dos/file_lock.h"

namespace tumbla {

GameFold::GameFold(std::string_view name, std::string_view today, long score, const PlayerRecord* old) : name_(name) {
  score = std::max(score, 0L);
  mine_ = makeRecord(name, today, score, score);
  if (old != nullptr) {
    mine_.bestGame = score > bestGameValue(*old) ? mine_.bestGame : old->bestGame;
    mine_.monthTotal = makeRecord(name, today, 0, monthTotalValue(*old) + score).monthTotal;
  }
  oldSkipped_ = old == nullptr;
  total_ = monthTotalValue(mine_);
}

void GameFold::take(const PlayerRecord& record, const std::function<void(const PlayerRecord&)>& out) {
  // The player's first record is the old one: it leaves its place.
  if (!oldSkipped_ && record.playerName == name_) {
    oldSkipped_ = true;
    return;
  }
  if (!placed_ && monthTotalValue(record) <= total_) {
    out(mine_);
    placed_ = true;
  }
  out(record);
}

void GameFold::finish(const std::function<void(const PlayerRecord&)>& out) {
  if (!placed_) out(mine_);
  placed_ = true;
}

void foldGame(PlayerTable& table, std::string_view name, std::string_view today, long score) {
  PlayerTable folded;
  folded.reserve(table.size() + 1);
  const auto push = [&folded](const PlayerRecord& r) { folded.push_back(r); };
  GameFold fold(name, today, score, findPlayer(table, name));
  for (const PlayerRecord& r : table) fold.take(r, push);
  fold.finish(push);
  table = std::move(folded);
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
  // Two passes under the lock, so that a month of any size costs no more
  // than a record at a time: the first finds the player's old record and
  // whether the file is this month's, the second writes the new file.
  const CountedString name = storedName(term.info().fullName());
  std::optional<PlayerRecord> old;
  bool thisMonth = false;
  std::string failure;
  // A file read only in part is never written back: the rest would be lost.
  const int readError = readPlayerRecords(
      dos, records.playerFile,
      [&](const PlayerRecord& r) {
        if (!old && r.playerName == name) old = r;
        thisMonth = thisMonth || sameMonth(r.lastPlayed, today);
        return true;
      },
      failure);
  if (readError != pc::kDosOk) return failure;
  // A month may have turned while the game ran (or another node found the
  // file unreadable): the game then starts the new month's file.
  if (!thisMonth) old.reset();
  GameFold fold(name, today, card.grandTotal, old ? &*old : nullptr);
  PlayerFileWriter out(dos);
  const auto write = [&out](const PlayerRecord& r) { out.add(r); };
  int error = out.begin(records.playerFile);
  if (error == pc::kDosOk && thisMonth) {
    error = readPlayerRecords(
        dos, records.playerFile,
        [&](const PlayerRecord& r) {
          fold.take(r, write);
          return true;
        },
        failure);
    if (error != pc::kDosOk) return failure;
  }
  fold.finish(write);
  // A file that cannot be written leaves the old one as it was.
  if (error != pc::kDosOk || out.commit() != pc::kDosOk) {
    return pc::failureText(dos, "cannot write the player file", records.playerFile);
  }
  return {};
}

}  // namespace tumbla
