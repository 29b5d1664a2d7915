// The door scripts in doors/, run the way each host launches its doors:
// on a pseudo-terminal with the caller on stdin/stdout, with the caller's
// socket inherited, or connecting back to a port the host gives. Each plays
// a whole game and writes the bulletin after it; a second call hangs up in
// the middle of one, the way that host hangs up, and is logged once. Where
// the door is at the end of the caller's raw telnet stream the caller is a
// telnet client: CR NUL for Enter, its window size reported in the middle
// of the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/cp437.h"
#include "pc/testing/test_pc.h"
#include "pty_process.h"
#include "tcp_caller.h"

namespace {

std::string hostFixture(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURES) + "/hosts/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string directoryOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// A text file with its second line replaced, its line ends kept.
std::string withLineTwo(const std::string& text, const std::string& line) {
  const std::size_t from = text.find('\n') + 1;
  std::size_t to = text.find('\n', from);
  if (to != std::string::npos && to > from && text[to - 1] == '\r') --to;
  return text.substr(0, from) + line + text.substr(to);
}

// A telnet negotiation (IAC and WILL, WONT, DO or DONT) in raw bytes.
bool hasNegotiation(const std::string& bytes) {
  for (const char* command : {"\xFF\xFB", "\xFF\xFC", "\xFF\xFD", "\xFF\xFE"}) {
    if (bytes.find(command) != std::string::npos) return true;
  }
  return false;
}

// How the host tells the door its caller is gone.
enum class HangUp {
  asUsual,            // on a terminal SIGHUP to the door's process (ENiGMA½); on TCP the line closes
  closesTheTerminal,  // the host closes its end of the terminal (Envy, WWIV's STDIO mode)
  killsThenCloses,    // SIGKILL to the door's process, then the line closes (WWIV's SOCK_PORT mode)
};

// A UTF-8 terminal's characters as the code page 437 glyphs they are, for
// the screen model; an unfinished character waits in `pending` for the rest.
std::string cp437FromUtf8(std::string& pending, const std::string& more) {
  pending += more;
  std::string out;
  std::size_t i = 0;
  while (i < pending.size()) {
    const auto lead = static_cast<unsigned char>(pending[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length > pending.size()) break;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(pending[i + k]) & 0x3F);
    const int ch = code < 0x80 ? static_cast<int>(code) : pc::unicodeToCp437(code);
    out += static_cast<char>(ch < 0 ? '?' : ch);
    i += length;
  }
  pending.erase(0, i);
  return out;
}

// The caller's end, whichever way the host hands the call to the door.
class Caller {
 public:
  virtual ~Caller() = default;
  virtual void type(const std::string& keys) = 0;
  virtual bool waitFor(const std::function<bool(const pc::ScreenModel&)>& done) = 0;
  virtual void hangUp(HangUp how) = 0;  // the caller is gone, as the host tells the door
  virtual int end() = 0;                // the door's exit code
  bool waitForText(const std::string& text) {
    return waitFor([&](const pc::ScreenModel& s) { return s.dump().find(text) != std::string::npos; });
  }
  virtual std::string shown() = 0;
  // Everything the door sent, telnet commands taken out.
  virtual std::string received() = 0;
  // Whether the door sent telnet negotiation on the line.
  virtual bool sawTelnet() = 0;
  // What the door sent, telnet aside.
  virtual std::string lineBytes() = 0;
};

// The door on a pseudo-terminal that is the caller's line; stderr is the
// terminal too unless the host keeps it in a log of its own. With `telnet`
// the host passes the raw telnet stream on through the pseudo-terminal.
class PtyCaller final : public Caller {
 public:
  PtyCaller(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
            bool telnet, bool utf8, const std::string& stderrFile)
      : door_(argv, dir, env, stderrFile), telnet_(telnet), utf8_(utf8) {}
  void type(const std::string& keys) override { door_.type(keys); }
  bool waitFor(const std::function<bool(const pc::ScreenModel&)>& done) override {
    return door_.waitUntil([&](const std::string& out) { return done(render(out)); });
  }
  void hangUp(HangUp how) override {
    if (how == HangUp::asUsual) {
      door_.signal(SIGHUP);
      return;
    }
    if (how == HangUp::killsThenCloses) door_.signal(SIGKILL);
    door_.closeTerminal();
  }
  int end() override { return door_.wait(); }
  std::string shown() override { return render(door_.output()).dump(); }
  std::string received() override { return data(door_.output()); }
  bool sawTelnet() override { return hasNegotiation(door_.output()); }
  std::string lineBytes() override { return data(door_.output()); }

