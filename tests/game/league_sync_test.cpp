// Packets taken in and sent out through the folders: a packet changes only
// its own board's rows, once, and only when it is newer; what is refused
// ends aside; this board's packet replaces its own unsent one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/league/league_table.h"
#include "league_fixture.h"

namespace tumbla {
namespace {

namespace fs = std::filesystem;
using testing::LeagueFixture;

// Runs takePackets and sendStandings on real folders and judges them by the files they leave and
// the lists in their SyncResult. A packet dropped into "from" goes, on take(), either to the kept
// packet of its board, "tumbla-league/b.tlg" for b, or to the "rejected" folder with a reason.
// standings() then reads the kept packets from the disk again, so a test sees a change only after
// take(). Sending goes the other way, into "to-b" and "to-c". What was kept or sent before lives
// in the door directory, so the order of the steps within a test matters.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Passes no players of the board itself, so the rows come from kept packets alone. They are read
// from the disk on each call, which shows what a later call of the door would find.
std::vector<LeagueStanding> standings(const LeagueFixture& f, const std::string& month = "2027-01") {
  return leagueStandings(f.config, {}, keptPackets(f.config), month);
}

// Gives the total of the first row with that name, or -1 when there is none, which cannot be
// mistaken for a player with a total of 0.
long totalOf(const std::vector<LeagueStanding>& all, const std::string& name) {
  for (const auto& s : all) {
    if (s.name == name) return s.monthTotal;
  }
  return -1;
}

TEST(TakePackets, TakesANewerPacketAndRefusesAReplayALateOneAndADuplicate) {
  LeagueFixture f;
  LeaguePacket five = LeagueFixture::packetOf("b", 5);
  f.drop(five, f.b.secretKey);
  SyncResult r = f.take();
  ASSERT_EQ(r.taken.size(), 1u);
  EXPECT_TRUE(filesIn(f.door.path() + "/from").empty()) << "taken packets leave the folder";
  EXPECT_EQ(totalOf(standings(f), "Player One b"), 400);

  LeaguePacket seven = LeagueFixture::packetOf("b", 7);
  // The totals 400, 600 and 700 differ from packet to packet, so the standings tell which one is
  // in force.
  seven.players[0].monthTotal = 700;
  const std::string sevenName = f.drop(seven, f.b.secretKey);
  // Made now but dropped only after 7 has been taken, as if it had been held up on its way.
  LeaguePacket six = LeagueFixture::packetOf("b", 6);
  six.players[0].monthTotal = 600;
  r = f.take();
  EXPECT_EQ(r.taken, std::vector<std::string>{sevenName});
  EXPECT_EQ(totalOf(standings(f), "Player One b"), 700);

  // Out of order, twice, a replay: each refused, the rows stay.
  const struct {
    LeaguePacket packet;
    const char* reason;
  } kLate[] = {{six, "sequence 6 is not newer than 7"},
               {seven, "sequence 7 is not newer than 7"},
               {seven, "sequence 7 is not newer than 7"},
               {five, "sequence 5 is not newer than 7"}};
  // Drops and takes one at a time, so that a refusal belongs to the packet just dropped. Nothing
  // but the sequence is wrong with them: the signature and the month are good. Being equal to the
  // last sequence is refused just like being lower.
  for (const auto& late : kLate) {
    const std::string name = f.drop(late.packet, f.b.secretKey);
    r = f.take();
    ASSERT_EQ(r.rejected.size(), 1u) << name;
    EXPECT_NE(r.rejected[0].reason.find(late.reason), std::string::npos) << r.rejected[0].reason;
    EXPECT_TRUE(f.rejectedAside(name)) << name;
    EXPECT_EQ(totalOf(standings(f), "Player One b"), 700);
  }
  // The first late 7 was set aside under its own name. The second finds that name in use and gets
  // ".1" after it, so that neither overwrites the other.
  EXPECT_TRUE(fs::exists(f.door.path() + "/tumbla-league/rejected/" + sevenName + ".1"))
      << "the same name twice: both kept";
}

TEST(TakePackets, APacketChangesOnlyItsOwnBoardsRows) {
  LeagueFixture f;
  f.drop(LeagueFixture::packetOf("b", 5), f.b.secretKey);
  f.drop(LeagueFixture::packetOf("c", 5), f.c.secretKey);
  ASSERT_EQ(f.take().taken.size(), 2u);
  const std::string keptC = f.door.read("tumbla-league/c.tlg");
  // b signs a packet about c's players, under b's name and under c's.
  LeaguePacket asC = LeagueFixture::packetOf("c", 9);
  // A total that would stand out if it were taken. The sequence 9 is newer than c's 5, so the
  // signature alone can stop this packet.
  asC.players[0].monthTotal = 9999;
  // The file is named after the packet's board, c, while the key is b's. The signature is checked
  // with the public key of the board in the name, and so it fails.
  f.drop(asC, f.b.secretKey);
  SyncResult r = f.take();
  ASSERT_EQ(r.rejected.size(), 1u);
  EXPECT_NE(r.rejected[0].reason.find("does not verify with the public key of c"), std::string::npos);
  EXPECT_EQ(f.door.read("tumbla-league/c.tlg"), keptC);
  EXPECT_EQ(totalOf(standings(f), "Player One c"), 400);
  // A player of b's called like one of c's is b's player: c's row stays.
  LeaguePacket same = LeagueFixture::packetOf("b", 6);
  same.players[0].name = "Player One c";
  same.players[0].monthTotal = 5000;
  f.drop(same, f.b.secretKey);
  f.take();
  // totalOf would stop at the first match, so the rows are counted here. A player is known by
  // board and name together: b's Player One c has 5000 and c's keeps 400.
  int rowsOfTheName = 0;
  for (const LeagueStanding& s : standings(f)) {
    if (s.name == "Player One c") {
      ++rowsOfTheName;
      EXPECT_EQ(s.monthTotal, s.boardId == "b" ? 5000 : 400);
    }
  }
  EXPECT_EQ(rowsOfTheName, 2);
}

TEST(TakePackets, OnlyThisMonthAndTheLastAreTaken) {
  LeagueFixture f;  // the clock in January 2027
  const struct {
    const char* month;
    bool taken;
  } kMonths[] = {{"2026-11", false}, {"2026-12", true}, {"2027-01", true}, {"2027-02", false}, {"2026-01", false}};
  // Goes up with each packet, so that no packet can be refused as old and the month alone decides.
  std::uint64_t sequence = 1;
  for (const auto& m : kMonths) {
    const std::string name = f.drop(LeagueFixture::packetOf("b", sequence++, m.month), f.b.secretKey);
    const SyncResult r = f.take();
    // With the clock in January, the month before lies in another year: 2026-12 is taken, while
    // 2026-01 is refused although its month number is the same as now.
    EXPECT_EQ(r.taken.size(), m.taken ? 1u : 0u) << m.month;
    if (!m.taken) {
      ASSERT_EQ(r.rejected.size(), 1u);
      EXPECT_NE(r.rejected[0].reason.find("neither this month (2027-01) nor the last"), std::string::npos);
    }
  }
}

TEST(TakePackets, LastMonthsRowsAreNotThisMonthsStandings) {
  LeagueFixture f;
  f.drop(LeagueFixture::packetOf("b", 1, "2026-12"), f.b.secretKey);
  f.take();
  // The packet was taken and is kept, as the next line shows. The month is chosen when the
  // standings are made, so old rows drop out without being deleted.
  EXPECT_TRUE(standings(f, "2027-01").empty());
  EXPECT_EQ(standings(f, "2026-12").size(), 2u);
  // The month rolls over for the board's own players too.
  const PlayerTable own = {makeRecord("Ann Lee", "12-30-2026", 100, 300), makeRecord("Bob Ray", "01-02-2027", 90, 90)};
  // Goes by the month of a player's last game. Ann's total of 300 belongs to December, so she is
  // left out until she plays again.
  const std::vector<LeaguePlayer> players = leaguePlayers(own, "01-15-2027");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].name, "Bob Ray");
}

