// Every failure of both programs, as a door script sees it: the exit code,
// one line on stderr naming the file and its directory, and the same line
// in the program's error log. Each row is one cause.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/testing/test_pc.h"
#include "pty_process.h"

namespace {

// Checks how two built programs fail by running them as real child processes in a throwaway
// directory. A table row prepares the directory, names the command line and environment, and lists
// what must come out. runProgram forks, captures both streams and the exit code into a Finished,
// and the table test compares that with the row and with the log file left on disk. The later
// tests reuse the same helpers for help and version text and for leftovers of an earlier caller;
// the signal test runs on a pseudo-terminal instead. A Finished that was never filled in keeps
// exit code -1, which no test expects.
struct Finished {
  int exitCode = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

// Reads until end of file or an error and returns what came so far. End of file on a pipe arrives
// only when all write ends are closed, so the parent must close its own copies before calling
// this, or the read would block forever.
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Runs `binary` in `directory` with `params` and `env`, stdin from
// /dev/null, stdout and stderr apart.
Finished runProgram(const char* binary, const std::string& directory, const std::vector<std::string>& params,
                    const std::vector<std::string>& env) {
  int outPipe[2], errPipe[2];
  // Without pipes nothing is started, and the default exit code -1 makes the caller's comparison
  // fail.
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    // The copies on 1 and 2 stay open; the four original descriptors are no longer needed in the
    // child.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
    // 127 marks a child that never became the program, here or after a failed execv. _exit skips
    // the exit handlers and stream buffers inherited from the test process.
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    ::setenv("PC_CONSOLE", "none", 1);
    // These come after the PC_CONSOLE default, so a row can override it. putenv keeps the pointer
    // and makes no copy; the strings belong to the caller's vector, which is still alive when
    // execv runs.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    // execv wants an array of pointers ended by a null, with the program's own path first. The
    // pointers lead into `params`, so the array is valid only as long as that vector is unchanged.
    std::vector<char*> args{const_cast<char*>(binary)};
    for (const auto& p : params) args.push_back(const_cast<char*>(p.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  Finished finished;
  // Both pipes are emptied before waitpid. Waiting first could hang: a child whose output exceeds
  // what the pipe holds blocks in write and never ends.
  finished.out = drain(outPipe[0]);
  finished.err = drain(errPipe[0]);
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A death by signal is folded into the shell's convention, so a crash with SIGSEGV (11) shows as
  // 139 and cannot pass for one of the table's codes.
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

const char* const kConfig = "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\n\r\n";
const char* const kDoorSys =
    "COM1:\r\n19200\r\nY\r\n3\r\nY\r\nY\r\nY\r\nY\r\nY\r\nJOHN Q PUBLIC\r\nSPRINGFIELD\r\n555-1111\r\n"
    "555-2222\r\nSECRET\r\n50\r\n0\r\n0\r\n0\r\n45\r\nGR\r\n24\r\n";

// Texts in `named` are looked up separately, so their order in the stderr line does not matter.
// `outAfter` is compared for dropmend only and must be in sorted order; its default lets a row
// that expects an empty out/ leave it off.
struct Row {
  const char* what;
  const char* binary;
  std::function<void(pc::TempDir&)> setUp;  // in the program's current directory
  std::vector<std::string> params;          // "@" stands for the directory
  std::vector<std::string> env;
  int exitCode;
  std::vector<std::string> named;  // what the stderr line names ("@" the directory)
  const char* log;                 // the error log, in the current directory
  // What out/ holds afterwards; nothing of a failed run unless named here.
  std::vector<std::string> outAfter = {};
};

// A missing directory counts as empty, where the iterator alone would throw. Sorting makes the
// result comparable, since directory order is unspecified; capitals sort before small letters.
std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(directory)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Replaces each "@", so "@/node" with /tmp/x becomes /tmp/x/node. The search starts over from the
// beginning after a replacement, so `dir` itself must hold no "@", or the loop would not end.
std::string withDir(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir);
  return text;
}

// A set-up that dropmend can work with, out/ being empty. Rows then spoil one thing in it;
// `doorSys` false leaves out the input drop file.
void dropmendDirectory(pc::TempDir& dir, bool doorSys = true) {
  dir.write("dropmend.cfg", kConfig);
  if (doorSys) dir.write("DOOR.SYS", kDoorSys);
  std::filesystem::create_directory(dir.file("out"));
}

const char* const kLocalDorinfo =
    "BBS\r\nSam\r\nSysop\r\nCOM0\r\n0 BAUD,N,8,1\r\n0\r\nJOHN\r\nSAMPLE\r\nTown\r\n1\r\n100\r\n60\r\n";
const char* const kRemoteDorinfo =
    "BBS\r\nSam\r\nSysop\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSAMPLE\r\nTown\r\n1\r\n100\r\n60\r\n";

// The door directory (the current one) with the node's drop file in node/.
void tumblaDirectory(pc::TempDir& dir, const char* dorinfo = kLocalDorinfo, const char* config = "COM1\r\nNO\r\n") {
  // Rows pass this directory as the first parameter and the door directory as the second.
  std::filesystem::create_directory(dir.file("node"));
  dir.write("node/DORINFO1.DEF", dorinfo);
  dir.write("tumbla.cfg", config);
}

// Each row starts from a complete directory and breaks one thing, so that the exit code can be
// traced to that cause. Note that a missing configuration file is 66 for tumbla but 78 for
// dropmend.
std::vector<Row> rows() {
  const char* dropmend = DROPMEND_BINARY;
  const char* log = "dropmend-error.log";
  const char* tumbla = TUMBLA_BINARY;
  const char* tumblaLog = "tumbla-error.log";
  return {
      {"tumbla: wrong parameter count",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d); },
       {"@/node"},
       {},
       64,
       {"wrong command line", "1 parameters"},
       tumblaLog},
      {"tumbla: Error #1, the drop file",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d); },
       {"@/nowhere", "@"},
       {},
       66,
       {"drop file", "@/nowhere", "No such file or directory"},
       tumblaLog},
      {"tumbla: Error #1, tumbla.cfg",
       tumbla,
       [](pc::TempDir& d) {
         // The whole directory is built first and one file taken away, so nothing else is missing.
         tumblaDirectory(d);
         std::filesystem::remove(d.file("tumbla.cfg"));
       },
       {"@/node", "@"},
       {},
       66,
       {"configuration file", "@/tumbla.cfg", "No such file or directory"},
       tumblaLog},
      // What a caller on stdin/stdout never saw: the start failed, with
      // no local screen, and the door exited 0.
      {"tumbla: Error #1 under PC_COM1=stdio",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d, kRemoteDorinfo); },
       {"@/nowhere", "@"},
       {"PC_COM1=stdio"},
       66,
       {"@/nowhere"},
       tumblaLog},
      {"tumbla: a read-only door directory",
       tumbla,
       [](pc::TempDir& d) {
         // The chmod has to come last, because files can no longer be created afterwards. An
         // existing log can still be opened for writing, as that needs permission on the file and
         // not on the directory. The rows that rely on mode bits need an ordinary user; root
         // passes over them.
         tumblaDirectory(d);
         d.write("tumbla-error.log", "");  // the log, made writable beforehand, still takes the line
         ::chmod(d.path().c_str(), 0555);
       },
       {"@/node", "@"},
       {},
       73,
       {"player file", "@/tumbla.dat", "Permission denied"},
       tumblaLog},
      {"tumbla: a read-only tumbla.dat",
       tumbla,
       [](pc::TempDir& d) {
         tumblaDirectory(d);
         // Here the directory stays writable, so the refusal comes from the file's own mode.
         d.write("tumbla.dat", "");
         ::chmod(d.file("tumbla.dat").c_str(), 0444);
       },
       {"@/node", "@"},
       {},
       73,
       {"player file", "@/tumbla.dat", "Permission denied"},
       tumblaLog},
      {"tumbla: a FIFO as tumbla.dat",
       tumbla,
       [](pc::TempDir& d) {
         // Opening a FIFO can block until someone opens the other end. runProgram has no time
         // limit, so a program that waited there would hang the test and not merely fail it.
         tumblaDirectory(d);
         ::mkfifo(d.file("tumbla.dat").c_str(), 0666);
       },
       {"@/node", "@"},
       {},
       73,
       {"@/tumbla.dat", "not a regular file"},
       tumblaLog},
      {"tumbla: COM9 in tumbla.cfg for a remote caller",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d, kRemoteDorinfo, "COM9\r\nNO\r\n"); },
       {"@/node", "@"},
       {"PC_COM1=stdio"},
       78,
       {"@/tumbla.cfg", "\"COM9\""},
       tumblaLog},
      // The door script forgot the caller's port: before, a carrier lost.
      {"tumbla: a remote caller on COM1 with no PC_COM1",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d, kRemoteDorinfo); },
       {"@/node", "@"},
       {"PC_CONSOLE=none"},
       78,
       {"@/tumbla.cfg", "PC_COM1 is not set"},
       tumblaLog},
      {"tumbla: a locked speed outside the list in tumbla.cfg",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d, kLocalDorinfo, "COM1\r\n-300\r\n"); },
       {"@/node", "@"},
       {},
       78,
       {"@/tumbla.cfg", "\"-300\" on line 2"},
       tumblaLog},
      {"tumbla: a wrong PC_COM1",
       tumbla,
       [](pc::TempDir& d) { tumblaDirectory(d); },
       {"@/node", "@"},
       {"PC_COM1=serial:1"},
       78,
       {"PC_COM1=serial:1"},
       tumblaLog},
      {"dropmend: wrong parameter count",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d); },
       {"4"},
       {},
       64,
       {"wrong command line", "1 parameters"},
       log},
      {"dropmend: unknown option",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d); },
       {"--colour", "x", "0", "out", "/D"},
       {},
       64,
       {"wrong command line", "unknown option"},
       log},
      {"dropmend: Error #2, the door type",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d); },
       {"7", "out", "/D"},
       {},
       64,
       {"door type 7"},
       log},
      {"dropmend: Error #3, the input kind",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d); },
       {"0", "out", "/d"},
       {},
       64,
       {"input kind /d"},
       log},
      {"dropmend: Error #1, the configuration file",
       dropmend,
       [](pc::TempDir& d) {
         // Removed after the set-up, so DOOR.SYS and out/ are present and only the configuration
         // is at fault.
         dropmendDirectory(d);
         std::filesystem::remove(d.file("dropmend.cfg"));
       },
       {"0", "out", "/D"},
       {},
       78,
       {"configuration file", "@/dropmend.cfg", "No such file or directory"},
       log},
      {"dropmend: Error #4, USERS.BBS missing",
       dropmend,
       [](pc::TempDir& d) {
         dropmendDirectory(d);
         // ra/ is never created, so the user file cannot be found. Its name is reported in small
         // letters because no spelling exists on disk to report.
         d.write("dropmend.cfg", "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\nra\r\n");
         // An old EXITINFO.BBS that must be gone afterwards: the row expects the new dorinfo1.def
         // alone, although the run fails with 66.
         d.write("out/EXITINFO.BBS", "the earlier caller's");
       },
       {"0", "out", "/D"},
       {},
       66,
       {"user file", "@/ra/users.bbs", "No such file or directory"},
       log,
       {"dorinfo1.def"}},
      {"dropmend: the drop file is missing",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d, false); },
       {"4", "out", "/D"},
       {},
       2,
       {"drop file", "@/door.sys", "No such file or directory"},
       log},
      {"dropmend: the output directory is missing",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d); },
       {"4", "nowhere", "/D"},
       {},
       3,
       {"@/nowhere/door.sys", "No such file or directory"},
       log},
      {"dropmend: the old file is read-only",
       dropmend,
       [](pc::TempDir& d) {
         dropmendDirectory(d);
         // A rename over this file would need write permission on out/ only, so its mode would not
         // stop one by itself. The row expects the refusal all the same, with the old name still
         // in place.
         d.write("out/DOOR.SYS", "read-only");
         ::chmod(d.file("out/DOOR.SYS").c_str(), 0444);
       },
       {"4", "out", "/D"},
       {},
       5,
       {"@/out/DOOR.SYS", "Permission denied"},
       log,
       {"DOOR.SYS"}},
      {"dropmend: USERS.BBS cut inside a record",
       dropmend,
       [](pc::TempDir& d) {
         dropmendDirectory(d);
         d.write("dropmend.cfg", "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\nra\r\n");
         std::filesystem::create_directory(d.file("ra"));
         // The error gives the place where the data ends, byte 200 for a file of 200 bytes. As the
         // file exists, its name is reported in the spelling found on disk.
         d.write("ra/USERS.BBS", std::string(200, 'x'));
       },
       {"0", "out", "/D"},
       {},
       100,
       {"@/ra/USERS.BBS", "byte 200"},
       log,
       {"dorinfo1.def"}},
      {"dropmend: a wrong PC_NAMES",
       dropmend,
       [](pc::TempDir& d) { dropmendDirectory(d); },
       {"4", "out", "/D"},
       {"PC_NAMES=mixed"},
       78,
       {"PC_NAMES=mixed"},
       log},
  };
}

