// The top ten: a finished game folded into the month's file in order of
// month totals, and the top-ten screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "game/records/top_ten.h"
#include "records_fixture.h"

namespace tumbla {
namespace {

using testing::playerLine;
using testing::RecordsFixture;

// A record cut down to what the order depends on and what a game adds to. The date is left out and
// checked on its own; comparing whole vectors of rows checks their order as well.
struct Row {
  std::string name;
  long best, total;
  friend bool operator==(const Row&, const Row&) = default;
};

// gtest uses this to print the rows of a failed comparison, as in A 200/500, where it would
// otherwise show raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.name << " " << r.best << "/" << r.total; }

// Every record gets the same old date, 12-20-2026, so that a record touched by a game on
// 12-22-2026 can be told from the rest.
PlayerTable tableOf(const std::vector<Row>& rows) {
  PlayerTable table;
  for (const Row& r : rows) table.push_back(makeRecord(r.name, "12-20-2026", r.best, r.total));
  return table;
}

// Reads the fields back as numbers, so a field that holds no number appears as 0 in the rows.
std::vector<Row> rowsOf(const PlayerTable& table) {
  std::vector<Row> rows;
  for (const PlayerRecord& r : table) rows.push_back({r.playerName.str(), bestGameValue(r), monthTotalValue(r)});
  return rows;
}

// The score is added to the player's month total and replaces the best game only when it is
// higher; the record then takes its place by total. C with 200 + 150 = 350 passes B at 300, and
// its best goes from 120 to 150. On equal totals the record just played goes first: C with 200 +
// 100 = 300 stands above B, and a new caller of 0 above A with 0. In the last case 99990 + 1575 =
// 101565 has to stay whole in the table.
TEST(FoldGame, KeepsTheFileInOrderOfMonthTotals) {
  const std::vector<Row> abcd = {{"A", 200, 500}, {"B", 150, 300}, {"C", 120, 200}, {"D", 100, 100}};
  struct Case {
    const char* name;
    std::vector<Row> before;
    const char* player;
    long score;
    std::vector<Row> after;
  } cases[] = {
      {"C passes B", abcd, "C", 150, {{"A", 200, 500}, {"C", 150, 350}, {"B", 150, 300}, {"D", 100, 100}}},
      {"C draws with B", abcd, "C", 100, {{"A", 200, 500}, {"C", 120, 300}, {"B", 150, 300}, {"D", 100, 100}}},
      {"A stays first", abcd, "A", 10, {{"A", 200, 510}, {"B", 150, 300}, {"C", 120, 200}, {"D", 100, 100}}},
      {"D goes to the top", abcd, "D", 450, {{"D", 450, 550}, {"A", 200, 500}, {"B", 150, 300}, {"C", 120, 200}}},
      {"a new caller scoring 212",
       {{"A", 250, 500}, {"B", 100, 100}},
       "E",
       212,
       {{"A", 250, 500}, {"E", 212, 212}, {"B", 100, 100}}},
      {"a new caller last",
       {{"A", 250, 500}, {"B", 100, 100}},
       "E",
       50,
       {{"A", 250, 500}, {"B", 100, 100}, {"E", 50, 50}}},
      {"a new caller of 0 before equal totals", {{"A", 0, 0}}, "E", 0, {{"E", 0, 0}, {"A", 0, 0}}},
      {"best 245 kept", {{"A", 245, 600}}, "A", 198, {{"A", 245, 798}}},
      {"best 87 beaten", {{"A", 87, 87}}, "A", 120, {{"A", 120, 207}}},
      {"the first game of an empty month", {}, "E", 77, {{"E", 77, 77}}},
      {"totals beyond the columns", {{"A", 999, 99990}}, "A", 1575, {{"A", 1575, 101565}}},
  };
  for (const auto& c : cases) {
    PlayerTable table = tableOf(c.before);
    foldGame(table, c.player, "12-22-2026", c.score);
    EXPECT_EQ(rowsOf(table), c.after) << c.name;
    // Only the player's own record takes the date of the game; records that merely moved down keep
    // theirs.
    for (const PlayerRecord& r : table) {
      EXPECT_EQ(r.lastPlayed, r.playerName == c.player ? "12-22-2026" : "12-20-2026")
          << c.name << " " << r.playerName.str();
    }
  }
}

TEST(FoldGame, ARecordThatIsNotANumberCountsAsZero) {
  // The words ab and lots stand in the columns for the best game and the month total. Such a
  // record stays in the table and takes part in the order with 0.
  PlayerTable table = {parseRecord("A                       12-20-2026     90   500"),
                       parseRecord("X                       12-20-2026     ab   lots")};
  foldGame(table, "E", "12-22-2026", 10);
  EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"A", 90, 500}, {"E", 10, 10}, {"X", 0, 0}}));
  // X starts from 0, not from an error: 0 + 20 = 20 takes it past E with 10, and the unreadable
  // texts give way to numbers.
  foldGame(table, "X", "12-22-2026", 20);
  EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"A", 90, 500}, {"X", 20, 20}, {"E", 10, 10}}));
}

