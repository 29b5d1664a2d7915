#pragma once
// An exclusive lock on a file, held while a program reads, changes and
// replaces it, so that several programs sharing one directory (the nodes of
// a multi-line BBS) take their turns. Readers that only read need no lock:
// a file replaced with FileReplacement is always whole.

#include <string>
#include <string_view>

#include "pc/dos/files.h"

namespace pc {

class FileLock {
 public:
  explicit FileLock(const Dos& dos) : dos_(dos) {}
  ~FileLock() { unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock on the file at dosPath, creating the file empty when
  // it is missing. The lock follows the name: when the holder before us put
  // a new file in place, the new file is the one locked.
  int lock(std::string_view dosPath);
  // The same without waiting: kAccessDenied while another program holds it.
  int tryLock(std::string_view dosPath);
  // Waits for the lock on the file at dosPath as lock() does, for a program
  // that only reads the file: a missing file is kFileNotFound, never
  // created, and a file it may read but not write is locked all the same.
  int lockExisting(std::string_view dosPath);
  void unlock();
  bool held() const { return fd_ >= 0; }

 private:
  int acquire(std::string_view dosPath, bool wait, bool create = true);
  const Dos& dos_;
  int fd_ = -1;
};

}  // namespace pc
