#pragma once
// Replacing a file in one step: the new contents go to a file of their own
// beside the old one, are flushed to the disk, and the new file is renamed
// over the old. A reader sees the old file or the new one, and a program
// killed while writing leaves the old file as it was.

#include <string>
#include <string_view>

#include "pc/dos/files.h"

namespace pc {

class FileReplacement {
 public:
  explicit FileReplacement(const Dos& dos) : dos_(dos) {}
  ~FileReplacement() { discard(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Starts the new file for dosPath (an existing file of that name in any
  // case, else a new name in the PC's naming case). A replaced file keeps
  // its permissions; a read-only file is not replaced (kAccessDenied).
  int begin(std::string_view dosPath, FileAccess access = FileAccess::everyone);
  // The first error sticks and is what commit() reports.
  int write(std::string_view bytes);
  // Flushes the new file and puts it in place of the old one; on any error
  // the new file is removed and the old one stays.
  int commit();
  // Drops the new file; the old one stays.
  void discard();

 private:
  const Dos& dos_;
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
};

// The whole replacement in one call.
int replaceFile(const Dos& dos, std::string_view dosPath, std::string_view bytes,
                FileAccess access = FileAccess::everyone);

}  // namespace pc
