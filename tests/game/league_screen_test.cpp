// The league in a call: the menu's line and the league's top ten where a
// league file is, the standings sent after a recorded game, the bulletins;
// and without a league file the same call, byte for byte, as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/shell/league_shell.h"
#include "league_fixture.h"
#include "shell_fixture.h"

namespace tumbla {
namespace {

namespace fs = std::filesystem;
using testing::LeagueFixture;
using testing::ShellFixture;

// Plays calls against a simulated terminal and clock and looks at the bytes sent, the screen and
// the files left behind. call() runs a session from start-up to its end in a given door directory,
// which lets a board with a league be compared with one without. The InALeague tests start further
// in: their fixture prepares the player file and a waiting packet, loads the league, and the tests
// then call the menu, the game or the top ten directly. The current directory must be set before
// any of this, since the door's files are found from it.
std::string dorinfo() {
  return "BBS\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\nTown\r\n1\r\n100\r\n60\r\n";
}

// The keys for a whole game of 13 turns, from the menu to the end. The run of '2' grows by one a
// turn, from none on turn 1 to twelve on turn 13, so that a turn does not repeat the choice of the
// one before.
std::string keysOfAGame() {
  std::string keys = "S\r";
  for (int turn = 1; turn <= 13; ++turn) keys += "26662\r\r" + std::string(turn - 1, '2') + "\rY";
  return keys + "\r\r";
}

struct CallRun {
  int exitCode = 0;
  std::string sent;  // every byte the caller received
  // Paths relative to the door directory and sorted, so that calls made in different temporary
  // directories can be compared as they are.
  std::vector<std::string> files;
};

// A remote call in `door` with the keys, from start-up to its end.
CallRun call(const std::string& door, const std::string& keys) {
  // The drop file and the configuration lie in a directory of their own. What is found in the door
  // directory afterwards was then there before the call or came from it.
  pc::TempDir drop;
  drop.write("DORINFO1.DEF", dorinfo());
  drop.write("tumbla.cfg", "COM1\r\nNO\r\n");
  ShellFixture f;
  f.t.dos.setCurrentDirectory(door);
  // A fixed time keeps the dates and times in the output alike from one run to the next; the
  // comparison byte for byte depends on it.
  f.t.clock.set(2027, 1, 15, 12, 0);
  f.t.keys.type(keys);
  CallRun run;
  run.exitCode = f.t.run([&] { startUp(f.call, f.game, f.records, {drop.path(), drop.path()}); });
  run.sent = f.link.sent;
  for (const auto& e : fs::recursive_directory_iterator(door)) run.files.push_back(e.path().lexically_relative(door));
  // A directory is walked in no particular order, so the lists could differ between equal runs
  // without this.
  std::sort(run.files.begin(), run.files.end());
  return run;
}

TEST(NoLeague, TheCallIsTheSameByteForByteAndLIsNoKey) {
  pc::TempDir plain, pressed;
  const CallRun without = call(plain.path(), "H\r" + keysOfAGame());
  // Presses L once before H and twice before the game. With no league the menu must not even echo
  // it, or the two outputs would differ.
  const CallRun withL = call(pressed.path(), "LH\rLL" + keysOfAGame());
  EXPECT_EQ(without.exitCode, 0);
  EXPECT_EQ(withL.sent, without.sent);
  EXPECT_EQ(without.files, (std::vector<std::string>{"tumbla.dat"})) << "no file of a league";
  EXPECT_EQ(withL.files, without.files);
  // The same call on a board in a league does differ: the test sees it.
  LeagueFixture league;
  const CallRun inLeague = call(league.door.path(), "H\r" + keysOfAGame());
  EXPECT_NE(inLeague.sent, without.sent);
  // The search text leaves out the L, which the menu sets in brackets, apart from the rest of the
  // word.
  EXPECT_NE(inLeague.sent.find("eague Top Ten"), std::string::npos);
}

struct InALeague : ::testing::Test {
  InALeague() {
    f.t.dos.setCurrentDirectory(league.door.path());
    f.t.clock.set(2027, 1, 15, 12, 0);
    // A bare file name, looked up in the current directory, which is the league's door directory
    // from the first line on.
    f.records.playerFile = "tumbla.dat";
    league.door.write("tumbla.dat", recordLine(makeRecord("ANN LEE", "01-15-2027", 212, 1234)) + "\r\n" +
                                        recordLine(makeRecord("OLD TIMER", "01-02-2027", 90, 90)) + "\r\n");
    LeaguePacket b = LeagueFixture::packetOf("b", 5);
    b.players[0].name = "Zed \x1b[5mBlink";
    // Lifts this player over ANN LEE's 1,234, although his best game of 200 is lower than her 212.
    // The order on the screen thus shows that the month's total counts first.
    b.players[0].monthTotal = 20000;
    // Leaves the packet in the receive folder. Its rows can turn up in a test only if the code
    // under test takes it in.
    league.drop(b, league.b.secretKey);
    loadLeague(f.t.pc, f.records);
  }
  LeagueFixture league;
  ShellFixture f;
};

TEST_F(InALeague, TheMenuLeadsToTheLeaguesTopTen) {
  ASSERT_TRUE(f.records.league.has_value());
  f.t.keys.type("L\r");
  EXPECT_EQ(f.t.run([&] { runMainMenu(f.call, f.game, f.records); }), -1);
  // Back at the menu, its league line under the menu box.
  EXPECT_EQ(f.text(31, 10, 16), "[L]eague Top Ten");
  // Without the Enter of the first run, the top ten stays on the screen and can be read there.
  f.t.keys.type("L");
  f.t.run([&] { runMainMenu(f.call, f.game, f.records); });
  EXPECT_EQ(f.text(32, 5, 18), "- League Top Ten -");
  EXPECT_EQ(f.text(17, 8, 11), "Test League");
  EXPECT_EQ(f.text(61, 8, 1), "2") << "boards with players";
  // Rows 12 to 21 hold the ten places. Four players are known, two of board a and two from b's
  // packet, and placeholders with zeros fill the places from row 16 on. Board c has sent nothing
  // and is not counted among the boards.
  const struct {
    int row;
    std::string name, board, best, total;
  } kRows[] = {
      {12, "Zed [5mBlink", "Beta Board", "200", "20,000"},
      {13, "ANN LEE", "Alpha Board", "212", "1,234"},
      {14, "Player Two b", "Beta Board", "150", "150"},
      {15, "OLD TIMER", "Alpha Board", "90", "90"},
      {16, "Tumbla", "-", "0", "0"},
      {21, "Tumbla", "-", "0", "0"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(f.text(5, r.row, static_cast<int>(r.name.size())), r.name) << r.row;
    EXPECT_EQ(f.text(29, r.row, static_cast<int>(r.board.size())), r.board) << r.row;
    EXPECT_EQ(f.text(59, r.row, static_cast<int>(r.best.size())), r.best) << r.row;
    EXPECT_EQ(f.text(68, r.row, static_cast<int>(r.total.size())), r.total) << r.row;
  }
  // Here the row comes first and the column second, the other way round from text().
  EXPECT_EQ(f.t.console.screen().at(16, 5).attr, 0x08) << "a placeholder in dark grey";
  EXPECT_EQ(f.text(27, 23, 26), "Press [Enter] to Continue:");
}

TEST_F(InALeague, ARecordedGameSendsTheBoardsStandings) {
  // startGame is called without the start-up that reads the drop file, so the caller's name and
  // the time watch must be set by hand first.
  f.call.term.info().callerFirstName = "ANN";
  f.call.term.info().callerLastName = "LEE";
  f.call.term.startTimeWatch();
  // Drops the S, which is the menu's key, since the game is started directly; the Enter after it
  // is still needed.
  f.t.keys.type(keysOfAGame().substr(1));
  f.t.run([&] { startGame(f.call, f.game, f.records); });
  const auto sent = fs::directory_iterator(league.door.path() + "/to-b");
  // Stops the test when the folder is empty, because the iterator is read on the next line and an
  // end iterator must not be.
  ASSERT_NE(sent, fs::directory_iterator{}) << f.t.pc.errors().reported() << f.t.dump();
  const std::string name = sent->path().filename().string();
  // Reads the packet as board b would. With a's own config it would be refused as coming from this
  // board.
  LeagueConfig atB = league.config;
  atB.boardId = "b";
  LeaguePacket got;
  ASSERT_EQ(readPacket(league.door.read("to-b/" + name), atB, "a", got).verdict, PacketVerdict::ok);
  ASSERT_EQ(got.players.size(), 2u);
  EXPECT_EQ(got.players[0].name, "ANN LEE");
  // The new game is added to the 1,234 already on file, for both fall in January 2027.
  EXPECT_EQ(got.players[0].monthTotal, 1234 + f.game.card.grandTotal);
  EXPECT_EQ(league.door.read("to-c/" + name), league.door.read("to-b/" + name));
  EXPECT_TRUE(fs::exists(league.door.path() + "/tumbla-league/b.tlg")) << "what came in was taken";
}

TEST_F(InALeague, ARejectedPacketIsLoggedWithItsReason) {
  league.drop(LeagueFixture::packetOf("b", 9), league.c.secretKey, "b-9.tlg");
  // Building the top ten first takes in what is waiting, so b's good packet 5 and the wrongly
  // signed 9 are met in one pass.
  const LeagueTopTen top = leagueTopTenNow(f.t.dos, f.t.clock, f.t.pc.errors(), *f.records.league, "tumbla.dat");
  const std::string log = f.t.pc.errors().reported();
  EXPECT_NE(log.find("league packet b-9.tlg from " + league.door.path() +
                     "/from rejected: the signature does not "
                     "verify with the public key of b"),
            std::string::npos)
      << log;
  // The higher sequence gives the refused packet no weight: the rows of packet 5 stay.
  EXPECT_EQ(top.rows[0].total, "20,000") << "b's rows as the packet taken before";
}

TEST_F(InALeague, BulletinsShowTheLeagueWithNamesMadeHarmless) {
  const LeagueTopTen top = leagueTopTenNow(f.t.dos, f.t.clock, f.t.pc.errors(), *f.records.league, "tumbla.dat");
  const std::string text = leagueBulletin(BulletinForm::text, top);
  // The names are padded on the right and the numbers on the left, so this also fixes the column
  // widths and the line end.
  EXPECT_NE(text.find("  1 Zed [5mBlink            Beta Board                    200      20,000\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  LeagueTopTen hostile = top;
  // Put into the finished table, past the cleaning of names, so that the html form has to escape
  // it by itself.
  hostile.rows[0].name = "<script>alert(1)</script>";
  const std::string html = leagueBulletin(BulletinForm::html, hostile);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  const std::string ansi = leagueBulletin(BulletinForm::ansi, top);
  // The search is for the name's own sequence and not for the escape character alone, since an
  // ANSI bulletin may hold escapes for its colours.
  EXPECT_EQ(ansi.find("\x1b[5m"), std::string::npos) << "no escape of a name reaches a terminal";
}

}  // namespace
}  // namespace tumbla
