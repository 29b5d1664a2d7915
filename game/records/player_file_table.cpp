// The player file as a whole: read into a table, searched, replaced.
#include "game/records/player_file.h"

namespace tumbla {

// Loads player records through readPlayerRecords into a table in file order, searches it and
// writes it back through PlayerFileWriter; the searches return pointers into the caller's table,
// good only until it changes.
const PlayerRecord* findPlayer(const PlayerTable& table, std::string_view name) {
  for (const PlayerRecord& r : table) {
    if (r.playerName == name) return &r;
  }
  return nullptr;
}

// An empty table counts as a new month.
bool isNewMonth(const PlayerTable& table, std::string_view today) {
  for (const PlayerRecord& r : table) {
    if (sameMonth(r.lastPlayed, today)) return false;
  }
  return true;
}

const PlayerRecord* bestGameRecord(const PlayerTable& table) {
  const PlayerRecord* best = nullptr;
  for (std::size_t i = 0; i < table.size() && i < 10; ++i) {
    // Strictly greater, so the earlier record keeps a tie: with 250, 310, 310 the second one is
    // returned.
    if (best == nullptr || bestGameValue(table[i]) > bestGameValue(*best)) best = &table[i];
  }
  return best;
}

int readWholePlayerFile(const pc::Dos& dos, std::string_view path, PlayerTable& table, std::string& failure) {
  table.clear();
  return readPlayerRecords(
      dos, path,
      [&table](const PlayerRecord& r) {
        table.push_back(r);
        return true;
      },
      failure);
}

PlayerTable readPlayerFile(const pc::Dos& dos, std::string_view path) {
  PlayerTable table;
  std::string failure;
  // The error is dropped: after a failed read the table holds just the records that came before
  // it.
  readWholePlayerFile(dos, path, table, failure);
  return table;
}

PlayerTable readFirstRecords(const pc::Dos& dos, std::string_view path, std::size_t count) {
  PlayerTable table;
  std::string failure;
  // The visitor below adds a record before it compares, so a count of 0 would still yield one.
  if (count == 0) return table;
  readPlayerRecords(
      dos, path,
      [&table, count](const PlayerRecord& r) {
        table.push_back(r);
        return table.size() < count;
      },
      failure);
  return table;
}

int writePlayerFile(const pc::Dos& dos, std::string_view path, const PlayerTable& table) {
  PlayerFileWriter out(dos);
  if (int error = out.begin(path)) return error;
  for (const PlayerRecord& r : table) out.add(r);
  return out.commit();
}

}  // namespace tumbla
