#include "game/records/first_records.h"

#include "pc/dos/file_lock.h"

namespace tumbla {

const PlayerTable& FirstRecords::read(const pc::Dos& dos, std::string_view path, std::size_t count) {
  pc::FileStamp now;
  if (known_ && count == count_ && pc::stampOf(hostPath_, now) && now == stamp_) return table_;
  known_ = false;
  pc::FileLock lock(dos);
  if (lock.lockExisting(path) == pc::kFileNotFound) {
    table_.clear();
    return table_;
  }
  // The stamp before the read: a change after it shows at the next look.
  // Without the lock (a file this program may not lock) the records are
  // read all the same, and read again next time.
  known_ = lock.held() && dos.resolveExisting(path, hostPath_) == pc::kDosOk && pc::stampOf(hostPath_, stamp_);
  count_ = count;
  table_ = readFirstRecords(dos, path, count);
  return table_;
}

}  // namespace tumbla
