#pragma once
// Files that belong together (a door's drop files) replaced as a set: a
// program that reads them after any stop of the writer, a kill or a power
// cut included, finds the whole old set, the whole new set, or none of
// it; never a file of one run beside a file of another.
//
// Every file is first written beside its old one. Then, under a lock on
// the directory:
//   1. a journal naming the new files (each with its size and a check of
//      its bytes) and the files they replace is written, and the new files
//      and the journal are flushed to the disk together;
//   2. the old files go, the first one added first;
//   3. the new files go in, the first one added last;
//   4. the journal goes.
// The first file added is the one a door looks for first (DORINFO1.DEF,
// PCBOARD.SYS): while the set is half-way, it is missing, so a door finds
// no set rather than a mixed one. Nothing old goes before step 1 is over,
// so a writer stopped before then left the old set whole. The next program
// to take the lock (recover(), and every commit()) finishes the set from a
// journal it finds, once every new file holds what the journal says (in
// its place or beside it), flushing what the stopped writer had not; a
// journal that is not whole, or whose new files a power cut left short,
// never stood: it goes, and the old set stays. A set of one file (and
// nothing dropped) needs no journal: flushed, it is renamed over its old
// file, taking the old spelling's place first where the name's spelling
// changes, so that one whole file stands under the name throughout.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/file_replace.h"
#include "pc/dos/files.h"

namespace pc {

class ReplacementSet {
 public:
  // `journalName`: the journal's file name in the set's directory.
  ReplacementSet(const Dos& dos, std::string journalName);
  ~ReplacementSet();
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // Takes the lock on the directory `dosDirectory` (a DOS directory and
  // its backslash, as joinPath(dir, "") gives it), held until the set is
  // destroyed, and finishes the set a stopped program left there.
  // `finished` says whether there was one. A missing directory holds
  // nothing to finish (0).
  int recover(std::string_view dosDirectory, bool* finished = nullptr);

  // Writes one file of the set beside its old one; the first error sticks.
  // Every file of a set lies in one directory.
  int add(std::string_view dosPath, std::string_view bytes, FileAccess access = FileAccess::everyone);
  // A file of the set that this run does not write: the old one goes with
  // the others, when the set goes in.
  void drop(std::string_view dosPath);
  // Puts the set in place; returns the first error. A failure before the
  // old files went leaves them as they were; one after it leaves none of
  // the set (the new files placed so far are taken out again).
  int commit();
  // Drops every file written; the old ones stay.
  void discard();
  bool empty() const { return files_.empty() && dropped_.empty(); }

 private:
  struct Written {
    std::unique_ptr<FileReplacement> file;
    std::string check;  // the journal's check of its bytes
  };
  void lockDirectory(const std::string& hostDir);
  // Flushes the set's directory, through the lock's descriptor where it
  // holds one; returns the host's error.
  int syncSetDirectory(const std::string& hostDir) const;
  // The set of one file, without a journal.
  int commitAlone();
  // Step 1: the journal written and flushed with every new file.
  int putJournal(const std::string& text, const std::string& hostDir, std::string& journal);
  const Dos& dos_;
  std::string journalName_;
  std::string dosDirectory_;  // with its backslash
  std::vector<Written> files_;
  std::vector<std::string> dropped_;  // DOS paths
  int lockFd_ = -1;
  std::string lockedDirectory_;     // the host directory lockFd_ is open on
  std::string recoveredDirectory_;  // a DOS directory recovered under the lock held
  int error_ = 0;
};

}  // namespace pc
