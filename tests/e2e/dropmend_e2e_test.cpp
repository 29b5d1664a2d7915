// The built dropmend run as a door script runs it: in its own directory,
// with the local screen switched off (PC_CONSOLE=none), so that no byte of
// it reaches a caller's line on stdin/stdout.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/testing/test_pc.h"

namespace {

// Runs the converter in a forked child inside a fresh temporary directory, then reads back the
// files it wrote. The helper hands the tests the exit code and whatever reached stdout or stderr,
// which share one pipe. Converted files are split at CRLF so that a test can check the line count
// first and then a line by index. One test goes from DOOR.SYS to three door types, the other to
// callinfo.bbs and back.
struct Finished {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the built converter in `directory` with `params` and waits for it.
Finished runDropmend(const std::string& directory, const std::vector<std::string>& params) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // 127 stands for a failed chdir or exec. _exit leaves out the exit handlers and stdio buffers
    // that the child copied from the test program.
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    ::setenv("PC_CONSOLE", "none", 1);
    std::vector<char*> args{const_cast<char*>(DROPMEND_BINARY)};
    for (const auto& p : params) args.push_back(const_cast<char*>(p.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Finished finished;
  char buffer[4096];
  // Reading ends when no write end is open, so the parent had to close its own first. Draining
  // before waitpid keeps a child with much output from blocking on a full pipe.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) finished.output.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  // Text after the last CRLF is dropped: "a\r\nb" gives only "a".
  for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

const char* const kConfig = "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\n\r\n";
const char* const kDoorSys =
    "COM1:\r\n19200\r\nY\r\nY\r\nY\r\nY\r\nY\r\nY\r\nY\r\nJOHN Q PUBLIC\r\nSPRINGFIELD\r\n555-1111\r\n"
    "555-2222\r\nSECRET\r\n50\r\n0\r\n0\r\n0\r\n45\r\nGR\r\n24\r\n";

TEST(DropmendE2E, ConvertsDoorSysAndSaysNothingOnTheLine) {
  struct Case {
    const char* doorType;
    const char* written;
    std::size_t lines;
    std::size_t nameLine;  // 1-based
  };
  // Types 3 and 4 write the same file name, so the line count tells them apart.
  const Case cases[] = {{"3", "door.sys", 6, 1}, {"4", "door.sys", 31, 10}, {"6", "callinfo.bbs", 31, 1}};
  for (const Case& c : cases) {
    pc::TempDir dir;
    dir.write("dropmend.cfg", kConfig);
    dir.write("DOOR.SYS", kDoorSys);
    std::filesystem::create_directory(dir.file("out"));
    const Finished run = runDropmend(dir.path(), {c.doorType, "out", "/D"});
    EXPECT_EQ(run.exitCode, 0) << c.doorType;
    EXPECT_EQ(run.output, "") << "nothing reaches stdout or stderr";
    const std::vector<std::string> lines = linesOf(dir.read(std::string("out/") + c.written));
    ASSERT_EQ(lines.size(), c.lines) << c.doorType;
    EXPECT_EQ(lines[c.nameLine - 1], "JOHN Q PUBLIC") << c.doorType;
  }
}

TEST(DropmendE2E, ConvertsCallinfoBackToDoorSys) {
  pc::TempDir dir;
  dir.write("dropmend.cfg", kConfig);
  dir.write("DOOR.SYS", kDoorSys);
  ASSERT_EQ(runDropmend(dir.path(), {"6", ".", "/D"}).exitCode, 0);
  // With the first file gone, the second run can take the caller's data only from callinfo.bbs.
  std::filesystem::remove(dir.file("DOOR.SYS"));
  std::filesystem::create_directory(dir.file("out"));
  ASSERT_EQ(runDropmend(dir.path(), {"4", "out", "/C"}).exitCode, 0);
  const std::vector<std::string> lines = linesOf(dir.read("out/door.sys"));
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "COM1:");
  EXPECT_EQ(lines[1], "19200");
  EXPECT_EQ(lines[9], "JOHN Q PUBLIC");
  EXPECT_EQ(lines[18], "45");
}

}  // namespace