TEST(FailureTable, EachCauseGivesItsExitCodeItsLineAndItsLogEntry) {
  for (const Row& row : rows()) {
    // A fresh directory for each row keeps logs and changed modes from reaching the next one.
    pc::TempDir dir;
    row.setUp(dir);
    std::vector<std::string> params;
    // The path is known only now, so "@" is filled in here and not in the table.
    for (const std::string& p : row.params) params.push_back(withDir(p, dir.path()));
    const Finished run = runProgram(row.binary, dir.path(), params, row.env);
    EXPECT_EQ(run.exitCode, row.exitCode) << row.what << "\n" << run.err;
    EXPECT_EQ(run.out, "") << row.what;
    // One line on stderr, naming the program, the file and the directory.
    const std::string program = std::filesystem::path(row.binary).filename().string();
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << row.what << "\n" << run.err;
    // rfind from position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(run.err.rfind(program + ": ", 0), 0u) << row.what << "\n" << run.err;
    for (const std::string& named : row.named) {
      EXPECT_NE(run.err.find(withDir(named, dir.path())), std::string::npos)
          << row.what << ": " << withDir(named, dir.path()) << "\n"
          << run.err;
    }
    // The same line in the error log, after the date, the time and the node.
    const std::string logged = dir.read(row.log);
    const std::string line = run.err.substr(0, run.err.find('\n'));
    // The log ends its lines with CR LF and stderr with LF alone, so the line is cut before its
    // newline and the log's ending added.
    EXPECT_NE(logged.find(line + "\r\n"), std::string::npos) << row.what << "\n" << logged;
    // The date and time take the first 19 characters. find gives the first match, so this looks at
    // the log's first entry.
    EXPECT_EQ(logged.find(" node "), 19u) << row.what << "\n" << logged;
    // Made a std::string so that the texts are compared and not the pointers. The tumbla set-up
    // has no out/ to look at.
    if (row.binary == std::string(DROPMEND_BINARY)) {
      EXPECT_EQ(namesIn(dir.file("out")), row.outAfter) << row.what;
    }
    ::chmod(dir.path().c_str(), 0755);
  }
}