TEST(TakePackets, LeavesOtherFilesAloneAndFollowsNoLink) {
  LeagueFixture f;
  f.door.write("secret.txt", "the sysop's secret");
  // Near misses of a packet's name, such as one with a dot in front or ".tmp" at the end, together
  // with files of other programs. They must stay where they are, since the folder may be shared
  // and a file may still be on its way in.
  for (const char* name : {"00010064.pkt", ".b-5.tlg", "b-5.tlg.tmp", "readme"})
    f.door.write(std::string("from/") + name, "x");
  // The link has a good packet name, so it is looked at and not passed over. The refusal must come
  // from its being a link.
  ASSERT_EQ(::symlink(f.door.file("secret.txt").c_str(), f.door.file("from/b-9.tlg").c_str()), 0);
  fs::create_directories(f.door.path() + "/from/c-3.tlg");  // a folder under a packet's name
  const SyncResult r = f.take();
  EXPECT_TRUE(r.taken.empty());
  ASSERT_EQ(r.rejected.size(), 2u);
  for (const RejectedPacket& p : r.rejected) EXPECT_NE(p.reason.find("cannot be read"), std::string::npos) << p.reason;
  // The link and the folder are gone from here, so the next pass does not meet them again.
  EXPECT_EQ(filesIn(f.door.path() + "/from"),
            (std::vector<std::string>{".b-5.tlg", "00010064.pkt", "b-5.tlg.tmp", "readme"}));
  EXPECT_EQ(f.door.read("secret.txt"), "the sysop's secret");
  // is_symlink looks at the entry itself and not at its target, which tells a moved link from a
  // copy of the text behind it.
  EXPECT_TRUE(fs::is_symlink(f.door.path() + "/tumbla-league/rejected/b-9.tlg")) << "the link itself moved aside";
}

