#include "pc/dos/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace pc {

int dosErrorFromErrno(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return kAccessDenied;
    default:
      return kWriteFailed;
  }
}

std::string workingDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path += '\\';
  path += name;
  return path;
}

bool Dos::nameCaseFromSetting(const char* value, NameCase& out, std::string& error) {
  if (value == nullptr || std::strcmp(value, "lower") == 0) {
    out = NameCase::lower;
  } else if (std::strcmp(value, "upper") == 0) {
    out = NameCase::upper;
  } else if (std::strcmp(value, "asis") == 0) {
    out = NameCase::asis;
  } else {
    error = std::string("PC_NAMES=") + value + " is not a naming case: use lower, upper or asis";
    return false;
  }
  return true;
}

namespace {

// The host's usual reason for a DOS error, for a fault injected without one.
int usualErrno(int dosError) {
  switch (dosError) {
    case kFileNotFound:
    case kPathNotFound:
      return ENOENT;
    case kTooManyOpenFiles:
      return EMFILE;
    case kAccessDenied:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

int Dos::takeFault(Op op, std::size_t* bytesFirst) const {
  Fault& fault = faults_[static_cast<int>(op)];
  if (fault.dosError != 0 && fault.after > 0) {
    --fault.after;
    return kDosOk;
  }
  const Fault taken = fault;
  fault = {};
  if (bytesFirst != nullptr) *bytesFirst = taken.bytesFirst;
  if (taken.dosError == 0) return kDosOk;
  return failed(taken.hostErrno != 0 ? taken.hostErrno : usualErrno(taken.dosError), taken.dosError);
}

int Dos::failed(int hostErrno, int dosError) const {
  lastErrno_ = hostErrno;
  lastReason_.clear();
  return dosError != 0 ? dosError : dosErrorFromErrno(hostErrno);
}

int Dos::failedFor(std::string reason, int dosError) const {
  lastErrno_ = 0;
  lastReason_ = std::move(reason);
  return dosError;
}

std::string Dos::lastReason() const {
  if (!lastReason_.empty()) return lastReason_;
  return lastErrno_ != 0 ? std::strerror(lastErrno_) : std::string();
}

namespace {

// Keeps the reason of the last failure over a lookup that may miss: a
// question such as "is it there?" is no failure to report.
class ReasonKept {
 public:
  explicit ReasonKept(const Dos& dos) : dos_(dos), errno_(dos.lastErrno()), reason_(dos.lastReason()) {}
  ~ReasonKept() {
    if (errno_ != 0) {
      dos_.failed(errno_);
    } else {
      dos_.failedFor(reason_, 0);
    }
  }

 private:
  const Dos& dos_;
  int errno_;
  std::string reason_;
};

}  // namespace

int removeFile(const Dos& dos, std::string_view dosPath) {
  std::string host;
  {
    ReasonKept kept(dos);
    if (dos.resolveExisting(dosPath, host) != kDosOk) return kDosOk;
  }
  if (::unlink(host.c_str()) != 0 && errno != ENOENT) return dos.failed(errno);
  return kDosOk;
}

namespace {

// DOS paths use backslashes; the host's use slashes. Both are accepted.
std::vector<std::string> components(std::string_view dosPath, bool& absolute) {
  std::vector<std::string> parts;
  absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  std::string part;
  for (char c : dosPath) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string joinHost(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base == "/") return "/" + name;
  return base + "/" + name;
}

bool exists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

bool isDirectory(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` whose name matches `name` without regard to case: the
// exact name first, then the first in the directory's order.
bool findEntry(const std::string& dir, const std::string& name, std::string& found) {
  if (name == "." || name == "..") {
    found = name;
    return true;
  }
  if (exists(joinHost(dir.empty() ? "." : dir, name))) {
    found = name;
    return true;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool matched = false;
  while (dirent* entry = ::readdir(d)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      matched = true;
      break;
    }
  }
  ::closedir(d);  // read only: a failed close loses nothing
  return matched;
}

// Resolves every component but the last, from `current` when the path is
// relative; fills `dir` with the host path of the directory. Returns 0 or
// kPathNotFound.
int resolveDirectory(const std::vector<std::string>& parts, bool absolute, const std::string& current,
                     std::string& dir) {
  dir = absolute ? "/" : current;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string found;
    if (!findEntry(dir, parts[i], found)) return kPathNotFound;
    dir = joinHost(dir, found);
    if (!isDirectory(dir)) return kPathNotFound;
  }
  return kDosOk;
}

std::string inCase(std::string name, NameCase nameCase) {
  for (char& c : name) {
    if (nameCase == NameCase::lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (nameCase == NameCase::upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// Opens an existing file (found without regard to case) for reading.
int openForReading(const Dos& dos, std::string_view dosPath, std::FILE*& file) {
  if (int fault = dos.takeFault(Dos::Op::open)) return fault;
  std::string host;
  if (int error = dos.resolveExisting(dosPath, host)) return error;
  if (isDirectory(host)) return dos.failed(EISDIR);
  // Opened without waiting, so that a FIFO in a file's place is refused
  // instead of holding the program up.
  const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return dos.failed(errno);
  // On the paths that give up below, the descriptor was only opened: its
  // close cannot lose anything, and the failure reported is the one above.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return dos.failedFor(kNotARegularFile, kAccessDenied);
  }
  // A regular file never waits, so a failure to clear the flag changes nothing.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    return dos.failed(error);
  }
  return kDosOk;
}

}  // namespace

int Dos::resolveParent(std::string_view dosPath, std::string& dir, std::string& name) const {
  bool absolute = false;
  const auto parts = components(dosPath, absolute);
  if (parts.empty()) return failed(ENOENT, kPathNotFound);
  if (int error = resolveDirectory(parts, absolute, currentDirectory_, dir)) return failed(ENOENT, error);
  name = parts.back();
  return kDosOk;
}

int Dos::resolveExisting(std::string_view dosPath, std::string& hostPath) const {
  std::string dir, name, found;
  if (int error = resolveParent(dosPath, dir, name)) return error;
  if (!findEntry(dir, name, found)) return failed(ENOENT, kFileNotFound);
  hostPath = joinHost(dir, found);
  return kDosOk;
}

int Dos::resolveForCreate(std::string_view dosPath, std::string& hostPath) const {
  std::string dir, name, found;
  if (int error = resolveParent(dosPath, dir, name)) return error;
  if (!findEntry(dir, name, found)) found = inCase(name, nameCase_);
  hostPath = joinHost(dir, found);
  return kDosOk;
}

namespace {

// A DOS wildcard match without regard to case: ? is any one character, *
// any run of them.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (matchesPattern(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  const bool same = pattern[0] == '?' ||
                    ::tolower(static_cast<unsigned char>(pattern[0])) == ::tolower(static_cast<unsigned char>(name[0]));
  return same && matchesPattern(name.substr(1), pattern.substr(1));
}

}  // namespace

bool Dos::directoryExists(std::string_view dosPath) const {
  std::string host;
  return resolveExisting(dosPath, host) == kDosOk && isDirectory(host);
}

std::vector<std::string> Dos::findFiles(std::string_view dosDirectory, std::string_view pattern) const {
  std::string host = currentDirectory_.empty() ? "." : currentDirectory_;
  if (!dosDirectory.empty() && resolveExisting(dosDirectory, host) != kDosOk) return {};
  std::vector<std::string> names;
  DIR* d = ::opendir(host.c_str());
  if (d == nullptr) return names;
  while (dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (matchesPattern(name, pattern) && !isDirectory(joinHost(host, name))) names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

int Dos::resolveNewName(std::string_view dosPath, std::string& hostPath) const {
  std::string dir, name;
  if (int error = resolveParent(dosPath, dir, name)) return error;
  hostPath = joinHost(dir, inCase(name, nameCase_));
  return kDosOk;
}

bool fileExists(const Dos& dos, std::string_view dosPath) {
  ReasonKept kept(dos);
  std::string host;
  return dos.resolveExisting(dosPath, host) == kDosOk && !isDirectory(host);
}

// --- TextReader ---

int TextReader::open(std::string_view dosPath) {
  close();
  return openForReading(dos_, dosPath, file_);
}

int TextReader::next() {
  if (pushedBack_ >= 0) {
    const int c = pushedBack_;
    pushedBack_ = -1;
    return c;
  }
  if (file_ == nullptr || stopped_) return EOF;
  const int c = std::getc(file_);
  if (c == 0x1A) stopped_ = true;  // Ctrl-Z ends a DOS text file
  return stopped_ ? EOF : c;
}

bool TextReader::atEnd() {
  const int c = next();
  if (c == EOF) return true;
  pushedBack_ = c;
  return false;
}

CountedString TextReader::readLine() {
  CountedString line;
  for (;;) {
    const int c = next();
    if (c == EOF) break;
    if (c == '\r') {
      const int after = next();
      if (after != '\n' && after != EOF) pushedBack_ = after;
      break;
    }
    if (c == '\n') break;
    if (line.size() < CountedString::kCapacity) line += static_cast<char>(c);
  }
  return line;
}

void TextReader::close() {
  if (file_ != nullptr) std::fclose(file_);  // read only: a failed close loses nothing
  file_ = nullptr;
  pushedBack_ = -1;
  stopped_ = false;
}

// --- FileWriter ---

int FileWriter::openWith(std::string_view dosPath, const char* mode, FileAccess access, Dos::Op op) {
  close();
  error_ = 0;
  if (int fault = dos_.takeFault(op)) return error_ = fault;
  std::string host;
  if (int error = dos_.resolveForCreate(dosPath, host)) return error_ = error;
  if (isDirectory(host)) return error_ = dos_.failed(EISDIR);
  const bool append = mode[0] == 'a';
  const mode_t perms = access == FileAccess::ownerOnly ? 0600 : 0666;
  // Opened without waiting, so that a FIFO in a file's place is refused
  // instead of holding the program up; nothing is cut before that check.
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0), perms);
  // ENXIO: a FIFO nobody reads.
  if (fd < 0) return error_ = errno == ENXIO ? dos_.failedFor(kNotARegularFile, kAccessDenied) : dos_.failed(errno);
  // On the paths that give up below nothing was written: the close cannot
  // lose anything, and the failure reported is the one found.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return error_ = dos_.failedFor(kNotARegularFile, kAccessDenied);
  }
  // A regular file never waits, so a failure to clear the flag changes nothing.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!append && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return error_ = dos_.failed(error);
  }
  // A replaced file keeps no wider rights: a password is not written into
  // a file others may read.
  if (access == FileAccess::ownerOnly && ::fchmod(fd, 0600) != 0) {
    const int error = errno;
    ::close(fd);
    return error_ = dos_.failed(error);
  }
  file_ = ::fdopen(fd, append ? "ab" : "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(fd);
    return error_ = dos_.failed(error);
  }
  return kDosOk;
}

int FileWriter::create(std::string_view dosPath, FileAccess access) {
  return openWith(dosPath, "wb", access, Dos::Op::create);
}

int FileWriter::append(std::string_view dosPath) {
  return openWith(dosPath, "ab", FileAccess::everyone, Dos::Op::append);
}

int FileWriter::write(const void* bytes, std::size_t count) {
  if (error_ != 0) return error_;
  if (file_ == nullptr) return error_ = kWriteFailed;
  if (int fault = dos_.takeFault(Dos::Op::write)) return error_ = fault;
  if (count > 0 && std::fwrite(bytes, 1, count, file_) != count) error_ = dos_.failed(errno, kWriteFailed);
  return error_;
}

int FileWriter::writeLine(std::string_view text) {
  write(text);  // the first error sticks: the line end below reports it
  return write("\r\n", 2);
}

int FileWriter::close() {
  if (file_ == nullptr) return error_;
  if (int fault = dos_.takeFault(Dos::Op::close); fault && error_ == 0) error_ = fault;
  if (std::fclose(file_) != 0 && error_ == 0) error_ = dos_.failed(errno, kWriteFailed);
  file_ = nullptr;
  return error_;
}

// --- BinaryReader ---

int BinaryReader::open(std::string_view dosPath) {
  close();
  return openForReading(dos_, dosPath, file_);
}

int BinaryReader::read(void* bytes, std::size_t count) {
  std::size_t got = 0;
  if (int error = readSome(bytes, count, got)) return error;
  return got == count ? kDosOk : kReadPastEnd;
}

int BinaryReader::readSome(void* bytes, std::size_t count, std::size_t& got) {
  got = 0;
  if (file_ == nullptr) return kReadPastEnd;
  std::size_t bytesFirst = 0;
  if (int fault = dos_.takeFault(Dos::Op::read, &bytesFirst)) {
    got = std::fread(bytes, 1, std::min(count, bytesFirst), file_);
    return fault;
  }
  got = std::fread(bytes, 1, count, file_);
  // A short read is the end of the file, or an error the host reports.
  if (got < count && std::ferror(file_)) return dos_.failed(errno, kReadFault);
  return kDosOk;
}

long BinaryReader::size() {
  if (file_ == nullptr) return 0;
  struct stat st;
  if (::fstat(::fileno(file_), &st) != 0) return 0;
  return static_cast<long>(st.st_size);
}

void BinaryReader::close() {
  if (file_ != nullptr) std::fclose(file_);  // read only: a failed close loses nothing
  file_ = nullptr;
}

}  // namespace pc
