// Three boards of a league on loopback, each with its own door directory
// and its own binkd: games on each, binkd polls, and every board's league
// screen shows every board's players once; then the same through a hub
// that passes the packets on; then packets forged, replayed, cut short and
// of a foreign month, which end aside with their reasons and change no row.
// Skipped, saying why, only where binkd cannot be found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "binkd_node.h"
#include "game/league/league_file.h"
#include "game/league/league_keys.h"
#include "game/league/league_packet.h"
#include "pc/bios/cp437.h"
#include "pc/testing/test_pc.h"
#include "pty_process.h"
#include "rendered_screen.h"

namespace {

namespace fs = std::filesystem;

// Runs real tumbla and binkd processes and judges the league by rendered screens, by what
// --league-sync prints and by the files left in the door directories. setUpBoards has to come
// first, because it fills boards_, which the polling and checking helpers walk. A finished game
// queues packets in the outboxes, pollUntilDelivered moves them to the peers' inboxes, and sync
// takes or rejects them there, so a screen shows another board's player only after those steps in
// that order. The last test stands apart from the fixture and runs a table of commands against one
// door directory, whose state carries over from case to case.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the next process can read it. An existing file is replaced.
void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Searching backwards from position 0 can match only at position 0, so this is a prefix test:
// "taken x" counts for "taken ", while " taken x" does not.
int linesStarting(const std::string& text, const std::string& start) {
  int n = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) n += line.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

// Only the newline is cut off; a carriage return before it stays at the end of the line, which
// does not disturb searches within a line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The file name a packet travels under, from its sequence line.
std::string packetNameOf(const std::string& packet) {
  // The offsets 7 and 10 are the lengths of the two search strings, newline included. The leading
  // newline ties each match to the start of a line, so both lines must be present and neither may
  // be the packet's first.
  const std::size_t board = packet.find("\nboard ") + 7;
  const std::size_t sequence = packet.find("\nsequence ") + 10;
  return tumbla::packetName(packet.substr(board, packet.find('\n', board) - board),
                            std::stoull(packet.substr(sequence, packet.find('\n', sequence) - sequence)));
}

// Owns its binkd node, and is itself held by unique_ptr in boards_, so a Board& stays valid while
// the vector grows.
struct Board {
  std::string id;
  std::string name;
  std::string caller;  // the caller who plays here: first and last name
  std::string door;
  std::string callerDir;
  std::unique_ptr<e2e::BinkdNode> binkd;
  // The 64 hex digits alone, without the newline that ends the key file, because they are put in
  // the middle of a member line.
  std::string publicKey;
};

// In direct, each board is linked with both others. In hub, b101 and b102 are linked only with
// boards_[0], which is b100.
enum class Topology { direct, hub };

class LeagueOverBinkd : public ::testing::Test {
 protected:
  void SetUp() override {
    binkd_ = e2e::findBinkd();
    // A skip raised in SetUp also keeps the test body from running, so the tests can count on a
    // path in binkd_.
    if (binkd_.empty()) {
      GTEST_SKIP() << "binkd cannot be found (Debian package binkd, in /usr/sbin): the league's network test "
                      "needs it";
    }
  }

