// The player file: its line layout, the start-up lookup with the month
// restart, damaged files, and the one-game-a-day refusal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "game/records/bulletin.h"
#include "game/records/player_file.h"
#include "pc/testing/child_wait.h"
#include "records_fixture.h"

namespace tumbla {
namespace {

using testing::playerLine;
using testing::RecordsFixture;

TEST(PlayerRecord, ReadsTheColumnsAndWritesTheSameLineBack) {
  struct Case {
    const char* line;
    const char* name;
    const char* lastPlayed;
    const char* bestGame;
    const char* monthTotal;
    long best, total;
  } cases[] = {
      {"Ann Lee                 12-22-2026     0    0", "Ann Lee", "12-22-2026", "0  ", "0", 0, 0},
      {"Bob Smith               12-01-2026     245  12345", "Bob Smith", "12-01-2026", "245", "12345", 245, 12345},
      {"Carl Dee                12-03-2026     87   174", "Carl Dee", "12-03-2026", "87 ", "174", 87, 174},
      {"Abcdefghij Klmnopqrstu  12-03-2026     99   99", "Abcdefghij Klmnopqrstu", "12-03-2026", "99 ", "99", 99, 99},
      // Numbers too wide for their columns: a four-digit best game takes
      // column 43, a long total runs on past column 49.
      {"Dee Dee                 12-04-2026     1234 1234", "Dee Dee", "12-04-2026", "1234", "1234", 1234, 1234},
      {"Eve Ho                  12-05-2026     300  1234567", "Eve Ho", "12-05-2026", "300", "1234567", 300, 1234567},
  };
  for (const auto& c : cases) {
    const PlayerRecord r = parseRecord(c.line);
    EXPECT_EQ(r.playerName, c.name) << c.line;
    EXPECT_EQ(r.lastPlayed, c.lastPlayed) << c.line;
    // The best game keeps the blanks of its three columns, so 87 is held as "87 " and 0 as "0  ",
    // while the month total carries no blanks after it. Code that needs the number goes through
    // bestGameValue, which passes over the padding.
    EXPECT_EQ(r.bestGame, c.bestGame) << c.line;
    EXPECT_EQ(r.monthTotal, c.monthTotal) << c.line;
    EXPECT_EQ(bestGameValue(r), c.best) << c.line;
    EXPECT_EQ(monthTotalValue(r), c.total) << c.line;
    std::string file;
    writeRecord(file, r);
    // The match is exact, blanks and line end included. Recording one player's game writes the
    // whole file again, so a parse and write that changed a line would alter the records of
    // players who were not even calling.
    EXPECT_EQ(file, std::string(c.line) + "\r\n");
  }
}

// A line may end anywhere: fields it does not reach are empty and count as 0. A number counts only
// when its whole field is digits apart from blanks around it, so "12a" and "-5" give 0 but " 7"
// gives 7. The last row is cut purely by column: 24 characters go to the name, "A name with no
// double bl", and the next ten, "anks in it", to the date.
TEST(PlayerRecord, DamagedLinesGiveEmptyFieldsAndCountAsZero) {
  struct Case {
    const char* line;
    const char* name;
    const char* lastPlayed;
    long best, total;
  } cases[] = {
      {"", "", "", 0, 0},
      {"Bob", "Bob", "", 0, 0},
      {"Bob Smith               12-0", "Bob Smith", "12-0", 0, 0},
      {"Bob Smith               12-01-2026     x9   12a", "Bob Smith", "12-01-2026", 0, 0},
      {"Bob Smith               12-01-2026     -5   -12", "Bob Smith", "12-01-2026", 0, 0},
      {"Bob Smith               12-01-2026      7    42  ", "Bob Smith", "12-01-2026", 7, 42},
      {"A name with no double blanks in it at all", "A name with no double bl", "anks in it", 0, 0},
  };
  for (const auto& c : cases) {
    const PlayerRecord r = parseRecord(c.line);
    EXPECT_EQ(r.playerName, c.name) << c.line;
    EXPECT_EQ(r.lastPlayed, c.lastPlayed) << c.line;
    EXPECT_EQ(bestGameValue(r), c.best) << c.line;
    EXPECT_EQ(monthTotalValue(r), c.total) << c.line;
    // Written back, a damaged record keeps the columns of the layout.
    const PlayerRecord again = parseRecord(recordLine(r));
    // The second pass shows that damage does not spread when the file is rewritten: the name stays
    // the same, and a number that counted as 0, such as "x9", still counts as 0 rather than
    // turning into some other value.
    EXPECT_EQ(again.playerName, r.playerName) << c.line;
    EXPECT_EQ(bestGameValue(again), c.best) << c.line;
    EXPECT_EQ(monthTotalValue(again), c.total) << c.line;
  }
}

// Numbers are held to what the line can carry: a best game stops at 9999, a month total at
// 999999999, and a negative one becomes 0. The four-digit limit leaves column 44 blank, as in
// "1000 100000", and without that blank the two numbers would run together.
TEST(PlayerRecord, NumbersBeyondTheColumnsStillReadBack) {
  struct Case {
    long best, total;
    const char* line;
    long bestRead, totalRead;
  } cases[] = {
      {999, 99999, "Ann Lee                 12-22-2026     999  99999", 999, 99999},
      {1000, 100000, "Ann Lee                 12-22-2026     1000 100000", 1000, 100000},
      {1575, 48825, "Ann Lee                 12-22-2026     1575 48825", 1575, 48825},
      {32767, 2000000000, "Ann Lee                 12-22-2026     9999 999999999", 9999, 999999999},
      {-3, -9, "Ann Lee                 12-22-2026     0    0", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string line = recordLine(makeRecord("Ann Lee", "12-22-2026", c.best, c.total));
    EXPECT_EQ(line, c.line);
    // Reading back gives the limited value, not the one passed in: 32767 goes in as the best game
    // and 9999 comes out. The date is checked too, since a number that shifted the columns would
    // spoil it.
    const PlayerRecord r = parseRecord(line);
    EXPECT_EQ(r.lastPlayed, "12-22-2026");
    EXPECT_EQ(bestGameValue(r), c.bestRead) << line;
    EXPECT_EQ(monthTotalValue(r), c.totalRead) << line;
  }
}

// The stored name is the key by which a caller is found, so the same full name must give the same
// text at each call. Runs of blanks shrink to one, a control character turns into a blank, blanks
// at both ends go, and the rest is cut to 22 characters. Case is kept, because the lookup tells
// "Ann Lee" from "ANN LEE".
TEST(StoredName, EveryCallerIsFoundAgain) {
  struct Case {
    const char* fullName;
    const char* stored;
  } cases[] = {
      {"Ann Lee", "Ann Lee"},
      {"ANN LEE", "ANN LEE"},
      {"Ann    Lee", "Ann Lee"},  // a first name padded in the drop file
      {"  Ann Lee  ", "Ann Lee"},
      {"Ann ", "Ann"},                    // no last name
      {"Ann\x1b[2J Lee", "Ann [2J Lee"},  // a control character is not stored
      {"Abcdefghijklmno Pqrstuvwxyzabcd", "Abcdefghijklmno Pqrstu"},
      {"Abcdefghijklmnopqrstu Vw", "Abcdefghijklmnopqrstu"},  // cut at a blank: no blank left at the end
  };
  // The last row shows why blanks must also be trimmed after the cut: 21 letters and a blank make
  // 22 characters, and that final blank would be lost among the padding of the name column, so the
  // name read back would no longer match.
  for (const auto& c : cases) {
    const CountedString stored = storedName(c.fullName);
    EXPECT_EQ(stored, c.stored) << c.fullName;
    // Written and read back, the name matches itself.
    EXPECT_EQ(parseRecord(recordLine(makeRecord(stored, "12-22-2026", 1, 1))).playerName, stored) << c.fullName;
  }
}

// The day plays no part, but the year does, so a file left from the same month a year ago counts
// as old. An empty or cut-off date matches no month.
TEST(SameMonth, ComparesTheMonthAndTheYear) {
  EXPECT_TRUE(sameMonth("12-01-2026", "12-22-2026"));
  EXPECT_FALSE(sameMonth("11-30-2026", "12-01-2026"));
  EXPECT_FALSE(sameMonth("12-22-2025", "12-22-2026"));
  EXPECT_FALSE(sameMonth("", "12-22-2026"));
  EXPECT_FALSE(sameMonth("12-2", "12-22-2026"));
}

// --- the lookup at start-up ---

const std::string kAnnToday = playerLine("Ann Lee", "12-22-2026", "0", "0");

// The leading colons are needed: inside tumbla, plain testing names the project's own helpers, not
// GoogleTest. Each test gets a new fixture, whose caller is Ann Lee on 12-22-2026 until callerIs
// or todayIs changes that.
struct Lookup : ::testing::Test, RecordsFixture {};

// The month's best game is the highest single game, not the best game of the player with the
// highest total. In the first row Bob Ray leads with 300 points in the month, yet the text is
// Ann's 245. A caller without a record gets "-0-", which differs from a recorded best of 0, shown
// as "0  ".
TEST_F(Lookup, FindsTheCallerAndTheMonthsBestGame) {
  struct Case {
    const char* name;
    std::string before;
    const char* first;
    const char* last;
    bool played;
    const char* lastPlayed;
    const char* yourBest;
    const char* monthBest;
  } cases[] = {
      {"found", playerLine("Bob Ray", "12-20-2026", "87", "300") + playerLine("Ann Lee", "12-21-2026", "245", "245"),
       "Ann", "Lee", true, "12-21-2026", "245", "245"},
      {"not found", playerLine("Bob Ray", "12-20-2026", "87", "300"), "Cy", "Young", false, "", "-0-", "87 "},
      {"case counts", playerLine("ANN LEE", "12-20-2026", "120", "300"), "Ann", "Lee", false, "", "-0-", "120"},
      {"padded first name", playerLine("Ann Lee", "12-20-2026", "120", "300"), "Ann   ", "Lee", true, "12-20-2026",
       "120", "120"},
      {"best of 0 counts", playerLine("Bob Ray", "12-20-2026", "0", "0"), "Ann", "Lee", false, "", "-0-", "0  "},
      {"first of equal bests",
       playerLine("Bob Ray", "12-20-2026", "87", "300") + playerLine("Cy Young", "12-20-2026", "245", "250") +
           playerLine("Di Ng", "12-20-2026", "245", "245"),
       "Di", "Ng", true, "12-20-2026", "245", "245"},
  };
  // The cases share one records object, so the lookup must set its fields anew each time. The
  // second case expects no record and an empty date right after the first one found both.
  for (const auto& c : cases) {
    fileHolds(c.before);
    callerIs(c.first, c.last);
    lookUpPlayer(call.term, records);
    EXPECT_EQ(records.lookup.playedThisMonth, c.played) << c.name;
    EXPECT_EQ(records.lookup.lastPlayedDate, c.lastPlayed) << c.name;
    EXPECT_EQ(records.lookup.yourBestText, c.yourBest) << c.name;
    EXPECT_EQ(records.lookup.monthBestText, c.monthBest) << c.name;
    EXPECT_EQ(file(), c.before) << c.name << ": a lookup in this month's file writes nothing";
  }
}

TEST_F(Lookup, ReadsPastTheTenthRecord) {
  std::string before;
  // The totals fall from 999 to 986, which keeps the lines in the order of month totals that the
  // game itself writes.
  for (int i = 1; i <= 14; ++i)
    before += playerLine("Player " + std::to_string(i), "12-20-2026", "50", std::to_string(1000 - i));
  before += playerLine("Ann Lee", "12-20-2026", "312", "312");
  fileHolds(before);
  lookUpPlayer(call.term, records);
  EXPECT_TRUE(records.lookup.playedThisMonth);
  EXPECT_EQ(records.lookup.yourBestText, "312");
  EXPECT_EQ(records.lookup.monthBestText, "50 ") << "the month's highest game comes from the top ten";
}

// A file with no record of the current month is replaced by an empty one, be it old, missing,
// blank or unreadable. In both rows with a date, the date expected is that of the old file's last
// line: Ann's own 11-02-2026, then Bob Ray's 12-22-2025, although the caller is Ann.
TEST_F(Lookup, ANewMonthStartsTheFileEmpty) {
  struct Case {
    const char* name;
    std::string before;
    const char* lastPlayed;
    const char* monthBest;
  } cases[] = {
      {"last month",
       playerLine("Bob Ray", "11-28-2026", "87", "900") + playerLine("Ann Lee", "11-02-2026", "245", "500"),
       "11-02-2026", "245"},
      {"same month last year", playerLine("Bob Ray", "12-22-2025", "199", "900"), "12-22-2025", "199"},
      {"no file", "", "", ""},
      {"empty lines", "\r\n\r\n", "", ""},
      {"binary", std::string("\x00\x01\xff\xfe\x1b[2J\r\x7f\x80garbage\x00", 20), "", ""},
  };
  for (const auto& c : cases) {
    // An empty string stands for no file at all. The case before leaves an emptied file at this
    // path, so it has to be removed, or the lookup would meet an empty file instead of a missing
    // one.
    if (c.before.empty()) {
      std::remove(path.c_str());
    } else {
      fileHolds(c.before);
    }
    lookUpPlayer(call.term, records);
    EXPECT_EQ(file(), "") << c.name << ": no one has finished a game this month";
    // After a restart this flag is true even for a caller with no record, so it cannot be taken as
    // proof that one exists. Whether the caller may play hangs on the date.
    EXPECT_TRUE(records.lookup.playedThisMonth) << c.name;
    EXPECT_EQ(records.lookup.lastPlayedDate, c.lastPlayed) << c.name;
    EXPECT_EQ(records.lookup.yourBestText, "-0-") << c.name;
    EXPECT_EQ(records.lookup.monthBestText, c.monthBest) << c.name << ": taken before the restart";
  }
}

// The board draws from the lookup's texts, not from the file, which is already empty by now. It
// shows 245, the better game of Cy Young, though Bob Ray stands first with the larger total.
TEST_F(Lookup, TheBoardShowsLastMonthsBestGameAfterARestart) {
  fileHolds(playerLine("Bob Ray", "11-28-2026", "87", "900") + playerLine("Cy Young", "11-20-2026", "245", "500"));
  lookUpPlayer(call.term, records);
  drawBoardFrame(call.term, records.lookup);
  EXPECT_EQ(text(68, 18, 3), "245") << "the month's highest game";
  EXPECT_EQ(text(68, 22, 3), "-0-") << "the caller's high game";
}

// One damaged line must not pass for an old month and wipe the file. The first line in three of
// the rows has no usable date, yet a later line of this month is enough to keep everything. The
// false in the second row also shows that no restart took place, since a restart would set the
// flag.
TEST_F(Lookup, DamagedLinesInThisMonthsFileAreKept) {
  struct Case {
    const char* name;
    std::string before;
    bool played;
  } cases[] = {
      {"short first line", "Bob\r\n" + playerLine("Ann Lee", "12-20-2026", "120", "300"), true},
      {"empty first line", "\r\n" + playerLine("Cy Young", "12-20-2026", "120", "300"), false},
      {"non-numeric totals",
       playerLine("Bob Ray", "12-20-2026", "x", "lots") + playerLine("Ann Lee", "12-21-2026", "9", "9"), true},
      {"binary line", std::string("\x01\x02\xff\x00zz\r\n", 8) + playerLine("Ann Lee", "12-20-2026", "120", "300"),
       true},
  };
  for (const auto& c : cases) {
    fileHolds(c.before);
    lookUpPlayer(call.term, records);
    EXPECT_EQ(records.lookup.playedThisMonth, c.played) << c.name;
    EXPECT_EQ(file(), c.before) << c.name;
  }
}

// A game killed while it wrote the player file left its new file beside
// it. The next program that holds the file's lock removes it, whatever it
// then does: a call that ends at the menu, a bulletin. A file of a program
// still running stays.
TEST_F(Lookup, TheLeftoverOfAKilledGameGoesAtTheNextHolderOfTheLock) {
  // The child ends at once and is then waited for, which frees its process id; until then a
  // finished child still holds it. That gives the leftover a name whose number belongs to no
  // running program. _exit keeps the child from running the test program's own exit steps.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  int status = 0;
  ASSERT_TRUE(pc::waitForChild(gone, status));
  const std::string leftover = "tumbla.dat.new-" + std::to_string(gone) + "-0";
  // The parent of the test process is still running, so its id marks a file that must be left
  // alone.
  const std::string running = "tumbla.dat.new-" + std::to_string(::getppid()) + "-0";
  const struct {
    const char* who;
    std::function<void()> holdTheLock;
  } holders[] = {
      {"a call that ends at the menu", [&] { lookUpPlayer(call.term, records); }},
      {"a bulletin",
       [&] {
         TopTenTable top;
         readTopTen(t.dos, t.clock, path, top);
       }},
  };
  for (const auto& holder : holders) {
    const std::string month = playerLine("Bob Ray", "12-20-2026", "87", "300");
    fileHolds(month);
    // Both files are laid down again for each holder, because the one before has already removed
    // the leftover and the next would have nothing to prove.
    dir.write(leftover, "half a file");
    dir.write(running, "being written");
    holder.holdTheLock();
    EXPECT_FALSE(std::filesystem::exists(dir.file(leftover))) << holder.who;
    EXPECT_TRUE(std::filesystem::exists(dir.file(running))) << holder.who;
    EXPECT_EQ(file(), month) << holder.who;
  }
}

// --- one game a day ---

struct OncePerDay : ::testing::Test, RecordsFixture {
  // Runs the check; returns the exit code, or 1 when the game may start.
  int check() {
    // A refusal ends the program from inside the check with exit code 0, so a plain return has to
    // be given a code of its own, 1, to be told apart. The check judges by what lookUpPlayer left
    // in records, so the lookup must run first.
    return t.run([&] {
      if (checkOncePerDay(call.term, records)) throw pc::ProgramExit{1};
    });
  }
};

// Refusal needs both the caller's stored name and today's date on one record. The last row goes
// through the 22-character cut: "Abcdefghijklmno Pqrstuvwxyzabcd" is looked up as "Abcdefghijklmno
// Pqrstu", so a long name does not win a second game.
TEST_F(OncePerDay, OnlyARecordOfTodayRefuses) {
  struct Case {
    const char* name;
    std::string before;
    const char* first;
    const char* last;
    bool allowed;
  } cases[] = {
      {"found today", playerLine("Ann Lee", "12-22-2026", "120", "300"), "Ann", "Lee", false},
      {"found yesterday", playerLine("Ann Lee", "12-21-2026", "120", "300"), "Ann", "Lee", true},
      {"not found", playerLine("Bob Ray", "12-22-2026", "120", "300"), "Ann", "Lee", true},
      {"another player by case", playerLine("ANN LEE", "12-22-2026", "120", "300"), "Ann", "Lee", true},
      {"padded name found today", playerLine("Ann Lee", "12-22-2026", "120", "300"), "Ann  ", " Lee", false},
      {"long name found today", playerLine("Abcdefghijklmno Pqrstu", "12-22-2026", "120", "300"), "Abcdefghijklmno",
       "Pqrstuvwxyzabcd", false},
  };
  for (const auto& c : cases) {
    fileHolds(c.before);
    callerIs(c.first, c.last);
    lookUpPlayer(call.term, records);
    EXPECT_EQ(check(), c.allowed ? 1 : 0) << c.name;
  }
}

TEST_F(OncePerDay, TheRefusalShowsForFiveSecondsAndEndsTheCall) {
  fileHolds(playerLine("Ann Lee", "12-22-2026", "120", "300"));
  lookUpPlayer(call.term, records);
  // The time is taken after the lookup, so the difference covers the refusal alone.
  const auto before = t.clock.monotonicMs();
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(t.clock.monotonicMs() - before, 5000);
  EXPECT_EQ(text(25, 10, 30), "Sorry Ann but you may only    ");
  EXPECT_EQ(text(25, 11, 22), "play Tumbla ONCE a day");
  EXPECT_EQ(text(25, 12, 28), "Please try again tomorrow...");
  EXPECT_EQ(attr(25, 10), 0x0F);
  // The line starts in column 25, so "play " takes 25 to 29, the name starts at 30 and ONCE at 37.
  // The two checks catch a colour that starts late or runs on past the name.
  EXPECT_EQ(attr(30, 11), 0x0E);  // the game's name in yellow
  EXPECT_EQ(attr(37, 11), 0x0F);
  EXPECT_EQ(attr(25, 12), 0x09);
  EXPECT_EQ(text(1, 1, 80), std::string(80, ' '));
}

// The first caller of a month who leaves without finishing a game (E at
// the menu, a hang-up, the time limit) is not written in: the caller may
// come back and play that day; only a finished game closes the day.
TEST_F(OncePerDay, ACallerWhoRestartedTheMonthMayPlayUntilAGameIsFinished) {
  fileHolds(playerLine("Bob Ray", "11-28-2026", "87", "900"));
  lookUpPlayer(call.term, records);
  EXPECT_EQ(check(), 1);
  // The caller leaves at the menu and calls again the same day.
  lookUpPlayer(call.term, records);
  // The second lookup meets the file that the first one emptied. It holds no date of today, so the
  // check lets the caller through again.
  EXPECT_EQ(file(), "");
  EXPECT_EQ(check(), 1);
  // This time a game is finished: the next call that day is refused.
  game.card.grandTotal = 87;
  // An empty text from recordGame means that the game was recorded. From here on the file holds a
  // line for Ann Lee with today's date, which the next lookup picks up.
  EXPECT_EQ(recordGame(call.term, game.card, records), "");
  lookUpPlayer(call.term, records);
  EXPECT_EQ(records.lookup.lastPlayedDate, "12-22-2026");
  EXPECT_EQ(check(), 0);
  // The next day the game is open again.
  todayIs(12, 23, 2026);
  // The month is still the same, so the record is kept and found; only its date no longer equals
  // today's.
  lookUpPlayer(call.term, records);
  EXPECT_EQ(check(), 1);
}

// Here the month is already under way, so no restart happens. Two lookups by a caller who is not
// in the file must neither add a line nor change Bob Ray's.
TEST_F(OncePerDay, ANewCallerWithoutAFinishedGameMayComeBack) {
  fileHolds(playerLine("Bob Ray", "12-20-2026", "87", "300"));
  lookUpPlayer(call.term, records);
  EXPECT_EQ(check(), 1);
  lookUpPlayer(call.term, records);
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(file(), playerLine("Bob Ray", "12-20-2026", "87", "300"));
}

}  // namespace
}  // namespace tumbla
