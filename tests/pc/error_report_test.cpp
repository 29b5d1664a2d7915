// A failure told on stderr and in the program's error log.
#include <gtest/gtest.h>

#include <string>

#include "pc/dos/error_report.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

TEST(ErrorReport, OneLineOnStderrAndTheSameWithDateTimeAndNodeInTheLog) {
  TestPc t;
  TempDir dir;
  t.clock.set(2026, 12, 22, 10, 44, 7);
  std::string onStderr;
  ErrorReport& errors = t.pc.errors();
  // The sink gets each line without its line end, so the test adds one to compare with reported().
  errors.setStderr([&](std::string_view line) { onStderr += std::string(line) + "\n"; });
  errors.setProgram("tumbla");
  errors.setLog(dir.path() + "\\tumbla-error.log");
  errors.report("cannot write the player file /bbs/tumbla.dat: Permission denied");
  // Set between the two reports to show that the node is looked up for each line: the first has a
  // dash in its place, the second has 2.
  errors.setNode("2");
  errors.report("second");
  EXPECT_EQ(onStderr,
            "tumbla: cannot write the player file /bbs/tumbla.dat: Permission denied\n"
            "tumbla: second\n");
  EXPECT_EQ(dir.read("tumbla-error.log"),
            "12-22-2026 10:44:07 node - tumbla: cannot write the player file /bbs/tumbla.dat: Permission denied\r\n"
            "12-22-2026 10:44:07 node 2 tumbla: second\r\n");
  EXPECT_EQ(errors.reported(), onStderr);
}

TEST(ErrorReport, ALogThatCannotBeWrittenLeavesTheLineOnStderrAndTheReasonAsItWas) {
  TestPc t;
  TempDir dir;
  t.pc.errors().setProgram("dropmend");
  // The directory gone does not exist, so opening the log fails.
  t.pc.errors().setLog(dir.path() + "\\gone\\dropmend-error.log");
  TextReader reader(t.dos);
  ASSERT_EQ(reader.open(dir.path() + "\\door.sys"), kFileNotFound);
  // Taken before the report. The failing log open inside report() must not replace it, or a caller
  // would later explain the drop file's failure with the log's.
  const std::string reason = t.dos.lastReason();
  t.pc.errors().report("cannot read the drop file");
  EXPECT_EQ(t.pc.errors().reported(), "dropmend: cannot read the drop file\n");
  EXPECT_EQ(t.dos.lastReason(), reason);
}

TEST(FailureText, NamesTheFileWithItsDirectoryAndTheSystemsReason) {
  Dos dos;
  TextReader reader(dos);
  ASSERT_EQ(reader.open("/nowhere/at/all/door.sys"), kPathNotFound);
  // The path goes in with backslashes and comes out with slashes. The reason is the host's own
  // text for ENOENT, although the DOS error is the one for a missing path.
  EXPECT_EQ(failureText(dos, "cannot read the drop file", "\\nowhere\\at\\all\\door.sys"),
            "cannot read the drop file /nowhere/at/all/door.sys: No such file or directory");
}

}  // namespace
}  // namespace pc
