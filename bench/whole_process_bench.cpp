// The built tumbla and the floor (floor_door: the same bytes for each key,
// in one write) on loopback TCP lines, side by side and interleaved round
// by round. Prints a table of min / median / max for each and the ratio of
// the medians:
//
//   board, key to whole answer   Enter on the top ten to the board's last byte
//   CPU per answered key         I and N at the menu, the kernel's count of CPU
//                                (the board and the CPU also with no local
//                                screen: PC_CONSOLE=none)
//   segments per answer          TCP data segments of the board's answer
//   wakes a minute while waiting voluntary context switches at a prompt
//   64 waiting nodes             their CPU together, share of one core
//   resident memory              VmRSS of a waiting node, and where it is
//                                (the program, the C library, other
//                                libraries, the rest: /proc/PID/smaps)
//   bytes                        each screen, and one whole game
//   system calls per answer      strace -c attached over H and Enter cycles
//   64 waiting nodes, memory     Σ Private and Σ Pss (/proc/PID/smaps_rollup)
//   dropmend against cp          a run with no local screen, and cp of the
//                                same files, interleaved
//   the serial path alone        serial_path_bench: ns a byte, and
//                                instructions a byte under callgrind
//
//   whole_process_bench [--tumbla PATH] [--dropmend PATH] [--rounds N]
//                       [--idle-seconds S] [--nodes N] [--board-keys N]
//                       [--menu-keys N]
#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_line.h"
#include "tests/e2e/loopback.h"

namespace {

using bench::Clock;

double microsSince(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

struct Options {
  std::string tumbla = TUMBLA_BINARY;
  std::string floor = FLOOR_BINARY;
  std::string dropmend = DROPMEND_BINARY;
  std::string serialPath = SERIAL_PATH_BINARY;
  int rounds = 5;
  int idleSeconds = 60;
  int nodes = 64;
  int boardKeys = 20;
  int menuKeys = 100;
};

// One process on one line: the bench holds the other end of its socket and,
// for the door, the sysop's screen (a pseudo-terminal) that it keeps drained.
class Node : public bench::ProcessLine {
 public:
  ~Node() { stop(); }

  bool startDoor(const std::string& binary, const std::string& extraEnv = "") {
    const int port = listen();
    files_ = std::make_unique<bench::DoorFiles>();
    std::vector<std::string> env = {"PC_COM1=connect:127.0.0.1:" + std::to_string(port)};
    if (!extraEnv.empty()) env.push_back(extraEnv);
    ProcessLine::startDoor(binary, *files_, env);
    return accept();
  }

  bool startFloor(const std::string& binary, const std::string& answerFile) {
    const std::string portText = std::to_string(listen());
    startChild([&] {
      ::execl(binary.c_str(), binary.c_str(), portText.c_str(), answerFile.c_str(), static_cast<char*>(nullptr));
    });
    return accept();
  }

  void stop() {
    ProcessLine::stop();
    files_.reset();
  }

  bool readBytes(std::size_t count, std::string& got, int guardMs = 5000) {
    const auto end = Clock::now() + std::chrono::milliseconds(guardMs);
    while (got.size() < count && Clock::now() < end) {
      if (!pump(got, 100) && closed()) return false;
    }
    return got.size() >= count;
  }
  std::string readUntilClosed(int guardMs) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(guardMs);
    while (!closed() && Clock::now() < end) pump(got, 100);
    return got;
  }

 private:
  std::unique_ptr<bench::DoorFiles> files_;
};

// What the kernel says of a process.
double cpuNanos(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns;
}

long statusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

// Where a process's resident memory is, from /proc/PID/smaps, in KB: its
// own program file, the C library with the loader, the other shared
// libraries, and the rest (heap, stack, anonymous maps, the vDSO).
enum ResidentPart { kProgram = 0, kCLibrary, kOtherLibraries, kRest, kResidentParts };
using Resident = std::array<double, kResidentParts>;

Resident residentParts(pid_t pid) {
  Resident parts{};
  std::error_code ignored;
  const std::string exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored).string();
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  ResidentPart part = kRest;
  while (std::getline(in, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      parts[part] += std::atof(line.c_str() + 4);
      continue;
    }
    // A mapping's first line: address, permissions, offset, device, inode, path.
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    if (!(fields >> range >> perms >> offset >> device >> inode) || range.find('-') == std::string::npos) continue;
    fields >> path;
    const std::string name = std::filesystem::path(path).filename().string();
    if (!path.empty() && path == exe) {
      part = kProgram;
    } else if (name.rfind("libc.so", 0) == 0 || name.rfind("ld-linux", 0) == 0) {
      part = kCLibrary;
    } else if (name.find(".so") != std::string::npos) {
      part = kOtherLibraries;
    } else {
      part = kRest;
    }
  }
  return parts;
}

