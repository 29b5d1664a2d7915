/*
 * Exercises the DOS-style file layer against real files in temporary directories. A Dos object
 * turns DOS paths into host files, and the readers and writers built on it report DOS error
 * numbers instead of throwing. The tests go from line reading through name matching and the
 * current directory to error codes, then to appending, short reads, injected faults and
 * permissions. Writers are closed before their file is checked, since close() also hands back an
 * earlier failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "pc/dos/files.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

// Reads a fixed number of lines instead of stopping at the end of the file, because reading past
// the end has to give empty lines. The open is checked with EXPECT since ASSERT needs a function
// that returns void.
std::vector<std::string> readLines(const Dos& dos, const std::string& path, int count) {
  TextReader reader(dos);
  EXPECT_EQ(reader.open(path), kDosOk);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(reader.readLine().str());
  return lines;
}

TEST(TextReader, FollowsTheSharedLineRules) {
  TempDir dir;
  Dos dos;
  // The expected lists mostly run past the end of the file on purpose. In "b\r\r\nc" the first CR
  // ends b, and the following CR LF counts as one line end, which leaves a single empty line
  // before c.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"crlf", "one\r\ntwo\r\n", {"one", "two", "", ""}},
      {"no final line end", "one\r\ntwo", {"one", "two", ""}},
      {"bare CR", "one\rtwo\r", {"one", "two", ""}},
      {"bare LF", "one\ntwo\n", {"one", "two", ""}},
      {"CR LF inside", "a\r\nb\r\r\nc", {"a", "b", "", "c"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x", ""}},
      {"ctrl-z ends the file", "one\r\n\x1a junk\r\n", {"one", "", ""}},
      {"empty file", "", {"", ""}},
  };
  for (const auto& c : cases) {
    dir.write("f.txt", c.bytes);
    EXPECT_EQ(readLines(dos, dir.path() + "\\f.txt", static_cast<int>(c.lines.size())), c.lines) << c.name;
  }
}

TEST(TextReader, KeepsAt255CharactersAndSkipsTheRestOfTheLine) {
  TempDir dir;
  Dos dos;
  // The 45 characters beyond 255 are dropped, not handed out as a line of their own; otherwise
  // lines[1] would be a run of x.
  dir.write("long.txt", std::string(300, 'x') + "\r\nnext\r\n");
  const auto lines = readLines(dos, dir.path() + "\\long.txt", 2);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

// A file with too few lines gives no error for the missing one, so a caller that expects twelve
// sees it as empty.
TEST(TextReader, AMissingTwelfthLineReadsEmpty) {
  TempDir dir;
  Dos dos;
  std::string eleven;
  for (int i = 1; i <= 11; ++i) eleven += "line" + std::to_string(i) + "\r\n";
  dir.write("drop.def", eleven);
  const auto lines = readLines(dos, dir.path() + "\\drop.def", 12);
  EXPECT_EQ(lines[10], "line11");
  EXPECT_EQ(lines[11], "");
}

TEST(DosNames, OpenMatchesWithoutRegardToCase) {
  TempDir dir;
  Dos dos;
  std::filesystem::create_directory(dir.file("RA"));
  dir.write("RA/DORINFO1.DEF", "BBS\r\n");
  TextReader reader(dos);
  // Both the directory and the file are spelled differently from the disk, so each part of the
  // path has to be matched, not just the last.
  ASSERT_EQ(reader.open(dir.path() + "\\ra\\dorinfo1.def"), kDosOk);
  EXPECT_EQ(reader.readLine(), "BBS");
}

// create() on an existing file writes into the name already on disk. The default lower-case
// setting applies to new files, so neither the spelling asked for nor door.sys may appear beside
// DOOR.SYS.
TEST(DosNames, CreateReplacesAFileOfTheSameNameInAnyCase) {
  TempDir dir;
  Dos dos;
  dir.write("DOOR.SYS", "old");
  FileWriter out(dos);
  ASSERT_EQ(out.create(joinPath(dir.path(), "Door.sys")), kDosOk);
  out.writeLine("new");
  ASSERT_EQ(out.close(), kDosOk);
  EXPECT_EQ(dir.read("DOOR.SYS"), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("Door.sys")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("door.sys")));
}

TEST(DosNames, NewFilesTakeTheCaseOfTheSetting) {
  struct Case {
    NameCase nameCase;
    const char* expected;
  } cases[] = {{NameCase::lower, "dorinfo1.def"}, {NameCase::upper, "DORINFO1.DEF"}, {NameCase::asis, "Dorinfo1.def"}};
  for (const auto& c : cases) {
    TempDir dir;
    Dos dos(c.nameCase);
    FileWriter out(dos);
    ASSERT_EQ(out.create(joinPath(dir.path(), "Dorinfo1.def")), kDosOk);
    out.close();
    EXPECT_TRUE(std::filesystem::exists(dir.file(c.expected))) << c.expected;
  }
}

TEST(DosNames, TheSettingIsCheckedAndAWrongValueNamed) {
  NameCase out;
  std::string error;
  // No setting at all is valid and means lower case.
  EXPECT_TRUE(Dos::nameCaseFromSetting(nullptr, out, error));
  EXPECT_EQ(out, NameCase::lower);
  EXPECT_TRUE(Dos::nameCaseFromSetting("upper", out, error));
  EXPECT_EQ(out, NameCase::upper);
  // The setting's value is itself case-sensitive: "Upper" is refused, and the message repeats it
  // with the variable's name.
  EXPECT_FALSE(Dos::nameCaseFromSetting("Upper", out, error));
  EXPECT_NE(error.find("PC_NAMES=Upper"), std::string::npos) << error;
}

// Relative paths start from the current directory, whatever the process's
// own is; absolute ones are taken as they are.
TEST(DosCurrentDirectory, RelativePathsStartFromItAbsoluteOnesDoNot) {
  TempDir current, elsewhere;
  std::filesystem::create_directory(current.file("Sub"));
  Dos dos;
  dos.setCurrentDirectory(current.path());
  EXPECT_EQ(dos.currentDirectory(), current.path());

  FileWriter out(dos);
  // The existing directory is found as Sub, whatever case is asked for, while the new file gets
  // its name in lower case from the default setting.
  ASSERT_EQ(out.create("SUB\\New.Txt"), kDosOk);
  ASSERT_EQ(out.writeLine("here"), kDosOk);
  ASSERT_EQ(out.close(), kDosOk);
  EXPECT_EQ(current.read("Sub/new.txt"), "here\r\n");
  EXPECT_EQ(readLines(dos, "sub\\NEW.TXT", 1), std::vector<std::string>{"here"});
  EXPECT_TRUE(fileExists(dos, "Sub/new.txt"));

  elsewhere.write("far.txt", "far\r\n");
  EXPECT_EQ(readLines(dos, elsewhere.path() + "\\FAR.TXT", 1), std::vector<std::string>{"far"});
  // far.txt exists in the other directory alone, so a bare name must not find it.
  EXPECT_FALSE(fileExists(dos, "far.txt"));
  std::string host;
  // A directory missing on the way is told apart from a missing file in a directory that exists.
  EXPECT_EQ(dos.resolveExisting("nowhere\\far.txt", host), kPathNotFound);
}

TEST(DosErrors, MissingFileAndMissingDirectory) {
  TempDir dir;
  Dos dos;
  TextReader reader(dos);
  EXPECT_EQ(reader.open(dir.path() + "\\nothere.txt"), kFileNotFound);
  EXPECT_EQ(reader.open(dir.path() + "\\nodir\\file.txt"), kPathNotFound);
  FileWriter out(dos);
  EXPECT_EQ(out.create(dir.path() + "\\nodir\\file.txt"), kPathNotFound);
  // The failed create is remembered, so a caller that checks close() alone still learns of it.
  EXPECT_EQ(out.close(), kPathNotFound);
  BinaryReader bin(dos);
  EXPECT_EQ(bin.open(dir.path() + "\\nothere.bin"), kFileNotFound);
  EXPECT_EQ(reader.open(dir.path()), kAccessDenied);  // a directory is not a file
}

TEST(DosErrors, HostErrorsMapToDosNumbers) {
  // The host gives ENOENT for a missing directory on the way too, so errno alone cannot separate
  // the two cases that the test above expects to differ.
  EXPECT_EQ(dosErrorFromErrno(ENOENT), 2);
  EXPECT_EQ(dosErrorFromErrno(ENOTDIR), 3);
  EXPECT_EQ(dosErrorFromErrno(EACCES), 5);
  EXPECT_EQ(dosErrorFromErrno(ENOSPC), 101);
}

TEST(DosFiles, AppendCreatesThenAdds) {
  TempDir dir;
  Dos dos;
  // Each round uses a new writer, as two runs of a program would. The first creates the file in
  // lower case; the second has to find it and add at its end.
  for (const char* text : {"first", "second"}) {
    FileWriter out(dos);
    ASSERT_EQ(out.append(joinPath(dir.path(), "TUMBLA.LOG")), kDosOk);
    out.writeLine(text);
    ASSERT_EQ(out.close(), kDosOk);
  }
  EXPECT_EQ(dir.read("tumbla.log"), "first\r\nsecond\r\n");
}

TEST(DosFiles, BinaryReadsReportAShortReadAs100) {
  TempDir dir;
  Dos dos;
  dir.write("users.bbs", std::string(10, 'u'));
  BinaryReader in(dos);
  ASSERT_EQ(in.open(joinPath(dir.path(), "USERS.BBS")), kDosOk);
  EXPECT_EQ(in.size(), 10);
  char buffer[8];
  // Takes 8 of the 10 bytes. The next read asks for 8 with 2 left, and that counts as an error,
  // not as a partial success.
  EXPECT_EQ(in.read(buffer, 8), kDosOk);
  EXPECT_EQ(in.read(buffer, 8), kReadPastEnd);
}

TEST(DosFiles, InjectedFaultsStickUntilClose) {
  TempDir dir;
  Dos dos;
  FileWriter out(dos);
  ASSERT_EQ(out.create(joinPath(dir.path(), "x.dat")), kDosOk);
  // A single fault is armed, yet both writes and the close report it: once a write has failed, the
  // writer holds on to the error.
  dos.failNext(Dos::Op::write, kWriteFailed);
  EXPECT_EQ(out.write("abc"), kWriteFailed);
  EXPECT_EQ(out.write("def"), kWriteFailed);
  EXPECT_EQ(out.close(), kWriteFailed);
}

TEST(DosFiles, OwnerOnlyFilesAreNotReadableByOthers) {
  TempDir dir;
  Dos dos;
  // The file starts out readable by everyone, so the test shows that ownerOnly also tightens a
  // file that already exists.
  dir.write("EXITINFO.BBS", "old");
  ::chmod(dir.file("EXITINFO.BBS").c_str(), 0644);
  FileWriter out(dos);
  ASSERT_EQ(out.create(joinPath(dir.path(), "exitinfo.bbs"), FileAccess::ownerOnly), kDosOk);
  out.close();
  struct stat st;
  ASSERT_EQ(::stat(dir.file("EXITINFO.BBS").c_str(), &st), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace pc