// --- recording a finished game in the file ---

struct RecordGame : ::testing::Test, RecordsFixture {
  // Records a game of this score for the fixture's caller, Ann Lee, under the date of the
  // fixture's clock. The total is cut to 16 bits, so a score given here must not go above 32767.
  void finish(int score) {
    game.card.grandTotal = static_cast<std::int16_t>(score);
    recordGame(call.term, game.card, records);
  }
};

TEST_F(RecordGame, RewritesTheFileWithTheCallerInPlace) {
  // The file is compared byte for byte. A returning caller is moved as well as updated: Ann Lee
  // with 200 + 150 = 350 goes above B at 300. Records of an earlier month are dropped, so A's line
  // of 11-30 is gone after a game on 12-22. Damaged lines stay, below a total of 30 because they
  // count as 0, and the short line Bob is written out to full width with blanks where its date
  // would be.
  struct Case {
    const char* name;
    std::string before;
    int score;
    std::string after;
  } cases[] = {
      {"returning caller",
       playerLine("A", "12-01-2026", "200", "500") + playerLine("B", "12-02-2026", "150", "300") +
           playerLine("Ann Lee", "12-03-2026", "120", "200") + playerLine("D", "12-04-2026", "100", "100"),
       150,
       playerLine("A", "12-01-2026", "200", "500") + playerLine("Ann Lee", "12-22-2026", "150", "350") +
           playerLine("B", "12-02-2026", "150", "300") + playerLine("D", "12-04-2026", "100", "100")},
      {"new caller", playerLine("A", "12-01-2026", "250", "500") + playerLine("B", "12-02-2026", "100", "100"), 212,
       playerLine("A", "12-01-2026", "250", "500") + playerLine("Ann Lee", "12-22-2026", "212", "212") +
           playerLine("B", "12-02-2026", "100", "100")},
      {"a record of 0 from an older month's start", "Ann Lee                 12-22-2026     0    0\r\n", 87,
       playerLine("Ann Lee", "12-22-2026", "87", "87")},
      {"no file", "", 64, playerLine("Ann Lee", "12-22-2026", "64", "64")},
      {"the month turned during the game", playerLine("A", "11-30-2026", "250", "500"), 99,
       playerLine("Ann Lee", "12-22-2026", "99", "99")},
      {"damaged lines kept", "Bob\r\n" + playerLine("A", "12-01-2026", "x", "lots"), 30,
       playerLine("Ann Lee", "12-22-2026", "30", "30") + playerLine("Bob", "", "", "").replace(24, 0, 10, ' ') +
           playerLine("A", "12-01-2026", "x", "lots")},
  };
  for (const auto& c : cases) {
    // The cases share one directory, so the file of the case before has to be removed when this
    // one starts without any.
    if (c.before.empty()) {
      std::remove(path.c_str());
    } else {
      fileHolds(c.before);
    }
    finish(c.score);
    EXPECT_EQ(file(), c.after) << c.name;
  }
}