  // Works in separate passes because later ones need what earlier ones made for all three boards:
  // a league file lists every public key and names outboxes by the peers' node numbers. The
  // daemons start last, when peers and files are in place.
  void setUpBoards(Topology topology) {
    const struct {
      const char* id;
      int node;
      const char* name;
      const char* first;
      const char* last;
    } kBoards[] = {{"b100", 100, "Hub of Dice", "ANN", "LEE"},
                   {"b101", 101, "Night Owl BBS", "BOB", "RAY"},
                   {"b102", 102, "Dice Den", "CY", "DEE"}};
    for (const auto& b : kBoards) {
      auto board = std::make_unique<Board>();
      board->id = b.id;
      board->name = b.name;
      board->caller = std::string(b.first) + " " + b.last;
      board->door = root_.path() + "/" + b.id + "/door";
      board->callerDir = root_.path() + "/" + b.id + "/caller";
      fs::create_directories(board->door);
      fs::create_directories(board->callerDir);
      fs::copy_file(std::string(SOURCE_ROOT) + "/samples/door/tumbla.cfg", board->door + "/tumbla.cfg");
      // The caller's first and last names are the seventh and eighth lines, and COM0 marks a local
      // caller, so the game is played on the pseudo-terminal rather than a serial port.
      writeAll(board->callerDir + "/DORINFO1.DEF", "Sample BBS\r\nSam\r\nSysop\r\nCOM0\r\n0 BAUD,N,8,1\r\n0\r\n" +
                                                       std::string(b.first) + "\r\n" + b.last +
                                                       "\r\nSpringfield\r\n1\r\n100\r\n60\r\n");
      const e2e::Ran keygen = e2e::runProgram({TUMBLA_BINARY, "--league-keygen", board->door}, board->door);
      ASSERT_EQ(keygen.exitCode, 0) << keygen.output;
      board->publicKey = readAll(board->door + "/tumbla-league.pub").substr(0, 64);
      board->binkd = std::make_unique<e2e::BinkdNode>(binkd_, root_.path() + "/" + b.id + "/binkd", b.node);
      boards_.push_back(std::move(board));
    }
    Board& hub = *boards_[0];
    for (auto& board : boards_) {
      for (auto& peer : boards_) {
        // Comparing the unique_ptrs compares addresses, so this skips the board itself.
        if (peer == board) continue;
        // Drops a pair in which neither side is the hub: b101 with b102 is skipped in both
        // directions, while b101 with b100 and b100 with b102 stay.
        if (topology == Topology::hub && board != boards_[0] && peer != boards_[0]) continue;
        board->binkd->addPeer(*peer->binkd);
      }
    }
    for (auto& board : boards_) {
      // The stream closes at the end of each pass of the loop, so the league file is complete on
      // disk before a program reads it.
      std::ofstream league(board->door + "/tumbla-league.cfg");
      league << "# " << board->name << "\nleague Loopback Dice League\nboard " << board->id << "\n";
      // Every board is listed, even one without a direct link: b102 needs b101's public key to
      // verify a packet that reaches it through the hub.
      for (auto& m : boards_) league << "member " << m->id << " " << m->publicKey << " " << m->name << "\n";
      for (auto& peer : boards_) {
        if (peer == board) continue;
        const bool linked = topology == Topology::direct || board == boards_[0] || peer == boards_[0];
        if (!linked) continue;
        const int peerNode = peer->binkd->node();
        // A leaf has one link, so this branch writes a single send line for it, with * in place of
        // a member id. The hub has two links and gets one line for each leaf.
        if (topology == Topology::hub && board != boards_[0]) {
          league << "send * " << board->binkd->outbox(peerNode) << "\n";
        } else {
          league << "send " << peer->id << " " << board->binkd->outbox(peerNode) << "\n";
        }
        league << "receive " << board->binkd->inbox(peerNode) << "\n";
      }
      if (topology == Topology::hub && board.get() == &hub) league << "relay yes\n";
    }
    for (auto& board : boards_) ASSERT_TRUE(board->binkd->start()) << "binkd of " << board->id << " did not start";
  }

  // A whole game at the board's keyboard, as the whole-game test plays it.
  void playGame(Board& board) {
    e2e::PtyProcess game({TUMBLA_BINARY, board.callerDir, board.door}, board.door);
    ASSERT_TRUE(game.waitFor("Please Select One")) << game.output();
    // Leaving out the first letter keeps the match independent of how the menu draws it.
    ASSERT_TRUE(game.waitFor("eague Top Ten")) << "the menu's league line";
    game.type("s");
    ASSERT_TRUE(game.waitFor("Roll...")) << game.output();
    game.type("\r");
    // All thirteen turns are typed ahead without waiting for a screen between them; the wait below
    // is what shows that the game got through them. The run of 2s grows by one per turn, from none
    // in turn 1 to twelve in turn 13.
    for (int turn = 1; turn <= 13; ++turn) game.type("26662\r\r" + std::string(turn - 1, '2') + "\rY");
    ASSERT_TRUE(game.waitFor("to see High Scores.")) << game.output();
    game.type("\r");
    ASSERT_TRUE(game.waitFor("to Continue:")) << game.output();
    // Recorded and sent before the points showed: the exit sequence's
    // pauses are spared.
    game.signal(SIGTERM);
    // SIGTERM is 15, so the expected code is 143, the shell's convention for a program ended by
    // that signal.
    EXPECT_EQ(game.wait(), 128 + SIGTERM);
  }

