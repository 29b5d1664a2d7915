// Host links on real descriptors (socket pairs, loopback TCP, pseudo-
// terminals), wired to the machine and driven through the UART driver.
// Every byte written on one end of these is readable on the other at once,
// so one service of the PC's idle wait sees it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "game/serial/serial_port.h"
#include "pc/bios/console.h"
#include "pc/dos/clock.h"
#include "pc/dos/exit_chain.h"
#include "pc/host/idle.h"
#include "pc/host/link_wiring.h"
#include "pc/machine/machine.h"

namespace pc {
namespace {

using namespace std::string_literals;

// Reads what has arrived on `fd` without waiting.
std::string drain(int fd) {
  // The zero timeout makes poll report only what is there now. End of file, an error or a hang-up
  // without data ends the loop too, so an empty result does not tell a silent line from a closed
  // one.
  std::string out;
  char buffer[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

// A short write fails the test. The assertion returns only from this helper, and the test that
// called it runs on.
void put(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Listens on the loopback of `family` at a free port; -1 where this host has
// no such loopback (no IPv6, say).
int listenOnLoopback(int family, int& portNumber) {
  const int listener = ::socket(family, SOCK_STREAM, 0);
  sockaddr_storage addr{};
  socklen_t len = 0;
  if (family == AF_INET) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    v4->sin_family = AF_INET;
    v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    len = sizeof *v4;
  } else {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    v6->sin6_family = AF_INET6;
    v6->sin6_addr = in6addr_loopback;
    len = sizeof *v6;
  }
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener, 1) != 0) {
    if (listener >= 0) ::close(listener);
    return -1;
  }
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  portNumber = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&addr)->sin_port
                                       : reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  return listener;
}

// The door's connection, or -1 when none came within the guard (which only
// a broken wiring reaches).
int acceptWithin(int listener, int guardMs) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, guardMs) <= 0) return -1;
  return ::accept(listener, nullptr, nullptr);
}

// A loopback TCP connection: `door` and `caller` ends.
struct TcpPair {
  // Port 0 lets the kernel choose a free port, which getsockname then reads back. The connection
  // completes in the listener's backlog, so connect and accept can follow each other on one
  // thread.
  TcpPair() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    caller = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(caller, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    door = ::accept(listener, nullptr, nullptr);
    ::close(listener);
  }
  ~TcpPair() {
    if (caller >= 0) ::close(caller);
    if (door >= 0) ::close(door);
  }
  int door = -1;
  int caller = -1;
};

class HostLinkTest : public ::testing::Test {
 public:
  // Throwing instead of ending the process lets a test catch the program's exit with EXPECT_THROW.
  HostLinkTest() {
    exits.setTerminator([](int code) { throw ProgramExit{code}; });
  }
  // The wiring goes first because a link puts a terminal's settings back as it closes, and needs
  // the descriptor still open for that.
  ~HostLinkTest() override {
    wiring.reset();
    for (int fd : fds) ::close(fd);
  }

  // Wires the ports as the settings say; opens COM1 with the driver. The
  // test asserts the result, so a wiring that failed ends it at once.
  [[nodiscard]] ::testing::AssertionResult wire(std::map<std::string, std::string> env, bool openCom1 = true) {
    std::string error;
    wiring = LinkWiring::start(machine, idle, exits, error, [env](const char* name) {
      auto it = env.find(name);
      return it == env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
    });
    if (!wiring) return ::testing::AssertionFailure() << error;
    if (openCom1 && port.openPort(1) != 0) return ::testing::AssertionFailure() << "COM1 did not open";
    return ::testing::AssertionSuccess();
  }
  // A socket pair: the door's end is named by fd:N, the caller's is returned
  // (-1 when the wiring failed, which the test asserts).
  int socketCaller(std::string options = "") {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return -1;
    fds.push_back(sv[0]);
    fds.push_back(sv[1]);
    doorFd = sv[0];
    const auto wired = wire({{"PC_COM1", "fd:" + std::to_string(sv[0]) + options}});
    EXPECT_TRUE(wired);
    return wired ? sv[1] : -1;
  }
  void service() { idle.waitUntil(clock.monotonicMs()); }
  std::string received() {
    std::string got;
    while (!port.receiveBufferEmpty()) got.push_back(static_cast<char>(port.receiveByte()));
    return got;
  }