 private:
  std::string data(const std::string& out) const {
    if (!telnet_) return out;
    std::string commands;
    return e2e::withoutTelnet(out, commands);
  }
  pc::ScreenModel render(const std::string& out) const {
    pc::ScreenModel screen;
    pc::AnsiInterpreter ansi(screen);
    std::string pending;
    ansi.write(utf8_ ? cp437FromUtf8(pending, data(out)) : data(out));  // as the door sent it
    return screen;
  }
  e2e::PtyProcess door_;
  bool telnet_;
  bool utf8_;
};

// The door with the caller on TCP: a socket it inherits or a port it
// connects back to. Its own pseudo-terminal is no one's screen.
class TcpCallerEnd final : public Caller {
 public:
  explicit TcpCallerEnd(bool utf8) {
    caller_.setFilter([this, utf8](const std::string& bytes) {
      const std::string data = e2e::withoutTelnet(bytes, telnetCommands_);
      line_ += data;
      return utf8 ? cp437FromUtf8(pending_, data) : data;
    });
  }
  e2e::TcpCaller& tcp() { return caller_; }
  void start(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env) {
    door_ = std::make_unique<e2e::PtyProcess>(argv, dir, env);
  }
  void type(const std::string& keys) override { caller_.type(keys); }
  bool waitFor(const std::function<bool(const pc::ScreenModel&)>& done) override { return caller_.waitFor(done); }
  void hangUp(HangUp how) override {
    if (how == HangUp::killsThenCloses) door_->signal(SIGKILL);
    caller_.hangUp();
  }
  int end() override { return door_->wait(); }
  std::string shown() override { return caller_.screen().dump(); }
  std::string received() override { return caller_.received(); }
  bool sawTelnet() override { return !telnetCommands_.empty(); }
  std::string lineBytes() override { return line_; }

