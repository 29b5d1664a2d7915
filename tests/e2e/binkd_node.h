#pragma once
// A binkd node for the league's end-to-end tests: its own configuration,
// folders and loopback port, run as a server by the test and stopped after;
// one-shot polls of its peers. Every wait has a deadline.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

// Debian installs binkd in /usr/sbin, which a plain user's PATH may lack.
inline std::string findBinkd() {
  std::vector<std::string> dirs{"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"};
  if (const char* path = std::getenv("PATH")) {
    std::string rest = path;
    for (std::size_t colon; !rest.empty(); rest = colon == std::string::npos ? "" : rest.substr(colon + 1)) {
      colon = rest.find(':');
      dirs.push_back(rest.substr(0, colon));
    }
  }
  for (const std::string& dir : dirs) {
    const std::string candidate = dir + "/binkd";
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A port on 127.0.0.1 that nothing listens on now.
inline int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

struct Ran {
  int exitCode = -1;  // -1: killed at its deadline
  std::string output;
};

// Runs a program to its end in `directory`, stdout and stderr together;
// a program still running at the deadline is killed.
inline Ran runProgram(const std::vector<std::string>& argv, const std::string& directory, int deadlineMs = 20000) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  Ran ran;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    ran.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// One node: 21:1/<node>@fsxnet on 127.0.0.1:<port>, its files under `home`.
class BinkdNode {
 public:
  BinkdNode(std::string binkd, std::string home, int node)
      : binkd_(std::move(binkd)), home_(std::move(home)), node_(node), port_(freeLoopbackPort()) {
    for (const char* dir : {"log", "outbound", "inbound", "inbound-insecure", "tmp-inbound", "boxes"}) {
      std::filesystem::create_directories(home_ + "/" + dir);
    }
  }
  ~BinkdNode() { stop(); }
  BinkdNode(const BinkdNode&) = delete;
  BinkdNode& operator=(const BinkdNode&) = delete;

  int node() const { return node_; }
  int port() const { return port_; }
  std::string address() const { return address(node_); }
  static std::string address(int node) { return "21:1/" + std::to_string(node) + "@fsxnet"; }
  // The box of files for a peer, and the box of what the peer sends.
  std::string outbox(int peer) const { return home_ + "/boxes/to" + std::to_string(peer); }
  std::string inbox(int peer) const { return home_ + "/boxes/from" + std::to_string(peer); }
  std::string log() const { return home_ + "/log/binkd.log"; }

  // A peer this node exchanges with, its boxes and a shared password.
  void addPeer(const BinkdNode& peer) {
    peers_.push_back({peer.node(), peer.port()});
    std::filesystem::create_directories(outbox(peer.node()));
    std::filesystem::create_directories(inbox(peer.node()));
  }

  void writeConfig() const {
    std::ofstream c(config());
    c << "log " << log() << "\nloglevel 6\n"
      << "domain fsxnet " << home_ << "/outbound 21\n"
      << "address " << address() << "\nsysname \"node" << node_ << "\"\nsysop \"test\"\nlocation \"loopback\"\n"
      << "nodeinfo 115200,TCP,BINKP\n"
      << "iport " << port_ << "\nlisten 127.0.0.1\npid-file " << home_ << "/binkd.pid\n"
      << "inbound " << home_ << "/inbound\ninbound-nonsecure " << home_ << "/inbound-insecure\n"
      << "temp-inbound " << home_ << "/tmp-inbound\n"
      << "timeout 20\ncall-delay 1\nrescan-delay 1\nmaxservers 4\nmaxclients 4\n"
      << "kill-dup-partial-files\nkill-old-partial-files 1d\ndeletebox\nskip unsecure !0 *\n";
    for (const Peer& p : peers_) {
      const int low = std::min(node_, p.node), high = std::max(node_, p.node);
      c << "node " << address(p.node) << " 127.0.0.1:" << p.port << " pw-" << low << "-" << high << " - "
        << outbox(p.node) << " " << inbox(p.node) << "\n";
    }
  }

  // The server, in the foreground of a child of the test.
  bool start() {
    writeConfig();
    server_ = ::fork();
    if (server_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(binkd_.c_str(), binkd_.c_str(), "-s", config().c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Up when its port takes a connection (deadline 10 s).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<std::uint16_t>(port_));
      const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(fd);
      if (up) return true;
      if (::waitpid(server_, nullptr, WNOHANG) == server_) {
        server_ = -1;
        return false;
      }
      pollfd none{};
      ::poll(&none, 0, 20);
    }
    return false;
  }

  // One session with each peer, both ways, then binkd ends.
  Ran poll() const {
    std::vector<std::string> argv{binkd_, "-q", "-p"};
    for (const Peer& p : peers_) {
      argv.push_back("-P");
      argv.push_back(address(p.node));
    }
    argv.push_back(config());
    return runProgram(argv, home_);
  }

  // SIGTERM, then SIGKILL if it is not gone within 5 s.
  void stop() {
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(server_, nullptr, WNOHANG) != server_) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(server_, SIGKILL);
        ::waitpid(server_, nullptr, 0);
        break;
      }
      pollfd none{};
      ::poll(&none, 0, 20);
    }
    server_ = -1;
  }

 private:
  struct Peer {
    int node;
    int port;
  };
  std::string config() const { return home_ + "/binkd.cfg"; }
  std::string binkd_;
  std::string home_;
  int node_;
  int port_;
  std::vector<Peer> peers_;
  pid_t server_ = -1;
};

}  // namespace e2e
