// A door type's files are one set: a run that fails, or is killed, leaves
// the previous caller's set as it was, whole; a run that succeeds replaces
// all of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "converter/run_converter.h"
#include "converter/writers/writers.h"
#include "writer_callers.h"

namespace dropmend {
namespace {

using testing::WriterRun;

struct SetCase {
  const char* doorType;
  void (*writer)(Converter&);
  std::vector<std::string> names;  // as an earlier run left them
};

const SetCase kSets[] = {
    {"0", writeRemoteAccessFiles, {"DORINFO1.DEF", "EXITINFO.BBS"}},
    {"1", writePcboard12, {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"}},
    {"2", writePcboard14, {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"}},
};

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void writeOldSet(WriterRun& run, const SetCase& set) {
  for (const std::string& name : set.names) run.dir.write("doors/" + name, "the earlier caller's " + name);
}

void expectOldSet(const WriterRun& run, const SetCase& set) {
  std::vector<std::string> sorted = set.names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(namesIn(run.dir.path() + "/doors"), sorted) << set.doorType;
  for (const std::string& name : set.names) {
    EXPECT_EQ(run.output(name), "the earlier caller's " + name) << set.doorType;
  }
}

// The disk fills up while the last file of the set is written.
TEST(DropFileSet, AFullDiskLeavesTheOldSetWholeAndSaysWhy) {
  for (const SetCase& set : kSets) {
    WriterRun run(testing::goldenRemoteCaller(), set.doorType);
    run.converter.config.userFilePath = "";
    writeOldSet(run, set);
    run.test.dos.failNext(pc::Dos::Op::write, pc::kWriteFailed, ENOSPC, static_cast<int>(set.names.size()) - 1);
    EXPECT_EQ(run.run([&] { set.writer(run.converter); }), pc::kWriteFailed) << set.doorType;
    expectOldSet(run, set);
    const std::string reported = run.test.pc.errors().reported();
    EXPECT_NE(reported.find("No space left on device"), std::string::npos) << reported;
    EXPECT_NE(reported.find(run.dir.path() + "/doors/"), std::string::npos) << reported;
  }
}

// Killed after the new files were written beside the old ones, before
// they were put in place: the old set stays whole, and the next run
// clears what the killed one left.
TEST(DropFileSet, AKillHalfWayLeavesTheOldSetWhole) {
  for (const SetCase& set : kSets) {
    WriterRun run(testing::goldenRemoteCaller(), set.doorType);
    run.converter.config.userFilePath = "";
    writeOldSet(run, set);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        set.writer(run.converter);  // every file written, none in place yet
      } catch (...) {
      }
      ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(namesIn(run.dir.path() + "/doors").size(), set.names.size()) << "the killed run's new files";
    for (const std::string& name : set.names) {
      EXPECT_EQ(run.output(name), "the earlier caller's " + name) << set.doorType;
    }
    // The next run: the new set, and nothing else.
    EXPECT_EQ(run.run([&] { set.writer(run.converter); }), -2);
    EXPECT_EQ(namesIn(run.dir.path() + "/doors").size(), set.names.size()) << set.doorType;
    for (const std::string& name : set.names) EXPECT_FALSE(run.hasOutput(name)) << "renamed in lower case: " << name;
  }
}

// The whole program: a rename that fails after the old files went leaves
// none of the set, rather than an earlier caller's file beside a new one.
TEST(DropFileSet, ARenameFailingHalfWayLeavesNoMixedSet) {
  WriterRun run(testing::goldenRemoteCaller(), "2");
  const SetCase& set = kSets[2];
  writeOldSet(run, set);
  run.dir.write("dropmend.cfg", "The Sample BBS\r\nJane\r\nSysop\r\n");
  run.dir.write("DOOR.SYS", "COM1:\r\n19200\r\n\r\n1\r\n\r\n\r\n\r\n\r\n\r\nJOHN Q PUBLIC\r\n");
  run.test.dos.failNext(pc::Dos::Op::rename, pc::kAccessDenied, EACCES, 1);
  EXPECT_EQ(run.run([&] { runConverter(run.test.pc, {"2", "DOORS", "/D"}); }), pc::kAccessDenied);
  EXPECT_EQ(namesIn(run.dir.path() + "/doors"), std::vector<std::string>{});
  // The log names the node of DOOR.SYS line 4.
  EXPECT_NE(run.dir.read("dropmend-error.log").find(" node 1 dropmend: "), std::string::npos)
      << run.dir.read("dropmend-error.log");
}

}  // namespace
}  // namespace dropmend