  // The league screen of the board as its menu's L shows it: rows 5 to 21.
  std::vector<std::string> leagueScreen(Board& board) {
    e2e::PtyProcess game({TUMBLA_BINARY, board.callerDir, board.door}, board.door);
    // EXPECT rather than ASSERT, here and below, because a fatal assertion can only be used in a
    // function that returns void.
    EXPECT_TRUE(game.waitFor("Please Select One")) << game.output();
    // Dropping the menu's output first makes the wait and the rendered screen depend only on what
    // the L key brings up.
    game.clearOutput();
    game.type("l");
    EXPECT_TRUE(game.waitFor("to Continue:")) << game.output();
    const pc::ScreenModel screen = e2e::renderedScreen(game.output());
    std::vector<std::string> rows;
    for (int r = 5; r <= 21; ++r) rows.push_back(screen.rowText(r));
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 128 + SIGTERM);
    return rows;
  }

  // Every board polls its peers until every box of files to send is empty.
  void pollUntilDelivered() {
    // The deadline is looked at only after a round that left files behind, so at least one round
    // of polls runs, and a delivery in the last round still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      for (auto& board : boards_) board->binkd->poll();
      bool empty = true;
      for (auto& board : boards_) {
        for (auto& peer : boards_) {
          const std::string box = board->binkd->outbox(peer->binkd->node());
          // A box that does not exist counts as empty. The loop also asks for the board's own node
          // and, in the hub topology, for peers without a link.
          if (fs::exists(box) && !fs::is_empty(box)) empty = false;
        }
      }
      if (empty) return;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "binkd did not deliver within 20 s";
    }
  }

  // Exit code 0 is expected even when packets are rejected, since the replay and bad-packet tests
  // come through here too. Callers must read the output to tell taken from rejected.
  e2e::Ran sync(Board& board) {
    const e2e::Ran ran = e2e::runProgram({TUMBLA_BINARY, "--league-sync", board.door}, board.door);
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    return ran;
  }

  // Each board's players, each exactly once, on every board's screen.
  void expectEveryPlayerOnce(const std::vector<std::string>& rows) {
    for (auto& b : boards_) {
      // An exact count catches both a missing player and one listed twice. The board's name must
      // stand in the same row, so ANN LEE has to appear beside Hub of Dice.
      int found = 0;
      for (const std::string& row : rows) {
        if (row.find(b->caller) != std::string::npos) {
          ++found;
          EXPECT_NE(row.find(b->name), std::string::npos) << row;
        }
      }
      EXPECT_EQ(found, 1) << b->caller;
    }
  }

  static void show(const std::string& title, const std::vector<std::string>& rows) {
    std::printf("---- %s\n", title.c_str());
    for (const std::string& row : rows) {
      // Trailing blanks are cut before the conversion, while one byte is still one screen cell. A
      // row of blanks prints as a bare bar.
      const std::size_t end = row.find_last_not_of(' ');
      std::printf("|%s\n", pc::cp437ToUtf8(row.substr(0, end == std::string::npos ? 0 : end + 1)).c_str());
    }
  }

  // Lists what waits in the outboxes and returns the total in bytes. Missing boxes are passed
  // over, because a directory_iterator throws on a path that does not exist.
  std::size_t packetSizes(const char* when) {
    std::size_t total = 0;
    for (auto& board : boards_) {
      for (auto& peer : boards_) {
        const std::string box = board->binkd->outbox(peer->binkd->node());
        if (!fs::exists(box)) continue;
        for (const auto& entry : fs::directory_iterator(box)) {
          std::printf("packet %s: %s -> %s %s %zu bytes\n", when, board->id.c_str(), peer->id.c_str(),
                      entry.path().filename().c_str(), static_cast<std::size_t>(entry.file_size()));
          total += entry.file_size();
        }
      }
    }
    return total;
  }

  void playEverywhereAndPoll(const std::string& topologyName) {
    // All games are over before the first screen is read, and nothing has been polled or synced
    // yet, so another board's player on a screen here would be an error.
    for (auto& board : boards_) playGame(*board);
    for (auto& board : boards_) {
      const std::vector<std::string> before = leagueScreen(*board);
      show(topologyName + ": " + board->id + " before the poll", before);
      // Before any packet came, the board's own player alone.
      EXPECT_EQ(std::count_if(before.begin(), before.end(),
                              [](const std::string& r) { return r.find("Tumbla") != std::string::npos; }),
                9);
    }
    // No sync has run so far, so bytes in the outboxes show that finishing a game queues its
    // packet by itself.
    EXPECT_GT(packetSizes("queued"), 0u);
  }

  std::string binkd_;
  pc::TempDir root_;
  std::vector<std::unique_ptr<Board>> boards_;
};

