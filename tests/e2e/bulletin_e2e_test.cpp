// The built tumbla's bulletin command, as a host runs it after a game or
// from cron, and the sysop's commands on the player file: their exit codes
// and messages, and their turn at the player file while a game on another
// node records its score.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos/file_lock.h"
#include "pc/dos/file_replace.h"
#include "pc/testing/test_pc.h"

namespace {

// A player file line of this month (the bulletin reads the host's clock).
std::string lineOfToday(std::string name, const std::string& best, const std::string& total) {
  const std::time_t now = std::time(nullptr);
  char date[16];
  std::strftime(date, sizeof date, "%m-%d-%Y", std::localtime(&now));
  std::string b = best;
  name.resize(24, ' ');
  b.resize(3, ' ');
  return name + date + "     " + b + "  " + total + "\r\n";
}

struct Started {
  pid_t pid = -1;
  int output = -1;  // stdout and stderr together
};

Started startTumbla(const std::string& directory, const std::vector<std::string>& params) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    std::vector<char*> args{const_cast<char*>(TUMBLA_BINARY)};
    for (const auto& p : params) args.push_back(const_cast<char*>(p.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  return {pid, pipeFds[0]};
}

Started startBulletin(const std::string& directory, std::vector<std::string> params) {
  params.insert(params.begin(), "--bulletin");
  return startTumbla(directory, params);
}

struct Finished {
  int exitCode = -1;
  std::string output;
};

Finished finish(const Started& started) {
  Finished finished;
  char buffer[4096];
  for (ssize_t n; (n = ::read(started.output, buffer, sizeof buffer)) > 0;) finished.output.append(buffer, n);
  ::close(started.output);
  int status = 0;
  ::waitpid(started.pid, &status, 0);
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

// Whether the kernel lists the process as waiting for a file lock: a
// blocked request is shown with "->" before its kind.
bool waitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, arrow, kind, mode, access, owner;
    fields >> number >> arrow >> kind >> mode >> access >> owner;
    if (arrow == "->" && kind == "FLOCK" && owner == std::to_string(pid)) return true;
  }
  return false;
}

TEST(BulletinCommand, ExitCodesAndMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> params;
    int exitCode;
    const char* says;
  } cases[] = {
      {"a text bulletin", {"txt", "top.txt"}, 0, ""},
      {"to standard output", {"html", "-"}, 0, "<pre>"},
      {"no form", {}, 64, "usage: tumbla --bulletin ans|txt|html FILE"},
      {"an unknown form", {"pdf", "top.pdf"}, 64, "usage: tumbla --bulletin"},
      {"no file", {"ans"}, 64, "usage: tumbla --bulletin"},
      {"a directory that is not there", {"ans", "missing/top.ans"}, 73, "cannot write the bulletin "},
  };
  for (const auto& c : cases) {
    pc::TempDir dir;
    dir.write("tumbla.dat", lineOfToday("Ann Lee", "87", "12345"));
    const Finished done = finish(startBulletin(dir.path(), c.params));
    EXPECT_EQ(done.exitCode, c.exitCode) << c.name << ": " << done.output;
    EXPECT_NE(done.output.find(c.says), std::string::npos) << c.name << ": " << done.output;
    if (c.exitCode == 73) {
      EXPECT_NE(done.output.find(dir.path() + "/missing/top.ans"), std::string::npos) << c.name;
    }
  }
}

TEST(BulletinCommand, AMissingPlayerFileIsAnEmptyMonthAndStaysMissing) {
  pc::TempDir dir;
  const Finished done = finish(startBulletin(dir.path(), {"txt", "top.txt"}));
  EXPECT_EQ(done.exitCode, 0) << done.output;
  EXPECT_NE(dir.read("top.txt").find(" 10 Tumbla"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("tumbla.dat")));
}