  // Members are built in this order and destroyed in reverse. The idle wait takes the clock,
  // console and exits, the machine takes the idle wait, and the port takes the machine, so none
  // may move above what it is given.
  HostClock clock;
  Console console;
  ExitChain exits;
  HostIdle idle{clock, console, exits};
  Machine machine{clock, idle};
  tumbla::SerialPort port{machine};
  std::unique_ptr<LinkWiring> wiring;
  std::vector<int> fds;
  int doorFd = -1;
};

TEST_F(HostLinkTest, CallersBytesReachTheReceiveRing) {
  const int caller = socketCaller();
  ASSERT_GE(caller, 0);
  put(caller, "s\r");
  service();
  EXPECT_EQ(received(), "s\r");
  EXPECT_TRUE(port.carrierPresent());
}

TEST_F(HostLinkTest, AnAnswerLeavesInOneWriteWhenTheProgramWaits) {
  const int caller = socketCaller();
  ASSERT_GE(caller, 0);
  // A screen, and a long one (the instructions, the whole board twice over).
  for (const int size : {3000, 20000}) {
    std::string screen;
    for (int i = 0; i < size; ++i) screen.push_back(static_cast<char>(' ' + (i + size) % 90));
    for (std::size_t at = 0; at < screen.size(); at += 255) port.sendBytes(screen.substr(at, 255));
    EXPECT_EQ(drain(caller), "") << size << ": nothing leaves while the program is still writing";
    EXPECT_EQ(wiring->link(1)->outputWaiting(), screen.size());
    service();  // the program waits for a key
    EXPECT_EQ(wiring->link(1)->outputWaiting(), 0u);
    EXPECT_EQ(drain(caller), screen) << size << ": the whole answer, in one write";
  }
}

TEST_F(HostLinkTest, TheLastScreenLeavesAtTheEnd) {
  const int caller = socketCaller();
  ASSERT_GE(caller, 0);
  exits.add([this] { port.closePort(); });
  port.sendBytes("\x1b[0m");
  EXPECT_THROW(exits.exit(0), ProgramExit);
  EXPECT_EQ(drain(caller), "\x1b[0m");
  EXPECT_EQ(::fcntl(doorFd, F_GETFD), 0) << "an inherited descriptor stays open for the BBS";
}

TEST_F(HostLinkTest, EveryWayTheCallerGoesDropsTheCarrier) {
  struct Case {
    const char* how;
    std::function<void(HostLinkTest&, int caller)> leave;
  } cases[] = {
      {"end of file", [](HostLinkTest&, int caller) { ::shutdown(caller, SHUT_WR); }},
      {"hang-up", [](HostLinkTest&, int caller) { ::shutdown(caller, SHUT_RDWR); }},
      {"SIGHUP",
       [](HostLinkTest& t, int) {
         ExitChain::raisePending(SIGHUP);
         t.service();
       }},
  };
  for (const Case& c : cases) {
    wiring.reset();
    const int caller = socketCaller();
    ASSERT_GE(caller, 0);
    ASSERT_TRUE(port.carrierPresent()) << c.how;
    put(caller, "k");
    c.leave(*this, caller);
    service();
    EXPECT_FALSE(port.carrierPresent()) << c.how;
    port.sendBytes("into the void");  // never blocks on a dead line
    port.closePort();
  }
}

