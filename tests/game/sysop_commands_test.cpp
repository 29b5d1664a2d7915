// The sysop's commands on the month's player file: each change is made
// whole or not at all, names are matched as the game matches a caller, and
// the game's own once-a-day check agrees with what --again did.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/records/sysop_changes.h"
#include "game/shell/sysop_commands.h"
#include "pc/dos/exit_codes.h"
#include "records_fixture.h"

namespace tumbla {
namespace {

using testing::playerLine;

// This line is 51 bytes long: 24 for the name, 10 for the date, 5 blanks, 3 for the best game, 2
// blanks, 5 for the total and 2 for CR LF. The Ctrl-Z test below relies on that length.
const std::string kAnn = playerLine("Ann Lee", "12-22-2026", "87", "12345");
const std::string kBob = playerLine("Bob Ray", "12-21-2026", "245", "1234");
// The byte 0x82 is é in code page 437. It takes one column, as a letter does, so the date still
// starts at column 24.
const std::string kRene = playerLine("Ren\x82 Roy", "12-22-2026", "9", "9");
// The records stand by falling total, 12345, 1234 and 9, which is also the order the player list
// shows.
const std::string kMonth = kAnn + kBob + kRene;

struct SysopCommand : ::testing::Test, testing::RecordsFixture {
  // The clock is set to the second, because the name of a kept month is made from it: 03:04:05 on
  // this day gives 20261222-030405. The empty stderr handler keeps expected errors out of the test
  // output, while reported() still returns them.
  SysopCommand() {
    t.clock.set(2026, 12, 22, 3, 4, 5);
    t.pc.errors().setProgram("tumbla");
    t.pc.errors().setStderr([](std::string_view) {});
  }
  // What the command says is cleared before each run, but the error report is not. A test with
  // several runs must therefore note the report's length first and look only at what was added.
  int run(const std::vector<std::string>& params) {
    told.clear();
    SysopDesk desk{t.dos, t.clock, t.pc.errors(), [this](std::string_view text) { told += text; }};
    return runSysopCommand(params, desk);
  }
  std::string reported() { return t.pc.errors().reported(); }
  std::string told;
};

TEST_F(SysopCommand, AgainTakesTheDateBackWithinTheMonthAndTheGameLetsThePlayerIn) {
  struct Case {
    const char* what;
    std::vector<std::string> params;
    int day;
    // The file before and after the command. Only the date of the one record may differ; best
    // game, total and order stay.
    std::string file, after;
  } cases[] = {
      {"one word",
       {"--again", "Ann Lee"},
       22,
       kMonth,
       playerLine("Ann Lee", "12-21-2026", "87", "12345") + kBob + kRene},
      {"several words, extra blanks",
       {"--again", "Ann", " Lee "},
       22,
       kMonth,
       playerLine("Ann Lee", "12-21-2026", "87", "12345") + kBob + kRene},
      // On the 1st the day before is last month's: the file would start
      // afresh at the next call and lose the day's game.
      {"on the 1st",
       {"--again", "Ann Lee"},
       1,
       playerLine("Ann Lee", "12-01-2026", "87", "87"),
       playerLine("Ann Lee", "12-00-2026", "87", "87")},
  };
  for (const auto& c : cases) {
    fileHolds(c.file);
    // Both clock settings are needed. todayIs also has the terminal read the date, which the
    // game's own check uses later, and the next line then puts back the early hour of the day for
    // the command.
    todayIs(12, c.day, 2026);
    t.clock.set(2026, 12, c.day, 3, 4, 5);
    EXPECT_EQ(run(c.params), pc::kExitOk) << c.what << reported();
    EXPECT_EQ(file(), c.after) << c.what;
    // The name is told without the extra blanks: "Ann" and " Lee " are joined and trimmed to "Ann
    // Lee".
    EXPECT_EQ(told, "Ann Lee may play once more today.\n") << c.what;
    // The game's own look at the file: Ann may play, and the month stands.
    EXPECT_EQ(lookUpPlayer(call.term, records), "") << c.what;
    // The game must accept the player and leave the file alone. For the 1st the date reads
    // 12-00-2026, which is not today but still in the month, so nothing is started afresh.
    EXPECT_TRUE(checkOncePerDay(call.term, records)) << c.what;
    EXPECT_EQ(file(), c.after) << c.what << ": not started afresh";
  }
}

TEST_F(SysopCommand, NamesAreMatchedAsTheGameMatchesThem) {
  struct Case {
    const char* what;
    std::string name;
    int code;
    std::string after;
    // Success is told on the desk's output and failure goes to the error report, so the exit code
    // decides below which of the two is searched for this text.
    const char* said;
  } cases[] = {
      {"typed in UTF-8, kept in code page 437", "René Roy", 0,
       kAnn + kBob + playerLine("Ren\x82 Roy", "12-21-2026", "9", "9"), "René Roy may play once more today.\n"},
      {"another case is another player", "ann lee", kExitNoSuchPlayer, kMonth,
       "no player \"ann lee\" in DIR/tumbla.dat (names are matched with their case: there is \"Ann Lee\")"},
      {"not in the file", "Cy Young", kExitNoSuchPlayer, kMonth, "no player \"Cy Young\" in DIR/tumbla.dat\n"},
      {"has not played today", "Bob Ray", 0, kMonth, "Bob Ray has not played today and may play.\n"},
  };
  for (const auto& c : cases) {
    fileHolds(kMonth);
    t.pc.errors().setStderr([](std::string_view) {});
    // Earlier cases have already added their errors to the report, so the search starts behind
    // them.
    const std::size_t before = reported().size();
    EXPECT_EQ(run({"--again", c.name}), c.code) << c.what;
    EXPECT_EQ(file(), c.after) << c.what;
    std::string said = c.said;
    if (const std::size_t at = said.find("DIR"); at != std::string::npos) said.replace(at, 3, dir.path());
    const std::string shown = c.code == 0 ? told : reported().substr(before);
    EXPECT_NE(shown.find(said), std::string::npos) << c.what << ": " << shown;
  }
}

TEST_F(SysopCommand, RemoveTakesOneRecordOutAndKeepsTheOrder) {
  fileHolds(kMonth);
  EXPECT_EQ(run({"--remove", "Bob", "Ray"}), pc::kExitOk);
  EXPECT_EQ(file(), kAnn + kRene);
  EXPECT_EQ(told, "Bob Ray is no longer in this month's players.\n");
  // A second removal finds no such player and must leave the file as the first one left it.
  EXPECT_EQ(run({"--remove", "Bob Ray"}), kExitNoSuchPlayer);
  EXPECT_EQ(file(), kAnn + kRene);
}

TEST_F(SysopCommand, NewMonthKeepsTheOldBytesBesideAndNeverOverwritesThem) {
  // The extra line fits no record, yet the kept copy must hold it too: the old file is kept by its
  // bytes and not rebuilt from the records that could be read.
  const std::string odd = kMonth + "a line that is no record\r\n";
  fileHolds(odd);
  EXPECT_EQ(run({"--new-month"}), pc::kExitOk) << reported();
  EXPECT_EQ(dir.read("tumbla-20261222-030405.dat"), odd);
  EXPECT_EQ(file(), "");
  // Reading the file as empty does not prove that it is there, so its existence is checked
  // separately.
  EXPECT_TRUE(std::filesystem::exists(path));
  // Again in the same second: a name of its own, the first one kept.
  fileHolds(kAnn);
  // The clock has not moved, so the stamped name is already taken and the second copy gets -2
  // added.
  EXPECT_EQ(run({"--new-month"}), pc::kExitOk);
  EXPECT_EQ(dir.read("tumbla-20261222-030405.dat"), odd);
  EXPECT_EQ(dir.read("tumbla-20261222-030405-2.dat"), kAnn);
  // The next caller starts the month as in a month's first call.
  EXPECT_EQ(lookUpPlayer(call.term, records), "");
  EXPECT_TRUE(checkOncePerDay(call.term, records));
}

TEST_F(SysopCommand, PlayersListsTheMonthAndSaysWhoPlayedToday) {
  fileHolds(kMonth);
  EXPECT_EQ(run({"--players"}), pc::kExitOk);
  // The star marks a date equal to the clock's day. The é is told in UTF-8 although the file holds
  // it as one byte of code page 437, and totals get a comma at the thousands.
  EXPECT_EQ(told, "This month's players (" + path +
                      "), highest total first:\n"
                      "Rank  Name                    Last Played  High Game       Total\n"
                      "   1  Ann Lee                 12-22-2026 *         87      12,345\n"
                      "   2  Bob Ray                 12-21-2026          245       1,234\n"
                      "   3  René Roy                12-22-2026 *          9           9\n"
                      "* played today (tumbla --again NAME lets a player play once more today)\n");
  // A record from November, seen in December, changes the heading to last month's; only that first
  // line is compared.
  fileHolds(playerLine("Ann Lee", "11-30-2026", "87", "87"));
  EXPECT_EQ(run({"--players"}), pc::kExitOk);
  EXPECT_EQ(told.substr(0, told.find('\n')),
            "Last month's players (" + path + "): the month starts afresh at the next call.");
  std::filesystem::remove(path);
  EXPECT_EQ(run({"--players"}), pc::kExitOk);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a list creates nothing";
}

// A file that cannot be read to its end, or cannot be replaced, stays as
// it was, byte for byte; a wrong command line changes nothing.
TEST_F(SysopCommand, AFailureLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> params;
    std::string file;
    // Op::count stands for no fault here: these cases fail through the file's content or the
    // command line alone.
    pc::Dos::Op fault;
    int code;
    const char* named;
  } cases[] = {
      {"a Ctrl-Z before the last line",
       {"--remove", "Bob Ray"},
       kAnn + "\x1a" + kBob,
       pc::Dos::Op::count,
       pc::kExitNoInput,
       "a Ctrl-Z (0x1A) at byte 51"},
      {"a read error",
       {"--again", "Ann Lee"},
       kMonth,
       pc::Dos::Op::read,
       pc::kExitNoInput,
       "cannot read the player file"},
      {"the disk full",
       {"--remove", "Bob Ray"},
       kMonth,
       pc::Dos::Op::write,
       pc::kExitCannotWrite,
       "cannot write the player file"},
      {"the old file cannot be kept",
       {"--new-month"},
       kMonth,
       pc::Dos::Op::write,
       pc::kExitCannotWrite,
       "cannot keep the old player file as"},
      {"a name missing",
       {"--again"},
       kMonth,
       pc::Dos::Op::count,
       pc::kExitUsage,
       "wrong command line: tumbla --again NAME"},
      {"a word too many",
       {"--new-month", "now"},
       kMonth,
       pc::Dos::Op::count,
       pc::kExitUsage,
       "wrong command line: tumbla --new-month,"},
  };
  for (const auto& c : cases) {
    fileHolds(c.file);
    // The fault is set once the file is in place and hits the next operation of its kind. A read
    // fails with EIO and a write with ENOSPC, the error of a full disk. In the Ctrl-Z case no
    // fault is set: the byte follows the 51 bytes of the first record, so its offset, counted from
    // 0, is 51.
    if (c.fault != pc::Dos::Op::count)
      t.dos.failNext(c.fault, c.fault == pc::Dos::Op::read ? pc::kReadFault : pc::kWriteFailed,
                     c.fault == pc::Dos::Op::read ? EIO : ENOSPC);
    const std::size_t before = reported().size();
    EXPECT_EQ(run(c.params), c.code) << c.what;
    EXPECT_EQ(file(), c.file) << c.what;
    EXPECT_NE(reported().substr(before).find(c.named), std::string::npos) << c.what << ": " << reported();
    // A replacement or a copy begun before the failure must be gone as well, so the directory may
    // hold nothing but the player file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename();
      EXPECT_EQ(name, "tumbla.dat") << c.what << ": left beside it";
    }
  }
}

TEST(SysopChanges, TheDayBeforeStaysInTheMonth) {
  // The day falls by one and keeps its two digits, 10 giving 09. From the 1st it becomes 00
  // instead of going back to February, which keeps sameMonth true.
  const std::pair<const char*, const char*> cases[] = {
      {"12-22-2026", "12-21-2026"}, {"12-10-2026", "12-09-2026"}, {"03-01-2027", "03-00-2027"}};
  for (const auto& [today, before] : cases) {
    EXPECT_EQ(dayBeforeInMonth(today), before);
    EXPECT_TRUE(sameMonth(before, today)) << today;
  }
}

}  // namespace
}  // namespace tumbla
