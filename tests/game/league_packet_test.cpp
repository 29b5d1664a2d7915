// The league file and the league's packets: what a packet must be to be
// taken, and that nothing of it is read before its signature holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "league_fixture.h"

namespace tumbla {
namespace {

using testing::LeagueFixture;

// Feeds text to the league file's parser and bytes to the packet reader, and compares what comes
// back with tables of expected values. A LeagueFixture supplies three members with fixed keys.
// writePacket turns a LeaguePacket into signed bytes; readPacket takes such bytes with the config
// and the board id that the file's name gives, then returns a verdict and fills a packet.
// signedBody stands between the two: it changes a body and signs it again, so that the checks
// behind the signature can be reached. The tests share no state: fixture, config and packet are
// made anew inside them.
TEST(LeagueFile, ReadsEverySetting) {
  LeagueFixture f;
  // The fixture's constructor has read a league file into this same config before. The counts of 3
  // members and 3 sends below therefore also show that a second read replaces the lists and does
  // not add to them.
  f.writeLeagueFile("send * hub/out\nreceive /srv/in\nrelay yes\n");
  const LeagueConfig& c = f.config;
  EXPECT_EQ(c.league, "Test League");
  EXPECT_EQ(c.boardId, "a");
  ASSERT_EQ(c.members.size(), 3u);
  EXPECT_EQ(c.members[1].name, "Beta Board");
  EXPECT_EQ(c.members[1].publicKey, f.b.publicKey);
  // The fixture's own text names b and then c, so the line added here comes third, at index 2.
  ASSERT_EQ(c.sends.size(), 3u);
  EXPECT_EQ(c.sends[0].boardId, "b");
  EXPECT_EQ(c.sends[0].folder, f.door.path() + "/to-b") << "relative to the door directory";
  EXPECT_EQ(c.sends[2].boardId, "") << "* is every board";
  EXPECT_EQ(c.receives.back(), "/srv/in");
  EXPECT_TRUE(c.relay);
}

TEST(LeagueFile, NamesTheLineThatIsWrong) {
  // 64 times the digit a is well-formed hex for 32 bytes. The parser takes it as a public key, so
  // a row fails for the fault it is about and not for its key.
  const std::string key(64, 'a');
  const struct {
    std::string text;
    std::string failure;
  } kCases[] = {
      {"league L\nboard a\nmember a " + key + " A\nbogus 1\n", "line 4: unknown setting \"bogus\""},
      {"league L\nboard A\n", "line 2: a board id is 1 to 8"},
      {"league L\nboard a\nmember a 12ab A\n", "line 3: a member's public key is 64 hex digits"},
      {"league L\nboard a\nmember a " + key + "\n", "line 3: the member a has no name"},
      {"league L\nboard a\nmember a " + key + " A\nmember a " + key + " B\n", "line 4: the member a is named twice"},
      {"league L\nboard a\nmember a " + key + " A\nsend\n", "line 4: send takes a board id or *, then a folder"},
      {"league L\nboard a\nmember a " + key + " A\nrelay maybe\n", "line 4: relay is yes or no"},
      {"board a\nmember a " + key + " A\n", "line 0: no league line"},
      {"league L\nboard b\nmember a " + key + " A\n", "line 0: this board b is not a member"},
      {"league L\nboard a\nmember a " + key + " A\nsend z /x\n", "line 0: send to z, not a member"},
  };
  for (const auto& c : kCases) {
    LeagueConfig config;
    std::string failure;
    EXPECT_EQ(parseLeagueFile(c.text, config, failure), LeagueFileState::bad) << c.text;
    // Compares just the beginning of the message, as long as the expected text. The row for the
    // board id "A" relies on this, for it gives only the first words of the rule.
    EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure) << c.text;
  }
}

TEST(LeagueFile, NoFileIsNoLeague) {
  // A bare directory instead of the fixture, whose constructor would write a league file. A
  // missing file must give absent and not bad, so that a board without a league is no error.
  pc::TempDir door;
  LeagueConfig config;
  std::string failure;
  EXPECT_EQ(readLeagueFile(door.path(), config, failure), LeagueFileState::absent);
}

// A relative folder is found from the door directory, its path tidied by
// its text alone; an absolute one stays as written.
TEST(LeagueFile, FoldersAreFoundFromTheDoorDirectory) {
  const std::string key(64, 'a');
  // With the door directory "door//" and the folder "x/../../y", the first ".." takes away x, the
  // second takes away door, and y is left. Where nothing is left to take away, a relative path
  // keeps its "..", while an absolute one stops at "/".
  const struct {
    std::string door, folder, found;
  } kCases[] = {
      {"/bbs/door", "in", "/bbs/door/in"},
      {"/bbs/door", "./in//", "/bbs/door/in/"},
      {"/bbs/door", "in/./mail/.", "/bbs/door/in/mail/"},
      {"/bbs/door", "../mail/in", "/bbs/mail/in"},
      {"/bbs/door", "in/../out", "/bbs/door/out"},
      {"/bbs/door", "in/..", "/bbs/door/"},
      {"/bbs/door", "../../../..", "/"},
      {"door", "../..", ".."},
      {"door", "..", "."},
      {"door//", "x/../../y", "y"},
      {"/bbs/door", "/var/spool/in/../out", "/var/spool/in/../out"},
  };
  for (const auto& c : kCases) {
    LeagueConfig config;
    // Must be set before the parse: the text does not name the door directory, and the folders are
    // joined to it while the lines are read.
    config.doorDirectory = c.door;
    std::string failure;
    ASSERT_EQ(parseLeagueFile("league L\nboard a\nmember a " + key + " A\nreceive " + c.folder + "\n", config, failure),
              LeagueFileState::read)
        << failure;
    ASSERT_EQ(config.receives.size(), 1u);
    EXPECT_EQ(config.receives[0], c.found) << c.door << " + " << c.folder;
  }
}

TEST(LeagueFile, NamesLoseTheirControlCharacters) {
  const std::string key(64, 'a');
  LeagueConfig config;
  std::string failure;
  ASSERT_EQ(
      parseLeagueFile("league \x1b[2JDice\nboard a\nmember a " + key + " A\x07\x1b[31m  Board\n", config, failure),
      LeagueFileState::read)
      << failure;
  // A control character counts as a blank, and a run of blanks shrinks to one. The escape at the
  // start of the league's name thus vanishes, while the bell and the escape after A leave a single
  // space. The printable rest of the sequence, "[31m", stays as plain text.
  EXPECT_EQ(config.league, "[2JDice");
  EXPECT_EQ(config.members[0].name, "A [31m Board");
}

TEST(PacketName, OnlyAPacketsOwnNameIsOne) {
  // The rows stand on both sides of the limits: an id of 8 characters passes and one of 9 does
  // not, and a number of 19 digits is refused. A leading zero is refused too, so one sequence
  // cannot go by two names.
  const struct {
    const char* name;
    bool packet;
  } kCases[] = {
      {"b-1.tlg", true},          {"board123-99.tlg", true},
      {"b-01.tlg", false},        {"B-1.tlg", false},
      {"../b-1.tlg", false},      {"b/../c-1.tlg", false},
      {"b-1.tlg.tmp", false},     {"b-.tlg", false},
      {"-1.tlg", false},          {"b-1-2.tlg", false},
      {"b-1x.tlg", false},        {"b-1.TLG", false},
      {"ninechars-1.tlg", false}, {"b-1234567890123456789.tlg", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(parsePacketName(c.name).has_value(), c.packet) << c.name;
  // Writing and parsing a name must agree, since the sync code finds a packet's board and sequence
  // from the name alone.
  EXPECT_EQ(parsePacketName(packetName("b", 42))->sequence, 42u);
}

TEST(Packet, ReadsBackWhatItsBoardWrote) {
  LeagueFixture f;
  const LeaguePacket sent = LeagueFixture::packetOf("b", 7);
  const std::string bytes = writePacket(sent, f.b.secretKey);
  LeaguePacket got;
  const PacketReading reading = readPacket(bytes, f.config, "b", got);
  ASSERT_EQ(reading.verdict, PacketVerdict::ok) << reading.detail;
  EXPECT_EQ(got.boardId, "b");
  EXPECT_EQ(got.sequence, 7u);
  EXPECT_EQ(got.month, "2027-01");
  ASSERT_EQ(got.players.size(), 2u);
  EXPECT_EQ(got.players[0].name, "Player One b");
  EXPECT_EQ(got.players[0].bestGame, 200);
  EXPECT_EQ(got.players[0].monthTotal, 400);
  EXPECT_EQ(got.players[0].lastPlayed, "01-03-2027");
  EXPECT_EQ(bytes.find(toHex(f.b.secretKey)), std::string::npos) << "the secret key never in a packet";
  // In libsodium a secret key of 64 bytes is the 32-byte seed followed by the public key. The
  // first half is looked for by itself, because it is the part that must stay secret even where
  // the whole key does not appear.
  EXPECT_EQ(bytes.find(toHex(f.b.secretKey.substr(0, 32))), std::string::npos);
}

TEST(Packet, NamesAreNeutralisedAsACallersAre) {
  LeagueFixture f;
  LeaguePacket p = LeagueFixture::packetOf("b", 7);
  p.players[0].name = "\x1b[2J\x1b[1;1H   Mallory\x07\x7f  The  Great And Terrible";
  LeaguePacket got;
  ASSERT_EQ(readPacket(writePacket(p, f.b.secretKey), f.config, "b", got).verdict, PacketVerdict::ok);
  // The expected value comes from storedName itself, so this line shows that both ways agree,
  // whatever the rule is. The two checks after it hold the result to fixed limits.
  EXPECT_EQ(got.players[0].name, storedName(p.players[0].name).str());
  EXPECT_EQ(got.players[0].name.find_first_of("\x1b\x07\x7f"), std::string::npos);
  EXPECT_LE(got.players[0].name.size(), kStoredNameLength);
}

// Signed by board b, with a body changed before signing.
std::string signedBody(const LeagueFixture& f, const std::function<void(std::string&)>& change) {
  const std::string bytes = writePacket(LeagueFixture::packetOf("b", 7), f.b.secretKey);
  // Cuts at the last "signature ", so the body keeps the line end before it. Those are the bytes
  // that the signature covers; one byte more or less would make it wrong.
  std::string body = bytes.substr(0, bytes.rfind("signature "));
  change(body);
  unsigned char signature[64];
  // The null pointer leaves out the signature's length, which for this call is 64 bytes, the size
  // of the buffer.
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                       reinterpret_cast<const unsigned char*>(f.b.secretKey.data()));
  return body + "signature " + toHex(std::string(reinterpret_cast<char*>(signature), 64)) + "\n";
}

// Changes the first match only and leaves the body alone when there is none. A misspelt search
// text does not pass unseen: the packet would then be good, and its row expects a refusal.
void replace(std::string& body, const std::string& from, const std::string& to) {
  const std::size_t at = body.find(from);
  if (at != std::string::npos) body.replace(at, from.size(), to);
}

TEST(Packet, EveryFaultIsRefusedWithItsReason) {
  LeagueFixture f;
  const std::string good = writePacket(LeagueFixture::packetOf("b", 7), f.b.secretKey);
  std::string flipped = good;
  // Turns 400 into 900 after the signing. The body would still read well, so the signature is what
  // gives the change away.
  flipped[good.find("400")] = '9';
  std::string manyPlayers;
  // The lines are well-formed and their names P0 to P100 differ, so that their number is the
  // fault. Together with the two players of the packet they make 103.
  for (int i = 0; i < 101; ++i) manyPlayers += "player 1 1 01-03-2027 P" + std::to_string(i) + "\n";
  // The packets from signedBody carry a right signature of b, so their refusals come from the
  // contents. The row for z shows that membership is settled before the signature, as there is no
  // key to check it with. In the row without a line end, the signature's word lands inside the
  // player line, so the packet counts as unsigned.
  const struct {
    const char* what;
    std::string bytes;
    std::string as;  // the board the file's name gives
    PacketVerdict verdict;
  } kCases[] = {
      {"too large", std::string(kMaxPacketBytes + 1, 'x'), "b", PacketVerdict::tooLarge},
      {"empty", "", "b", PacketVerdict::unsigned_},
      {"cut in half", good.substr(0, good.size() / 2), "b", PacketVerdict::unsigned_},
      {"its last byte cut", good.substr(0, good.size() - 1), "b", PacketVerdict::unsigned_},
      {"a total changed", flipped, "b", PacketVerdict::badSignature},
      {"signed by c, named b", writePacket(LeagueFixture::packetOf("b", 7), f.c.secretKey), "b",
       PacketVerdict::badSignature},
      {"b's, named c", good, "c", PacketVerdict::badSignature},
      {"from no member", writePacket(LeagueFixture::packetOf("z", 7), f.c.secretKey), "z", PacketVerdict::notMember},
      {"named for this board", writePacket(LeagueFixture::packetOf("a", 7), f.a.secretKey), "a",
       PacketVerdict::fromThisBoard},
      {"another league", signedBody(f, [](std::string& s) { replace(s, "Test League", "Other League"); }), "b",
       PacketVerdict::otherLeague},
      {"b's key, saying c", signedBody(f, [](std::string& s) { replace(s, "board b\n", "board c\n"); }), "b",
       PacketVerdict::otherBoard},
      {"no heading", signedBody(f, [](std::string& s) { replace(s, "tumbla league packet 1", "hello"); }), "b",
       PacketVerdict::malformed},
      {"a bad month", signedBody(f, [](std::string& s) { replace(s, "month 2027-01", "month 2027-13"); }), "b",
       PacketVerdict::malformed},
      {"a date outside its month",
       signedBody(f, [](std::string& s) { replace(s, "01-03-2027 Player One", "02-03-2027 Player One"); }), "b",
       PacketVerdict::malformed},
      {"a best game over the total", signedBody(f, [](std::string& s) { replace(s, "150 150", "151 150"); }), "b",
       PacketVerdict::malformed},
      {"a total of ten digits", signedBody(f, [](std::string& s) { replace(s, "200 400", "200 4000000000"); }), "b",
       PacketVerdict::malformed},
      {"a number with a sign", signedBody(f, [](std::string& s) { replace(s, "200 400", "+200 400"); }), "b",
       PacketVerdict::malformed},
      {"no name", signedBody(f, [](std::string& s) { replace(s, " Player One b", " \x01\x02"); }), "b",
       PacketVerdict::malformed},
      {"a stray line", signedBody(f, [](std::string& s) { s += "hello\n"; }), "b", PacketVerdict::malformed},
      {"a line without its end", signedBody(f, [](std::string& s) { s += "player 1 1 01-03-2027 X"; }), "b",
       PacketVerdict::unsigned_},
      {"101 players", signedBody(f, [&](std::string& s) { s += manyPlayers; }), "b", PacketVerdict::malformed},
  };
  for (const auto& c : kCases) {
    LeaguePacket got;
    const PacketReading reading = readPacket(c.bytes, f.config, c.as, got);
    EXPECT_EQ(reading.verdict, c.verdict) << c.what << ": " << reading.detail;
    // Players may be left in the packet only when the contents were being read as the fault turned
    // up. Under the other verdicts the list must still be empty. Callers must therefore go by the
    // verdict and not by what the packet holds.
    EXPECT_TRUE(got.players.empty() || reading.verdict == PacketVerdict::malformed) << c.what;
  }
}

// A packet whose body is no packet at all and whose signature is wrong is
// refused for its signature: its body is never read.
TEST(Packet, TheSignatureIsCheckedBeforeTheContents) {
  LeagueFixture f;
  std::string bytes = signedBody(f, [](std::string& s) { s = "garbage\n"; });
  // The signature was right for the garbage until this byte changed. Both faults are now present,
  // and the verdict tells which one is looked for first.
  bytes[0] = 'G';
  LeaguePacket got;
  EXPECT_EQ(readPacket(bytes, f.config, "b", got).verdict, PacketVerdict::badSignature);
}

TEST(Packet, EveryCutOfAGoodPacketIsRefused) {
  LeagueFixture f;
  const std::string good = writePacket(LeagueFixture::packetOf("b", 7), f.b.secretKey);
  // Runs from the empty packet to the one that lacks just its last line end. Which verdict a cut
  // gets does not matter here, as long as it is not ok.
  for (std::size_t length = 0; length < good.size(); ++length) {
    LeaguePacket got;
    EXPECT_NE(readPacket(good.substr(0, length), f.config, "b", got).verdict, PacketVerdict::ok) << length;
  }
}

TEST(Packet, MonthsBefore) {
  // January steps back into the year before, and October must give "09" with its zero, as months
  // are compared as text.
  EXPECT_EQ(monthBefore("2027-01"), "2026-12");
  EXPECT_EQ(monthBefore("2027-10"), "2027-09");
  EXPECT_EQ(monthOf(2027, 3), "2027-03");
}

}  // namespace
}  // namespace tumbla