TEST(SendStandings, ReplacesItsOwnUnsentPacketAndSendsNothingUnchanged) {
  LeagueFixture f;
  const std::vector<LeaguePlayer> players = {{"Ann Lee", 212, 500, "01-15-2027"}};
  SyncResult first;
  sendStandings(f.config, f.a.secretKey, players, leagueNow(f.clock), false, first);
  ASSERT_FALSE(first.written.empty());
  // One name serves both folders: written holds the file name without a folder, and the same
  // packet goes to b and to c.
  EXPECT_EQ(filesIn(f.door.path() + "/to-b"), std::vector<std::string>{first.written});
  EXPECT_EQ(filesIn(f.door.path() + "/to-c"), std::vector<std::string>{first.written});
  // The sequence is at least the clock's count of seconds.
  EXPECT_GE(parsePacketName(first.written)->sequence, leagueNow(f.clock).seconds);

  SyncResult unchanged;
  // Same players, same clock: nothing new to tell, so no file is written and the sequence is not
  // used up.
  sendStandings(f.config, f.a.secretKey, players, leagueNow(f.clock), false, unchanged);
  EXPECT_TRUE(unchanged.written.empty());

  SyncResult second;
  sendStandings(f.config, f.a.secretKey, {{"Ann Lee", 212, 700, "01-15-2027"}}, leagueNow(f.clock), false, second);
  ASSERT_FALSE(second.written.empty());
  // The test does not move the clock between the two, so the clock's seconds alone would give the
  // same number again. The sequence must rise all the same, or the other boards would refuse the
  // second packet as not newer.
  EXPECT_GT(parsePacketName(second.written)->sequence, parsePacketName(first.written)->sequence);
  EXPECT_EQ(filesIn(f.door.path() + "/to-b"), std::vector<std::string>{second.written}) << "the unsent one replaced";
  // What another board reads of it.
  LeagueConfig atB = f.config;
  // Board a's own config would refuse the packet as coming from this board.
  atB.boardId = "b";
  LeaguePacket got;
  ASSERT_EQ(readPacket(f.door.read("to-b/" + second.written), atB, "a", got).verdict, PacketVerdict::ok);
  EXPECT_EQ(got.players[0].monthTotal, 700);
}

TEST(SendStandings, AFolderThatCouldNotBeWrittenGetsThePacketNextTime) {
  LeagueFixture f;
  // The folder is missing for the first send. It must be reported and not made, while the packet
  // for b goes out as usual.
  fs::remove(f.door.path() + "/to-c");
  const std::vector<LeaguePlayer> players = {{"Ann Lee", 212, 500, "01-15-2027"}};
  SyncResult first;
  sendStandings(f.config, f.a.secretKey, players, leagueNow(f.clock), false, first);
  ASSERT_EQ(first.failures.size(), 1u);
  EXPECT_NE(first.failures[0].find("/to-c"), std::string::npos) << first.failures[0];
  fs::create_directories(f.door.path() + "/to-c");
  SyncResult again;
  sendStandings(f.config, f.a.secretKey, players, leagueNow(f.clock), false, again);
  // The standings have not changed since the first send, which would normally mean silence. The
  // failure for c must be remembered for the packet to be written once more.
  ASSERT_FALSE(again.written.empty()) << "the same standings, sent again";
  EXPECT_TRUE(again.failures.empty());
  EXPECT_EQ(filesIn(f.door.path() + "/to-c"), std::vector<std::string>{again.written});
  SyncResult then;
  sendStandings(f.config, f.a.secretKey, players, leagueNow(f.clock), false, then);
  // Once both folders have been served, the rule for unchanged standings holds again.
  EXPECT_TRUE(then.written.empty()) << "and then no more";
}

