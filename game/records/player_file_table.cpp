// The player file as a whole: read into a table, searched, replaced.
#include "game/records/player_file.h"
#include "pc/dos/file_replace.h"

namespace tumbla {

namespace {

bool isBlank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

const PlayerRecord* findPlayer(const PlayerTable& table, std::string_view name) {
  for (const PlayerRecord& r : table) {
    if (r.playerName == name) return &r;
  }
  return nullptr;
}

bool isNewMonth(const PlayerTable& table, std::string_view today) {
  for (const PlayerRecord& r : table) {
    if (sameMonth(r.lastPlayed, today)) return false;
  }
  return true;
}

const PlayerRecord* bestGameRecord(const PlayerTable& table) {
  const PlayerRecord* best = nullptr;
  for (std::size_t i = 0; i < table.size() && i < 10; ++i) {
    if (best == nullptr || bestGameValue(table[i]) > bestGameValue(*best)) best = &table[i];
  }
  return best;
}

PlayerTable readPlayerFile(const pc::Dos& dos, std::string_view path) {
  PlayerTable table;
  pc::TextReader in(dos);
  if (in.open(path) != pc::kDosOk) return table;
  while (!in.atEnd()) {
    const PlayerRecord r = parseRecord(in.readLine());
    if (isBlank(r.playerName) && isBlank(r.lastPlayed) && isBlank(r.bestGame) && isBlank(r.monthTotal)) continue;
    table.push_back(r);
  }
  return table;
}

int writePlayerFile(const pc::Dos& dos, std::string_view path, const PlayerTable& table) {
  std::string file;
  for (const PlayerRecord& r : table) writeRecord(file, r);
  return pc::replaceFile(dos, path, file);
}

}  // namespace tumbla