// A failed run leaves no file of an earlier caller's set beside a new one.
TEST(FailureTable, ErrorFourLeavesNoEarlierExitInfo) {
  pc::TempDir dir;
  dropmendDirectory(dir);
  dir.write("dropmend.cfg", "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\nra\r\n");
  dir.write("out/EXITINFO.BBS", "the earlier caller's password, alias and flags");
  // Unlike the table row, this one also plants an old DORINFO1.DEF in capitals. The name list
  // below proves that it went too, and did not stay beside the new dorinfo1.def under another
  // spelling.
  dir.write("out/DORINFO1.DEF", "the earlier caller's");
  const Finished run = runProgram(DROPMEND_BINARY, dir.path(), {"0", "out", "/D"}, {});
  EXPECT_EQ(run.exitCode, 66) << run.err;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.file("out"))) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"dorinfo1.def"});
  EXPECT_NE(dir.read("out/dorinfo1.def").find("JOHN\r\nQ PUBLIC\r\n"), std::string::npos);
}

TEST(FailureTable, HelpAndVersionArePlainTextOnStdout) {
  for (const char* binary : {DROPMEND_BINARY, TUMBLA_BINARY}) {
    // Left empty on purpose: both options must work with no configuration or drop file.
    pc::TempDir dir;
    const Finished help = runProgram(binary, dir.path(), {"--help"}, {});
    EXPECT_EQ(help.exitCode, 0) << binary;
    EXPECT_EQ(help.err, "") << binary;
    for (const char* part : {"Usage: ", "Exit codes:", "  64 ", "  66 ", "  78 ", "PC_COM1", "PC_NAMES"}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << binary << ": " << part << "\n" << help.out;
    }
    // Within an 80-column terminal, every line of it.
    for (std::size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos; at = end + 1) {
      // The length leaves out the newline, so a line of exactly 80 characters still passes.
      EXPECT_LE(end - at, 80u) << binary << ": " << help.out.substr(at, end - at);
    }
    const Finished version = runProgram(binary, dir.path(), {"--version"}, {});
    EXPECT_EQ(version.exitCode, 0);
    const std::string program = std::filesystem::path(binary).filename().string();
    // The newline is part of the prefix, so the first line must end right after the version
    // number.
    EXPECT_EQ(version.out.rfind(program + " " + TUMBLA_PROJECT_VERSION + "\n", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("telnet framing"), std::string::npos) << version.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing written";
  }
}

// A signal stops dropmend with 128 + its number; the drop files are the
// old set or the new one, never a mixture or a torn file.
TEST(FailureTable, DropmendStoppedBySignalsSaysSo) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    pc::TempDir dir;
    dropmendDirectory(dir);
    // Short texts that no real run would write, so an untouched file can be recognised by
    // comparing it whole.
    dir.write("out/DORINFO1.DEF", "old dorinfo");
    dir.write("out/EXITINFO.BBS", "old exitinfo");
    // On a terminal of its own, so that its screen has pauses to stop in.
    e2e::PtyProcess run({DROPMEND_BINARY, "0", "out", "/D"}, dir.path(), {"PC_CONSOLE=tty"});
    // The signal waits for this text on the screen, so it reaches a run under way and not one
    // still starting.
    ASSERT_TRUE(run.waitFor("QuickBBS/RA")) << run.output();
    run.signal(sig);
    EXPECT_EQ(run.wait(), 128 + sig) << sig;
    // The old file is in capitals and the new one in small letters. Joining both reads covers
    // either case, provided a missing file reads as empty.
    const std::string dorinfo = dir.read("out/dorinfo1.def") + dir.read("out/DORINFO1.DEF");
    const bool old = dorinfo == "old dorinfo" && dir.read("out/EXITINFO.BBS") == "old exitinfo";
    // The size is compared exactly, so a file cut short while being written does not count as new.
    const bool fresh = dorinfo.find("JOHN\r\n") != std::string::npos && dir.read("out/exitinfo.bbs").size() == 1493;
    EXPECT_TRUE(old || fresh) << sig;
    // For SIGTERM (15) the exit code is 143 and the log says "stopped by signal 15".
    EXPECT_NE(dir.read("dropmend-error.log").find("stopped by signal " + std::to_string(sig)), std::string::npos);
  }
}

}  // namespace