TEST_F(HostLinkTest, AConnectionResetDropsTheCarrier) {
  TcpPair tcp;
  ASSERT_TRUE(wire({{"PC_COM1", "fd:" + std::to_string(tcp.door)}}));
  linger hard{1, 0};
  ::setsockopt(tcp.caller, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(tcp.caller);  // RST
  tcp.caller = -1;
  service();
  EXPECT_FALSE(port.carrierPresent());
}

// With nothing else to watch, a key is waited for in the socket's own read.
// Whatever the caller does, the wait ends with it, long before the read's
// timeout (the quiet second) and the wait's deadline (a minute), and the
// answer leaves before the next wait.
TEST_F(HostLinkTest, AWaitInTheSocketsReadEndsWithWhatTheCallerDoes) {
  struct Case {
    const char* how;
    const char* options;
    std::function<void(int caller)> act;
    std::string keys;  // what reaches the ring
    bool gone;         // the carrier drops with the wait
    bool goneAfterAnswer;
  } cases[] = {
      {"a key", "", [](int caller) { put(caller, "s\r"); }, "s\r", false, false},
      {"a telnet command and a key", ",telnet", [](int caller) { put(caller, "\xFF\xFD\x01s\r\n"s); }, "s\r", false,
       false},
      {"the end", "", [](int caller) { ::shutdown(caller, SHUT_WR); }, "", true, true},
      {"a reset", "", [](int caller) { ::shutdown(caller, SHUT_RDWR); }, "", true, true},
      {"SIGHUP", "", [](int) { ExitChain::raisePending(SIGHUP); }, "", true, true},
      // The end behind a key is found at the next wait's read, at once.
      {"a key and the end", "",
       [](int caller) {
         put(caller, "q");
         ::shutdown(caller, SHUT_WR);
       },
       "q", false, true},
  };
  for (const Case& c : cases) {
    if (std::string(c.options) == ",telnet" && !telnetAvailable()) continue;
    wiring.reset();
    const int caller = socketCaller(c.options);
    ASSERT_GE(caller, 0);
    service();
    drain(caller);  // a telnet line's offers
    c.act(caller);
    const auto start = std::chrono::steady_clock::now();
    std::string keys;
    do {
      idle.waitUntil(clock.monotonicMs() + 60000);
      keys += received();
    } while (keys.size() < c.keys.size() && port.carrierPresent());
    EXPECT_EQ(keys, c.keys) << c.how;
    EXPECT_EQ(port.carrierPresent(), !c.gone) << c.how;
    if (!c.gone) {
      port.sendBytes("ok");
      if (!c.goneAfterAnswer) put(caller, "x");  // the next key
      idle.waitUntil(clock.monotonicMs() + 60000);
      EXPECT_EQ(drain(caller).substr(0, 2), "ok") << c.how;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.how;
    EXPECT_EQ(port.carrierPresent(), !c.goneAfterAnswer) << c.how;
    port.closePort();
  }
}

// A signal that comes while the read waits ends it at once (the handler is
// installed without SA_RESTART). One that comes after the wait's last look
// at the pending signals and before the read begins cannot interrupt it:
// the read's own timeout, the quiet second, bounds how long that one waits.
TEST_F(HostLinkTest, ASignalEndsTheWaitInTheSocketsRead) {
  TcpPair tcp;
  timeval bbs{7, 0};  // the BBS's own receive timeout on the socket it passes on
  ::setsockopt(tcp.door, SOL_SOCKET, SO_RCVTIMEO, &bbs, sizeof bbs);
  ASSERT_TRUE(wire({{"PC_COM1", "fd:" + std::to_string(tcp.door)}}));
  exits.catchSignals("host_link_test");
  const pthread_t waiter = ::pthread_self();
  std::atomic<bool> ended{false};
  std::thread bbsHangsUp([&] {
    // Hangs up once the door has put its own timeout on the socket, that is
    // once the wait has taken the read's path; a hang-up before that would
    // end the wait without it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      timeval now{};
      socklen_t size = sizeof now;
      ::getsockopt(tcp.door, SOL_SOCKET, SO_RCVTIMEO, &now, &size);
      if (now.tv_sec != bbs.tv_sec || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::yield();
    }
    while (!ended) {
      ::pthread_kill(waiter, SIGHUP);
      std::this_thread::yield();
    }
  });
  const auto start = std::chrono::steady_clock::now();
  idle.waitUntil(clock.monotonicMs() + 60000);
  ended = true;
  bbsHangsUp.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(port.carrierPresent());
  exits.checkSignals();  // those sent after the wait ended

  timeval during{};
  socklen_t size = sizeof during;
  ::getsockopt(tcp.door, SOL_SOCKET, SO_RCVTIMEO, &during, &size);
  EXPECT_LE(during.tv_sec * 1000 + during.tv_usec / 1000, 1000) << "the longest a signal can wait unseen";
  EXPECT_GT(during.tv_sec * 1000 + during.tv_usec / 1000, 0) << "0 would be no timeout at all";
  wiring.reset();
  timeval after{};
  size = sizeof after;
  ::getsockopt(tcp.door, SOL_SOCKET, SO_RCVTIMEO, &after, &size);
  EXPECT_EQ(after.tv_sec, 7) << "the BBS's socket as it was found";
  EXPECT_EQ(after.tv_usec, 0);
}

TEST_F(HostLinkTest, SighupWithNoPortDrivenEndsTheProgram) {
  const int caller = socketCaller();
  ASSERT_GE(caller, 0);
  (void)caller;
  port.closePort();  // OUT2 back off: nothing would notice the loss
  ExitChain::raisePending(SIGHUP);
  EXPECT_THROW(service(), ProgramExit);
}

TEST_F(HostLinkTest, AFullLineKeepsTheTransmitterBusy) {
  const int caller = socketCaller();
  ASSERT_GE(caller, 0);
  int small = 4096;
  ::setsockopt(doorFd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  HostLink& link = *wiring->link(1);
  std::size_t taken = 0;
  while (link.canSend() && taken < 16u << 20) {
    link.send('x');
    ++taken;
  }
  ASSERT_FALSE(link.canSend()) << "the host's buffers and the link's batch are full";
  EXPECT_EQ(machine.uart(1)->lineStatus() & 0x20, 0x20) << "the UART has not been handed a byte yet";
  machine.outb(0x3F8, 'y');
  EXPECT_EQ(machine.uart(1)->lineStatus() & 0x60, 0x00) << "THRE and TEMT stay clear";

  std::string got;
  while (got.size() < taken + 1) {
    got += drain(caller);
    service();
  }
  EXPECT_EQ(got, std::string(taken, 'x') + "y");
  EXPECT_EQ(machine.uart(1)->lineStatus() & 0x60, 0x60);
}

TEST_F(HostLinkTest, TelnetFramingOnTheLink) {
  const int caller = socketCaller(",telnet");
  ASSERT_GE(caller, 0);
  if (!telnetAvailable()) GTEST_SKIP();
  service();
  const std::string offers = drain(caller);
  EXPECT_EQ(offers.substr(0, 3), "\xFF\xFB\x00"s) << "WILL BINARY first";
  put(caller, "\xFF\xFD\x01s\r\n"s);  // DO ECHO, then s and Enter
  service();
  EXPECT_EQ(received(), "s\r");
  port.sendBytes("\xFF");
  service();
  EXPECT_EQ(drain(caller), "\xFF\xFF");
}

// A UTF-8 caller: the screen's characters go out as Unicode, the control
// sequences and controls as they are, and the caller's keys stay bytes.
TEST_F(HostLinkTest, AUtf8LineSendsTheScreensCharactersAsUnicode) {
  const int caller = socketCaller(",utf8");
  port.sendBytes("\x1b[7;20H\x18\x19\xC9\xCD\xBB\xB0\xDB\xDF\x1b[0;1;37;42mA\xFF\r\n\x07\x08");
  service();
  EXPECT_EQ(drain(caller), "\x1b[7;20H↑↓╔═╗░█▀\x1b[0;1;37;42mA \r\n\x07\x08");
  put(caller, "\x1b[B\xE9\r"s);
  service();
  EXPECT_EQ(received(), "\x1b[B\xE9\r");
}

// With telnet too: the UTF-8 holds no 0xFF to double, and telnet's own
// bytes are not converted.
TEST_F(HostLinkTest, AUtf8TelnetLineConvertsBeforeTheFraming) {
  const int caller = socketCaller(",telnet,utf8");
  if (!telnetAvailable()) GTEST_SKIP();
  service();
  EXPECT_EQ(drain(caller).substr(0, 3), "\xFF\xFB\x00"s) << "the offers as they are";
  port.sendBytes("\x18\xFF");
  service();
  EXPECT_EQ(drain(caller), "↑ ");
}

TEST_F(HostLinkTest, WithoutTelnetBytesPassUnchanged) {
  const int caller = socketCaller();
  ASSERT_GE(caller, 0);
  put(caller, "\xFF\xFD\x01\r\n"s);
  service();
  EXPECT_EQ(received(), "\xFF\xFD\x01\r\n"s);
  port.sendBytes("\xFF");
  service();
  EXPECT_EQ(drain(caller), "\xFF");
}

TEST_F(HostLinkTest, ACookedTerminalLineBecomesRawAndComesBack) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  fds.push_back(master);
  fds.push_back(slave);
  termios before{};
  ::tcgetattr(slave, &before);
  ASSERT_TRUE(before.c_lflag & ECHO);
  const int flagsBefore = ::fcntl(slave, F_GETFL);

  ASSERT_TRUE(wire({{"PC_COM1", "fd:" + std::to_string(slave)}}));
  termios during{};
  ::tcgetattr(slave, &during);
  EXPECT_FALSE(during.c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_FALSE(during.c_iflag & ICRNL) << "CR stays CR";
  EXPECT_FALSE(during.c_oflag & OPOST) << "output unchanged";

  put(master, "ab\r");
  service();
  EXPECT_EQ(received(), "ab\r");
  EXPECT_EQ(drain(master), "") << "nothing echoed";
  port.sendBytes("\r\n");
  service();
  EXPECT_EQ(drain(master), "\r\n");

  wiring.reset();
  termios after{};
  ::tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(::fcntl(slave, F_GETFL), flagsBefore);
}

TEST_F(HostLinkTest, ClosingThePseudoTerminalDropsTheCarrier) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  fds.push_back(slave);
  ASSERT_TRUE(wire({{"PC_COM1", "fd:" + std::to_string(slave)}}));
  ::close(master);  // the BBS's end: reads then fail with EIO
  service();
  EXPECT_FALSE(port.carrierPresent());
}

TEST_F(HostLinkTest, ASerialDeviceTakesTheUartsSpeedAndFormat) {
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  fds.push_back(master);
  fds.push_back(slave);
  termios mode{};
  ::tcgetattr(slave, &mode);
  cfsetospeed(&mode, B9600);
  cfsetispeed(&mode, B9600);
  ::tcsetattr(slave, TCSANOW, &mode);

  ASSERT_TRUE(wire({{"PC_COM1", std::string("tty:") + name}}));
  EXPECT_EQ(machine.uart(1)->divisor(), 12) << "the UART starts at the device's speed";
  EXPECT_TRUE(port.carrierPresent());

  // A pseudo-terminal keeps 8 data bits and no parity whatever it is told,
  // so only the speed and the stop bits show here.
  struct Case {
    long speed;
    int parity, stopBits;
    speed_t expectSpeed;
    bool twoStops;
  } cases[] = {
      {2400, 0, 1, B2400, false},
      {38400, 1, 2, B38400, true},
      {3840, 2, 1, B4800, false},
      {300, 0, 2, B300, true},
  };
  for (const Case& c : cases) {
    port.setSpeed(c.speed);
    port.setLineFormat(c.parity, c.stopBits);
    termios now{};
    ::tcgetattr(slave, &now);
    EXPECT_EQ(cfgetospeed(&now), c.expectSpeed) << c.speed;
    EXPECT_EQ((now.c_cflag & CSTOPB) != 0, c.twoStops) << c.speed;
    EXPECT_FALSE(now.c_cflag & CLOCAL) << "the carrier is watched";
  }
  put(master, "x");
  service();
  EXPECT_EQ(received(), "x");
}

TEST_F(HostLinkTest, ConnectCallsOutAndListenWaitsForTheCaller) {
  // connect: the test is the BBS that waits for its door to call back.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  fds.push_back(listener);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener, 1);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string portText = std::to_string(ntohs(addr.sin_port));
  ASSERT_TRUE(wire({{"PC_COM1", "connect:127.0.0.1:" + portText}}));
  const int bbs = acceptWithin(listener, 10000);
  ASSERT_GE(bbs, 0);
  fds.push_back(bbs);
  put(bbs, "c");
  service();
  EXPECT_EQ(received(), "c");

  // listen: a caller connects to the door; the wiring waits until one has.
  port.closePort();
  wiring.reset();
  ::close(listener);
  fds.pop_back();
  fds.pop_back();
  ::close(bbs);
  // A port that was free a moment ago.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  addr.sin_port = 0;
  ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  len = sizeof addr;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(probe);
  const std::string freePort = std::to_string(ntohs(addr.sin_port));
  int callerFd = -1;
  // The caller dials until the door answers (a guard of seconds only a broken door reaches).
  std::thread caller([&] {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (callerFd < 0 && std::chrono::steady_clock::now() < guard) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        callerFd = fd;
      } else {
        ::close(fd);
        std::this_thread::yield();
      }
    }
  });
  ASSERT_TRUE(wire({{"PC_COM1", "listen:127.0.0.1:" + freePort + ",telnet"}}));
  caller.join();
  ASSERT_GE(callerFd, 0);
  fds.push_back(callerFd);
  service();
  if (telnetAvailable()) {
    EXPECT_EQ(drain(callerFd).substr(0, 3), "\xFF\xFB\x00"s);
  }
  put(callerFd, "L");
  service();
  EXPECT_EQ(received(), "L");
}