TEST_F(RecordGame, AGameThatEndsInTheNextMonthJoinsIt) {
  fileHolds(playerLine("Ann Lee", "11-12-2026", "200", "900"));
  todayIs(11, 30, 2026);
  // The look-up at the start of the game finds 900 points for November. They must not be carried
  // over to the end of it: the record written in December has a total of 120, not 1020.
  lookUpPlayer(call.term, records);
  // Past midnight another node starts December, and a game is recorded there.
  const std::string december = playerLine("Bob Ray", "12-01-2026", "180", "180");
  fileHolds(december);
  t.clock.set(2026, 12, 1, 0, 10);
  finish(120);
  // The file is taken as it stands when the game ends, so the line written by the other node is
  // kept and, with 180 against 120, comes first.
  EXPECT_EQ(file(), december + playerLine("Ann Lee", "12-01-2026", "120", "120"));
}

TEST_F(RecordGame, AFileThatCannotBeReplacedKeepsItsContents) {
  const std::string before = playerLine("A", "12-01-2026", "250", "500");
  // New contents go to a file of their own, which is then renamed over the old one. Each of these
  // steps is made to fail in turn, and the old file has to be whole after every one of them.
  const pc::Dos::Op ops[] = {pc::Dos::Op::create, pc::Dos::Op::write, pc::Dos::Op::rename};
  for (const pc::Dos::Op op : ops) {
    fileHolds(before);
    t.dos.failNext(op, pc::kWriteFailed);
    finish(120);
    EXPECT_EQ(file(), before);
  }
  // Only the player file may be in the directory: a new file made before the step that failed has
  // to be removed again.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no new file left behind";
}

TEST_F(RecordGame, FindsTheFileWhateverTheCaseOfItsName) {
  // Only the name in capitals may exist, so that finding the file depends on a search that ignores
  // case.
  std::remove(path.c_str());
  dir.write("TUMBLA.DAT", playerLine("A", "12-01-2026", "250", "500"));
  finish(120);
  // Found as TUMBLA.DAT, written back in the PC's naming case (lower).
  EXPECT_EQ(dir.read("tumbla.dat"),
            playerLine("A", "12-01-2026", "250", "500") + playerLine("Ann Lee", "12-22-2026", "120", "120"));
  // The file in capitals must be replaced, not left beside the one in lower case with an older
  // copy of the records.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// --- the top-ten screen ---

TEST(ThousandsText, PutsACommaBetweenThousands) {
  // The commas are set in the text of the total, in groups of three counted from the right: 12345
  // becomes 12,345 and 999 needs none. A text that is not a number, such as 12a4, comes back
  // unchanged.
  struct Case {
    const char* total;
    const char* shown;
  } cases[] = {{"0", "0"},
               {"999", "999"},
               {"1234", "1,234"},
               {"12345", "12,345"},
               {"123456", "123,456"},
               {"1234567", "1,234,567"},
               {"", ""},
               {"12a4", "12a4"}};
  for (const auto& c : cases) EXPECT_EQ(thousandsText(c.total), c.shown) << c.total;
}

struct TopTen : ::testing::Test, RecordsFixture {
  // Types the keys, then runs the screen until it returns or the keys give out: -2 means that
  // showTopTen came back after Enter, -1 that it was still waiting for a key.
  int show(const std::string& keys = "\r") {
    t.keys.type(keys);
    return t.run([&] { showTopTen(call.term, records); });
  }
  std::string row(int r) const { return t.console.screen().rowText(r); }
};

TEST_F(TopTen, ShowsTheFixedScreen) {
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(32, 5, 18), "- Top Ten Scores -");
  EXPECT_EQ(text(8, 8, 27), "This Month's Highest Game \xFE");
  EXPECT_EQ(text(40, 8, 12), "Points \xFE By:");
  EXPECT_EQ(text(8, 10, 4), "Name");
  EXPECT_EQ(text(26, 10, 11), "Last Played");
  EXPECT_EQ(text(48, 10, 9), "High Game");
  EXPECT_EQ(text(68, 10, 5), "Total");
  // Rank 1 stands in row 12 and rank 10 in row 21. The numbers are right-aligned in columns 1 to
  // 3, so 10 has one blank before it and the others two.
  for (int rank = 1; rank <= 10; ++rank) {
    EXPECT_EQ(text(1, 11 + rank, 3), (rank < 10 ? "  " : " ") + std::to_string(rank));
  }
  EXPECT_EQ(text(27, 23, 21), "Press [Enter] to Cont");
  EXPECT_NE(row(1), std::string(80, ' ')) << "a banner on rows 1 to 4";
  EXPECT_EQ(text(2, 6, 3), "\xC4\xC4\xC4");
}

