// Several nodes of one board share the player file: games that end at the
// same moment, each in its own process, must all be counted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "game/records/player_file.h"
#include "game/shell/shell.h"
#include "pc/testing/child_wait.h"
#include "pc/testing/test_pc.h"
#include "records_fixture.h"

namespace tumbla {
namespace {

struct NodeGame {
  std::string first, last;
  int score;
  bool finished = true;  // false: the caller leaves at the menu
};

// One call of the game on its own node: start-up's lookup, then the
// finished game's record.
int playOnNode(const std::string& directory, const NodeGame& played) {
  try {
    pc::TestPc t;
    NoLink link;
    Call call{t.pc, link};
    Game game;
    Records records;
    t.dos.setCurrentDirectory(directory);
    call.term.info().speedText = "0 BA";
    call.term.info().callerFirstName = played.first;
    call.term.info().callerLastName = played.last;
    t.clock.set(2026, 12, 22, 23, 59);
    lookUpPlayer(call.term, records);
    if (!played.finished) return 0;
    game.card.grandTotal = static_cast<std::int16_t>(played.score);
    recordGame(call.term, game.card, records);
    return 0;
  } catch (...) {
    return 1;
  }
}

// Starts every game in a process of its own, holds them all at one gate and
// opens it at once.
void playTogether(const std::string& directory, const std::vector<NodeGame>& games) {
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> nodes;
  for (const NodeGame& game : games) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }
      ::_exit(playOnNode(directory, game));
    }
    nodes.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // every node reads the end of the pipe and goes
  for (const pid_t pid : nodes) {
    int status = 0;
    ASSERT_TRUE(pc::waitForChild(pid, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// Whether the caller may start a game on a call made after the others.
bool mayPlay(const std::string& directory, const NodeGame& caller) {
  pc::TestPc t;
  NoLink link;
  Call call{t.pc, link};
  Records records;
  t.dos.setCurrentDirectory(directory);
  call.term.info().speedText = "0 BA";
  call.term.info().callerFirstName = caller.first;
  call.term.info().callerLastName = caller.last;
  t.clock.set(2026, 12, 22, 23, 59);
  return t.run([&] {
    lookUpPlayer(call.term, records);
    if (checkOncePerDay(call.term, records)) throw pc::ProgramExit{1};
  }) == 1;
}

TEST(SharedPlayerFile, GamesEndingTogetherAllCount) {
  pc::TempDir dir;
  const std::string path = dir.file("tumbla.dat");
  // Last month's file: the first lookups also race to start the new month.
  dir.write("tumbla.dat", testing::playerLine("Old Timer", "11-30-2026", "300", "4000"));

  std::vector<NodeGame> games;
  std::map<std::string, long> expected;
  for (int i = 0; i < 20; ++i) {
    games.push_back({"Node", std::to_string(i), 40 + 11 * i});
    expected["Node " + std::to_string(i)] = 40 + 11 * i;
  }
  // One player on several nodes at once: every game adds to one record.
  for (int i = 0; i < 6; ++i) games.push_back({"Ann", "Lee", 25});
  expected["Ann Lee"] = 150;

  playTogether(dir.path(), games);

  const PlayerTable table = readPlayerFile(pc::Dos(), path);
  std::map<std::string, long> found;
  for (const PlayerRecord& r : table) {
    EXPECT_TRUE(found.emplace(r.playerName.str(), monthTotalValue(r)).second) << "one record per player";
    EXPECT_EQ(r.lastPlayed, "12-22-2026");
  }
  EXPECT_EQ(found, expected);
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_GE(monthTotalValue(table[i - 1]), monthTotalValue(table[i])) << "in order of month totals at " << i;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no new file left behind";
}

// The first calls of a month on two nodes at once: on each node one caller
// leaves at the menu while another plays a game to its end. Every start
// finds last month's file or this month's empty one; the month's games are
// all counted, and no caller who left is written in.
TEST(SharedPlayerFile, FirstCallersWhoLeaveWithoutAGameAreNotWrittenIn) {
  for (int round = 0; round < 10; ++round) {
    pc::TempDir dir;
    dir.write("tumbla.dat", testing::playerLine("Old Timer", "11-30-2026", "300", "4000"));
    const std::vector<NodeGame> games = {
        {"Leaves", "Early", 0, false},
        {"Plays", "Through", 120 + round, true},
    };
    playTogether(dir.path(), games);
    const PlayerTable table = readPlayerFile(pc::Dos(), dir.file("tumbla.dat"));
    ASSERT_EQ(table.size(), 1u) << "round " << round;
    EXPECT_EQ(table[0].playerName, "Plays Through");
    EXPECT_EQ(monthTotalValue(table[0]), 120 + round);
    EXPECT_TRUE(mayPlay(dir.path(), games[0])) << "the caller who left may come back and play";
    EXPECT_FALSE(mayPlay(dir.path(), games[1])) << "one game a day";
  }
}

}  // namespace
}  // namespace tumbla