TEST(BulletinCommand, WaitsWhileAGameRecordsItsScore) {
  pc::TempDir dir;
  dir.write("tumbla.dat", lineOfToday("Ann Lee", "87", "300"));
  // The test is the game on another node, in the middle of recording.
  pc::Dos dos;
  pc::FileLock game(dos);
  ASSERT_EQ(game.lock(dir.file("tumbla.dat")), pc::kDosOk);

  const Started bulletin = startBulletin(dir.path(), {"txt", "top.txt"});
  // The kernel shows the bulletin blocked on the lock (the deadline only
  // stops a broken build from hanging the suite).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!waitsForALock(bulletin.pid) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(waitsForALock(bulletin.pid)) << "the bulletin does not wait for the game's lock";
  int status = 0;
  EXPECT_EQ(::waitpid(bulletin.pid, &status, WNOHANG), 0) << "still running";
  EXPECT_FALSE(std::filesystem::exists(dir.file("top.txt")));

  // The game puts the file with its new score in place and lets go.
  ASSERT_EQ(pc::replaceFile(dos, dir.file("tumbla.dat"),
                            lineOfToday("Bob Ray", "245", "500") + lineOfToday("Ann Lee", "87", "300")),
            pc::kDosOk);
  game.unlock();

  const Finished done = finish(bulletin);
  EXPECT_EQ(done.exitCode, 0) << done.output;
  const std::string top = dir.read("top.txt");
  EXPECT_NE(top.find("  1 Bob Ray"), std::string::npos) << top;
  EXPECT_NE(top.find("  2 Ann Lee"), std::string::npos) << top;
}

TEST(SysopCommands, ExitCodesAndMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> params;
    int exitCode;
    const char* says;
  } cases[] = {
      {"the list", {"--players"}, 0, "   1  Ann Lee                 "},
      {"another case", {"--again", "ann lee"}, 67, "tumbla: no player \"ann lee\" in "},
      {"once more", {"--again", "Ann", "Lee"}, 0, "Ann Lee may play once more today.\n"},
      {"no name", {"--remove"}, 64, "tumbla: wrong command line: tumbla --remove NAME"},
      {"a fresh month", {"--new-month"}, 0, "The month starts afresh; the old player file is kept as "},
  };
  for (const auto& c : cases) {
    pc::TempDir dir;
    dir.write("tumbla.dat", lineOfToday("Ann Lee", "87", "12345"));
    const Finished done = finish(startTumbla(dir.path(), c.params));
    EXPECT_EQ(done.exitCode, c.exitCode) << c.name << ": " << done.output;
    EXPECT_NE(done.output.find(c.says), std::string::npos) << c.name << ": " << done.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("tumbla-error.log"))) << c.name << ": the door's log is the door's";
  }
}

// The game on another node is recording its score: the command waits for
// it, then works on the file the game put in place, so its record stays.
TEST(SysopCommands, WaitForAGameRecordingItsScore) {
  pc::TempDir dir;
  dir.write("tumbla.dat", lineOfToday("Ann Lee", "87", "300") + lineOfToday("Cy Doe", "50", "50"));
  pc::Dos dos;
  pc::FileLock game(dos);
  ASSERT_EQ(game.lock(dir.file("tumbla.dat")), pc::kDosOk);

  const Started command = startTumbla(dir.path(), {"--remove", "Cy Doe"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!waitsForALock(command.pid) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(waitsForALock(command.pid)) << "the command does not wait for the game's lock";

  const std::string recorded =
      lineOfToday("Bob Ray", "245", "500") + lineOfToday("Ann Lee", "87", "300") + lineOfToday("Cy Doe", "50", "50");
  ASSERT_EQ(pc::replaceFile(dos, dir.file("tumbla.dat"), recorded), pc::kDosOk);
  game.unlock();

  const Finished done = finish(command);
  EXPECT_EQ(done.exitCode, 0) << done.output;
  EXPECT_EQ(dir.read("tumbla.dat"), lineOfToday("Bob Ray", "245", "500") + lineOfToday("Ann Lee", "87", "300"));
}

}  // namespace
