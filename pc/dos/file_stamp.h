#pragma once
// Which file a host path leads to and how it stands: device, inode, size
// and the times of its last change, as the host reports them. The same
// stamp twice means the same file, unchanged between the two looks.

#include <cstdint>
#include <string>

namespace pc {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;  // the inode's change: a rewrite in place that kept the time

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of what is at `hostPath` now; false when nothing is there.
bool stampOf(const std::string& hostPath, FileStamp& stamp);

}  // namespace pc
