// The built tumbla as a caller on a loopback TCP link meets it, side by side
// with a minimal echo server that blocks in poll() and answers each key with
// as many bytes in one write (the floor: what the host itself costs).
//
//   KeyToFirstByte      a key at the menu (I, then N) to the first byte back
//   KeyToWholeAnswer    a key to the last byte of its answer (an instructions
//                       page), keys 0 ms and 50 ms apart
//   IdleAtMenu          10 s at the menu, local and remote: share of a core by
//                       the kernel's accounting of the process, system calls
//                       a second (counted with ptrace)
//   BoardScreenSegments TCP data segments of the full board screen
//
// Targets: median first byte <= 0.2 ms; whole answer <= 1 ms at either
// spacing; idle <= 0.05% of a core and <= 2 system calls a second; the
// board in <= 2 segments. Each result carries `meets_target` (1 or 0).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_line.h"
#include "tests/e2e/loopback.h"

namespace {

using bench::Clock;

double microsSince(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

using bench::DoorFiles;

// The bench's end of the line, and the process at the other end.
class Line : public bench::ProcessLine {
 public:
  // The floor: a process that connects, blocks in poll() and answers each
  // key with the given number of bytes in one write.
  void startEcho(int port, std::map<char, std::size_t> answers) {
    startChild([&] {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<std::uint16_t>(port));
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(1);
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      std::map<char, std::string> replies;
      for (auto [key, size] : answers) replies[key] = std::string(size, 'x');
      const std::string hello = "Please Select One";
      [[maybe_unused]] auto n = ::write(fd, hello.data(), hello.size());
      char buffer[256];
      for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0) continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) ::_exit(0);
        for (ssize_t i = 0; i < got; ++i) {
          const std::string& r = replies[buffer[i]];
          if (!r.empty()) n = ::write(fd, r.data(), r.size());
        }
      }
    });
  }

  // Reads exactly `count` bytes; the times to the first and the last.
  bool readAnswer(std::size_t count, Clock::time_point sent, double& firstUs, double& lastUs) {
    std::string got;
    firstUs = -1;
    while (got.size() < count) {
      if (!pump(got, 5000)) return false;
      if (firstUs < 0 && !got.empty()) firstUs = microsSince(sent);
    }
    lastUs = microsSince(sent);
    return got.size() == count;
  }
};

// The lengths of the door's answers, learnt once from a door at the menu.
struct Answers {
  std::size_t instructions = 0;  // I at the menu: the first page
  std::size_t menuBox = 0;       // N on that page: the menu box again
  std::size_t topTen = 0;        // H at the menu
  std::size_t board = 0;         // Enter on the top ten: the full board screen
};

struct RemoteDoor {
  DoorFiles files;
  Line line;
  bool start() {
    files.dropFile("38400 BAUD,N,8,1");
    const int port = line.listen();
    line.startDoor(TUMBLA_BINARY, files, {"PC_COM1=connect:127.0.0.1:" + std::to_string(port)});
    if (!line.accept() || !line.waitForText("Please Select One")) return false;
    line.readUntilQuiet(300);  // the rest of the menu screen
    return true;
  }
};

const Answers& answers() {
  static const Answers learnt = [] {
    Answers a;
    RemoteDoor door;
    if (!door.start()) return a;
    door.line.send('I');
    a.instructions = door.line.readUntilQuiet(300).size();
    door.line.send('N');
    a.menuBox = door.line.readUntilQuiet(300).size();
    door.line.send('H');
    a.topTen = door.line.readUntilQuiet(300).size();
    door.line.send('\r');
    a.board = door.line.readUntilQuiet(300).size();
    return a;
  }();
  return learnt;
}

enum Side { kDoor = 0, kFloor = 1 };

// A line at the menu: the door, or the echo server answering as the door would.
struct MenuLine {
  RemoteDoor door;
  bool start(Side side) {
    if (side == kDoor) return door.start();
    const Answers& a = answers();
    const int port = door.line.listen();
    door.line.startEcho(port, {{'I', a.instructions}, {'N', a.menuBox}, {'H', a.topTen}, {'\r', a.board}});
    return door.line.accept() && door.line.waitForText("Please Select One");
  }
  Line& line() { return door.line; }
};

