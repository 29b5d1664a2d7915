// The top ten's rows, from the player file as it stands.
#include "game/records/top_ten_table.h"

#include "game/shell/drop_file_info.h"

namespace tumbla {

namespace {

// A field from the file as it may be shown: no control characters, and no
// longer than the room it has on the row.
std::string shown(std::string_view text, std::size_t room) { return shownName(text.substr(0, room)).str(); }

std::string nameColumns(const PlayerRecord& r) {
  std::string name = shown(r.playerName, player_columns::kNameWidth);
  name.resize(player_columns::kNameWidth, ' ');
  return name;
}

// A best game of four digits takes the blank after its three columns.
constexpr std::size_t kBestGameRoom = player_columns::kBestGameWidth + 1;
constexpr std::size_t kTotalRoom = 11;  // from column 68 to the row's end

}  // namespace

std::string thousandsText(std::string_view total) {
  if (total.empty() || total.find_first_not_of("0123456789") != std::string_view::npos) return std::string(total);
  std::string out;
  for (std::size_t i = 0; i < total.size(); ++i) {
    if (i > 0 && (total.size() - i) % 3 == 0) out += ',';
    out += total[i];
  }
  return out;
}

TopTenTable topTenTable(const PlayerTable& table) {
  TopTenTable top;
  for (std::size_t i = 0; i < top.rows.size(); ++i) {
    TopTenRow& row = top.rows[i];
    if (i >= table.size()) {
      row = {true, "Tumbla", "00-00-0000", "0", "0"};
      continue;
    }
    const PlayerRecord& r = table[i];
    row = {false, nameColumns(r), shown(r.lastPlayed, player_columns::kLastPlayedWidth),
           shown(r.bestGame, kBestGameRoom), shown(thousandsText(r.monthTotal), kTotalRoom)};
  }
  const PlayerRecord* best = bestGameRecord(table);
  top.highestGame = best != nullptr ? shown(best->bestGame, kBestGameRoom) : "0";
  top.highestBy = best != nullptr ? nameColumns(*best) : "Tumbla";
  return top;
}

}  // namespace tumbla