TEST_F(LeagueOverBinkd, ThreeBoardsSendingToEachOther) {
  setUpBoards(Topology::direct);
  playEverywhereAndPoll("direct");
  pollUntilDelivered();
  for (auto& board : boards_) {
    const e2e::Ran ran = sync(*board);
    // Two, because each board receives one packet from each of its two peers.
    EXPECT_EQ(linesStarting(ran.output, "taken "), 2) << ran.output;
  }
  for (auto& board : boards_) {
    const std::vector<std::string> after = leagueScreen(*board);
    show("direct: " + board->id + " after the poll", after);
    expectEveryPlayerOnce(after);
  }
  // The league's bulletin shows the same rows as the screen.
  const e2e::Ran bulletin = e2e::runProgram({TUMBLA_BINARY, "--bulletin", "txt", "-", "--league"}, boards_[1]->door);
  ASSERT_EQ(bulletin.exitCode, 0) << bulletin.output;
  expectEveryPlayerOnce(linesOf(bulletin.output));
  // Every packet delivered a second time changes nothing: each ends aside.
  std::vector<std::vector<std::string>> screens;
  // Kept in the order of boards_, so that screens[i] can be compared with board i after the
  // replay.
  for (auto& board : boards_) screens.push_back(leagueScreen(*board));
  for (auto& board : boards_) {
    // The board's own stored packet goes back into both outboxes under the name its sequence line
    // gives, so the peers get the same bytes and sequence number a second time.
    const std::string own = readAll(board->door + "/tumbla-league/" + board->id + ".tlg");
    for (auto& peer : boards_) {
      if (peer != board) writeAll(board->binkd->outbox(peer->binkd->node()) + "/" + packetNameOf(own), own);
    }
  }
  pollUntilDelivered();
  for (std::size_t i = 0; i < boards_.size(); ++i) {
    const e2e::Ran ran = sync(*boards_[i]);
    // Both copies must be refused and none taken; the unchanged screen alone would not show that
    // the packets had arrived.
    EXPECT_EQ(linesStarting(ran.output, "rejected "), 2) << ran.output;
    EXPECT_EQ(linesStarting(ran.output, "taken "), 0) << ran.output;
    EXPECT_NE(ran.output.find("not newer"), std::string::npos) << ran.output;
    EXPECT_EQ(leagueScreen(*boards_[i]), screens[i]) << boards_[i]->id;
  }
}

TEST_F(LeagueOverBinkd, ThreeBoardsThroughAHub) {
  setUpBoards(Topology::hub);
  playEverywhereAndPoll("hub");
  // The leaves hand their packets to the hub and take the hub's.
  pollUntilDelivered();
  // The hub takes them and passes each on to the other leaf, unchanged.
  const e2e::Ran hub = sync(*boards_[0]);
  // Only the start of the name is matched, because the sequence number after the dash is not known
  // here.
  EXPECT_NE(hub.output.find("relayed b101-"), std::string::npos) << hub.output;
  EXPECT_NE(hub.output.find("relayed b102-"), std::string::npos) << hub.output;
  packetSizes("relayed");
  pollUntilDelivered();
  // This is the first sync for the leaves, so each finds the hub's own packet and the other leaf's
  // relayed one together.
  for (auto& board : boards_) sync(*board);
  for (auto& board : boards_) {
    const std::vector<std::string> after = leagueScreen(*board);
    show("hub: " + board->id + " after the polls", after);
    expectEveryPlayerOnce(after);
  }
  // What the hub passed on is the leaf's packet byte for byte.
  EXPECT_EQ(readAll(boards_[2]->door + "/tumbla-league/b101.tlg"),
            readAll(boards_[1]->door + "/tumbla-league/b101.tlg"));
}

