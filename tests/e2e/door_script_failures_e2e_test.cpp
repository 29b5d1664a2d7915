// The door scripts' own failures, as a host meets them: an argument the
// door entry left out, a directory the script cannot find or make, a drop
// file that is not there. Each is one line naming what failed, on stderr
// and in the door's tumbla-error.log after the date, the time and the node
// (as the programs write theirs), and a non-zero exit. A failure of the
// game itself is passed on with its code, after the bulletin.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "pc/testing/child_wait.h"
#include "pc/testing/test_pc.h"

namespace {

std::string directoryOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// A door directory set up as the quick start leaves it, and a host's
// directory with the node's drop directory `node1` in it.
struct Scene {
  Scene() {
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", door.file("tumbla.cfg"));
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/samples/door/dropmend.cfg", door.file("dropmend.cfg"));
    std::filesystem::create_directories(drop());
  }
  std::string drop() const { return host.file("node1"); }
  void putDropFile(const std::string& name, const std::string& fixture) const {
    std::filesystem::copy_file(std::string(TEST_FIXTURES) + "/hosts/" + fixture, drop() + "/" + name);
  }

  pc::TempDir door;
  pc::TempDir host;
  std::string doorDir = door.path();  // what the script is told the door directory is
};

struct ScriptRun {
  int code = -1;
  std::string stderrText;
};

// Runs a door script from the host's directory with nothing on its line,
// the way a host would start it; a script still running after the guard
// of a few seconds is killed (only a broken one gets there).
// `gameDir` holds a stand-in for tumbla, found before the built one.
ScriptRun runScript(const Scene& scene, const std::string& script, const std::vector<std::string>& args,
                    const std::string& gameDir = "") {
  const std::string errFile = scene.host.file("stderr.txt");
  const std::string doorEnv = "TUMBLA_DOOR=" + scene.doorDir;
  const std::string binEnv = "TUMBLA_BIN=" + (gameDir.empty() ? "" : gameDir + ":") + directoryOf(TUMBLA_BINARY) + ":" +
                             directoryOf(DROPMEND_BINARY);
  std::vector<std::string> argv{std::string(SOURCE_ROOT) + "/doors/" + script};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(scene.host.path().c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDWR);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(in, 1);
    ::dup2(err, 2);
    ::putenv(const_cast<char*>(doorEnv.c_str()));
    ::putenv(const_cast<char*>(binEnv.c_str()));
    std::vector<char*> list;
    for (auto& a : argv) list.push_back(a.data());
    list.push_back(nullptr);
    ::execv(list[0], list.data());
    ::_exit(127);
  }
  ScriptRun run;
  int status = 0;
  EXPECT_TRUE(pc::waitForChild(pid, status, 10000)) << script << " still running";
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.stderrText = scene.host.read("stderr.txt");
  return run;
}

struct ScriptFailure {
  const char* name;
  const char* script;
  std::function<void(Scene&)> prepare;  // what is wrong, or missing
  std::function<std::vector<std::string>(const Scene&)> args;
  int code;
  std::function<std::string(const Scene&)> named;  // what the line must name
  const char* node;                                // as the log line gives it
  bool logged = true;                              // false: no door directory to log in
};
void PrintTo(const ScriptFailure& f, std::ostream* os) { *os << f.name; }

class DoorScriptFailure : public ::testing::TestWithParam<ScriptFailure> {};

TEST_P(DoorScriptFailure, IsOneLineOnStderrAndInTheErrorLogAndANonZeroExit) {
  const ScriptFailure& f = GetParam();
  Scene scene;
  f.prepare(scene);
  const ScriptRun run = runScript(scene, f.script, f.args(scene));

  EXPECT_EQ(run.code, f.code) << run.stderrText;
  const std::string line = run.stderrText.substr(0, run.stderrText.find('\n'));
  EXPECT_EQ(run.stderrText, line + "\n") << "one line";
  EXPECT_EQ(line.rfind(std::string(f.script) + ": ", 0), 0u) << line;
  EXPECT_NE(line.find(f.named(scene)), std::string::npos) << line;

  const std::string log = scene.door.read("tumbla-error.log");
  if (!f.logged) {
    EXPECT_EQ(log, "");
    return;
  }
  const std::regex entry("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} node " + std::string(f.node) + " ");
  ASSERT_GE(log.size(), line.size() + 2) << log;
  EXPECT_EQ(log.substr(log.size() - line.size() - 2), line + "\r\n") << log;
  EXPECT_TRUE(std::regex_match(log.substr(0, log.size() - line.size() - 2), entry)) << log;
}

using Args = std::vector<std::string>;
const auto nothing = [](Scene&) {};
const auto door32 = [](Scene& s) { s.putDropFile("door32.sys", "enigma/door32.sys"); };
// A file where the node's directory would be made.
const auto nodeDirBlocked = [](Scene& s) {
  s.putDropFile("door32.sys", "enigma/door32.sys");
  s.door.write("node1", "");
};

