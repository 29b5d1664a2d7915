#include "pc/dos/replacement_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "pc/dos/host_dir.h"

namespace pc {

namespace {

// The journal, one line each:
//   replacement set
//   <new file's temporary name> TAB <name it goes in as> TAB <check>
//   - TAB <name of an old file that goes without a successor>
//   end
// Names only, all in the journal's own directory. The check is the new
// file's size and a 64-bit FNV-1a sum of its bytes in hex, TAB between:
// it tells a file that holds its whole bytes from one a power cut left
// short. A line without one, from a writer that flushed every new file
// before its journal stood, is taken as it stands.
constexpr std::string_view kJournalHead = "replacement set";
constexpr std::string_view kJournalEnd = "end";
constexpr std::string_view kNoSuccessor = "-";
constexpr std::size_t kLargestChecked = std::size_t{1} << 24;  // far above any drop file

struct Entry {
  std::string temp;  // kNoSuccessor for a file that only goes
  std::string target;
  std::string check;  // empty when the journal gives none
  bool replaced() const { return temp != kNoSuccessor; }
};

std::string checkOf(std::string_view bytes) {
  std::uint64_t sum = 14695981039346656037u;
  for (const unsigned char c : bytes) {
    sum ^= c;
    sum *= 1099511628211u;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
  return std::to_string(bytes.size()) + '\t' + hex;
}

bool wellFormedCheck(std::string_view check) {
  const std::size_t tab = check.find('\t');
  if (tab == 0 || tab == std::string_view::npos || check.size() != tab + 17) return false;
  return check.substr(0, tab).find_first_not_of("0123456789") == std::string_view::npos &&
         check.substr(tab + 1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string journalText(const std::vector<Entry>& entries) {
  std::string text(kJournalHead);
  text += '\n';
  for (const Entry& e : entries) {
    text += e.temp + '\t' + e.target;
    if (!e.check.empty()) text += '\t' + e.check;
    text += '\n';
  }
  text += kJournalEnd;
  text += '\n';
  return text;
}

bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// A journal that is not one this code wrote names nothing to touch.
bool parseJournal(std::string_view text, std::vector<Entry>& entries) {
  entries.clear();
  bool head = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (head) {
      if (line != kJournalHead) return false;
      head = false;
      continue;
    }
    if (line == kJournalEnd) return text.empty();
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view rest = line.substr(tab + 1);
    const std::size_t checkTab = rest.find('\t');
    Entry e{std::string(line.substr(0, tab)), std::string(rest.substr(0, checkTab)),
            checkTab == std::string_view::npos ? std::string() : std::string(rest.substr(checkTab + 1))};
    if (!plainName(e.target)) return false;
    // A new file is always its target's name and a mark: the journal can
    // only put a file of the set in its own place.
    if (e.replaced() && (!plainName(e.temp) || !e.temp.starts_with(e.target + ".new-"))) return false;
    if (checkTab != std::string_view::npos && (!e.replaced() || !wellFormedCheck(e.check))) return false;
    entries.push_back(std::move(e));
  }
  return false;
}

bool exists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// Whether the regular file at hostPath holds the bytes `check` describes.
bool holds(const std::string& hostPath, const std::string& check) {
  // Opened without waiting: a FIFO in a file's place holds nothing.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool readWhole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
                   static_cast<std::size_t>(st.st_size) <= kLargestChecked;
  std::string bytes(readWhole ? static_cast<std::size_t>(st.st_size) : 0, '\0');
  for (std::size_t at = 0; readWhole && at < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) readWhole = false;
    if (n > 0) at += static_cast<std::size_t>(n);
  }
  ::close(fd);  // read only: nothing to lose
  return readWhole && checkOf(bytes) == check;
}

// Removes every spelling of each pending entry's target in `dir` (names
// match without regard to case), entry by entry; `keepExact` spares the
// one spelled as the target, which a rename is about to replace in one
// step.
int removeSpellings(const Dos& dos, const std::string& dir, const std::vector<Entry>& entries,
                    const std::vector<bool>& pending, bool keepExact) {
  std::vector<std::vector<std::string>> doomed(entries.size());
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    // A directory this user may write but not list: the names as written.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (pending[i] && !keepExact) doomed[i].push_back(inDirectory(dir, entries[i].target));
    }
  } else {
    while (dirent* found = ::readdir(d)) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].target;
        if (!pending[i] || ::strcasecmp(found->d_name, name.c_str()) != 0) continue;
        if (!(keepExact && name == found->d_name)) doomed[i].push_back(inDirectory(dir, found->d_name));
      }
    }
    ::closedir(d);  // read only: a failed close loses nothing
  }
  for (const std::vector<std::string>& paths : doomed) {
    for (const std::string& path : paths) {
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) return dos.failed(errno);
    }
  }
  return kDosOk;
}