TEST_F(TopTen, ShowsTheRecordsThenGreyPlaceholderRows) {
  fileHolds(playerLine("Ann Lee", "12-20-2026", "87", "12345") + playerLine("Bob Ray", "12-21-2026", "245", "1234") +
            playerLine("Cy Young", "12-22-2026", "245", "999"));
  ASSERT_EQ(show(), -2);
  struct Line {
    int row;
    const char *name, *date, *best, *total;
  } lines[] = {
      {12, "Ann Lee", "12-20-2026", "87", "12,345"},
      {13, "Bob Ray", "12-21-2026", "245", "1,234"},
      {14, "Cy Young", "12-22-2026", "245", "999"},
  };
  for (const auto& l : lines) {
    // Comparing the full width of the column, blanks included, shows that nothing else stands
    // behind a short text.
    EXPECT_EQ(text(5, l.row, 22), (l.name + std::string(22, ' ')).substr(0, 22)) << l.row;
    EXPECT_EQ(text(27, l.row, 10), l.date) << l.row;
    EXPECT_EQ(text(51, l.row, 3), (l.best + std::string(3, ' ')).substr(0, 3)) << l.row;
    EXPECT_EQ(text(68, l.row, 7), (l.total + std::string(7, ' ')).substr(0, 7)) << l.row;
    EXPECT_EQ(attr(5, l.row), 0x0F) << l.row;
  }
  // Three records fill rows 12 to 14, which leaves seven placeholder rows. Attribute 0x08 is dark
  // grey on black, against the bright white 0x0F of real records.
  for (int row = 15; row <= 21; ++row) {
    EXPECT_EQ(text(5, row, 6), "Tumbla") << row;
    EXPECT_EQ(text(27, row, 10), "00-00-0000") << row;
    EXPECT_EQ(text(51, row, 2), "0 ") << row;
    EXPECT_EQ(text(68, row, 2), "0 ") << row;
    EXPECT_EQ(attr(5, row), 0x08) << row;
    EXPECT_EQ(attr(68, row), 0x08) << row;
  }
  // The first of the two 245s, with its name.
  EXPECT_EQ(text(36, 8, 3), "245");
  EXPECT_EQ(text(53, 8, 8), "Bob Ray ");
  EXPECT_EQ(attr(36, 8), 0x0F);
}

TEST_F(TopTen, AnEmptyMonthShowsOnlyPlaceholders) {
  struct Case {
    // Lines with nothing but blanks make no record, so such a file has to look just like no file:
    // ten placeholder rows and a highest game of 0.
    const char* name;
    std::string file;
  } cases[] = {{"no file", ""}, {"empty lines", "\r\n  \r\n"}};
  for (const auto& c : cases) {
    std::remove(path.c_str());
    if (!c.file.empty()) fileHolds(c.file);
    ASSERT_EQ(show(), -2);
    for (int row = 12; row <= 21; ++row) EXPECT_EQ(text(5, row, 6), "Tumbla") << c.name << " " << row;
    EXPECT_EQ(text(36, 8, 2), "0 ") << c.name;
    EXPECT_EQ(text(53, 8, 6), "Tumbla") << c.name;
  }
}

