// The plain-text bulletin: the top-ten screen's table without colours,
// each field in the column the screen shows it in.
//
//   row 1   Tumbla - Top Ten Scores
//   row 3   This Month's Highest Game: <best> Points By: <name>
//   row 5   column heads: Name 5, Last Played 27, High Game 51, Total 68
//   row 6   a rule
//   7-16    the ten ranks, right-aligned to column 3, and their rows
#include "game/records/bulletin.h"

namespace tumbla {

namespace {

// A line of blanks with `text` put at the 1-based column, over what was
// there, as the screen writes a field over its row.
void put(std::string& line, std::size_t col, std::string_view text) {
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
}

std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::string textBulletin(const TopTenTable& top) {
  std::string out;
  const auto line = [&](std::string text) { out += trimmed(text) + "\r\n"; };
  line("Tumbla - Top Ten Scores");
  line("");
  line("This Month's Highest Game: " + trimmed(top.highestGame) + " Points By: " + trimmed(top.highestBy));
  line("");
  std::string heads;
  put(heads, 5, "Name");
  put(heads, 27, "Last Played");
  put(heads, 51, "High Game");
  put(heads, 68, "Total");
  line(heads);
  line(std::string(78, '-'));
  int rank = 1;
  for (const TopTenRow& r : top.rows) {
    std::string row;
    const std::string number = std::to_string(rank++);
    put(row, 4 - number.size(), number);
    put(row, 5, r.name);
    put(row, 27, r.lastPlayed);
    put(row, 51, r.bestGame);
    put(row, 68, r.total);
    line(row);
  }
  return out;
}

}  // namespace tumbla
