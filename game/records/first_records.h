#pragma once
// The first records of the player file as this program last read them. The
// file is read again, under its lock, only when it changed since: another
// file under the name, another size or another time. An unchanged file
// costs one look at its stamp instead of a read.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/records/player_file.h"
#include "pc/dos/file_stamp.h"
#include "pc/dos/files.h"

namespace tumbla {

class FirstRecords {
 public:
  // The first `count` records of the file at `path` (fewer when it holds
  // fewer; none when it is missing).
  const PlayerTable& read(const pc::Dos& dos, std::string_view path, std::size_t count);

 private:
  bool known_ = false;  // table_ is what the file held at stamp_
  std::string hostPath_;
  pc::FileStamp stamp_;
  std::size_t count_ = 0;
  PlayerTable table_;
};

}  // namespace tumbla
