#pragma once
// Replacing a file in one step: the new contents go to a file of their own
// beside the old one, are flushed to the disk, and the new file is renamed
// over the old. A reader sees the old file or the new one, and a program
// killed while writing leaves the old file as it was.
//
// The new file takes the name the PC's naming case gives (PC_NAMES): an
// old DOOR.SYS is replaced by door.sys, and no other spelling of the name
// is left beside it. The temporary files a killed program left behind are
// removed by the next replacement of the same file.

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

  // Starts the new file for dosPath. A replaced file keeps its permissions
  // and, where the program may give it (as root), its owner and group;
  // a read-only file, or one that is not a regular file, is not replaced
  // (kAccessDenied).
  // `tidy`: whether the temporary files of the name that a killed program
  // left are removed first (a caller that has just cleared the whole
  // directory of them, under its lock, need not look again).
  int begin(std::string_view dosPath, FileAccess access = FileAccess::everyone, bool tidy = true);
  // The first error sticks and is what commit() reports.
  int write(std::string_view bytes);
  // Starts writing the new file out to the disk without waiting for it:
  // the flushes of several files begun so overlap (finishWriting waits).
  void startWriteback();
  // Flushes the new file to the disk and closes it.
  int finishWriting();
  // Renames the finished file over the old one and removes the old
  // spellings of its name.
  int putInPlace();
  // Both; on any error the new file is removed and the old one stays.
  int commit();
  // Drops the new file; the old one stays.
  void discard();

  // The host path the file is written to, once begun.
  const std::string& target() const { return target_; }
  // The host path of the new file while it stands beside the old one.
  const std::string& temporary() const { return temp_; }
  // Someone else renamed the finished file into place (a ReplacementSet):
  // there is nothing left to drop.
  void placedElsewhere() { temp_.clear(); }

 private:
  const Dos& dos_;
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
  bool finished_ = false;
};

// Whether the file at dosPath could be replaced now, before anything
// depends on it: its directory can be written, and a file already there is
// a regular file that can be read and written. Permission bits count even
// for a user the host would let through (root): a file or directory made
// read-only is meant to stay as it is. Returns 0, or kAccessDenied with
// the reason kept in the DOS (lastReason).
int checkReplaceable(const Dos& dos, std::string_view dosPath);

// The whole replacement in one call.
int replaceFile(const Dos& dos, std::string_view dosPath, std::string_view bytes,
                FileAccess access = FileAccess::everyone);

// Removes the temporary files of dosPath's name that a killed program
// left beside it (their program no longer runs); the others' stay. Every
// replacement does this too; a program that holds the file's lock without
// replacing it calls it so that no leftover waits for the next write.
int removeLeftovers(const Dos& dos, std::string_view dosPath);
// The same for the temporary files of every name in a host directory.
void removeLeftoversIn(const std::string& hostDir);
// Whether a directory entry is such a leftover, of any name.
bool isLeftover(std::string_view entryName);
// Removes the leftover at hostPath if it is a regular file; unchecked:
// tried again next time.
void removeLeftover(const std::string& hostPath);

}  // namespace pc
