// Replacing a file in one step, and the lock that makes several programs
// take turns at a shared file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/dos/file_lock.h"
#include "pc/dos/file_replace.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

// Counts every entry in the directory, so a temporary file left behind shows up as one too many.
// The empty braces make the end iterator.
long entries(const TempDir& dir) { return std::distance(std::filesystem::directory_iterator(dir.path()), {}); }

TEST(FileReplacement, PutsTheNewFileInPlaceOfTheOld) {
  TempDir dir;
  Dos dos;
  dir.write("scores.dat", "old\r\n");
  EXPECT_EQ(replaceFile(dos, dir.path() + "\\scores.dat", "new\r\n"), kDosOk);
  EXPECT_EQ(dir.read("scores.dat"), "new\r\n");
  EXPECT_EQ(entries(dir), 1);
}

// Unlike a plain create, a replacement takes its name from the setting even when the file exists
// in another case. The entry count shows that the old spelling has gone.
TEST(FileReplacement, NamesAFileAsTheDosOfThePcDoes) {
  struct Case {
    NameCase nameCase;
    const char* existing;  // empty: no file yet
    const char* written;
  } cases[] = {
      {NameCase::lower, "SCORES.DAT", "scores.dat"},  // found whatever its case, renamed as the PC names it
      {NameCase::upper, "scores.dat", "SCORES.DAT"},
      {NameCase::asis, "SCORES.DAT", "Scores.Dat"},
      {NameCase::lower, "", "scores.dat"},
      {NameCase::upper, "", "SCORES.DAT"},
      {NameCase::asis, "", "Scores.Dat"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Dos dos(c.nameCase);
    if (*c.existing) dir.write(c.existing, "old");
    EXPECT_EQ(replaceFile(dos, dir.path() + "\\Scores.Dat", "new"), kDosOk);
    EXPECT_EQ(dir.read(c.written), "new") << c.written;
    EXPECT_EQ(entries(dir), 1) << c.written;
  }
}

TEST(FileReplacement, AFailureAtAnyStepLeavesTheOldFile) {
  // The three steps where a replacement can fail: making the new file, filling it, and renaming it
  // over the old one. Each round arms one of them on a fresh Dos, and neither a changed old file
  // nor a leftover may remain.
  const Dos::Op ops[] = {Dos::Op::create, Dos::Op::write, Dos::Op::rename};
  for (const Dos::Op op : ops) {
    TempDir dir;
    Dos dos;
    dir.write("scores.dat", "old\r\n");
    dos.failNext(op, kWriteFailed);
    EXPECT_EQ(replaceFile(dos, dir.path() + "\\scores.dat", "new\r\n"), kWriteFailed);
    EXPECT_EQ(dir.read("scores.dat"), "old\r\n");
    EXPECT_EQ(entries(dir), 1);
  }
}

TEST(FileReplacement, AMissingDirectoryIsReported) {
  TempDir dir;
  EXPECT_EQ(replaceFile(Dos(), dir.path() + "\\nowhere\\scores.dat", "new"), kPathNotFound);
}

// A rename brings the new file's own mode with it, so the old file's mode has to be carried over
// beforehand. 0640 is an unusual value that a freshly created file is unlikely to get by itself.
TEST(FileReplacement, KeepsThePermissionsOfTheReplacedFile) {
  TempDir dir;
  dir.write("scores.dat", "old");
  ASSERT_EQ(::chmod(dir.file("scores.dat").c_str(), 0640), 0);
  ASSERT_EQ(replaceFile(Dos(), dir.path() + "\\scores.dat", "new"), kDosOk);
  struct stat st;
  ASSERT_EQ(::stat(dir.file("scores.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The sysop's commands run as root on files the BBS's user owns: the BBS
// must still be able to write them afterwards.
TEST(FileReplacement, KeepsTheOwnerOfTheReplacedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  dir.write("tumbla.dat", "old");
  const uid_t bbs = 1;  // a user other than root on every system (daemon)
  ASSERT_EQ(::chown(dir.file("tumbla.dat").c_str(), bbs, bbs), 0);
  ASSERT_EQ(replaceFile(Dos(), dir.path() + "\\tumbla.dat", "new"), kDosOk);
  struct stat st;
  ASSERT_EQ(::stat(dir.file("tumbla.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, bbs);
  EXPECT_EQ(st.st_gid, static_cast<gid_t>(bbs));
  EXPECT_EQ(dir.read("tumbla.dat"), "new");
}

// The host's rename asks for write permission on the directory, not on the file it replaces.
// Without a check of the file itself, a read-only file would be replaced like any other.
TEST(FileReplacement, LeavesAReadOnlyFileAlone) {
  TempDir dir;
  dir.write("scores.dat", "old");
  ASSERT_EQ(::chmod(dir.file("scores.dat").c_str(), 0444), 0);
  EXPECT_EQ(replaceFile(Dos(), dir.path() + "\\scores.dat", "new"), kAccessDenied);
  EXPECT_EQ(dir.read("scores.dat"), "old");
  EXPECT_EQ(entries(dir), 1);
}

TEST(FileReplacement, AWriterKilledMidWayLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string old = std::string(5000, 'o') + "\r\n";
  dir.write("scores.dat", old);
  // The child sends one byte through this pipe once half of the new file is written, so the kill
  // cannot come too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  // The child must not return from here, or a second copy of the test runner would carry on. It
  // stays in pause() until it is killed, with the replacement begun but not committed.
  if (writer == 0) {
    Dos dos;
    FileReplacement out(dos);
    out.begin(dir.path() + "\\scores.dat");
    out.write(std::string(3000, 'n'));  // half of the new file
    const char byte = 1;
    (void)!::write(ready[1], &byte, 1);
    for (;;) ::pause();
  }
  char byte;
  // Blocks until the child reports. SIGKILL cannot be caught, so no destructor gets to tidy up
  // after it.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(writer, SIGKILL);
  int status = 0;
  // Waits until the child is really gone and its process number is free, which the later
  // replacement needs to recognise the leftover as abandoned.
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(dir.read("scores.dat"), old);
  // The killed writer's leftover does not stand in the next one's way.
  EXPECT_EQ(replaceFile(Dos(), dir.path() + "\\scores.dat", "new"), kDosOk);
  EXPECT_EQ(dir.read("scores.dat"), "new");
}

TEST(FileReplacement, LeavesNoOtherSpellingOfTheName) {
  // A door that opens only door.sys must not find a stale DOOR.SYS beside it.
  struct Case {
    NameCase nameCase;
    // On a case-sensitive host several spellings can stand side by side, and all of them are one
    // name to DOS. Writing the new file must clear every one, not just the first match.
    std::vector<std::string> before;
    const char* after;
  } cases[] = {
      {NameCase::lower, {"DOOR.SYS"}, "door.sys"},
      {NameCase::lower, {"DOOR.SYS", "Door.Sys"}, "door.sys"},
      {NameCase::upper, {"door.sys", "Door.sys"}, "DOOR.SYS"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Dos dos(c.nameCase);
    for (const std::string& name : c.before) dir.write(name, "old caller");
    // Differs in more than case, so it has to survive.
    dir.write("other.sys", "not the same file");
    ASSERT_EQ(replaceFile(dos, dir.path() + "\\Door.sys", "new caller"), kDosOk);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    // Directory order is unspecified. Sorted, both door.sys and DOOR.SYS come before other.sys, as
    // the expected list has them.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {c.after, "other.sys"};
    EXPECT_EQ(names, expected) << c.after;
    EXPECT_EQ(dir.read(c.after), "new caller");
  }
}

TEST(FileReplacement, RemovesTheLeftoversOfProgramsThatNoLongerRun) {
  TempDir dir;
  dir.write("scores.dat", "old");
  // A process that has ended leaves a number no process has now.
  const pid_t gone = ::fork();
  // _exit skips the test runner's own cleanup in the child. The wait after it matters too: until
  // it is collected, an ended process still occupies its number.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // A temporary file is named after its target, then ".new-", the writer's process number and a
  // counter. That number is what tells an abandoned file from one in use.
  const std::string dead = "scores.dat.new-" + std::to_string(gone) + "-0";
  // The parent of the test process is certainly not the writer here, and it is still running, so
  // its file must be kept.
  const std::string alive = "scores.dat.new-" + std::to_string(::getppid()) + "-0";  // a running program's
  const std::string otherFile = "top.dat.new-" + std::to_string(gone) + "-0";
  for (const std::string& name : {dead, alive, otherFile}) dir.write(name, "half");
  ASSERT_EQ(replaceFile(Dos(), dir.path() + "\\scores.dat", "new"), kDosOk);
  EXPECT_FALSE(std::filesystem::exists(dir.file(dead)));
  EXPECT_TRUE(std::filesystem::exists(dir.file(alive))) << "another program may be writing it now";
  EXPECT_TRUE(std::filesystem::exists(dir.file(otherFile))) << "another file's leftover waits for that file";
  EXPECT_EQ(dir.read("scores.dat"), "new");
}

TEST(FileReplacement, AFullDiskIsReportedWithTheSystemsReason) {
  TempDir dir;
  Dos dos;
  dir.write("scores.dat", "old");
  // The third argument is the host error behind the fault. The caller still gets kWriteFailed,
  // while lastReason() gives the system's text for a full disk.
  dos.failNext(Dos::Op::write, kWriteFailed, ENOSPC);
  EXPECT_EQ(replaceFile(dos, dir.path() + "\\scores.dat", "new"), kWriteFailed);
  EXPECT_EQ(dos.lastReason(), std::strerror(ENOSPC));
  EXPECT_EQ(dir.read("scores.dat"), "old");
  EXPECT_EQ(entries(dir), 1);
}

// Nothing may wait on a file: a FIFO in a file's place is refused at once
// by every way of opening it, and left as it is.
TEST(FilesThatAreNotFiles, AFifoIsRefusedAtOnce) {
  TempDir dir;
  // A plain open of a FIFO blocks until another process opens the other end, so an opener that did
  // not guard against this would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(dir.file("scores.dat").c_str(), 0666), 0);
  Dos dos;
  const std::string path = dir.path() + "\\scores.dat";
  TextReader text(dos);
  EXPECT_EQ(text.open(path), kAccessDenied);
  EXPECT_EQ(dos.lastReason(), kNotARegularFile);
  BinaryReader binary(dos);
  EXPECT_EQ(binary.open(path), kAccessDenied);
  FileWriter writer(dos);
  EXPECT_EQ(writer.create(path), kAccessDenied);
  EXPECT_EQ(writer.append(path), kAccessDenied);
  FileLock lock(dos);
  EXPECT_EQ(lock.lock(path), kAccessDenied);
  EXPECT_EQ(replaceFile(dos, path, "new"), kAccessDenied);
  struct stat st;
  // lstat looks at the entry itself. It must still be the FIFO, neither replaced by a regular file
  // nor removed.
  ASSERT_EQ(::lstat(dir.file("scores.dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(entries(dir), 1);
}

// --- the lock ---

// A second program holding the lock on `dosPath` until told to let go.
struct Holder {
  // Forks a child that takes the lock and reports 1 or 0, then waits for a byte. The constructor
  // returns after that report, so from then on the file is known to be locked by another process.
  explicit Holder(const std::string& dosPath) {
    EXPECT_EQ(::pipe(toHolder), 0);
    EXPECT_EQ(::pipe(fromHolder), 0);
    pid = ::fork();
    if (pid == 0) {
      Dos dos;
      FileLock lock(dos);
      const char got = lock.lock(dosPath) == kDosOk ? 1 : 0;
      (void)!::write(fromHolder[1], &got, 1);
      char byte;
      (void)!::read(toHolder[0], &byte, 1);  // told to let go, or the test ended
      if (byte == 'r') replaceFile(dos, dosPath, "replaced by the holder");
      ::_exit(0);
    }
    char got = 0;
    EXPECT_EQ(::read(fromHolder[0], &got, 1), 1);
    EXPECT_EQ(got, 1);
  }
  // Sends the byte and waits for the child to end. The child leaves without running destructors,
  // and the kernel drops its lock along with its descriptors, so the lock is free when this
  // returns.
  void release(char how = 'u') {
    (void)!::write(toHolder[1], &how, 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Marks the child as collected, so that the destructor does not release it a second time.
    pid = -1;
  }
  ~Holder() {
    if (pid > 0) release();
    for (int fd : {toHolder[0], toHolder[1], fromHolder[0], fromHolder[1]}) ::close(fd);
  }
  // In each pair, index 0 is the end to read from and index 1 the end to write to.
  int toHolder[2], fromHolder[2];
  pid_t pid = -1;
};

TEST(FileLock, OneProgramAtATime) {
  TempDir dir;
  const std::string file = dir.path() + "\\scores.dat";
  Dos dos;
  FileLock lock(dos);
  {
    Holder other(file);
    // Comes back at once with an error where lock() would wait for the holder.
    EXPECT_EQ(lock.tryLock(file), kAccessDenied);
    EXPECT_FALSE(lock.held());
    // Called explicitly so that the same lock object can be tried again, now with success.
    other.release();
    EXPECT_EQ(lock.tryLock(file), kDosOk);
    EXPECT_TRUE(lock.held());
  }
  lock.unlock();
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(fileExists(dos, file)) << "a missing file is created to be locked";
}

// Whether `pid` waits for a lock, as the kernel's table of locks shows it.
bool waitsForALock(pid_t pid) {
  // If the table cannot be opened there are no lines to read, and the answer is false.
  std::ifstream locks("/proc/locks");
  const std::string mark = "-> FLOCK";
  for (std::string line; std::getline(locks, line);) {
    // A waiting request is listed with an arrow before its kind. On a line without the mark,
    // find() gives npos; taking the smaller of that and the length yields an empty text, so the
    // fields below fail to read instead of substr() throwing.
    std::istringstream fields(line.substr(std::min(line.find(mark), line.size())));
    std::string arrow, kind, advisory, mode;
    pid_t holder = 0;
    // The fields after the mark are the arrow, FLOCK, ADVISORY, the access mode and then the
    // process number.
    if (fields >> arrow >> kind >> advisory >> mode >> holder && holder == pid) return true;
  }
  return false;
}

TEST(FileLock, FollowsTheNameWhenTheHolderReplacesTheFile) {
  TempDir dir;
  const std::string file = dir.path() + "\\SCORES.DAT";
  dir.write("scores.dat", "old");
  Dos dos;
  FileLock mine(dos);
  // Locked before the fork, so that the other program cannot get in first.
  ASSERT_EQ(mine.lock(file), kDosOk);
  // Another program waits for the lock on the file as it is now...
  int got[2];
  ASSERT_EQ(::pipe(got), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    Dos d;
    FileLock lock(d);
    // Blocks here while the parent holds the lock. The byte is sent once lock() has returned, and
    // the child then keeps what it got until it is killed.
    const char ok = lock.lock(file) == kDosOk ? 1 : 0;
    (void)!::write(got[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  bool waiting = false;
  // The replacement below proves something only if the other program is already blocked on the old
  // file, so this looks until the kernel says it is. The limit keeps a failure from looping
  // forever.
  for (int look = 0; look < 1000000 && !waiting; ++look) waiting = waitsForALock(other);
  ASSERT_TRUE(waiting);
  // ...while we put a new file in place and let go.
  ASSERT_EQ(replaceFile(dos, file, "new"), kDosOk);
  // The forked child has its own copy of this lock's descriptor. An flock lock lasts until it is
  // explicitly unlocked or every copy is closed, so closing the parent's copy alone would not free
  // it.
  mine.unlock();
  char ok = 0;
  // Waits until the other program has the lock. It was woken on the old file, which no longer has
  // the name, so it must notice that and lock the new one.
  ASSERT_EQ(::read(got[0], &ok, 1), 1);
  EXPECT_EQ(ok, 1);
  // The other program holds the lock of the new file, not of the old one.
  EXPECT_EQ(mine.tryLock(file), kAccessDenied);
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  // The other program has been killed and collected, so its lock has gone with it.
  EXPECT_EQ(mine.tryLock(file), kDosOk);
  ::close(got[0]);
  ::close(got[1]);
}

}  // namespace
}  // namespace pc