// Steps 2 to 4 for the entries of a journal in place and flushed; only
// the `pending` ones are still to go in. `placed` marks the entries
// renamed here. `sync` flushes the directory and gives the host's error.
template <typename SyncDirectory>
int finishSet(const Dos& dos, const std::string& dir, const std::string& journal, const std::vector<Entry>& entries,
              const std::vector<bool>& pending, std::vector<bool>& placed, SyncDirectory sync) {
  placed.assign(entries.size(), false);
  if (int error = removeSpellings(dos, dir, entries, pending, entries.size() == 1)) return error;
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (!pending[i] || !entries[i].replaced()) continue;
    if (int fault = dos.takeFault(Dos::Op::rename)) return fault;
    const std::string temp = inDirectory(dir, entries[i].temp);
    if (::rename(temp.c_str(), inDirectory(dir, entries[i].target).c_str()) != 0) return dos.failed(errno);
    placed[i] = true;
  }
  // The set is on the disk before its journal goes. Only a disk that
  // fails stops the set here; a directory some file system will not sync
  // (or this user may not open) is no reason to.
  if (sync() == EIO) return dos.failed(EIO, kWriteFailed);
  // The journal's going is left to the disk's own time: the set is whole
  // on the disk, and a journal a power cut brings back names new files
  // that are in place, holding what it says, and old ones that are gone
  // (or, where a file went in since, never stood): finishing it changes
  // nothing.
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return dos.failed(errno);
  return kDosOk;
}

int readJournal(const Dos& dos, const std::string& dosPath, std::string& text) {
  BinaryReader in(dos);
  if (int error = in.open(dosPath)) return error;
  char buffer[4096];
  for (;;) {
    std::size_t got = 0;
    if (int error = in.readSome(buffer, sizeof buffer, got)) return error;
    if (got == 0) return kDosOk;
    text.append(buffer, got);
    if (text.size() > 1 << 20) return kDosOk;  // not a journal of ours: it will not parse
  }
}

std::string dosDirectoryOf(std::string_view dosPath) {
  const std::size_t at = dosPath.find_last_of("\\/");
  return at == std::string_view::npos ? std::string() : std::string(dosPath.substr(0, at + 1));
}

}  // namespace

ReplacementSet::ReplacementSet(const Dos& dos, std::string journalName)
    : dos_(dos), journalName_(std::move(journalName)) {}

ReplacementSet::~ReplacementSet() {
  discard();
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

void ReplacementSet::lockDirectory(const std::string& hostDir) {
  if (lockFd_ >= 0) return;
  // A directory this user may write but not open for reading, or a file
  // system without locks: one writer at a time is then the door scripts'
  // to keep, as before.
  const int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return;
  }
  lockFd_ = fd;
  lockedDirectory_ = hostDir;
}

int ReplacementSet::syncSetDirectory(const std::string& hostDir) const {
  if (lockFd_ >= 0 && hostDir == lockedDirectory_) return ::fsync(lockFd_) == 0 ? 0 : errno;
  return syncDirectory(hostDir);
}

