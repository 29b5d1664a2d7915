#include "pc/dos/replacement_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos/host_dir.h"

namespace pc {

namespace {

// The journal, one line each:
//   replacement set
//   <new file's temporary name> TAB <name it goes in as>
//   - TAB <name of an old file that goes without a successor>
//   end
// Names only, all in the journal's own directory.
constexpr std::string_view kJournalHead = "replacement set";
constexpr std::string_view kJournalEnd = "end";
constexpr std::string_view kNoSuccessor = "-";

struct Entry {
  std::string temp;  // kNoSuccessor for a file that only goes
  std::string target;
  bool replaced() const { return temp != kNoSuccessor; }
};

std::string journalText(const std::vector<Entry>& entries) {
  std::string text(kJournalHead);
  text += '\n';
  for (const Entry& e : entries) text += e.temp + '\t' + e.target + '\n';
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
    Entry e{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
    if (!plainName(e.target)) return false;
    // A new file is always its target's name and a mark: the journal can
    // only put a file of the set in its own place.
    if (e.replaced() && (!plainName(e.temp) || !e.temp.starts_with(e.target + ".new-"))) return false;
    entries.push_back(std::move(e));
  }
  return false;
}

bool exists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// Removes every spelling of `name` in `dir` (names match without regard
// to case); `keepExact` spares the one spelled as `name`, which a rename
// is about to replace in one step.
int removeSpellings(const Dos& dos, const std::string& dir, const std::string& name, bool keepExact) {
  std::vector<std::string> doomed;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    // A directory this user may write but not list: the name as written.
    if (!keepExact && ::unlink(inDirectory(dir, name).c_str()) != 0 && errno != ENOENT) return dos.failed(errno);
    return kDosOk;
  }
  while (dirent* entry = ::readdir(d)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (keepExact && name == entry->d_name) continue;
    doomed.push_back(inDirectory(dir, entry->d_name));
  }
  ::closedir(d);  // read only: a failed close loses nothing
  for (const std::string& path : doomed) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return dos.failed(errno);
  }
  return kDosOk;
}

// Steps 2 to 4 for the entries of a journal in place; an entry whose new
// file is gone already went in. `placed` marks the entries renamed here.
int finishSet(const Dos& dos, const std::string& dir, const std::string& journal, const std::vector<Entry>& entries,
              std::vector<bool>& placed) {
  placed.assign(entries.size(), false);
  std::vector<bool> pending(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    pending[i] = !entries[i].replaced() || exists(inDirectory(dir, entries[i].temp));
  }
  const bool alone = entries.size() == 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!pending[i]) continue;
    if (int error = removeSpellings(dos, dir, entries[i].target, alone)) return error;
  }
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (!pending[i] || !entries[i].replaced()) continue;
    if (int fault = dos.takeFault(Dos::Op::rename)) return fault;
    const std::string temp = inDirectory(dir, entries[i].temp);
    if (::rename(temp.c_str(), inDirectory(dir, entries[i].target).c_str()) != 0) return dos.failed(errno);
    placed[i] = true;
  }
  // Only a disk that fails stops the set here; a directory some file
  // system will not sync (or this user may not open) is no reason to.
  if (syncDirectory(dir) == EIO) return dos.failed(EIO, kWriteFailed);
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return dos.failed(errno);
  // Unchecked: the set is whole; a journal that comes back after a crash
  // names new files that are gone, and finishing it changes nothing.
  syncDirectory(dir);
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
}

int ReplacementSet::recover(std::string_view dosDirectory, bool* finished) {
  if (finished != nullptr) *finished = false;
  const std::string journalDos = std::string(dosDirectory) + journalName_;
  std::string journal;
  {
    const int missing = dos_.resolveForCreate(journalDos, journal);
    if (missing == kPathNotFound) return kDosOk;
    if (missing != kDosOk) return missing;
  }
  const std::string dir = directoryOf(journal);
  lockDirectory(dir);
  if (dos_.resolveExisting(journalDos, journal) != kDosOk) {
    // Killed before its journal stood, a writer left the old set whole and
    // its new files beside it: they go.
    removeLeftoversIn(dir);
    return kDosOk;
  }
  std::string text;
  if (int error = readJournal(dos_, journalDos, text)) return error;
  std::vector<Entry> entries;
  if (!parseJournal(text, entries)) {
    // Not a set this code left: nothing it names is touched.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return dos_.failed(errno);
    return kDosOk;
  }
  std::vector<bool> placed;
  if (int error = finishSet(dos_, dir, journal, entries, placed)) return error;
  removeLeftoversIn(dir);
  if (finished != nullptr) *finished = true;
  return kDosOk;
}

int ReplacementSet::add(std::string_view dosPath, std::string_view bytes, FileAccess access) {
  if (error_ != 0) return error_;
  if (empty()) dosDirectory_ = dosDirectoryOf(dosPath);
  auto file = std::make_unique<FileReplacement>(dos_);
  if (int error = file->begin(dosPath, access)) return error_ = error;
  file->write(bytes);  // an error sticks: finishWriting reports it
  if (int error = file->finishWriting()) return error_ = error;
  files_.push_back(std::move(file));
  return kDosOk;
}

void ReplacementSet::drop(std::string_view dosPath) {
  if (empty()) dosDirectory_ = dosDirectoryOf(dosPath);
  dropped_.emplace_back(dosPath);
}

int ReplacementSet::commit() {
  if (error_ != 0 || empty()) {
    discard();
    return error_;
  }
  // A set some earlier program left half-way goes in first.
  if (int error = recover(dosDirectory_)) {
    discard();
    return error_ = error;
  }
  std::vector<Entry> entries;
  std::string dir;
  for (const auto& file : files_) {
    dir = directoryOf(file->target());
    entries.push_back({nameOf(file->temporary()), nameOf(file->target())});
  }
  for (const std::string& dosPath : dropped_) {
    std::string host;
    if (int error = dos_.resolveNewName(dosPath, host)) {
      discard();
      return error_ = error;
    }
    dir = directoryOf(host);
    entries.push_back({std::string(kNoSuccessor), nameOf(host)});
  }
  const std::string journalDos = dosDirectory_ + journalName_;
  if (int error = replaceFile(dos_, journalDos, journalText(entries))) {
    discard();
    return error_ = error;
  }
  std::string journal;
  dos_.resolveExisting(journalDos, journal);
  std::vector<bool> placed;
  const int error = finishSet(dos_, dir, journal, entries, placed);
  if (error != kDosOk) {
    // Part of the old set may be gone: none of the set stays rather than
    // a part of it. The journal goes first, so nothing finishes it later.
    ::unlink(journal.c_str());  // unchecked here and below: the failure is reported as it stands
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (placed[i]) ::unlink(inDirectory(dir, entries[i].target).c_str());
    }
    syncDirectory(dir);
    error_ = error;
  }
  for (const auto& file : files_) {
    if (!exists(file->temporary())) file->placedElsewhere();
  }
  discard();
  return error;
}

void ReplacementSet::discard() {
  files_.clear();
  dropped_.clear();
}

}  // namespace pc
