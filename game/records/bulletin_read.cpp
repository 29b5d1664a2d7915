// Reading the month's top ten for a bulletin, and choosing its form.
#include "game/records/bulletin.h"
#include "game/records/record_date.h"
#include "pc/dos/file_lock.h"
#include "pc/dos/file_replace.h"

namespace tumbla {

std::optional<BulletinForm> bulletinForm(std::string_view word) {
  if (word == "ans") return BulletinForm::ansi;
  if (word == "txt") return BulletinForm::text;
  if (word == "html") return BulletinForm::html;
  return std::nullopt;
}

int readTopTen(const pc::Dos& dos, pc::Clock& clock, std::string_view playerFile, TopTenTable& top) {
  pc::FileLock lock(dos);
  const int error = lock.lockExisting(playerFile);
  if (error == pc::kFileNotFound) {
    top = topTenTable({});
    return pc::kDosOk;
  }
  if (error != pc::kDosOk) return error;
  // With the lock held, what a killed game left beside the file goes.
  pc::removeLeftovers(dos, playerFile);  // unchecked: tried again by every holder
  // The first ten records, and whether any record is this month's: the
  // game starts a new month's file at the month's first call; until then
  // the file still holds last month's players, who are not this month's
  // top ten.
  const std::string today = recordDate(clock.date());
  PlayerTable table;
  bool thisMonth = false;
  std::string failure;
  readPlayerRecords(
      dos, playerFile,
      [&](const PlayerRecord& r) {
        if (table.size() < static_cast<std::size_t>(kTopTenRows)) table.push_back(r);
        thisMonth = thisMonth || sameMonth(r.lastPlayed, today);
        return !thisMonth || table.size() < static_cast<std::size_t>(kTopTenRows);
      },
      failure);
  lock.unlock();
  if (!thisMonth) table.clear();
  top = topTenTable(table);
  return pc::kDosOk;
}

std::string bulletin(BulletinForm form, const TopTenTable& top) {
  switch (form) {
    case BulletinForm::ansi:
      return ansiBulletin(top);
    case BulletinForm::text:
      return textBulletin(top);
    case BulletinForm::html:
      return htmlBulletin(top);
  }
  return {};
}

}  // namespace tumbla
