// The built tumbla and the floor (floor_door: the same bytes for each key,
// in one write) on loopback TCP lines, side by side and interleaved round
// by round. Prints a table of min / median / max for each and the ratio of
// the medians:
//
//   board, key to whole answer   Enter on the top ten to the board's last byte
//   CPU per answered key         I and N at the menu, the kernel's count of CPU
//   segments per answer          TCP data segments of the board's answer
//   wakes a minute while waiting voluntary context switches at a prompt
//   64 waiting nodes             their CPU together, share of one core
//   resident memory              VmRSS of a waiting node, and where it is
//                                (the program, the C library, other
//                                libraries, the rest: /proc/PID/smaps)
//   bytes                        each screen, and one whole game
//
//   whole_process_bench [--tumbla PATH] [--rounds N] [--idle-seconds S]
//                       [--nodes N] [--board-keys N] [--menu-keys N]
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

  bool startDoor(const std::string& binary) {
    const int port = listen();
    files_ = std::make_unique<bench::DoorFiles>();
    ProcessLine::startDoor(binary, *files_, {"PC_COM1=connect:127.0.0.1:" + std::to_string(port)});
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

bool doorAtMenu(Node& node, const std::string& binary, std::string* greeting = nullptr) {
  std::string got;
  if (!node.startDoor(binary) || !node.waitForText("Please Select One", got)) return false;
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

enum Side { kDoor = 0, kFloor = 1 };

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

struct Stat {
  double min = 0, median = 0, max = 0;
};

Stat spread(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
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
  }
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

  Samples s[2];
  for (int round = 0; round < o.rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      const Side side = static_cast<Side>((round + k) % 2);  // who goes first alternates
      Node node;
      std::string greeting;
      const bool up = side == kDoor
                          ? doorAtMenu(node, o.tumbla)
                          : node.startFloor(o.floor, answerFile) && node.readBytes(a.menuScreen.size(), greeting);
      if (!up || !measureKeys(node, a, o, s[side])) {
        std::fprintf(stderr, "whole_process_bench: round %d of the %s failed\n", round + 1,
                     side == kDoor ? "door" : "floor");
        return 1;
      }
    }
  }

  Waiting w;
  const bool waited = o.idleSeconds > 0 && measureWaiting(o, answerFile, w);
  double gameBytes = 0, titleBytes = 0;
  const bool played = wholeGame(o, gameBytes, titleBytes);
  std::remove(answerFile.c_str());

  std::printf("%d rounds, interleaved; %d board answers and %d menu keys a round; waiting %d s\n\n", o.rounds,
              o.boardKeys, 2 * o.menuKeys, o.idleSeconds);
  std::printf("| Figure | tumbla median (min–max) | floor median (min–max) | ratio |\n|---|---|---|---|\n");
  const Stat boardFloor = spread(s[kFloor].boardUs);
  row("board (" + std::to_string(a.board.size()) + " B), key → whole answer, µs", spread(s[kDoor].boardUs),
      &boardFloor);
  const Stat pageFloor = spread(s[kFloor].keyAnswerUs);
  row("instructions page, key → whole answer, µs", spread(s[kDoor].keyAnswerUs), &pageFloor);
  const Stat cpuFloor = spread(s[kFloor].cpuPerKeyUs);
  row("CPU per answered key at the menu, µs", spread(s[kDoor].cpuPerKeyUs), &cpuFloor);
  const Stat segFloor = spread(s[kFloor].boardSegments);
  row("TCP segments per answer (the board)", spread(s[kDoor].boardSegments), &segFloor);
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
