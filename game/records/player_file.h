#pragma once
// The player file "tumbla.dat": the players of one month, one line each, in
// order of month total, highest first. A line has fixed columns:
//
//   1-24   full name, blanks up to column 24
//   25-34  last played, MM-DD-YYYY
//   35-39  five blanks
//   40-42  best game, left-aligned, blank-filled
//   43-44  two blanks
//   45-    month total; the line ends after it
//
// A best game of four digits takes column 43 as well, leaving one blank
// before the total, and a total of more than five digits runs on past
// column 49: both still read back as they were written.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/counted_string.h"
#include "pc/dos/file_replace.h"
#include "pc/dos/files.h"

namespace tumbla {

using pc::CountedString;

namespace player_columns {  // 1-based, as in the layout above
constexpr std::size_t kName = 1, kNameWidth = 24;
constexpr std::size_t kLastPlayed = 25, kLastPlayedWidth = 10;
constexpr std::size_t kBestGame = 40, kBestGameWidth = 3;
constexpr std::size_t kMonthTotal = 45;
}  // namespace player_columns

// The longest name stored: a name must be followed by two blanks within the
// name columns to be found again.
constexpr std::size_t kStoredNameLength = 22;
constexpr long kMaxBestGame = 9999;         // four digits and a blank before the total
constexpr long kMaxMonthTotal = 999999999;  // what every reader still takes as a number

struct PlayerRecord {
  CountedString playerName;  // up to 24 characters
  CountedString lastPlayed;  // MM-DD-YYYY
  CountedString bestGame;    // as stored, blanks included ("0  ")
  CountedString monthTotal;  // as stored
};

using PlayerTable = std::vector<PlayerRecord>;

PlayerRecord parseRecord(std::string_view line);
// The line of a record, without its CR LF.
std::string recordLine(const PlayerRecord& record);
// Appends the record's line and its CR LF to the image of a file.
void writeRecord(std::string& file, const PlayerRecord& record);

// A record of numbers: the best game left-aligned in its columns.
PlayerRecord makeRecord(std::string_view name, std::string_view lastPlayed, long bestGame, long monthTotal);

// A field's number: blanks before and after are ignored; a field that holds
// anything but digits, or nothing, counts as 0.
long fieldValue(std::string_view field);
inline long bestGameValue(const PlayerRecord& r) { return fieldValue(r.bestGame); }
inline long monthTotalValue(const PlayerRecord& r) { return fieldValue(r.monthTotal); }

// A caller's full name as the file keeps it: control characters become
// blanks, runs of blanks one blank, no blank at either end, at most
// kStoredNameLength characters. Every caller is found again under it.
CountedString storedName(std::string_view fullName);

// Whether a MM-DD-YYYY date lies in the same month of the same year as today.
bool sameMonth(std::string_view date, std::string_view today);

// The first record of the player, or null.
const PlayerRecord* findPlayer(const PlayerTable& table, std::string_view storedName);
// A file that holds no record of today's month is last month's (or none):
// the month starts afresh.
bool isNewMonth(const PlayerTable& table, std::string_view today);
// Among the first ten records (the month's top ten), the first from the top
// with the highest best game, or null.
const PlayerRecord* bestGameRecord(const PlayerTable& table);

// The whole file, line by line; a missing file reads as empty. A line
// whose fields are all blank is not a record. Unlike a drop file, the
// player file has no end-of-text mark: a Ctrl-Z (0x1A) is its end only
// when nothing but line ends follows it.
//
// A file that cannot be read to its end (an I/O error, a file that cannot
// be read at all, a Ctrl-Z before its last line) is an error: `failure`
// then says why, with the byte offset, and the table must not be written
// back, or the records past that point would be lost.
int readWholePlayerFile(const pc::Dos& dos, std::string_view path, PlayerTable& table, std::string& failure);
// The same for a reader that only shows the records it could read.
PlayerTable readPlayerFile(const pc::Dos& dos, std::string_view path);
// The first `count` records (the month's top ten): the rest is not read.
PlayerTable readFirstRecords(const pc::Dos& dos, std::string_view path, std::size_t count);

// The file record by record, in file order, for a month of any size: a
// record costs its time and no memory once it is past. `each` returns
// false to stop there (no error). Errors as readWholePlayerFile.
using RecordVisitor = std::function<bool(const PlayerRecord&)>;
int readPlayerRecords(const pc::Dos& dos, std::string_view path, const RecordVisitor& each, std::string& failure);

// The new file written record by record beside the old one, and put in its
// place whole by commit(); the old file stays when anything fails.
class PlayerFileWriter {
 public:
  explicit PlayerFileWriter(const pc::Dos& dos) : out_(dos) {}
  int begin(std::string_view path);
  void add(const PlayerRecord& record);
  int commit();

 private:
  pc::FileReplacement out_;
  std::string buffer_;
};
// Replaces the file by the table in one step; the old file stays when the
// new one cannot be written.
int writePlayerFile(const pc::Dos& dos, std::string_view path, const PlayerTable& table);

}  // namespace tumbla
