/*
 * One stat call fills the whole stamp, each time folded into a single nanosecond count.
 */
#include "pc/dos/file_stamp.h"

#include <sys/stat.h>

namespace pc {

namespace {

// Widened before multiplying, so a 32-bit time_t cannot overflow: 2 s and 5 ns give 2000000005.
std::int64_t nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

bool stampOf(const std::string& hostPath, FileStamp& stamp) {
  struct stat st{};
  // Follows a symbolic link to its target; on failure `stamp` keeps its old value.
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  stamp = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
           static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  return true;
}

}  // namespace pc