// A host written as numbers is taken as it stands, without the resolver.
TEST_F(HostLinkTest, ConnectTakesTheBbsByNumber) {
  struct Case {
    int family;
    const char* host;
  } cases[] = {{AF_INET, "127.0.0.1"}, {AF_INET6, "[::1]"}};
  for (const Case& c : cases) {
    int portNumber = 0;
    const int listener = listenOnLoopback(c.family, portNumber);
    if (listener < 0) continue;  // no IPv6 loopback on this host
    fds.push_back(listener);
    ASSERT_TRUE(wire({{"PC_COM1", std::string("connect:") + c.host + ":" + std::to_string(portNumber)}})) << c.host;
    const int bbs = acceptWithin(listener, 10000);
    ASSERT_GE(bbs, 0) << c.host;
    fds.push_back(bbs);
    put(bbs, "k");
    service();
    EXPECT_EQ(received(), "k") << c.host;
    port.closePort();
    wiring.reset();
  }
}

// A name is looked up. The test needs a resolver that knows `localhost`
// (/etc/hosts); a bare machine may have none, and then says so and skips.
TEST_F(HostLinkTest, ConnectLooksUpTheBbsByName) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo("localhost", nullptr, &hints, &found) != 0) {
    GTEST_SKIP() << "this machine cannot resolve localhost (no /etc/hosts entry): name lookup not tested";
  }
  ::freeaddrinfo(found);
  int portNumber = 0;
  const int listener = listenOnLoopback(AF_INET, portNumber);
  ASSERT_GE(listener, 0);
  fds.push_back(listener);
  ASSERT_TRUE(wire({{"PC_COM1", "connect:localhost:" + std::to_string(portNumber)}}));
  const int bbs = acceptWithin(listener, 10000);
  ASSERT_GE(bbs, 0);
  fds.push_back(bbs);
  put(bbs, "k");
  service();
  EXPECT_EQ(received(), "k");
}

TEST_F(HostLinkTest, ALinkThatCannotOpenIsNamed) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* says;
  } cases[] = {
      {{{"PC_COM2", "fd:987"}}, "PC_COM2: descriptor 987 is not open"},
      {{{"PC_COM1", "tty:/nonexistent/ttyS9"}}, "PC_COM1: cannot open /nonexistent/ttyS9"},
      {{{"PC_COM1", "tty:/dev/null"}}, "PC_COM1: /dev/null is not a terminal device"},
      {{{"PC_COM3", "connect:127.0.0.1:1"}}, "PC_COM3: cannot connect to 127.0.0.1:1"},
      {{{"PC_COM1", "fd:3,bogus"}}, "PC_COM1=fd:3,bogus: unknown option"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Called directly because wire asserts success. Here a null result and a message are what is
    // wanted.
    auto w = LinkWiring::start(machine, idle, exits, error, [&](const char* name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
    });
    EXPECT_FALSE(w);
    // Only a part of the message is compared, so it may carry more text, such as the system's own
    // reason.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pc