INSTANTIATE_TEST_SUITE_P(
    Scripts, DoorScriptFailure,
    ::testing::Values(
        ScriptFailure{"EnigmaNoArguments", "enigma.sh", nothing, [](const Scene&) { return Args{}; }, 64,
                      [](const Scene&) { return "{node}"; }, "-"},
        ScriptFailure{"EnigmaNoDropFileDirectory", "enigma.sh", nothing, [](const Scene&) { return Args{"1"}; }, 64,
                      [](const Scene&) { return "{dropFileDir}"; }, "1"},
        ScriptFailure{"EnigmaNodeNotANumber", "enigma.sh", door32,
                      [](const Scene& s) { return Args{"../1", s.drop()}; }, 64, [](const Scene&) { return "'../1'"; },
                      "-"},
        ScriptFailure{"EnigmaDropFileDirectoryMissing", "enigma.sh", nothing,
                      [](const Scene& s) { return Args{"1", s.host.file("gone/")}; }, 66,
                      [](const Scene& s) { return s.host.file("gone/"); }, "1"},
        ScriptFailure{"EnigmaNoDropFile", "enigma.sh", nothing, [](const Scene& s) { return Args{"1", s.drop()}; }, 66,
                      [](const Scene& s) { return "DOOR32.SYS or DOOR.SYS in " + s.drop(); }, "1"},
        ScriptFailure{"EnigmaNodeDirectoryCannotBeMade", "enigma.sh", nodeDirBlocked,
                      [](const Scene& s) { return Args{"1", s.drop()}; }, 73,
                      [](const Scene& s) { return "the node directory " + s.door.file("node1") + ": "; }, "1"},
        ScriptFailure{"EnigmaDoorDirectoryMissing", "enigma.sh",
                      [](Scene& s) {
                        door32(s);
                        s.doorDir = s.door.file("gone");
                      },
                      [](const Scene& s) { return Args{"1", s.drop()}; }, 66,
                      [](const Scene& s) { return s.door.file("gone"); }, "1", false},
        ScriptFailure{"MysticNoArguments", "mystic.sh", nothing, [](const Scene&) { return Args{}; }, 64,
                      [](const Scene&) { return "%N"; }, "-"},
        ScriptFailure{"MysticNodeDirectoryCannotBeMade", "mystic.sh", nodeDirBlocked,
                      [](const Scene& s) { return Args{"1", s.drop()}; }, 73,
                      [](const Scene& s) { return s.door.file("node1"); }, "1"},
        ScriptFailure{"SynchronetNoArguments", "synchronet.sh", nothing, [](const Scene&) { return Args{}; }, 64,
                      [](const Scene&) { return "%n"; }, "-"},
        ScriptFailure{"SynchronetNoDropFile", "synchronet.sh", nothing,
                      [](const Scene& s) { return Args{s.drop() + "/"}; }, 66, [](const Scene& s) { return s.drop(); },
                      "1"},
        ScriptFailure{"WwivNoArguments", "wwiv.sh", nothing, [](const Scene&) { return Args{}; }, 64,
                      [](const Scene&) { return "stdio, fd or port"; }, "-"},
        ScriptFailure{"WwivUnknownMode", "wwiv.sh", nothing,
                      [](const Scene& s) { return Args{"telnet", s.drop() + "/"}; }, 64,
                      [](const Scene&) { return "'telnet'"; }, "-"},
        ScriptFailure{"WwivNoHandle", "wwiv.sh", nothing, [](const Scene& s) { return Args{"fd", s.drop() + "/"}; }, 64,
                      [](const Scene&) { return "%H"; }, "-"},
        ScriptFailure{"WwivNoPort", "wwiv.sh", nothing, [](const Scene& s) { return Args{"port", s.drop() + "/"}; }, 64,
                      [](const Scene&) { return "%Z"; }, "-"},
        ScriptFailure{"WwivTempDirectoryMissing", "wwiv.sh", nothing,
                      [](const Scene& s) { return Args{"stdio", s.host.file("gone/")}; }, 66,
                      [](const Scene& s) { return s.host.file("gone"); }, "-"},
        ScriptFailure{"EnvyNoArguments", "envy.sh", nothing, [](const Scene&) { return Args{}; }, 64,
                      [](const Scene&) { return "node number"; }, "-"},
        ScriptFailure{"EnvyNodeDirectoryMissing", "envy.sh", nothing, [](const Scene&) { return Args{"1"}; }, 66,
                      [](const Scene& s) { return s.host.file("tmp/1"); }, "1"},
        ScriptFailure{"EnvyNoDorinfo", "envy.sh",
                      [](Scene& s) {
                        std::filesystem::create_directories(s.host.file("tmp/1"));
                        std::filesystem::copy_file(std::string(TEST_FIXTURES) + "/hosts/envy/door32.sys",
                                                   s.host.file("tmp/1/door32.sys"));
                      },
                      [](const Scene&) { return Args{"1"}; }, 66,
                      [](const Scene& s) { return "dorinfo1.def in " + s.host.file("tmp/1"); }, "1"},
        ScriptFailure{"MaximusNoNodeDirectory", "maximus.sh", nothing, [](const Scene&) { return Args{"1"}; }, 64,
                      [](const Scene&) { return "%#"; }, "1"},
        ScriptFailure{"MaximusNoDoor32", "maximus.sh", nothing,
                      [](const Scene& s) { return Args{"1", s.drop() + "/"}; }, 66,
                      [](const Scene& s) { return "DOOR32.SYS in " + s.drop(); }, "1"},
        ScriptFailure{"MaximusNodeDirectoryCannotBeMade", "maximus.sh", nodeDirBlocked,
                      [](const Scene& s) { return Args{"1", s.drop()}; }, 73,
                      [](const Scene& s) { return s.door.file("node1"); }, "1"}),
    [](const auto& test) { return std::string(test.param.name); });

