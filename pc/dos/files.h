#pragma once
// DOS file services on the host: paths with backslashes, names matched
// without regard to case, DOS error numbers, and the shared text-file rules.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/dos/counted_string.h"

namespace pc {

// DOS error numbers, as a DOS user would see them.
enum DosError : int {
  kDosOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kReadFault = 30,
  kReadPastEnd = 100,
  kWriteFailed = 101,
};

int dosErrorFromErrno(int hostErrno);

// The process's working directory as the host names it; empty when the
// host cannot say (a directory removed under the process), which leaves
// relative paths to the host.
std::string workingDirectory();

// A directory parameter, one backslash, a file name; no check for a
// trailing backslash, as DOS programs do it.
std::string joinPath(std::string_view directory, std::string_view name);

// How a file created new is named on the host (the PC's PC_NAMES setting).
enum class NameCase { lower, upper, asis };

// The DOS of this PC: the current directory, the naming setting and, for
// tests, injected faults.
class Dos {
 public:
  explicit Dos(NameCase nameCase = NameCase::lower) : nameCase_(nameCase) {}

  // The directory every relative DOS path starts from, as a host path. A
  // program's entry sets it once at start (tests point it at a temporary
  // directory); empty means the process's working directory.
  void setCurrentDirectory(std::string hostPath) { currentDirectory_ = std::move(hostPath); }
  const std::string& currentDirectory() const { return currentDirectory_; }

  // Reads PC_NAMES ("lower", "upper", "asis"; unset means lower). A wrong
  // value fills `error` with a message naming it and returns false.
  static bool nameCaseFromSetting(const char* value, NameCase& out, std::string& error);

  NameCase nameCase() const { return nameCase_; }

  // The host path of an existing file or directory, each component matched
  // without regard to case. Returns 0, kFileNotFound or kPathNotFound.
  int resolveExisting(std::string_view dosPath, std::string& hostPath) const;
  // The host path to create: an existing file of the same name in any case,
  // else the name in the PC's naming case. kPathNotFound when the directory
  // is missing.
  int resolveForCreate(std::string_view dosPath, std::string& hostPath) const;
  // The host path a file written now takes: the directory found without
  // regard to case, the name always in the PC's naming case.
  int resolveNewName(std::string_view dosPath, std::string& hostPath) const;

  // Whether the DOS path names an existing directory.
  bool directoryExists(std::string_view dosPath) const;
  // FindFirst and FindNext: the names of the files (not directories) in a
  // directory that match a pattern with the wildcards ? and *, matched
  // without regard to case, sorted. None when the directory is missing.
  std::vector<std::string> findFiles(std::string_view dosDirectory, std::string_view pattern) const;

  // Test hook: an operation of this kind fails with this DOS error, for
  // the host's reason `hostErrno` (ENOSPC for a full disk; 0: the usual
  // reason for that DOS error): the next one, or the one after `after`
  // more have gone through.
  enum class Op { open, create, append, read, write, close, rename, count };
  void failNext(Op op, int dosError, int hostErrno = 0, int after = 0) {
    faults_[static_cast<int>(op)] = {dosError, hostErrno, after};
  }
  // A read that fails part-way: `bytesFirst` bytes arrive, then the error.
  void failReadPartWay(std::size_t bytesFirst, int dosError, int hostErrno = 0, int after = 0) {
    failNext(Op::read, dosError, hostErrno, after);
    faults_[static_cast<int>(Op::read)].bytesFirst = bytesFirst;
  }
  // The fault due now, or 0; `bytesFirst`: how much of a read still arrives.
  int takeFault(Op op, std::size_t* bytesFirst = nullptr) const;

  // The host's reason for the last failed operation, as the system words
  // it ("No space left on device"), for the line a failure writes.
  int lastErrno() const { return lastErrno_; }
  std::string lastReason() const;
  // Keeps `hostErrno` as the last reason and returns `dosError` (or, when
  // that is 0, the DOS error the host's error stands for).
  int failed(int hostErrno, int dosError = 0) const;
  // The same for a reason the host has no error number for.
  int failedFor(std::string reason, int dosError) const;

 private:
  // The host directory a DOS path's last component stands in, found without
  // regard to case, and that component. kPathNotFound when it is missing.
  int resolveParent(std::string_view dosPath, std::string& dir, std::string& name) const;

  struct Fault {
    int dosError = 0;
    int hostErrno = 0;
    int after = 0;
    std::size_t bytesFirst = 0;
  };
  NameCase nameCase_;
  std::string currentDirectory_;
  mutable Fault faults_[static_cast<int>(Op::count)] = {};
  mutable int lastErrno_ = 0;
  mutable std::string lastReason_;
};

// Why a file that is not a regular file (a FIFO, a device) is refused: a
// read from it could wait for ever.
inline constexpr const char* kNotARegularFile = "not a regular file";

// Removes the file at dosPath (found without regard to case); a missing
// file is no error.
int removeFile(const Dos& dos, std::string_view dosPath);

// Who may read a file created new: programs that store a caller's password
// create it for the owner only.
enum class FileAccess { everyone, ownerOnly };

// A text file read by the shared rules: a line ends at CR; at most 255
// characters are kept, the rest of the line and its LF are skipped; a bare LF
// (a file written on Linux) also ends a line; lines past the end read empty.
class TextReader {
 public:
  explicit TextReader(const Dos& dos) : dos_(dos) {}
  ~TextReader() { close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  int open(std::string_view dosPath);
  CountedString readLine();
  bool atEnd();
  void close();

 private:
  int next();
  const Dos& dos_;
  std::FILE* file_ = nullptr;
  int pushedBack_ = -1;
  bool stopped_ = false;  // a Ctrl-Z was read: the text ends there
};

// A file written from the start (create, replacing a file of the same name)
// or at its end (append, creating it when missing). The first error sticks
// and is what close() reports.
class FileWriter {
 public:
  explicit FileWriter(const Dos& dos) : dos_(dos) {}
  ~FileWriter() { close(); }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  int create(std::string_view dosPath, FileAccess access = FileAccess::everyone);
  int append(std::string_view dosPath);

  int write(const void* bytes, std::size_t count);
  int write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  int writeLine(std::string_view text);  // text, then CR LF
  int error() const { return error_; }
  int close();

 private:
  int openWith(std::string_view dosPath, const char* mode, FileAccess access, Dos::Op op);
  const Dos& dos_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

// A binary file read from the start.
class BinaryReader {
 public:
  explicit BinaryReader(const Dos& dos) : dos_(dos) {}
  ~BinaryReader() { close(); }
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  int open(std::string_view dosPath);
  // Reads exactly `count` bytes: kReadPastEnd when fewer are left.
  int read(void* bytes, std::size_t count);
  // Reads up to `count` bytes, setting `got`; 0 at the end of the file.
  // An error the host reports is kReadFault (never taken for the end).
  int readSome(void* bytes, std::size_t count, std::size_t& got);
  long size();
  void close();

 private:
  const Dos& dos_;
  std::FILE* file_ = nullptr;
};

// Whole-file helpers for the programs and their tests.
bool fileExists(const Dos& dos, std::string_view dosPath);

}  // namespace pc