void keyCycles(benchmark::State& state, bool wholeAnswer) {
  const Side side = static_cast<Side>(state.range(0));
  const int spacingMs = static_cast<int>(state.range(1));
  const Answers& a = answers();
  MenuLine menu;
  if (a.instructions == 0 || !menu.start(side)) {
    state.SkipWithError("the door did not come to its menu");
    return;
  }
  std::vector<double> samples;
  std::map<char, std::vector<double>> byKey;
  for (auto _ : state) {
    for (auto [key, size] : {std::pair{'I', a.instructions}, std::pair{'N', a.menuBox}}) {
      if (spacingMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
      const auto sent = Clock::now();
      menu.line().send(key);
      double first = 0, last = 0;
      if (!menu.line().readAnswer(size, sent, first, last)) {
        state.SkipWithError("the answer did not arrive");
        return;
      }
      const double us = wholeAnswer ? last : first;
      if (!wholeAnswer || key == 'I') samples.push_back(us);  // the whole answer is the instructions page
      byKey[key].push_back(us);
      state.SetIterationTime(us / 1e6);
    }
  }
  const double med = median(samples);
  state.counters["median_ms"] = med / 1000;
  state.counters["p90_ms"] = percentile(samples, 0.9) / 1000;
  state.counters["max_ms"] = percentile(samples, 1.0) / 1000;
  for (const auto& [key, v] : byKey) state.counters[std::string("median_ms_") + key] = median(v) / 1000;
  const double target = wholeAnswer ? 1.0 : 0.2;
  state.counters["meets_target"] = (wholeAnswer ? percentile(samples, 0.9) / 1000 : med / 1000) <= target;
  state.SetLabel(side == kDoor ? "tumbla" : "echo floor");
}

void BM_KeyToFirstByte(benchmark::State& state) { keyCycles(state, false); }
void BM_KeyToWholeAnswer(benchmark::State& state) { keyCycles(state, true); }

// Nanoseconds the process has run, as the kernel's scheduler counts them.
double cpuNanos(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns;
}

// System calls `pid` makes over `ms` milliseconds, counted at each entry.
long countSyscalls(pid_t pid, int ms) {
  if (::ptrace(PTRACE_SEIZE, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD)) != 0) return -1;
  int status = 0;
  ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
  ::waitpid(pid, &status, __WALL);
  ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
  long stops = 0;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    const pid_t r = ::waitpid(pid, &status, __WALL | WNOHANG);
    if (r == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the bench's own wait, not the door's
      continue;
    }
    if (r < 0 || WIFEXITED(status) || WIFSIGNALED(status)) return -1;
    int pass = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      ++stops;
    } else if ((status >> 16) == 0 && WSTOPSIG(status) != SIGTRAP) {
      pass = WSTOPSIG(status);  // a signal for the door: deliver it
    }
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
  }
  ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
  ::waitpid(pid, &status, __WALL);
  ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
  return (stops + 1) / 2;
}

enum IdleCase { kRemoteDoor = 0, kLocalDoor = 1, kEchoFloor = 2 };

void BM_IdleAtMenu(benchmark::State& state) {
  const auto which = static_cast<IdleCase>(state.range(0));
  const int seconds = static_cast<int>(state.range(1));
  MenuLine menu;
  DoorFiles localFiles;
  int localPty = -1;
  pid_t pid = -1;
  if (which == kLocalDoor) {
    localFiles.dropFile("0 BAUD,N,8,1");
    pid = ::forkpty(&localPty, nullptr, nullptr, nullptr);
    if (pid == 0) {
      if (::chdir((localFiles.root + "/door").c_str()) != 0) ::_exit(127);
      const std::string caller = localFiles.root + "/caller";
      const std::string door = localFiles.root + "/door";
      ::execl(TUMBLA_BINARY, TUMBLA_BINARY, caller.c_str(), door.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::string screen;
    const auto guard = Clock::now() + std::chrono::seconds(10);
    char buffer[65536];
    while (screen.find("Please Select One") == std::string::npos && Clock::now() < guard) {
      pollfd p{localPty, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        const ssize_t n = ::read(localPty, buffer, sizeof buffer);
        if (n > 0) screen.append(buffer, static_cast<std::size_t>(n));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  } else {
    if (!menu.start(which == kRemoteDoor ? kDoor : kFloor)) {
      state.SkipWithError("no menu");
      return;
    }
    menu.line().readUntilQuiet(300);
    pid = menu.line().pid();
  }
  for (auto _ : state) {
    const double cpuBefore = cpuNanos(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpuShare = (cpuNanos(pid) - cpuBefore) / (seconds * 1e9);
    const long calls = countSyscalls(pid, seconds * 1000);
    state.counters["cpu_percent_of_a_core"] = 100 * cpuShare;
    state.counters["syscalls_per_s"] = calls < 0 ? -1 : static_cast<double>(calls) / seconds;
    state.counters["meets_target"] = 100 * cpuShare <= 0.05 && calls >= 0 && calls <= 2L * seconds;
  }
  state.SetLabel(which == kRemoteDoor ? "tumbla remote" : which == kLocalDoor ? "tumbla local" : "echo floor");
  if (which == kLocalDoor) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(localPty);
  }
}

std::uint32_t dataSegmentsIn(int sock) {
  tcp_info info{};
  socklen_t len = sizeof info;
  ::getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len);
  return info.tcpi_data_segs_in;
}

void BM_BoardScreenSegments(benchmark::State& state) {
  const Side side = static_cast<Side>(state.range(0));
  const Answers& a = answers();
  MenuLine menu;
  if (a.board == 0 || !menu.start(side)) {
    state.SkipWithError("no menu");
    return;
  }
  std::vector<double> segments;
  for (auto _ : state) {
    double first = 0, last = 0;
    menu.line().send('H');
    menu.line().readAnswer(a.topTen, Clock::now(), first, last);
    const std::uint32_t before = dataSegmentsIn(menu.line().socket());
    const auto sent = Clock::now();
    menu.line().send('\r');
    if (!menu.line().readAnswer(a.board, sent, first, last)) {
      state.SkipWithError("the board did not arrive");
      return;
    }
    state.SetIterationTime(last / 1e6);
    segments.push_back(dataSegmentsIn(menu.line().socket()) - before);
  }
  state.counters["segments"] = percentile(segments, 1.0);
  state.counters["bytes"] = static_cast<double>(a.board);
  state.counters["meets_target"] = percentile(segments, 1.0) <= 2;
  state.SetLabel(side == kDoor ? "tumbla" : "echo floor");
}

BENCHMARK(BM_KeyToFirstByte)
    ->Args({kDoor, 0})
    ->Args({kFloor, 0})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToWholeAnswer)
    ->Args({kDoor, 0})
    ->Args({kFloor, 0})
    ->Args({kDoor, 50})
    ->Args({kFloor, 50})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardScreenSegments)
    ->Arg(kDoor)
    ->Arg(kFloor)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleAtMenu)
    ->Args({kRemoteDoor, 10})
    ->Args({kLocalDoor, 10})
    ->Args({kEchoFloor, 10})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