// Packets that must not be taken, carried by binkd from b101 to b100 as if
// b101 had sent them.
TEST_F(LeagueOverBinkd, BadPacketsEndAsideAndChangeNoRow) {
  setUpBoards(Topology::direct);
  playEverywhereAndPoll("rejected");
  pollUntilDelivered();
  // b100 must already hold b101's real packet: the replay below is refused only in comparison with
  // it, and keptBefore is read from it.
  for (auto& board : boards_) sync(*board);
  Board& hub = *boards_[0];
  Board& sender = *boards_[1];
  const std::vector<std::string> before = leagueScreen(hub);
  const std::string keptBefore = readAll(hub.door + "/tumbla-league/b101.tlg");

  tumbla::LeagueConfig config;
  std::string failure;
  ASSERT_EQ(tumbla::readLeagueFile(sender.door, config, failure), tumbla::LeagueFileState::read) << failure;
  std::string key = tumbla::loadSecretKey(config, failure);
  ASSERT_FALSE(key.empty()) << failure;
  const std::string own = readAll(sender.door + "/tumbla-league/b101.tlg");
  // The name starts with "b101-", five characters, and stoull stops at the first character after
  // the digits.
  const std::uint64_t sequence = std::stoull(packetNameOf(own).substr(5));
  // Builds an unsigned packet for b101; writePacket signs it later with whichever key it is given,
  // so one builder serves the true and the forged sender.
  const auto packet = [&](std::uint64_t seq, const std::string& month, const std::string& date, long total) {
    tumbla::LeaguePacket p;
    p.league = config.league;
    p.boardId = "b101";
    p.sequence = seq;
    p.month = month;
    p.players.push_back({"BOB RAY", 300, total, date});
    return p;
  };
  const std::time_t now = std::time(nullptr);
  std::tm t = *std::localtime(&now);
  // Sized exactly: seven characters for a month such as 2024-05 and ten for a date such as
  // 05-31-2024, plus the ending zero.
  char month[8], date[11];
  std::strftime(month, sizeof month, "%Y-%m", &t);
  std::strftime(date, sizeof date, "%m-%d-%Y", &t);
  t.tm_mon -= 3;
  // The day is set to 1 before mktime normalizes the date. From May 31, three months back would be
  // February 31, which rolls over into March. A negative month is carried into the year: January
  // gives -3, which becomes October of the year before.
  t.tm_mday = 1;
  std::mktime(&t);
  char oldMonth[8], oldDate[11];
  std::strftime(oldMonth, sizeof oldMonth, "%Y-%m", &t);
  std::strftime(oldDate, sizeof oldDate, "%m-%d-%Y", &t);

  std::string otherKey(64, '\0');
  {
    pc::TempDir elsewhere;
    std::string whyNot;
    tumbla::makeLeagueKeys(elsewhere.path(), whyNot);
    // A copy of b101's configuration that points at the new key directory. Its second member
    // entry, b101, gets the new public key, so that entry and the secret key loaded next belong to
    // the same pair.
    tumbla::LeagueConfig stranger = config;
    stranger.doorDirectory = elsewhere.path();
    tumbla::fromHex(readAll(elsewhere.path() + "/tumbla-league.pub").substr(0, 64), 32, stranger.members[1].publicKey);
    otherKey = tumbla::loadSecretKey(stranger, whyNot);
    ASSERT_FALSE(otherKey.empty()) << whyNot;
  }
  // The sequence numbers 10, 20 and 30 above the real one make these three newer than what b100
  // holds, so none is refused for its age and each meets the check it is meant for. The forged one
  // claims to be b101 but is signed with the other key.
  const std::string forged = tumbla::writePacket(packet(sequence + 10, month, date, 99999), otherKey);
  const std::string whole = tumbla::writePacket(packet(sequence + 20, month, date, 88888), key);
  const std::string foreign = tumbla::writePacket(packet(sequence + 30, oldMonth, oldDate, 77777), key);
  // Both keys are given up once the three packets are written; nothing after this point may sign
  // with them.
  tumbla::forgetSecretKey(key);
  tumbla::forgetSecretKey(otherKey);
  const struct {
    std::string name;
    std::string bytes;
    std::string reason;
  } kBad[] = {
      {tumbla::packetName("b101", sequence + 10), forged, "the signature does not verify"},
      {packetNameOf(own), own, "is not newer than"},
      {tumbla::packetName("b101", sequence + 20), whole.substr(0, whole.size() / 2), "no signature at its end"},
      {tumbla::packetName("b101", sequence + 30), foreign, "neither this month"},
  };
  // Written straight into b101's outbox for node 100, so the packets travel over binkd and arrive
  // from a known peer.
  for (const auto& bad : kBad) writeAll(sender.binkd->outbox(100) + "/" + bad.name, bad.bytes);
  pollUntilDelivered();
  const e2e::Ran ran = sync(hub);
  const std::string log = readAll(hub.door + "/tumbla-error.log");
  std::printf("---- rejected packets at b100\n%-26s %-8s %s\n", "packet", "rows", "reason in the log");
  for (const auto& bad : kBad) {
    std::string line;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
      // The space after the name keeps a longer name from matching, and the last matching line
      // wins. Without a match, line stays empty and the check of the reason fails.
      if (l.find("league packet " + bad.name + " ") != std::string::npos) line = l;
    }
    EXPECT_NE(line.find(bad.reason), std::string::npos) << bad.name << ": " << log;
    EXPECT_TRUE(fs::exists(hub.door + "/tumbla-league/rejected/" + bad.name)) << bad.name;
    // Together with the check above, this shows that the file was moved: were it still in the
    // inbox, the next sync would meet it again.
    EXPECT_FALSE(fs::exists(hub.binkd->inbox(101) + "/" + bad.name)) << bad.name;
    std::printf("%-26s %-8s %s\n", bad.name.c_str(), "none", line.substr(line.find("rejected: ") + 10).c_str());
  }
  // Compares the stored packet itself, which would also reveal a change that the screen does not
  // show.
  EXPECT_EQ(readAll(hub.door + "/tumbla-league/b101.tlg"), keptBefore) << "the rows of b101 as they were";
  const std::vector<std::string> after = leagueScreen(hub);
  EXPECT_EQ(after, before);
  show("rejected: b100 after the bad packets", after);
}