// The top ten shown again reads the file again only when it changed; a
// change of any kind shows, even one that keeps the size and the time.
TEST_F(TopTen, ShownAgainShowsTheFileAsItStandsNow) {
  // Rewrites the file in place and then sets its access and modification times back, so neither
  // its size nor its modification time tells of the change. The ASSERT macros need a function that
  // returns void, and on failure they leave only this lambda, not the test.
  const auto holdsKeepingItsTime = [this](const std::string& bytes) {
    struct stat before{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    fileHolds(bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  // Puts a different file under the same name, where the one before was the same file with new
  // bytes.
  const auto replacedByRename = [this](const std::string& bytes) {
    dir.write("tumbla.new", bytes);
    ASSERT_EQ(std::rename(dir.file("tumbla.new").c_str(), path.c_str()), 0);
  };
  fileHolds(playerLine("Ann Lee", "12-20-2026", "87", "100"));
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 7), "Ann Lee");
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 7), "Ann Lee") << "unchanged";
  holdsKeepingItsTime(playerLine("Bob Ray", "12-20-2026", "87", "100"));
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 7), "Bob Ray") << "rewritten in place, same size, same time";
  replacedByRename(playerLine("Cy Young", "12-20-2026", "87", "100"));
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 8), "Cy Young") << "another file under the name";
  std::remove(path.c_str());
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 6), "Tumbla") << "removed";
  // The screen has just found no file. That finding must not be kept either, once a file is there
  // again.
  fileHolds(playerLine("Di Ross", "12-20-2026", "87", "100"));
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 7), "Di Ross") << "back again";
}

TEST_F(TopTen, ShowsTheFirstTenOfALargerMonth) {
  std::string players;
  // The totals run from 999 down to 988, so the file is in order already, and each player has the
  // same best game of 50.
  for (int i = 1; i <= 12; ++i)
    players += playerLine("Player " + std::to_string(i), "12-20-2026", "50", std::to_string(1000 - i));
  // The best game of 400 is the highest in the file, but a total of 400 puts this record
  // thirteenth, outside the rows shown.
  players += playerLine("Late Star", "12-21-2026", "400", "400");
  fileHolds(players);
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 9), "Player 1 ");
  EXPECT_EQ(text(5, 21, 9), "Player 10");
  // Row 22 would be the place of an eleventh record, so it has to stay blank.
  EXPECT_EQ(text(1, 22, 80), std::string(80, ' '));
  // The month's highest game is taken from the ten rows shown.
  EXPECT_EQ(text(36, 8, 3), "50 ");
  EXPECT_EQ(text(53, 8, 9), "Player 1 ");
}

TEST_F(TopTen, ShowsNoControlCharactersFromTheFile) {
  // Sent as they are, ESC [2J would clear the screen and ESC [H would move the cursor to the top
  // left. Each ESC has to appear as a blank, with the characters after it as plain text.
  fileHolds(playerLine("Ann\x1b[2J Lee", "12-20-2026", "87", "12\x1b[H"));
  ASSERT_EQ(show(), -2);
  EXPECT_EQ(text(5, 12, 11), "Ann [2J Lee");
  EXPECT_EQ(text(68, 12, 4), "12 [");
  // The title is still in its place, so the name on row 12 has not cleared the screen.
  EXPECT_EQ(text(32, 5, 18), "- Top Ten Scores -");
}

TEST_F(TopTen, WaitsForEnterAndLeavesTheFileAlone) {
  const std::string players = playerLine("Ann Lee", "12-20-2026", "87", "87");
  fileHolds(players);
  EXPECT_EQ(show("ab x"), -1) << "still waiting when the keys ran out";
  EXPECT_EQ(show("q\r"), -2);
  // Both keys were taken: the q was read and passed over, and only the Enter ended the screen.
  EXPECT_TRUE(t.keys.empty());
  EXPECT_EQ(file(), players);
}

}  // namespace
}  // namespace tumbla