// Each script with what its host passes for the node `node1`.
struct ScriptCall {
  const char* script;
  std::function<Args(const Scene&)> args;
};
const ScriptCall kScriptCalls[] = {
    {"enigma.sh", [](const Scene& s) { return Args{"1", s.drop() + "/"}; }},
    {"mystic.sh", [](const Scene& s) { return Args{"1", s.drop()}; }},
    {"synchronet.sh", [](const Scene& s) { return Args{s.drop() + "/"}; }},
    {"wwiv.sh", [](const Scene& s) { return Args{"stdio", s.drop() + "/"}; }},
    {"envy.sh", [](const Scene&) { return Args{"1"}; }},
    {"maximus.sh", [](const Scene& s) { return Args{"1", s.drop()}; }},
};

// The node's DORINFO1.DEF, and a DOOR32.SYS for the script that takes only
// that, where every script finds them (Envy's <temp path>/1 is the same
// directory).
void putDorinfo(const Scene& scene) {
  scene.putDropFile("dorinfo1.def", "envy/dorinfo1.def");
  scene.putDropFile("door32.sys", "maximus/node01/door32.sys");
  std::filesystem::create_directories(scene.host.file("tmp"));
  std::filesystem::create_directory_symlink(scene.drop(), scene.host.file("tmp/1"));
}

// With the door's tumbla.cfg gone, the game's own Error #1 code reaches
// the host, and the bulletin is written all the same.
TEST(DoorScriptExit, TheGamesOwnFailureIsPassedOnAfterTheBulletin) {
  for (const ScriptCall& g : kScriptCalls) {
    SCOPED_TRACE(g.script);
    Scene scene;
    putDorinfo(scene);
    std::filesystem::remove(scene.door.file("tumbla.cfg"));
    const ScriptRun run = runScript(scene, g.script, g.args(scene));
    EXPECT_EQ(run.code, 66) << run.stderrText;
    EXPECT_NE(run.stderrText.find("tumbla: "), std::string::npos) << run.stderrText;
    EXPECT_NE(scene.door.read("tumbla.ans"), "") << "the bulletin";
  }
}

// A host hangs up while the game runs, and again while the bulletin is
// written, as a host closing the line does (ENiGMA½ signals the script, the
// kernel signals it again when the terminal closes). A stand-in game that
// signals its parent plays the host: the script passes the first hang-up
// on, the game ends with its code, and the later one changes nothing.
TEST(DoorScriptExit, AHangUpIsPassedOnAndALaterOneStopsNeitherTheBulletinNorTheCode) {
  const pc::TempDir bin;
  bin.write("tumbla",
            "#!/bin/sh\n"
            "if [ \"$1\" = --bulletin ]; then kill -HUP $PPID; echo top > \"$3\"; exit 0; fi\n"
            "trap 'echo lost >> tumbla.log; exit 0' HUP\n"
            "kill -HUP $PPID\n"
            "while :; do sleep 0.01; done\n");
  std::filesystem::permissions(bin.file("tumbla"), std::filesystem::perms::owner_all);
  for (const ScriptCall& g : kScriptCalls) {
    SCOPED_TRACE(g.script);
    Scene scene;
    putDorinfo(scene);
    const ScriptRun run = runScript(scene, g.script, g.args(scene), bin.path());
    EXPECT_EQ(run.code, 0) << run.stderrText;
    EXPECT_EQ(scene.door.read("tumbla.log"), "lost\n") << "the hang-up, passed on once";
    EXPECT_EQ(scene.door.read("tumbla.ans"), "top\n") << "the bulletin";
  }
}

}  // namespace