 private:
  std::string telnetCommands_;  // what the door negotiated
  std::string line_;
  std::string pending_;  // the start of a UTF-8 character
  e2e::TcpCaller caller_;
  std::unique_ptr<e2e::PtyProcess> door_;
};

// A loopback TCP connection: the door's end (inherited by the door, which
// the host names by its number) and the caller's.
struct SocketPair {
  bool connectTo(int port) {
    doorFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    return ::connect(doorFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~SocketPair() {
    if (doorFd >= 0) ::close(doorFd);
  }
  int doorFd = -1;
};

enum class Launch {
  pty,          // a pseudo-terminal, started in the door's directory
  ptyHostsDir,  // a pseudo-terminal on stdin and stdout alone, started in the host's directory (Envy)
  socket,
  connectBack,
};

// One host's way to start the door: its script, the drop file it writes and
// where, and the script's arguments (given the drop directory and the
// socket's number or the port).
struct HostLaunch {
  const char* name;
  const char* script;
  Launch launch;
  const char* dropName;     // the file the host writes, or "" where the fixture is its whole node directory
  const char* fixture;      // from tests/fixtures/hosts: the file's content, or a node directory
  const char* nodeDirName;  // the drop directory, within the host's directory
  std::function<std::vector<std::string>(const std::string& drop, int socketOrPort)> args;
  bool telnet;  // the door speaks telnet on the line: it has the caller's raw telnet stream
  HangUp hangUp = HangUp::asUsual;
  bool utf8 = false;         // the door sends UTF-8
  const char* setting = "";  // the script's environment besides the door's directory
};
void PrintTo(const HostLaunch& h, std::ostream* os) { *os << h.name; }

// A door directory, a host's drop directory with its file, and the call.
struct Call {
  explicit Call(const HostLaunch& h) : host(h) {
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", door.file("tumbla.cfg"));
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/dropmend.cfg", door.file("dropmend.cfg"));
    drop = hostDir.path() + "/" + host.nodeDirName;
    std::filesystem::create_directories(drop);
  }

  // The host's drop files; a DOOR32.SYS names the socket the host gives
  // the door on its line 2.
  void writeDropFiles(int socket) {
    if (*host.dropName != '\0') {
      std::ofstream(drop + "/" + host.dropName, std::ios::binary) << hostFixture(host.fixture);
    } else {
      for (const auto& file :
           std::filesystem::directory_iterator(std::string(TEST_FIXTURES) + "/hosts/" + host.fixture))
        std::filesystem::copy_file(file.path(), drop + "/" + file.path().filename().string());
    }
    if (host.launch != Launch::socket) return;
    for (const auto& file : std::filesystem::directory_iterator(drop)) {
      if (::strcasecmp(file.path().filename().c_str(), "door32.sys") != 0) continue;
      std::ifstream in(file.path(), std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      std::ofstream(file.path(), std::ios::binary) << withLineTwo(content, std::to_string(socket));
    }
  }

  std::unique_ptr<Caller> start() {
    const std::string script = std::string(SOURCE_ROOT) + "/doors/" + host.script;
    std::vector<std::string> env = {"TUMBLA_DOOR=" + door.path(),
                                    "TUMBLA_BIN=" + directoryOf(TUMBLA_BINARY) + ":" + directoryOf(DROPMEND_BINARY)};
    if (*host.setting != '\0') env.emplace_back(host.setting);
    if (host.launch == Launch::pty || host.launch == Launch::ptyHostsDir) {
      writeDropFiles(0);
      std::vector<std::string> argv{script};
      for (const std::string& a : host.args(drop, 0)) argv.push_back(a);
      if (host.launch == Launch::pty)
        return std::make_unique<PtyCaller>(argv, door.path(), env, host.telnet, host.utf8, "");
      return std::make_unique<PtyCaller>(argv, hostDir.path(), env, host.telnet, host.utf8, hostDir.file("host.log"));
    }
    auto caller = std::make_unique<TcpCallerEnd>(host.utf8);
    const int port = caller->tcp().listen();
    int given = port;
    SocketPair pair;
    if (host.launch == Launch::socket) {
      EXPECT_TRUE(pair.connectTo(port));
      given = pair.doorFd;
    }
    writeDropFiles(given);
    std::vector<std::string> argv{script};
    for (const std::string& a : host.args(drop, given)) argv.push_back(a);
    caller->start(argv, door.path(), env);  // the door inherits its end of the socket
    EXPECT_TRUE(caller->tcp().accept()) << host.name;
    return caller;
  }

  const HostLaunch& host;
  pc::TempDir door;
  pc::TempDir hostDir;
  std::string drop;
};

bool showsTurn(const pc::ScreenModel& s, int turn) {
  const std::string text = std::to_string(turn);
  return s.text(12, 21, static_cast<int>(text.size())) == text;
}

// The door's carrier-loss log once it holds an entry, or as it is when
// the guard of a few seconds passes: a door whose script the host killed
// goes on alone and writes it after the script is gone.
std::string carrierLog(const pc::TempDir& door) {
  for (int waited = 0; waited < 10000; waited += 20) {
    const std::string log = door.read("tumbla.log");
    if (log.find("carrier dropped!!") != std::string::npos) return log;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return door.read("tumbla.log");
}

int logEntries(const std::string& log) {
  int entries = 0;
  for (std::size_t at = log.find("carrier dropped!!"); at != std::string::npos;
       at = log.find("carrier dropped!!", at + 1))
    ++entries;
  return entries;
}

class DoorScript : public ::testing::TestWithParam<HostLaunch> {};

// A telnet client's window size report, 80 by 25: were it taken for keys,
// its 50 would be a P and show the NumLock warning.
const std::string kWindowSize("\xFF\xFA\x1F\x00\x50\x00\x19\xFF\xF0", 9);

TEST_P(DoorScript, PlaysAWholeGame) {
  Call call(GetParam());
  auto caller = call.start();
  // A telnet client sends CR NUL for Enter.
  const std::string enter = GetParam().telnet ? std::string("\r\0", 2) : "\r";
  ASSERT_TRUE(caller->waitForText("Please Select One")) << caller->shown();
  EXPECT_EQ(caller->received().find("Black-and-White"), std::string::npos) << "the caller has colour";
  caller->type("s");
  ASSERT_TRUE(caller->waitForText("Roll...")) << caller->shown();
  caller->type(enter);
  for (int turn = 1; turn <= 13; ++turn) {
    ASSERT_TRUE(caller->waitFor([&](const pc::ScreenModel& s) { return showsTurn(s, turn); }))
        << "turn " << turn << "\n"
        << caller->shown();
    // The arrows as the caller's terminal sends them: down on die 1, right
    // three times, down on die 4 (the window resized in the middle of the
    // game); the roll; then category `turn`.
    std::string keys = "\x1b[B\x1b[C\x1b[C\x1b[C";
    if (GetParam().telnet && turn == 7) keys += kWindowSize;
    keys += "\x1b[B" + enter + enter;
    for (int i = 1; i < turn; ++i) keys += "\x1b[B";
    caller->type(keys + enter + "Y");
  }
  ASSERT_TRUE(caller->waitForText("to see High Scores.")) << caller->shown();
  caller->type(enter);
  ASSERT_TRUE(caller->waitForText("Top Ten")) << caller->shown();
  caller->type(enter);
  EXPECT_EQ(caller->end(), 0);
  EXPECT_EQ(caller->received().find("Turn NumLock on!"), std::string::npos) << "no stray key";
  EXPECT_EQ(caller->sawTelnet(), GetParam().telnet) << "telnet from the door only where it ends the connection";
  // A UTF-8 caller gets the boxes and the die arrows as Unicode, never a
  // code page 437 byte; every other caller the code page's bytes.
  const std::string line = caller->lineBytes();
  EXPECT_EQ(line.find("\u2550") != std::string::npos && line.find("\u2193") != std::string::npos, GetParam().utf8);
  EXPECT_EQ(line.find('\xCD') != std::string::npos, !GetParam().utf8);
  EXPECT_NE(call.door.read("tumbla.dat"), "") << "the game was recorded";
  EXPECT_EQ(call.door.read("tumbla.log"), "") << "no carrier was lost";
  EXPECT_NE(call.door.read("tumbla.ans").find("Top Ten"), std::string::npos) << "the bulletin, after the game";
}

TEST_P(DoorScript, AHangUpInTheMiddleOfAGameIsLoggedOnce) {
  Call call(GetParam());
  auto caller = call.start();
  ASSERT_TRUE(caller->waitForText("Please Select One")) << caller->shown();
  caller->type("s");
  ASSERT_TRUE(caller->waitForText("Roll...")) << caller->shown();
  caller->type("\r");
  ASSERT_TRUE(caller->waitForText("<T>ake This Roll")) << caller->shown();
  caller->hangUp(GetParam().hangUp);
  const int code = caller->end();
  const std::string log = carrierLog(call.door);
  EXPECT_EQ(logEntries(log), 1) << log;
  if (GetParam().hangUp != HangUp::killsThenCloses) {
    EXPECT_EQ(code, 0) << "the game's exit code, passed on by the script";
    EXPECT_NE(call.door.read("tumbla.ans"), "") << "the bulletin, after a lost call too";
  }
}

using Args = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Hosts, DoorScript,
    ::testing::Values(
        HostLaunch{"SynchronetStdio", "synchronet.sh", Launch::pty, "door32.sys", "door32/telnet.sys", "node1",
                   [](const std::string& drop, int) { return Args{drop + "/"}; }, false},
        HostLaunch{"SynchronetSocket", "synchronet.sh", Launch::socket, "DOOR32.SYS", "door32/telnet.sys", "node2",
                   [](const std::string& drop, int fd) { return Args{drop + "/", std::to_string(fd)}; }, true},
        HostLaunch{"SynchronetSocketUtf8", "synchronet.sh", Launch::socket, "DOOR32.SYS", "door32/telnet.sys", "node3",
                   [](const std::string& drop, int fd) { return Args{drop + "/", std::to_string(fd), "utf-8"}; }, true,
                   HangUp::asUsual, true},
        HostLaunch{"EnigmaStdioDoorSys", "enigma.sh", Launch::pty, "DOOR.SYS", "enigma/DOOR.SYS", "node1",
                   [](const std::string& drop, int) { return Args{"1", drop + "/"}; }, false},
        HostLaunch{"EnigmaStdioDorinfoOnNodeTwo", "enigma.sh", Launch::pty, "DORINFO2.DEF", "enigma/DORINFO1.DEF",
                   "node2", [](const std::string& drop, int) { return Args{"2", drop + "/"}; }, false},
        HostLaunch{
            "EnigmaSocketConnectsBack", "enigma.sh", Launch::connectBack, "door32.sys", "enigma/door32.sys", "node3",
            [](const std::string& drop, int port) { return Args{"3", drop + "/", std::to_string(port)}; }, false},
        HostLaunch{"MysticStdio", "mystic.sh", Launch::pty, "DOOR32.SYS", "door32/telnet_comm0_lf.sys", "temp1",
                   [](const std::string& drop, int) { return Args{"1", drop}; }, false},
        HostLaunch{"WwivStdio", "wwiv.sh", Launch::pty, "dorinfo1.def", "enigma/DORINFO1.DEF", "temp1",
                   [](const std::string& drop, int) { return Args{"stdio", drop + "/"}; }, false,
                   HangUp::closesTheTerminal},
        HostLaunch{"WwivStdioUtf8", "wwiv.sh", Launch::pty, "dorinfo1.def", "enigma/DORINFO1.DEF", "temp4",
                   [](const std::string& drop, int) { return Args{"stdio", drop + "/"}; }, false,
                   HangUp::closesTheTerminal, true, "TUMBLA_UTF8=yes"},
        HostLaunch{"WwivSocket", "wwiv.sh", Launch::socket, "dorinfo1.def", "enigma/DORINFO1.DEF", "temp2",
                   [](const std::string& drop, int fd) { return Args{"fd", drop + "/", std::to_string(fd)}; }, true},
        HostLaunch{"WwivSockPort", "wwiv.sh", Launch::connectBack, "dorinfo1.def", "enigma/DORINFO1.DEF", "temp3",
                   [](const std::string& drop, int port) { return Args{"port", drop + "/", std::to_string(port)}; },
                   false, HangUp::killsThenCloses},
        // Envy's own files for node 1, from a real call: the door gets the
        // node alone and finds them in <temp path>/1/.
        HostLaunch{"EnvyPty", "envy.sh", Launch::ptyHostsDir, "", "envy", "tmp/1",
                   [](const std::string&, int) { return Args{"1"}; }, false, HangUp::closesTheTerminal},
        // Maximus gives its node directory (%#) without a slash; node 10's
        // is node0a.
        HostLaunch{"MaximusStdio", "maximus.sh", Launch::pty, "", "maximus/node01", "node01",
                   [](const std::string& drop, int) { return Args{"1", drop}; }, true},
        HostLaunch{"MaximusSocketOnNodeTen", "maximus.sh", Launch::socket, "", "maximus/node01", "node0a",
                   [](const std::string& drop, int) { return Args{"10", drop + "/", "socket"}; }, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
