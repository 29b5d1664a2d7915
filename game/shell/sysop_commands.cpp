/*
 * Handles the command-line work on the month's player file: checks the words given, then lists the
 * players, changes one, or empties the month. A run builds one Command, whose open() locks the
 * file and reads it into the table; the steps after that look at or change only that table, and
 * write() puts it back whole. Nothing on disk changes before write(), except that starting a new
 * month first saves a copy. Steps hand exit codes upward, zero meaning go on, so the first failure
 * ends the run with its own code.
 */
#include "game/shell/sysop_commands.h"

#include <cstdio>

#include "game/records/record_date.h"
#include "game/records/records.h"
#include "game/records/sysop_changes.h"
#include "game/records/top_ten.h"
#include "pc/bios/cp437.h"
#include "pc/dos/exit_codes.h"
#include "pc/dos/file_lock.h"
#include "pc/dos/file_replace.h"
#include "pc/host/system_log.h"

namespace tumbla {

namespace {

// The words after the option, as one name.
std::string nameOf(const std::vector<std::string>& params) {
  // Joins the words with one blank each, so --again John Smith and --again "John Smith" both give
  // "John Smith". With the option alone the result is empty, which runSysopCommand checks for.
  std::string name;
  for (std::size_t i = 1; i < params.size(); ++i) name += (i > 1 ? " " : "") + params[i];
  return name;
}

// A name from the file as a Linux terminal shows it.
std::string shown(std::string_view cp437) { return pc::cp437ToUtf8(storedName(cp437).view()); }

// Text as wide as the column or wider comes back whole, never cut, so a long name pushes the rest
// of its row to the right.
std::string padded(std::string text, std::size_t width, bool right = false) {
  // Padded by characters, not bytes: a name's letters may take two bytes.
  std::size_t length = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted. "José" is five bytes but
  // counts four, so a width of 24 adds 20 blanks.
  for (char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (length >= width) return text;
  const std::string blanks(width - length, ' ');
  return right ? blanks + text : text + blanks;
}

// One command's run: the desk, the locked file and its records.
struct Command {
  // Building a Command takes no lock yet; open() does that, and it must succeed before the table
  // is used or written.
  Command(SysopDesk& on, std::string playerFile) : desk(on), file(std::move(playerFile)), lock(on.dos) {}

  // Locks and reads the whole file; a file that cannot be read to its end
  // is never written back.
  int open(bool mayBeMissing) {
    const int error = lock.lockExisting(file);
    // A missing file is an error only for commands that need a player in it. For the others the
    // table stays empty and the flag tells this case from a file that exists but holds no records.
    if (error == pc::kFileNotFound) {
      missing = true;
      return mayBeMissing ? pc::kExitOk
                          : fail("no player file " + pc::hostPathForMessage(desk.dos, file) +
                                     ": no player has finished a game yet",
                                 kExitNoSuchPlayer);
    }
    if (error != pc::kDosOk)
      return fail(pc::failureText(desk.dos, "cannot read the player file", file), pc::kExitNoInput);
    std::string failure;
    if (readWholePlayerFile(desk.dos, file, table, failure) != pc::kDosOk) return fail(failure, pc::kExitNoInput);
    return pc::kExitOk;
  }
  int write() {
    if (writePlayerFile(desk.dos, file, table) == pc::kDosOk) return pc::kExitOk;
    return fail(pc::failureText(desk.dos, "cannot write the player file", file), pc::kExitCannotWrite);
  }
  // Reports and hands the code back, so a failing step can do both in one return statement.
  int fail(const std::string& line, int code) {
    desk.errors.report(line);
    return code;
  }
  int notFound(const std::string& name) {
    std::string line = "no player \"" + name + "\" in " + pc::hostPathForMessage(desk.dos, file);
    // The near match only improves the message. A name that differs in case is not acted on, so a
    // typing slip cannot change another player's record.
    if (const PlayerRecord* near = findNamedAnyCase(table, name)) {
      line += " (names are matched with their case: there is \"" + shown(near->playerName) + "\")";
    }
    return fail(line, kExitNoSuchPlayer);
  }
  void tell(const std::string& text) { desk.out(text + "\n"); }

  SysopDesk& desk;
  std::string file;
  pc::FileLock lock;
  PlayerTable table;
  bool missing = false;
};

int listPlayers(Command& c) {
  if (const int code = c.open(true)) return code;
  const std::string today = recordDate(c.desk.clock.date());
  const std::string where = pc::hostPathForMessage(c.desk.dos, c.file);
  if (c.table.empty()) {
    c.tell("No players this month (" + where + ").");
    return pc::kExitOk;
  }
  // Only the heading depends on this: last month's records are still listed, and the file is left
  // as it is.
  if (isNewMonth(c.table, today)) {
    c.tell("Last month's players (" + where + "): the month starts afresh at the next call.");
  } else {
    c.tell("This month's players (" + where + "), highest total first:");
  }
  c.tell("Rank  " + padded("Name", 24) + "Last Played  High Game       Total");
  int rank = 1;
  bool anyToday = false;
  // The rank is simply the record's place in the table; no sorting is done here, so equal totals
  // still get different ranks.
  for (const PlayerRecord& r : c.table) {
    anyToday = anyToday || r.lastPlayed == today;
    c.tell(padded(std::to_string(rank++), 4, true) + "  " + padded(shown(r.playerName), 24) +
           padded(pc::cp437ToUtf8(r.lastPlayed.view()), 10) + (r.lastPlayed == today ? " *" : "  ") +
           padded(std::to_string(bestGameValue(r)), 11, true) +
           padded(thousandsText(std::to_string(monthTotalValue(r))), 12, true));
  }
  if (anyToday) c.tell("* played today (tumbla --again NAME lets a player play once more today)");
  return pc::kExitOk;
}

int playAgain(Command& c, const std::string& name) {
  if (const int code = c.open(false)) return code;
  const std::string today = recordDate(c.desk.clock.date());
  PlayerRecord* r = findNamed(c.table, name);
  if (r == nullptr) return c.notFound(name);
  const std::string who = shown(r->playerName);
  // Only a real change goes on to write(); a player who has not played today leaves the file
  // untouched and the command still succeeds.
  switch (letPlayAgain(c.table, name, today)) {
    case Change::unchanged:
      c.tell(who + " has not played today and may play.");
      return pc::kExitOk;
    case Change::notFound:
      return c.notFound(name);
    case Change::done:
      break;
  }
  if (const int code = c.write()) return code;
  c.tell(who + " may play once more today.");
  return pc::kExitOk;
}

int remove(Command& c, const std::string& name) {
  if (const int code = c.open(false)) return code;
  const PlayerRecord* r = findNamed(c.table, name);
  if (r == nullptr) return c.notFound(name);
  // The name is copied before the removal because r points into the table, and the pointer must
  // not be used once the record is gone.
  const std::string who = shown(r->playerName);
  removePlayer(c.table, name);
  if (const int code = c.write()) return code;
  c.tell(who + " is no longer in this month's players.");
  return pc::kExitOk;
}

// The old file's bytes go to a file of their own beside it, named for the
// moment they were put aside, before the month's file is emptied; neither
// step replaces a file that holds something else.
int newMonth(Command& c) {
  if (const int code = c.open(true)) return code;
  if (c.missing) {
    c.tell("No player file yet: the month is fresh.");
    return pc::kExitOk;
  }
  const pc::DosDate d = c.desk.clock.date();
  const pc::DosTime t = c.desk.clock.time();
  const std::string stamp = std::to_string(d.year) + twoDigits(d.month) + twoDigits(d.day) + "-" + twoDigits(t.hour) +
                            twoDigits(t.minute) + twoDigits(t.second);
  std::string kept = "tumbla-" + stamp + ".dat";
  // The plain name is tried first, then -2, -3 and so on up to -99. If that one exists too, n
  // reaches 100 and the command gives up with nothing written.
  for (int n = 2; pc::fileExists(c.desk.dos, kept); ++n) {
    if (n > 99)
      return c.fail("cannot keep the old player file: too many named tumbla-" + stamp + "-*.dat", pc::kExitCannotWrite);
    kept = "tumbla-" + stamp + "-" + std::to_string(n) + ".dat";
  }
  // The bytes as they stand, not the records read: nothing of the old
  // file is lost, whatever it holds.
  std::string bytes;
  {
    // The block ends the reader's life before the month's file is rewritten below.
    pc::BinaryReader in(c.desk.dos);
    if (in.open(c.file) != pc::kDosOk) {
      return c.fail(pc::failureText(c.desk.dos, "cannot read the player file", c.file), pc::kExitNoInput);
    }
    char buffer[65536];
    // A read may return less than the buffer holds, so only the count got is appended; a count of
    // zero marks the end of the file.
    for (std::size_t got = 0;;) {
      if (in.readSome(buffer, sizeof buffer, got) != pc::kDosOk) {
        return c.fail(pc::failureText(c.desk.dos, "cannot read the player file", c.file), pc::kExitNoInput);
      }
      if (got == 0) break;
      bytes.append(buffer, got);
    }
  }
  if (pc::replaceFile(c.desk.dos, kept, bytes) != pc::kDosOk) {
    return c.fail(pc::failureText(c.desk.dos, "cannot keep the old player file as", kept), pc::kExitCannotWrite);
  }
  // Reached only once the copy is stored. Should the write below fail, the copy stays on disk, as
  // nothing here removes it.
  c.table.clear();
  if (const int code = c.write()) return code;
  c.tell("The month starts afresh; the old player file is kept as " + pc::hostPathForMessage(c.desk.dos, kept) + ".");
  return pc::kExitOk;
}

}  // namespace

// Matches the whole word, case included. A new command needs its word here and its own branch in
// runSysopCommand.
bool isSysopCommand(std::string_view word) {
  return word == "--players" || word == "--again" || word == "--remove" || word == "--new-month";
}

int runSysopCommand(const std::vector<std::string>& params, SysopDesk& desk) {
  // An empty list makes at() throw, so the caller must pass at least the option.
  const std::string& option = params.at(0);
  const bool takesName = option == "--again" || option == "--remove";
  const std::string name = nameOf(params);
  // A name is judged in its stored form, so one that comes out empty there is refused as well. The
  // other two options accept no further words: --players now is a usage error.
  if (takesName ? storedName(name).size() == 0 : params.size() != 1) {
    desk.errors.report("wrong command line: " + (takesName ? "tumbla " + option + " NAME" : "tumbla " + option) +
                       ", run in the door's directory (tumbla --help shows it)");
    return pc::kExitUsage;
  }
  Command c(desk, Records{}.playerFile);
  if (option == "--players") return listPlayers(c);
  if (option == "--again") return playAgain(c, name);
  if (option == "--remove") return remove(c, name);
  // Any option not matched above ends here and empties the month, so callers must first check the
  // word with isSysopCommand.
  return newMonth(c);
}

int runSysopCommand(const std::vector<std::string>& params) {
  pc::Dos dos;
  dos.setCurrentDirectory(pc::workingDirectory());
  pc::HostClock clock;
  pc::ErrorReport errors(clock, dos);
  errors.setProgram("tumbla");
  // No error log: the sysop reads the line on the terminal, and a log this
  // command made (run as root) could keep the door from writing its own.
  errors.setSystemLog(pc::systemLogSink("tumbla"));
  // The desk keeps references to the locals above, which outlive the call. The text is written by
  // length because a string_view need not end in a zero, and flushed each time so that it keeps
  // its order with the lines on stderr.
  SysopDesk desk{dos, clock, errors, [](std::string_view text) {
                   std::fwrite(text.data(), 1, text.size(), stdout);
                   std::fflush(stdout);
                 }};
  return runSysopCommand(params, desk);
}

}  // namespace tumbla