TEST(SendStandings, AHubPassesPacketsOnUnchangedButNotBack) {
  LeagueFixture f;
  f.writeLeagueFile("relay yes\n");
  const std::string name = f.drop(LeagueFixture::packetOf("b", 5), f.b.secretKey);
  // Read before take(), which moves the file out of the folder. The copy for c must match it byte
  // for byte, since b's signature covers the text and the hub cannot sign for b.
  const std::string bytes = f.door.read("from/" + name);
  const SyncResult r = f.take();
  ASSERT_EQ(r.relayed.size(), 1u);
  EXPECT_EQ(f.door.read("to-c/" + name), bytes);
  // The packet came from b, so the send line for b is passed over; otherwise it would travel back
  // to where it started.
  EXPECT_TRUE(filesIn(f.door.path() + "/to-b").empty());
  // Without relay nothing is passed on.
  LeagueFixture plain;
  plain.drop(LeagueFixture::packetOf("b", 5), plain.b.secretKey);
  EXPECT_TRUE(plain.take().relayed.empty());
  EXPECT_TRUE(filesIn(plain.door.path() + "/to-c").empty());
}

TEST(LeagueKeys, TheSecretKeyIsTheOwnersAloneAndMustMatchTheBoard) {
  pc::TempDir door;
  std::string failure;
  const std::string publicHex = makeLeagueKeys(door.path(), failure);
  // 64 hex digits stand for the 32 bytes of the public key. An empty result means failure, with
  // the reason in the second argument.
  ASSERT_EQ(publicHex.size(), 64u) << failure;
  struct stat st;
  ASSERT_EQ(::stat(door.file("tumbla-league.key").c_str(), &st), 0);
  // st_mode holds the file's type as well as its permissions; the mask leaves the permissions to
  // compare.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(door.read("tumbla-league.pub"), publicHex + "\n");
  // A new pair would cut the board off from the others, who hold its old public key, so the second
  // call must fail and leave the file as it is.
  EXPECT_TRUE(makeLeagueKeys(door.path(), failure).empty()) << "a key is never replaced";
  EXPECT_NE(failure.find("already exists"), std::string::npos);

  LeagueFixture f;
  EXPECT_EQ(loadSecretKey(f.config, failure), f.a.secretKey) << failure;
  ::chmod(f.door.file("tumbla-league.key").c_str(), 0640);
  // The key itself is still the right one; the read bit for the group is enough to refuse it.
  EXPECT_TRUE(loadSecretKey(f.config, failure).empty());
  EXPECT_NE(failure.find("chmod 600"), std::string::npos);
  EXPECT_EQ(failure.find(toHex(f.a.secretKey)), std::string::npos) << "never a byte of the key";
  ::chmod(f.door.file("tumbla-league.key").c_str(), 0600);
  // A well-formed key with good permissions, but b's. The mode was set back to 0600 first, so that
  // the refusal comes from comparing the key with the public key listed for a.
  f.door.write("tumbla-league.key", toHex(f.b.secretKey) + "\n");
  EXPECT_TRUE(loadSecretKey(f.config, failure).empty());
  EXPECT_NE(failure.find("does not belong"), std::string::npos);
}

TEST(LeagueTable, RanksEveryBoardsPlayersByTotalThenBest) {
  LeagueFixture f;
  LeaguePacket b = LeagueFixture::packetOf("b", 1);
  // Made to tie with the players of board a below: Cy and Ann both have 900, Di and Bo both have
  // 400. The best games settle it, 300 before 200 and 260 before 250, so the two boards are mixed
  // and neither comes first as a whole.
  b.players = {{"Cy", 300, 900, "01-03-2027"}, {"Di", 250, 400, "01-03-2027"}};
  f.drop(b, f.b.secretKey);
  f.take();
  const std::vector<LeaguePlayer> own = {{"Ann", 200, 900, "01-04-2027"}, {"Bo", 260, 400, "01-04-2027"}};
  const auto all = leagueStandings(f.config, own, keptPackets(f.config), "2027-01");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "Cy") << "equal totals: the higher best game first";
  EXPECT_EQ(all[1].name, "Ann");
  EXPECT_EQ(all[2].name, "Bo");
  EXPECT_EQ(all[3].name, "Di");
  const LeagueTopTen top = leagueTopTen(f.config, all);
  EXPECT_EQ(top.boards, 2);
  EXPECT_EQ(top.rows[0].board, "Beta Board");
  EXPECT_EQ(top.rows[1].board, "Alpha Board");
  // Four players fill the indexes 0 to 3, so 4 is the first empty place.
  EXPECT_TRUE(top.rows[4].placeholder);
  // A board that leaves the league leaves its rows.
  f.writeLeagueFile("");
  // Index 1 is b, the second member line, and its send line is the first. The kept packet of b
  // stays on the disk, so it is the member list that decides whose rows count, and Ann and Bo are
  // left.
  f.config.members.erase(f.config.members.begin() + 1);
  f.config.sends.erase(f.config.sends.begin());
  EXPECT_EQ(leagueStandings(f.config, own, keptPackets(f.config), "2027-01").size(), 2u);
}

}  // namespace
}  // namespace tumbla
