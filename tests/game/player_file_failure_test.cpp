// The player file is never lost in silence: a file the game cannot replace
// keeps the caller from playing, a file it cannot read to its end is never
// written back from the part it read, and a game that cannot be recorded
// at the end leaves the old file byte for byte and says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "pc/dos/exit_codes.h"
#include "records_fixture.h"

namespace tumbla {
namespace {

using testing::playerLine;

const std::string kDorinfo =
    "BBS\r\nSam\r\nSysop\r\nCOM0\r\n0 BAUD,N,8,1\r\n0\r\nAnn\r\nLee\r\nTown\r\n1\r\n100\r\n60\r\n";

// A door directory with the caller's node directory inside it.
struct DoorDir : testing::RecordsFixture {
  DoorDir() {
    std::filesystem::create_directory(dir.file("node"));
    dir.write("node/DORINFO1.DEF", kDorinfo);
    dir.write("node/tumbla.cfg", "COM1\r\nNO\r\n");
  }
  ~DoorDir() { ::chmod(dir.path().c_str(), 0755); }
  int start() {
    return t.run([&] { startUp(call, game, records, {dir.file("node"), dir.file("node")}); });
  }
  // A month of many players, so that the file spans several reads.
  static std::string bigMonth() {
    std::string file;
    for (int i = 0; i < 3000; ++i) file += playerLine("Player " + std::to_string(i), "12-20-2026", "100", "900");
    return file;
  }
  std::string reported() { return t.pc.errors().reported(); }
  bool menuShown() const { return t.console.screen().dump().find("Please Select One") != std::string::npos; }
};

// Before the menu: the line on the local screen, in stderr and the log,
// exit 73; the caller never gets to play, and the file is left alone.
TEST(PlayerFileFailure, AFileThatCannotBeReplacedKeepsTheCallerFromPlaying) {
  struct Case {
    const char* what;
    void (*prepare)(const pc::TempDir&);
    const char* reason;
  } cases[] = {
      {"a read-only door directory",
       [](const pc::TempDir& d) {
         d.write("tumbla.dat", playerLine("Bob Ray", "12-20-2026", "150", "150"));
         ::chmod(d.path().c_str(), 0555);
       },
       "Permission denied (the directory)"},
      {"a read-only door directory, no player file yet", [](const pc::TempDir& d) { ::chmod(d.path().c_str(), 0555); },
       "Permission denied (the directory)"},
      {"a read-only tumbla.dat",
       [](const pc::TempDir& d) {
         d.write("tumbla.dat", playerLine("Bob Ray", "12-20-2026", "150", "150"));
         ::chmod(d.file("tumbla.dat").c_str(), 0444);
       },
       "Permission denied"},
      {"a write-only tumbla.dat",
       [](const pc::TempDir& d) {
         d.write("tumbla.dat", playerLine("Bob Ray", "12-20-2026", "150", "150"));
         ::chmod(d.file("tumbla.dat").c_str(), 0200);
       },
       "Permission denied (the file cannot be read)"},
      {"a FIFO as tumbla.dat", [](const pc::TempDir& d) { ::mkfifo(d.file("tumbla.dat").c_str(), 0666); },
       "not a regular file"},
  };
  for (const auto& c : cases) {
    DoorDir f;
    c.prepare(f.dir);
    const std::string before = std::filesystem::is_regular_file(f.dir.file("tumbla.dat")) ? f.file() : "";
    EXPECT_EQ(f.start(), pc::kExitCannotWrite) << c.what;
    EXPECT_FALSE(f.menuShown()) << c.what;
    const std::string line = "tumbla: cannot write the player file " + f.dir.path() + "/tumbla.dat: " + c.reason;
    EXPECT_EQ(f.reported(), line + "\n") << c.what;
    EXPECT_EQ((f.text(1, 1, 80) + f.text(1, 2, 80)).substr(0, line.size()), line) << c.what;
    EXPECT_EQ(f.attr(1, 1), 0x0F) << "bright white, as Error #1";
    ::chmod(f.dir.path().c_str(), 0755);
    ::chmod(f.dir.file("tumbla.dat").c_str(), 0644);
    if (!before.empty()) {
      EXPECT_EQ(f.file(), before) << c.what;
    }
    if (std::string(c.what).find("FIFO") != std::string::npos) {
      struct stat st;
      ASSERT_EQ(::lstat(f.dir.file("tumbla.dat").c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left alone";
    }
  }
}

// A file that cannot be read to its end is never rewritten from the part
// that was read: before the menu, the caller is kept from playing.
TEST(PlayerFileFailure, AFileThatCannotBeReadToItsEndIsNeverWrittenBack) {
  struct Case {
    const char* what;
    std::string file;
    bool readError;
    const char* named;
    std::size_t partWay = 0;  // bytes the failing read still brings
  } cases[] = {
      {"a read error in the middle", DoorDir::bigMonth(), true, "at byte 65536: Input/output error"},
      // The message names the byte where reading stopped, not where the
      // block it stopped in began.
      {"a read error part-way through a block", DoorDir::bigMonth(), true, "at byte 70000: Input/output error",
       70000 - 65536},
      {"a Ctrl-Z before the last line",
       playerLine("Bob Ray", "12-20-2026", "150", "150") + "\x1a" + playerLine("Cy Doe", "12-20-2026", "90", "90"),
       false, "a Ctrl-Z (0x1A) at byte 49"},
      // A month of last month's records: the restart would replace them.
      {"a read error in last month's file", DoorDir::bigMonth().replace(25, 2, "11"), true, "at byte 65536"},
  };
  for (const auto& c : cases) {
    DoorDir f;
    f.fileHolds(c.file);
    if (c.readError) f.t.dos.failReadPartWay(c.partWay, pc::kReadFault, EIO, 1);
    EXPECT_EQ(f.start(), pc::kExitCannotWrite) << c.what;
    EXPECT_FALSE(f.menuShown()) << c.what;
    EXPECT_EQ(f.file(), c.file) << c.what << ": byte for byte";
    EXPECT_NE(f.reported().find(f.dir.path() + "/tumbla.dat"), std::string::npos) << f.reported();
    EXPECT_NE(f.reported().find(c.named), std::string::npos) << f.reported();
    EXPECT_NE(f.dir.read("tumbla-error.log").find(c.named), std::string::npos) << "logged";
  }
}

// A Ctrl-Z with nothing but line ends after it is the DOS end of the
// text, as an editor leaves it: every record is read and kept.
TEST(PlayerFileFailure, ACtrlZAtTheEndIsTheEndOfTheText) {
  DoorDir f;
  const std::string month =
      playerLine("Bob Ray", "12-20-2026", "150", "150") + playerLine("Cy Doe", "12-20-2026", "90", "90");
  f.fileHolds(month + "\x1a\r\n");
  f.game.card.grandTotal = 100;
  EXPECT_EQ(recordGame(f.call.term, f.game.card, f.records), "");
  EXPECT_EQ(f.file(), playerLine("Bob Ray", "12-20-2026", "150", "150") +
                          playerLine("Ann Lee", "12-22-2026", "100", "100") +
                          playerLine("Cy Doe", "12-20-2026", "90", "90"));
}

// At the end of a game: the disk full, or a read error when the file is
// read again. The old file stays byte for byte, the caller is told in one
// line, the reason is logged, and the exit code is 73.
TEST(PlayerFileFailure, AGameThatCannotBeRecordedSaysSoAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    pc::Dos::Op op;
    int error;
    int hostErrno;
    int after;
    const char* reason;
  } cases[] = {
      {"the disk is full", pc::Dos::Op::write, pc::kWriteFailed, ENOSPC, 0, "No space left on device"},
      {"the file system went read-only", pc::Dos::Op::create, pc::kAccessDenied, EROFS, 0, "Read-only file system"},
      {"a read error", pc::Dos::Op::read, pc::kReadFault, EIO, 1, "at byte 65536: Input/output error"},
  };
  for (const auto& c : cases) {
    DoorDir f;
    const std::string before = DoorDir::bigMonth();
    f.fileHolds(before);
    f.game.card.grandTotal = 180;
    f.t.dos.failNext(c.op, c.error, c.hostErrno, c.after);
    f.t.keys.type("\r\r");  // past the points box and the top ten
    EXPECT_EQ(f.t.run([&] { finishGame(f.call.term, f.game, f.records); }), pc::kExitCannotWrite) << c.what;
    EXPECT_EQ(f.file(), before) << c.what << ": byte for byte";
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << "no leftover beside it";
    }
    EXPECT_NE(f.reported().find(c.reason), std::string::npos) << f.reported();
    EXPECT_NE(f.reported().find(f.dir.path() + "/tumbla.dat"), std::string::npos) << f.reported();
  }
  // The line the caller reads, under the points, while the game waits for
  // Enter there (the keys run out).
  DoorDir f;
  f.fileHolds(DoorDir::bigMonth());
  f.t.dos.failNext(pc::Dos::Op::write, pc::kWriteFailed, ENOSPC);
  EXPECT_EQ(f.t.run([&] { finishGame(f.call.term, f.game, f.records); }), -1);
  EXPECT_EQ(f.text(22, 12, 39), "Sorry, this game could not be recorded.");
}

}  // namespace
}  // namespace tumbla