// The sysop's league commands without binkd: what each ends with and says.
TEST(LeagueCommands, ExitCodesAndMessages) {
  pc::TempDir door;
  const std::string key(64, '0');
  // The order of the cases matters, since they share one door directory: the missing secret key
  // must be tried before the keys are made, and "keys kept" needs the keys of the case before it.
  const struct {
    const char* what;
    std::string leagueFile;  // empty: none
    std::vector<std::string> params;
    int exitCode;
    std::string says;
  } kCases[] = {
      {"no league file", "", {"--league-sync", door.path()}, 66, "no league file"},
      {"no league file for the bulletin", "", {"--bulletin", "txt", "-", "--league"}, 66, "no league file"},
      {"a wrong league file",
       "league L\nboard a\n",
       {"--league-sync", door.path()},
       78,
       "line 0: this board a is not a member"},
      {"no secret key",
       "league L\nboard a\nmember a " + key + " A\n",
       {"--league-sync", door.path()},
       73,
       "(tumbla --league-keygen makes it)"},
      {"a sync without its folder", "", {"--league-sync"}, 64, "usage: tumbla --league-sync DIR"},
      {"keys made", "", {"--league-keygen", door.path()}, 0, "member ID "},
      {"keys kept", "", {"--league-keygen", door.path()}, 73, "already exists"},
  };
  for (const auto& c : kCases) {
    if (c.leagueFile.empty()) {
      // Clears away the file an earlier case may have left; remove does not fail when there is
      // none.
      std::filesystem::remove(door.file("tumbla-league.cfg"));
    } else {
      door.write("tumbla-league.cfg", c.leagueFile);
    }
    std::vector<std::string> argv{TUMBLA_BINARY};
    argv.insert(argv.end(), c.params.begin(), c.params.end());
    // Runs in the door directory because the bulletin case names no directory of its own.
    const e2e::Ran ran = e2e::runProgram(argv, door.path());
    EXPECT_EQ(ran.exitCode, c.exitCode) << c.what << ": " << ran.output;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << c.what << ": " << ran.output;
  }
  // 64 hex digits and a newline, still whole after the second keygen was refused.
  EXPECT_EQ(door.read("tumbla-league.pub").size(), 65u);
}

}  // namespace
