// The built dropmend killed (SIGKILL) at every rename, unlink and fsync it
// makes while it puts a door type's files in place, once before the call
// and once after it. A door that starts then finds the earlier caller's
// whole set, this caller's whole set, or no set at all (the file it looks
// for first missing): never files of two callers side by side. The next
// run, even one that stops at once for want of its drop file, leaves a
// whole set and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "pc/testing/child_wait.h"
#include "pc/testing/test_pc.h"

namespace {

struct DoorSet {
  const char* doorType;
  std::vector<std::string> names;  // the file a door looks for first, first
};

void PrintTo(const DoorSet& set, std::ostream* os) { *os << "door type " << set.doorType; }

const DoorSet kDoorSets[] = {
    {"0", {"DORINFO1.DEF", "EXITINFO.BBS"}},
    {"1", {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"}},
    {"2", {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"}},
    {"3", {"DOOR.SYS"}},
    {"4", {"DOOR.SYS"}},
    {"5", {"GTUSER.BBS"}},
    {"6", {"CALLINFO.BBS"}},
};

const char* const kConfig = "The Sample BBS\r\nJane\r\nSysop\r\n\r\n\r\n\r\n\r\n\r\n";
const char* const kDoorSys =
    "COM1:\r\n19200\r\nY\r\n1\r\nY\r\nY\r\nY\r\nY\r\nY\r\nJOHN Q PUBLIC\r\nSPRINGFIELD\r\n555-1111\r\n"
    "555-2222\r\nSECRET\r\n50\r\n0\r\n0\r\n0\r\n45\r\nGR\r\n24\r\n";
const char* const kOldMark = "the earlier caller's ";

struct Ended {
  bool killed = false;
  int exitCode = -1;
};

// The built converter in `dir` on the output directory k, the shim loaded
// with `shim` settings ("SHIM_KILL_AT=3").
Ended runDropmend(const std::string& dir, const char* inputKind, const std::vector<std::string>& shim,
                  const char* doorType) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("PC_CONSOLE", "none", 1);
    if (!shim.empty()) {
      ::setenv("LD_PRELOAD", KILL_SHIM, 1);
      // The sanitizers' runtime need not come first in the library list.
      const char* asan = std::getenv("ASAN_OPTIONS");
      ::setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
      for (const std::string& setting : shim) {
        const std::size_t eq = setting.find('=');
        ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
      }
    }
    ::execl(DROPMEND_BINARY, DROPMEND_BINARY, doorType, "k", inputKind, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  Ended ended;
  if (!pc::waitForChild(pid, status)) return ended;  // neither killed by the shim nor ended
  ended.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ended;
}

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

enum class State { oldSet, newSet, noSet, mixed, partial };

const char* stateName(State s) {
  switch (s) {
    case State::oldSet:
      return "old set";
    case State::newSet:
      return "new set";
    case State::noSet:
      return "no set";
    case State::mixed:
      return "MIXED";
    case State::partial:
      return "PARTIAL";
  }
  return "?";
}

// What a door finds in k: for each file of the set, any spelling of it.
State stateOf(const pc::TempDir& dir, const DoorSet& set) {
  int olds = 0, news = 0;
  bool primary = false;
  for (std::size_t i = 0; i < set.names.size(); ++i) {
    int found = 0;
    for (const std::string& entry : namesIn(dir.file("k"))) {
      if (::strcasecmp(entry.c_str(), set.names[i].c_str()) != 0) continue;
      ++found;
      (dir.read("k/" + entry).starts_with(kOldMark) ? olds : news) += 1;
    }
    if (i == 0) primary = found > 0;
  }
  const int n = static_cast<int>(set.names.size());
  if (olds > 0 && news > 0) return State::mixed;
  if (olds == n && news == 0) return State::oldSet;
  if (news == n && olds == 0) return State::newSet;
  return primary ? State::partial : State::noSet;
}

void fillDoorDirectory(pc::TempDir& dir, const DoorSet& set) {
  dir.write("dropmend.cfg", kConfig);
  dir.write("DOOR.SYS", kDoorSys);
  std::filesystem::create_directory(dir.file("k"));
  for (const std::string& name : set.names) dir.write("k/" + name, kOldMark + name);
}

struct DropFileKill : ::testing::TestWithParam<DoorSet> {};

TEST_P(DropFileKill, EveryPointLeavesAWholeSetOrNone) {
  const DoorSet& set = GetParam();
  // The points of an undisturbed run.
  std::vector<std::string> points;
  {
    pc::TempDir dir;
    fillDoorDirectory(dir, set);
    const Ended ended = runDropmend(dir.path(), "/D", {"SHIM_TRACE=" + dir.file("trace")}, set.doorType);
    ASSERT_EQ(ended.exitCode, 0);
    ASSERT_EQ(stateOf(dir, set), State::newSet);
    std::string trace = dir.read("trace");
    for (std::size_t from = 0, end; (end = trace.find('\n', from)) != std::string::npos; from = end + 1)
      points.push_back(trace.substr(from, end - from));
  }
  ASSERT_GE(points.size(), 2 * set.names.size()) << "every new file flushed and renamed";

  int tally[5] = {};
  for (std::size_t at = 1; at <= points.size(); ++at) {
    for (const char* when : {"before", "after"}) {
      pc::TempDir dir;
      fillDoorDirectory(dir, set);
      const Ended killed =
          runDropmend(dir.path(), "/D", {"SHIM_KILL_AT=" + std::to_string(at), std::string("SHIM_KILL_WHEN=") + when},
                      set.doorType);
      const std::string where = std::string("killed ") + when + " " + points[at - 1];
      ASSERT_TRUE(killed.killed) << where;
      const State found = stateOf(dir, set);
      ++tally[static_cast<int>(found)];
      EXPECT_TRUE(found == State::oldSet || found == State::newSet || found == State::noSet)
          << where << ": " << stateName(found);

      // The next run stops for want of CALLINFO.BBS, and still finishes
      // or undoes what the killed one left.
      const Ended next = runDropmend(dir.path(), "/C", {}, set.doorType);
      EXPECT_EQ(next.exitCode, 2) << where;
      const State after = stateOf(dir, set);
      EXPECT_TRUE(after == State::oldSet || after == State::newSet) << where << ", then: " << stateName(after);
      EXPECT_EQ(namesIn(dir.file("k")).size(), set.names.size()) << where << ": nothing else left in k";
    }
  }
  std::cout << "door type " << set.doorType << ": " << points.size() << " points, " << 2 * points.size() << " kills:";
  for (State s : {State::oldSet, State::newSet, State::noSet, State::mixed, State::partial}) {
    std::cout << " " << stateName(s) << " " << tally[static_cast<int>(s)];
  }
  std::cout << "\n";
  EXPECT_EQ(tally[static_cast<int>(State::mixed)], 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDoorType, DropFileKill, ::testing::ValuesIn(kDoorSets),
                         [](const auto& param) { return std::string("type") + param.param.doorType; });

}  // namespace