int ReplacementSet::recover(std::string_view dosDirectory, bool* finished) {
  if (finished != nullptr) *finished = false;
  const std::string journalDos = std::string(dosDirectory) + journalName_;
  std::string journal;
  {
    const int missing = dos_.resolveNewName(journalDos, journal);
    if (missing == kPathNotFound) return kDosOk;
    if (missing != kDosOk) return missing;
  }
  const std::string dir = directoryOf(journal);
  lockDirectory(dir);
  // One look at the directory, under the lock: the journal, in any
  // spelling (the exact one first), and the leftovers beside it.
  const std::string journalName = nameOf(journal);
  std::string found;
  std::vector<std::string> leftovers;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* entry = ::readdir(d)) {
      if (::strcasecmp(entry->d_name, journalName.c_str()) == 0) {
        if (found.empty() || journalName == entry->d_name) found = entry->d_name;
      } else if (isLeftover(entry->d_name)) {
        leftovers.push_back(inDirectory(dir, entry->d_name));
      }
    }
    ::closedir(d);  // read only: a failed close loses nothing
  } else if (exists(journal)) {
    found = journalName;  // a directory this user may not list: the name as written
  }
  if (found.empty()) {
    // Stopped before its journal stood, a writer left the old set whole and
    // its new files beside it: they go.
    for (const std::string& path : leftovers) removeLeftover(path);
    if (lockFd_ >= 0 && dir == lockedDirectory_) recoveredDirectory_ = dosDirectory;
    return kDosOk;
  }
  journal = inDirectory(dir, found);
  std::string text;
  if (int error = readJournal(dos_, journalDos, text)) return error;
  std::vector<Entry> entries;
  // A new file that holds what the journal says counts where it stands:
  // beside its old one it is still to go in, in its place it went in. Any
  // other, and the journal never stood: a power cut took what was being
  // flushed with it, before anything old went.
  bool stood = parseJournal(text, entries);
  std::vector<bool> pending(entries.size());
  for (std::size_t i = 0; stood && i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!e.replaced()) {
      pending[i] = true;
      continue;
    }
    const std::string temp = inDirectory(dir, e.temp);
    pending[i] = exists(temp);
    if (!e.check.empty()) stood = holds(pending[i] ? temp : inDirectory(dir, e.target), e.check);
  }
  if (!stood) {
    // Not a set this code left whole: nothing it names is touched.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return dos_.failed(errno);
    removeLeftoversIn(dir);
    return kDosOk;
  }
  // What the stopped writer may not have flushed yet, before anything old
  // goes.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!pending[i] || !entries[i].replaced()) continue;
    if (syncFile(inDirectory(dir, entries[i].temp)) == EIO) return dos_.failed(EIO, kWriteFailed);
  }
  if (syncFile(journal) == EIO || syncSetDirectory(dir) == EIO) return dos_.failed(EIO, kWriteFailed);
  std::vector<bool> placed;
  if (int error = finishSet(dos_, dir, journal, entries, pending, placed, [&] { return syncSetDirectory(dir); })) {
    return error;
  }
  removeLeftoversIn(dir);
  if (lockFd_ >= 0 && dir == lockedDirectory_) recoveredDirectory_ = dosDirectory;
  if (finished != nullptr) *finished = true;
  return kDosOk;
}

int ReplacementSet::add(std::string_view dosPath, std::string_view bytes, FileAccess access) {
  if (error_ != 0) return error_;
  if (empty()) dosDirectory_ = dosDirectoryOf(dosPath);
  auto file = std::make_unique<FileReplacement>(dos_);
  // The directory's leftovers go under the lock, before the set goes in.
  if (int error = file->begin(dosPath, access, false)) return error_ = error;
  if (int error = file->write(bytes)) return error_ = error;
  // Flushed with the journal at commit(); writing it out starts now.
  file->startWriteback();
  files_.push_back({std::move(file), checkOf(bytes)});
  return kDosOk;
}

void ReplacementSet::drop(std::string_view dosPath) {
  if (empty()) dosDirectory_ = dosDirectoryOf(dosPath);
  dropped_.emplace_back(dosPath);
}

int ReplacementSet::putJournal(const std::string& text, const std::string& hostDir, std::string& journal) {
  const std::string journalDos = dosDirectory_ + journalName_;
  if (int fault = dos_.takeFault(Dos::Op::create)) return fault;
  if (int error = dos_.resolveNewName(journalDos, journal)) return error;
  // Written in its place at once: one stopped while writing it left a
  // journal that is not whole, and one a power cut stopped before the
  // flush below was over left one whose new files are not all there;
  // neither stands (recover()). Under the lock the name is free; whatever
  // took it since (a link to another file) is not followed or touched.
  const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return dos_.failed(errno);
  int error = dos_.takeFault(Dos::Op::write);
  for (std::string_view rest = text; error == kDosOk && !rest.empty();) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = dos_.failed(n < 0 ? errno : ENOSPC, kWriteFailed);
    if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == kDosOk) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // unchecked: a hint
  // Every new file's writing began when it was added: their flushes and
  // the journal's overlap.
  for (const Written& w : files_) {
    const int flushed = w.file->finishWriting();
    if (error == kDosOk) error = flushed;
  }
  if (error == kDosOk && ::fsync(fd) != 0) error = dos_.failed(errno, kWriteFailed);
  if (::close(fd) != 0 && error == kDosOk) error = dos_.failed(errno, kWriteFailed);
  // The journal's name, before anything old goes.
  if (error == kDosOk && syncSetDirectory(hostDir) == EIO) error = dos_.failed(EIO, kWriteFailed);
  if (error != kDosOk) ::unlink(journal.c_str());  // unchecked: the failure is reported as it stands
  return error;
}