struct Stat {
  double min = 0, median = 0, max = 0;
};

Stat spread(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A field of /proc/PID/smaps_rollup, in KB.
double rollupField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
  }
  return 0;
}

// Runs `argv` to its end with its output thrown away; its exit status, or -1.
int runQuietly(const std::vector<std::string>& argv, const std::string& dir = "", const std::string& env = "",
               std::string* stderrFile = nullptr) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    if (stderrFile != nullptr) {
      const int err = ::open(stderrFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
    } else {
      ::dup2(null, 2);
    }
    if (!env.empty()) ::putenv(const_cast<char*>(env.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// dropmend on a DOOR32.SYS with no local screen, and cp of the same files
// into the same place, interleaved; milliseconds of wall time each.
bool dropmendAgainstCp(const Options& o, int rounds, std::vector<double>& dropmendMs, std::vector<double>& cpMs) {
  char pattern[] = "/tmp/tumbla-bench-dropmend-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  std::filesystem::create_directory(dir + "/out");
  std::ofstream(dir + "/dropmend.cfg", std::ios::binary) << "The Sample BBS\r\nJane\r\nSysop\r\n";
  std::ofstream(dir + "/door32.sys", std::ios::binary)
      << "2\r\n6\r\n38400\r\nHost 1.0\r\n1\r\nTest Caller\r\ntester\r\n100\r\n256\r\n1\r\n1\r\n";
  bool ok = true;
  for (int r = 0; r < rounds && ok; ++r) {
    auto start = Clock::now();
    ok = runQuietly({o.dropmend, "0", "out", "/3"}, dir, "PC_CONSOLE=none") == 0;
    dropmendMs.push_back(microsSince(start) / 1000.0);
    start = Clock::now();
    ok = ok && runQuietly({"cp", "dropmend.cfg", "door32.sys", "out/"}, dir) == 0;
    cpMs.push_back(microsSince(start) / 1000.0);
  }
  std::filesystem::remove_all(dir);
  return ok;
}

// The serial path alone: ns a byte from serial_path_bench, and its
// instructions a byte under callgrind (the count of two runs of different
// lengths, taken apart), -1 without valgrind.
struct SerialPath {
  Stat ns;
  double instructions = -1;
  bool ran = false;
};

double callgrindInstructions(const Options& o, std::size_t bytes) {
  std::string log = "/tmp/tumbla-bench-callgrind-" + std::to_string(::getpid());
  const int rc = runQuietly(
      {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", o.serialPath, "--once", std::to_string(bytes)},
      "", "", &log);
  std::ifstream in(log);
  std::string line;
  double collected = -1;
  while (std::getline(in, line)) {
    const auto at = line.find("Collected :");
    if (at != std::string::npos) collected = std::atof(line.c_str() + at + 11);
  }
  std::remove(log.c_str());
  return rc == 0 ? collected : -1;
}

std::uint32_t dataSegmentsIn(int sock) {
  tcp_info info{};
  socklen_t len = sizeof info;
  ::getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len);
  return info.tcpi_data_segs_in;
}

// The door's answers, learnt once from a door at its menu.
struct Answers {
  std::string menuScreen;    // at the start
  std::string instructions;  // I: the first page
  std::string menuBox;       // N on that page
  std::string topTen;        // H
  std::string board;         // Enter on the top ten: the whole board
};

bool doorAtMenu(Node& node, const std::string& binary, std::string* greeting = nullptr,
                const std::string& extraEnv = "") {
  std::string got;
  if (!node.startDoor(binary, extraEnv) || !node.waitForText("Please Select One", got)) return false;
  got += node.readUntilQuiet(300);
  if (greeting != nullptr) *greeting = got;
  return true;
}

bool learn(const Options& o, Answers& a) {
  Node node;
  if (!doorAtMenu(node, o.tumbla, &a.menuScreen)) return false;
  // In the order the rounds send them: H over the board (a screen drawn
  // at run time starts from the colours the one before it left).
  node.send('H');
  a.topTen = node.readUntilQuiet(300);
  node.send('\r');
  a.board = node.readUntilQuiet(300);
  node.send('I');
  a.instructions = node.readUntilQuiet(300);
  node.send('N');
  a.menuBox = node.readUntilQuiet(300);
  return !a.board.empty() && !a.instructions.empty();
}

// System calls a process makes per answer: strace attached while the
// bench sends `cycles` H and Enter (two answers each), well within the
// second after which a waiting node gives memory back; -1 without strace.
double syscallsPerAnswer(Node& node, const Answers& a, int cycles) {
  // One cycle first: the node's first top ten reads the player file, which
  // every later one finds unchanged.
  std::string warm;
  node.send('H');
  if (!node.readBytes(a.topTen.size(), warm)) return -1;
  warm.clear();
  node.send('\r');
  if (!node.readBytes(a.board.size(), warm)) return -1;
  char pattern[] = "/tmp/tumbla-bench-strace-XXXXXX";
  const int fd = ::mkstemp(pattern);
  ::close(fd);
  const std::string out = pattern;
  const pid_t tracer = ::fork();
  if (tracer == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string pid = std::to_string(node.pid());
    ::execlp("strace", "strace", "-c", "-o", out.c_str(), "-p", pid.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the bench's own pause: strace attaches
  bool ok = true;
  for (int i = 0; i < cycles && ok; ++i) {
    std::string got;
    node.send('H');
    ok = node.readBytes(a.topTen.size(), got);
    got.clear();
    node.send('\r');
    ok = ok && node.readBytes(a.board.size(), got);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the sysop's frame after the last answer
  ::kill(tracer, SIGINT);
  int status = 0;
  ::waitpid(tracer, &status, 0);
  std::ifstream in(out);
  std::string line;
  double calls = -1;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() >= 5 && f.back() == "total") calls = std::atof(f[3].c_str());
  }
  std::remove(out.c_str());
  return ok && calls >= 0 ? calls / (2.0 * cycles) : -1;
}

std::string writeAnswerFile(const Answers& a) {
  char pattern[] = "/tmp/tumbla-floor-answers-XXXXXX";
  const int fd = ::mkstemp(pattern);
  std::string bytes;
  auto record = [&](char key, const std::string& answer) {
    bytes.push_back(key);
    const auto n = static_cast<std::uint32_t>(answer.size());
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((n >> shift) & 0xFF));
    bytes += answer;
  };
  record('\0', a.menuScreen);
  record('I', a.instructions);
  record('N', a.menuBox);
  record('H', a.topTen);
  record('\r', a.board);
  [[maybe_unused]] auto n = ::write(fd, bytes.data(), bytes.size());
  ::close(fd);
  return pattern;
}

struct Samples {
  std::vector<double> boardUs;
  std::vector<double> boardSegments;
  std::vector<double> keyAnswerUs;  // I: the instructions page
  std::vector<double> cpuPerKeyUs;  // one value a round
  std::vector<double> waitingWakes;
  std::vector<double> rssKb;
};

// The door with the sysop's screen, the floor, the door with no local screen.
enum Side { kDoor = 0, kFloor = 1, kBareDoor = 2 };
constexpr int kSides = 3;

bool measureKeys(Node& node, const Answers& a, const Options& o, Samples& s) {
  for (int i = 0; i < o.boardKeys; ++i) {
    std::string got;
    node.send('H');
    if (!node.readBytes(a.topTen.size(), got)) return false;
    node.drainScreen();
    const std::uint32_t segmentsBefore = dataSegmentsIn(node.socket());
    got.clear();
    const auto sent = Clock::now();
    node.send('\r');
    if (!node.readBytes(a.board.size(), got)) return false;
    s.boardUs.push_back(microsSince(sent));
    s.boardSegments.push_back(dataSegmentsIn(node.socket()) - segmentsBefore);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the bench's own pause: the door settles
  node.drainScreen();
  const double cpuBefore = cpuNanos(node.pid());
  for (int i = 0; i < o.menuKeys; ++i) {
    for (const auto& [key, answer] : {std::pair{'I', &a.instructions}, std::pair{'N', &a.menuBox}}) {
      std::string got;
      const auto sent = Clock::now();
      node.send(key);
      if (!node.readBytes(answer->size(), got)) return false;
      if (key == 'I') s.keyAnswerUs.push_back(microsSince(sent));
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  node.drainScreen();
  s.cpuPerKeyUs.push_back((cpuNanos(node.pid()) - cpuBefore) / 1000.0 / (2.0 * o.menuKeys));
  return true;
}

std::string number(double v) {
  char text[32];
  if (v != 0 && std::abs(v) < 10) {
    std::snprintf(text, sizeof text, "%.2f", v);
  } else if (std::abs(v) < 100) {
    std::snprintf(text, sizeof text, "%.1f", v);
  } else {
    std::snprintf(text, sizeof text, "%.0f", v);
  }
  return text;
}

std::string cell(const Stat& s) { return number(s.median) + " (" + number(s.min) + "–" + number(s.max) + ")"; }

void row(const std::string& figure, const Stat& door, const Stat* floor) {
  std::string ratio = "-";
  if (floor != nullptr && floor->median > 0) ratio = number(door.median / floor->median) + "x";
  std::printf("| %s | %s | %s | %s |\n", figure.c_str(), cell(door).c_str(), floor ? cell(*floor).c_str() : "-",
              ratio.c_str());
}

// Waiting nodes: the doors at their menu, one door in a game at its first
// roll, one floor; their wakes, CPU and memory over the same window.
struct Waiting {
  std::vector<double> menuWakesPerMinute;
  std::vector<double> rssKb;
  std::vector<Resident> rssParts;
  double privateKb = 0, pssKb = 0;  // summed over the waiting nodes
  double floorPrivateKb = 0, floorPssKb = 0;
  Resident floorRssParts{};
  double allCpuPercent = 0;
  double gameWakesPerMinute = -1;
  double floorWakesPerMinute = -1;
  double floorRssKb = -1;
  double floorCpuPercent = 0;
};

bool measureWaiting(const Options& o, const std::string& answerFile, Waiting& w) {
  std::vector<std::unique_ptr<Node>> doors;
  for (int i = 0; i < o.nodes; ++i) {
    doors.push_back(std::make_unique<Node>());
    if (!doorAtMenu(*doors.back(), o.tumbla)) return false;
  }
  Node game;
  std::string got;
  if (!doorAtMenu(game, o.tumbla)) return false;
  game.send('S');
  game.readUntilQuiet(300);
  game.send('\r');
  game.readUntilQuiet(300);
  Node floor;
  if (!floor.startFloor(o.floor, answerFile)) return false;
  floor.readUntilQuiet(300);

  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (auto& d : doors) d->drainScreen();
  game.drainScreen();
  auto wakes = [](pid_t pid) { return static_cast<double>(statusField(pid, "voluntary_ctxt_switches")); };
  std::vector<double> wakesBefore, cpuBefore;
  for (auto& d : doors) {
    wakesBefore.push_back(wakes(d->pid()));
    cpuBefore.push_back(cpuNanos(d->pid()));
  }
  const double gameBefore = wakes(game.pid());
  const double floorBefore = wakes(floor.pid());
  const double floorCpuBefore = cpuNanos(floor.pid());
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(o.idleSeconds));  // the bench waits with them
  const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60.0;
  const double seconds = minutes * 60.0;
  double cpu = 0;
  for (std::size_t i = 0; i < doors.size(); ++i) {
    w.menuWakesPerMinute.push_back((wakes(doors[i]->pid()) - wakesBefore[i]) / minutes);
    cpu += cpuNanos(doors[i]->pid()) - cpuBefore[i];
    w.rssKb.push_back(static_cast<double>(statusField(doors[i]->pid(), "VmRSS")));
    w.rssParts.push_back(residentParts(doors[i]->pid()));
    w.privateKb += rollupField(doors[i]->pid(), "Private_Clean") + rollupField(doors[i]->pid(), "Private_Dirty");
    w.pssKb += rollupField(doors[i]->pid(), "Pss");
  }
  w.floorPrivateKb = rollupField(floor.pid(), "Private_Clean") + rollupField(floor.pid(), "Private_Dirty");
  w.floorPssKb = rollupField(floor.pid(), "Pss");
  w.floorRssParts = residentParts(floor.pid());
  w.allCpuPercent = 100.0 * cpu / (seconds * 1e9);
  w.gameWakesPerMinute = (wakes(game.pid()) - gameBefore) / minutes;
  w.floorWakesPerMinute = (wakes(floor.pid()) - floorBefore) / minutes;
  w.floorRssKb = static_cast<double>(statusField(floor.pid(), "VmRSS"));
  w.floorCpuPercent = 100.0 * o.nodes * (cpuNanos(floor.pid()) - floorCpuBefore) / (seconds * 1e9);
  return true;
}

// One whole game as a caller plays it: S, the title box, thirteen turns
// (dice 1 and 4 down and rolled, the third roll with every die held, then
// category `turn`; Y answers a zero prompt), the points box, the top ten.
// Its bytes, and the title box's.
bool wholeGame(const Options& o, double& gameBytes, double& titleBytes) {
  Node node;
  std::string menu;
  if (!doorAtMenu(node, o.tumbla, &menu)) return false;
  std::size_t total = menu.size();
  node.send('S');
  const std::string title = node.readUntilQuiet(300);
  titleBytes = static_cast<double>(title.size());
  total += title.size();
  node.send('\r');
  total += node.readUntilQuiet(300).size();
  for (int turn = 1; turn <= 13; ++turn) {
    const std::string keys = "26662\r\r" + std::string(static_cast<std::size_t>(turn - 1), '2') + "\rY";
    for (char key : keys) {
      node.send(key);
      total += node.readUntilQuiet(60).size();
    }
  }
  node.send('\r');
  total += node.readUntilQuiet(300).size();
  node.send('\r');
  total += node.readUntilClosed(20000).size();
  gameBytes = static_cast<double>(total);
  return true;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--tumbla") o.tumbla = value;
    if (name == "--floor") o.floor = value;
    if (name == "--dropmend") o.dropmend = value;
    if (name == "--serial-path") o.serialPath = value;
    if (name == "--rounds") o.rounds = std::atoi(value.c_str());
    if (name == "--idle-seconds") o.idleSeconds = std::atoi(value.c_str());
    if (name == "--nodes") o.nodes = std::atoi(value.c_str());
    if (name == "--board-keys") o.boardKeys = std::atoi(value.c_str());
    if (name == "--menu-keys") o.menuKeys = std::atoi(value.c_str());
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  const Options o = parse(argc, argv);
  Answers a;
  if (!learn(o, a)) {
    std::fprintf(stderr, "whole_process_bench: the door did not come to its menu (%s)\n", o.tumbla.c_str());
    return 1;
  }
  const std::string answerFile = writeAnswerFile(a);

  Samples s[kSides];
  for (int round = 0; round < o.rounds; ++round) {
    for (int k = 0; k < kSides; ++k) {
      const Side side = static_cast<Side>((round + k) % kSides);  // who goes first turns round
      Node node;
      std::string greeting;
      const bool up = side == kFloor
                          ? node.startFloor(o.floor, answerFile) && node.readBytes(a.menuScreen.size(), greeting)
                          : doorAtMenu(node, o.tumbla, nullptr, side == kBareDoor ? "PC_CONSOLE=none" : "");
      if (!up || !measureKeys(node, a, o, s[side])) {
        std::fprintf(stderr, "whole_process_bench: round %d of the %s failed\n", round + 1,
                     side == kFloor ? "floor" : "door");
        return 1;
      }
    }
  }

  Waiting w;
  const bool waited = o.idleSeconds > 0 && measureWaiting(o, answerFile, w);
  double gameBytes = 0, titleBytes = 0;
  const bool played = wholeGame(o, gameBytes, titleBytes);

  // System calls per answer: the door with the sysop's screen, the door
  // with no local screen, the floor.
  constexpr int kTracedCycles = 50;
  double calls[3] = {-1, -1, -1};
  {
    Node door;
    if (doorAtMenu(door, o.tumbla)) calls[0] = syscallsPerAnswer(door, a, kTracedCycles);
    Node bare;
    if (doorAtMenu(bare, o.tumbla, nullptr, "PC_CONSOLE=none")) calls[1] = syscallsPerAnswer(bare, a, kTracedCycles);
    Node floor;
    std::string greeting;
    if (floor.startFloor(o.floor, answerFile) && floor.readBytes(a.menuScreen.size(), greeting)) {
      calls[2] = syscallsPerAnswer(floor, a, kTracedCycles);
    }
  }
  std::vector<double> dropmendMs, cpMs;
  const bool converted = dropmendAgainstCp(o, 3 * o.rounds, dropmendMs, cpMs);
  std::remove(answerFile.c_str());
  SerialPath serial;
  {
    std::string report = "/tmp/tumbla-bench-serial-" + std::to_string(::getpid());
    std::vector<double> medians, mins, maxes;
    // Its own report: "serial-path BYTES MIN MEDIAN MAX DELIVERIES".
    for (int r = 0; r < o.rounds; ++r) {
      const std::string command = o.serialPath + " --bytes 1048576 --rounds 5 > " + report;
      if (std::system(command.c_str()) != 0) break;
      std::ifstream in(report);
      std::string word;
      double bytes = 0, lo = 0, mid = 0, hi = 0;
      if (in >> word >> bytes >> lo >> mid >> hi) {
        mins.push_back(lo);
        medians.push_back(mid);
        maxes.push_back(hi);
      }
    }
    std::remove(report.c_str());
    if (!medians.empty()) {
      serial.ran = true;
      serial.ns = {*std::min_element(mins.begin(), mins.end()), spread(medians).median,
                   *std::max_element(maxes.begin(), maxes.end())};
      const double shorter = callgrindInstructions(o, 100000), longer = callgrindInstructions(o, 200000);
      if (shorter > 0 && longer > 0) serial.instructions = (longer - shorter) / 100000.0;
    }
  }

  std::printf("%d rounds, interleaved; %d board answers and %d menu keys a round; waiting %d s\n\n", o.rounds,
              o.boardKeys, 2 * o.menuKeys, o.idleSeconds);
  std::printf("| Figure | tumbla median (min–max) | floor median (min–max) | ratio |\n|---|---|---|---|\n");
  const Stat boardFloor = spread(s[kFloor].boardUs);
  row("board (" + std::to_string(a.board.size()) + " B), key → whole answer, µs", spread(s[kDoor].boardUs),
      &boardFloor);
  const double doorP99 = percentile(s[kDoor].boardUs, 0.99), floorP99 = percentile(s[kFloor].boardUs, 0.99);
  const Stat floorP99Stat{floorP99, floorP99, floorP99};
  row("board, p99 of the answers, µs", {doorP99, doorP99, doorP99}, &floorP99Stat);
  const Stat pageFloor = spread(s[kFloor].keyAnswerUs);
  row("instructions page, key → whole answer, µs", spread(s[kDoor].keyAnswerUs), &pageFloor);
  const Stat cpuFloor = spread(s[kFloor].cpuPerKeyUs);
  row("CPU per answered key at the menu, µs", spread(s[kDoor].cpuPerKeyUs), &cpuFloor);
  row("board, key → whole answer, no local screen, µs", spread(s[kBareDoor].boardUs), &boardFloor);
  row("CPU per answered key at the menu, no local screen, µs", spread(s[kBareDoor].cpuPerKeyUs), &cpuFloor);
  const Stat segFloor = spread(s[kFloor].boardSegments);
  row("TCP segments per answer (the board)", spread(s[kDoor].boardSegments), &segFloor);
  const Stat floorCalls{calls[2], calls[2], calls[2]};
  row("system calls per answer (H, Enter), with the sysop's screen", {calls[0], calls[0], calls[0]}, &floorCalls);
  row("system calls per answer (H, Enter), no local screen", {calls[1], calls[1], calls[1]}, &floorCalls);
  if (waited) {
    const Stat floorWakes{w.floorWakesPerMinute, w.floorWakesPerMinute, w.floorWakesPerMinute};
    row("wakes a minute waiting at the menu", spread(w.menuWakesPerMinute), &floorWakes);
    row("wakes a minute waiting at a roll", {w.gameWakesPerMinute, w.gameWakesPerMinute, w.gameWakesPerMinute},
        &floorWakes);
    const Stat floorCpu{w.floorCpuPercent, w.floorCpuPercent, w.floorCpuPercent};
    row(std::to_string(o.nodes) + " nodes waiting, CPU together, % of a core",
        {w.allCpuPercent, w.allCpuPercent, w.allCpuPercent}, &floorCpu);
    std::vector<double> mb;
    for (double kb : w.rssKb) mb.push_back(kb / 1024.0);
    const Stat floorRss{w.floorRssKb / 1024.0, w.floorRssKb / 1024.0, w.floorRssKb / 1024.0};
    row("resident memory of a waiting node, MB", spread(mb), &floorRss);
    const double n = static_cast<double>(o.nodes);
    const Stat floorPrivate{n * w.floorPrivateKb / 1024.0, n * w.floorPrivateKb / 1024.0,
                            n * w.floorPrivateKb / 1024.0};
    row(std::to_string(o.nodes) + " waiting nodes, Σ Private, MB (floor: its own × " + std::to_string(o.nodes) + ")",
        {w.privateKb / 1024.0, w.privateKb / 1024.0, w.privateKb / 1024.0}, &floorPrivate);
    const Stat floorPss{n * w.floorPssKb / 1024.0, n * w.floorPssKb / 1024.0, n * w.floorPssKb / 1024.0};
    row(std::to_string(o.nodes) + " waiting nodes, Σ Pss, MB (floor: its own × " + std::to_string(o.nodes) + ")",
        {w.pssKb / 1024.0, w.pssKb / 1024.0, w.pssKb / 1024.0}, &floorPss);
    const char* const partNames[kResidentParts] = {"the program's own code and data", "the C library and the loader",
                                                   "other shared libraries", "heap, stack and the rest"};
    for (int part = 0; part < kResidentParts; ++part) {
      std::vector<double> partMb;
      for (const Resident& r : w.rssParts) partMb.push_back(r[part] / 1024.0);
      const double floorMb = w.floorRssParts[part] / 1024.0;
      const Stat floorPart{floorMb, floorMb, floorMb};
      row(std::string("… of it ") + partNames[part] + ", MB", spread(partMb), &floorPart);
    }
  }
  if (converted) {
    const Stat cp = spread(cpMs);
    row("dropmend run, no local screen, ms (floor: cp of its files)", spread(dropmendMs), &cp);
  }
  if (serial.ran) {
    row("the serial path alone, ns a byte (serial_path_bench)", serial.ns, nullptr);
    const double i = serial.instructions;
    row("the serial path alone, instructions a byte (callgrind)", {i, i, i}, nullptr);
  }
  auto bytes = [](const std::string& figure, double n) { row(figure, {n, n, n}, nullptr); };
  bytes("bytes: the menu screen", static_cast<double>(a.menuScreen.size()));
  bytes("bytes: the board", static_cast<double>(a.board.size()));
  bytes("bytes: an instructions page", static_cast<double>(a.instructions.size()));
  bytes("bytes: the menu box", static_cast<double>(a.menuBox.size()));
  bytes("bytes: the top ten", static_cast<double>(a.topTen.size()));
  if (played) {
    bytes("bytes: the title box", titleBytes);
    bytes("bytes: one whole game", gameBytes);
  }
  return 0;
}
