// What a door start costs the caller in dropmend: the built program run
// on a DOOR32.SYS, door type 0, with no local screen (PC_CONSOLE=none, as a
// host runs its doors) and with a screen for the sysop (a pseudo-terminal),
// where the pauses for reading it stay. Prints min / median / max of the
// wall time of each.
//
//   door_start_bench [--rounds N]
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One run in `dir`, with `console` as PC_CONSOLE; milliseconds.
double runOnce(const std::string& dir, const std::string& console) {
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("PC_CONSOLE", console.c_str(), 1);
    ::execl(DROPMEND_BINARY, DROPMEND_BINARY, "0", "out", "/3", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "a run failed (status %d)\n", status);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s %9.2f %9.2f %9.2f\n", what, ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  char pattern[] = "/tmp/dropmend-start-bench-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  std::filesystem::create_directory(dir + "/out");
  std::ofstream(dir + "/dropmend.cfg", std::ios::binary) << "The Sample BBS\r\nJane\r\nSysop\r\n";
  std::ofstream(dir + "/door32.sys", std::ios::binary)
      << "2\r\n6\r\n38400\r\nHost 1.0\r\n1\r\nTest Caller\r\ntester\r\n100\r\n256\r\n1\r\n1\r\n";

  // The sysop's screen: a pseudo-terminal whose output nobody reads but a
  // drain, so the program never blocks on it.
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 1;
  const std::string screen = ::ttyname(slave);
  const pid_t drain = ::fork();
  if (drain == 0) {
    char buffer[4096];
    while (::read(master, buffer, sizeof buffer) > 0) {
    }
    ::_exit(0);
  }

  std::vector<double> none, watched;
  for (int round = 0; round < rounds; ++round) {  // interleaved, so both see the same machine
    none.push_back(runOnce(dir, "none"));
    watched.push_back(runOnce(dir, screen));
  }
  std::printf("%-34s %9s %9s %9s\n", "dropmend 0 out /3, ms", "min", "median", "max");
  report("no local screen (PC_CONSOLE=none)", none);
  report("a screen for the sysop", watched);

  ::kill(drain, SIGKILL);
  ::waitpid(drain, nullptr, 0);
  std::filesystem::remove_all(dir);
  return 0;
}