int ReplacementSet::commit() {
  if (error_ != 0 || empty()) {
    discard();
    return error_;
  }
  // A set some earlier program left half-way goes in first; under the lock
  // held since this set's own recover() of the directory, none can be.
  if (lockFd_ < 0 || recoveredDirectory_ != dosDirectory_) {
    if (int error = recover(dosDirectory_)) {
      discard();
      return error_ = error;
    }
  }
  if (files_.size() == 1 && dropped_.empty()) return commitAlone();
  std::vector<Entry> entries;
  std::string dir;
  for (const Written& w : files_) {
    dir = directoryOf(w.file->target());
    entries.push_back({nameOf(w.file->temporary()), nameOf(w.file->target()), w.check});
  }
  for (const std::string& dosPath : dropped_) {
    std::string host;
    if (int error = dos_.resolveNewName(dosPath, host)) {
      discard();
      return error_ = error;
    }
    dir = directoryOf(host);
    entries.push_back({std::string(kNoSuccessor), nameOf(host), std::string()});
  }
  std::string journal;
  if (int error = putJournal(journalText(entries), dir, journal)) {
    recoveredDirectory_.clear();
    discard();
    return error_ = error;
  }
  std::vector<bool> placed;
  const std::vector<bool> pending(entries.size(), true);
  const int error = finishSet(dos_, dir, journal, entries, pending, placed, [&] { return syncSetDirectory(dir); });
  if (error != kDosOk) {
    // Part of the old set may be gone: none of the set stays rather than
    // a part of it. The journal goes first, so nothing finishes it later.
    ::unlink(journal.c_str());  // unchecked here and below: the failure is reported as it stands
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (placed[i]) ::unlink(inDirectory(dir, entries[i].target).c_str());
    }
    syncSetDirectory(dir);
    recoveredDirectory_.clear();
    error_ = error;
  }
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (placed[i]) files_[i].file->placedElsewhere();
  }
  discard();
  return error;
}

int ReplacementSet::commitAlone() {
  FileReplacement& file = *files_.front().file;
  const std::string dir = directoryOf(file.target());
  const std::string name = nameOf(file.target());
  int error = file.finishWriting();
  // The old file's spellings: one stays until the new file takes its
  // place in one step (the new file's own spelling where it is there).
  std::vector<std::string> others;
  std::string kept;
  if (error == kDosOk) {
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* entry = ::readdir(d)) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (kept.empty() || name == entry->d_name) {
          if (!kept.empty()) others.push_back(kept);
          kept = entry->d_name;
        } else {
          others.push_back(entry->d_name);
        }
      }
      ::closedir(d);  // read only: a failed close loses nothing
    }
    // A directory this user may write but not list: over the name as written.
    if (kept.empty()) kept = name;
  }
  for (const std::string& other : others) {
    if (error == kDosOk && ::unlink(inDirectory(dir, other).c_str()) != 0 && errno != ENOENT)
      error = dos_.failed(errno);
  }
  if (error == kDosOk) error = dos_.takeFault(Dos::Op::rename);
  if (error == kDosOk && ::rename(file.temporary().c_str(), inDirectory(dir, kept).c_str()) != 0) {
    error = dos_.failed(errno);
  }
  if (error == kDosOk) {
    file.placedElsewhere();
    // Unchecked: the new file is in place whole, under the old spelling
    // if this rename fails.
    if (kept != name) ::rename(inDirectory(dir, kept).c_str(), file.target().c_str());
    // Only a disk that fails is an error here; the new file then goes
    // again, as a set's files do.
    if (syncSetDirectory(dir) == EIO) {
      error = dos_.failed(EIO, kWriteFailed);
      ::unlink(inDirectory(dir, kept).c_str());  // unchecked: the failure is reported as it stands
      ::unlink(file.target().c_str());
    }
  }
  if (error != kDosOk) error_ = error;
  discard();
  return error;
}

void ReplacementSet::discard() {
  files_.clear();
  dropped_.clear();
}

}  // namespace pc
