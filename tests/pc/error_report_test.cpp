// A failure told on stderr and in the program's error log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "pc/dos/error_report.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

TEST(ErrorReport, OneLineOnStderrAndTheSameWithDateTimeAndNodeInTheLog) {
  TestPc t;
  TempDir dir;
  // A fixed time makes the stamp in the log predictable.
  t.clock.set(2026, 12, 22, 10, 44, 7);
  std::string onStderr;
  ErrorReport& errors = t.pc.errors();
  // The callback gets the line without its line end, so the test adds one to tell the lines apart.
  errors.setStderr([&](std::string_view line) { onStderr += std::string(line) + "\n"; });
  errors.setProgram("tumbla");
  errors.setLog(dir.path() + "\\tumbla-error.log");
  errors.report("cannot write the player file /bbs/tumbla.dat: Permission denied");
  // Set between the two reports on purpose: the first line in the log shows "node -", the second
  // "node 2".
  errors.setNode("2");
  errors.report("second");
  EXPECT_EQ(onStderr,
            "tumbla: cannot write the player file /bbs/tumbla.dat: Permission denied\n"
            "tumbla: second\n");
  // Unlike stderr, the log ends its lines with CR LF, as DOS text files do, and puts the month
  // first in the date.
  EXPECT_EQ(dir.read("tumbla-error.log"),
            "12-22-2026 10:44:07 node - tumbla: cannot write the player file /bbs/tumbla.dat: Permission denied\r\n"
            "12-22-2026 10:44:07 node 2 tumbla: second\r\n");
  EXPECT_EQ(errors.reported(), onStderr);
}

// Whatever keeps the log from taking the line, stderr has the line and,
// after it, why the log did not take it; the reason the line is about
// stays as it was for the program.
TEST(ErrorReport, ALogThatCannotBeWrittenIsSaidOnStderrWithTheReason) {
  struct Case {
    const char* what;
    // Gets the Dos of the PC under test, so that a case can either put something real in the log's
    // place or arm a failure in the next operation of one kind.
    std::function<std::string(TempDir&, Dos&)> setUp;  // returns the log's path
    const char* reason;
  } cases[] = {
      {"a missing directory", [](TempDir& d, Dos&) { return d.path() + "/gone/dropmend-error.log"; },
       "No such file or directory"},
      {"a directory in its place",
       [](TempDir& d, Dos&) {
         std::filesystem::create_directory(d.file("dropmend-error.log"));
         return d.file("dropmend-error.log");
       },
       "Is a directory"},
      {"a FIFO in its place",
       [](TempDir& d, Dos&) {
         ::mkfifo(d.file("dropmend-error.log").c_str(), 0666);
         return d.file("dropmend-error.log");
       },
       "not a regular file"},
      {"a device", [](TempDir&, Dos&) { return std::string("/dev/full"); }, "not a regular file"},
      {"no permission",
       [](TempDir& d, Dos& dos) {
         // The failure is injected rather than made with file permissions, which would not stop a
         // test run as root.
         dos.failNext(Dos::Op::append, kAccessDenied, EACCES);
         return d.file("dropmend-error.log");
       },
       "Permission denied"},
      {"a full disk",
       [](TempDir& d, Dos& dos) {
         // The append and the write succeed here and only the close fails, so the report has to
         // look at the result of closing too.
         dos.failNext(Dos::Op::close, kWriteFailed, ENOSPC);
         return d.file("dropmend-error.log");
       },
       "No space left on device"},
  };
  for (const Case& c : cases) {
    TestPc t;
    TempDir dir;
    std::string onStderr;
    t.pc.errors().setStderr([&](std::string_view line) { onStderr += std::string(line) + "\n"; });
    t.pc.errors().setProgram("dropmend");
    const std::string log = c.setUp(dir, t.dos);
    t.pc.errors().setLog(log);
    TextReader reader(t.dos);
    // A real failure comes first, so that there is a reason for the report to preserve. The
    // directory exists and only the file is missing, hence kFileNotFound.
    ASSERT_EQ(reader.open(dir.path() + "\\door.sys"), kFileNotFound);
    // Copied before the report, because the log's own failure has a reason too, such as "Is a
    // directory", which must not replace this one.
    const std::string reason = t.dos.lastReason();
    t.pc.errors().report("cannot read the drop file");
    EXPECT_EQ(onStderr, "dropmend: cannot read the drop file\ndropmend: cannot write the error log " + log + ": " +
                            c.reason + "\n")
        << c.what;
    EXPECT_EQ(t.pc.errors().reported(), onStderr) << c.what;
    EXPECT_EQ(t.dos.lastReason(), reason) << c.what;
  }
}

TEST(FailureText, NamesTheFileWithItsDirectoryAndTheSystemsReason) {
  Dos dos;
  TextReader reader(dos);
  // Here the directories are missing as well, which gives kPathNotFound, though the system's
  // reason has the same words as for a missing file.
  ASSERT_EQ(reader.open("/nowhere/at/all/door.sys"), kPathNotFound);
  // The DOS path goes in with backslashes and comes out in the message as the host spells it.
  EXPECT_EQ(failureText(dos, "cannot read the drop file", "\\nowhere\\at\\all\\door.sys"),
            "cannot read the drop file /nowhere/at/all/door.sys: No such file or directory");
}

}  // namespace
}  // namespace pc
