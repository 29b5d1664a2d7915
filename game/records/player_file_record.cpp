// One line of the player file, read and written column by column.
#include <algorithm>
#include <string>

#include "game/records/player_file.h"

namespace tumbla {

namespace {

using namespace player_columns;

std::string_view columns(std::string_view line, std::size_t first, std::size_t width) {
  return line.substr(std::min(first - 1, line.size()), width);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// `text` cut or blank-filled to `width`.
std::string field(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

PlayerRecord parseRecord(std::string_view line) {
  PlayerRecord r;
  // The name is what stands before the first two blanks in a row.
  const std::string_view nameColumns = columns(line, kName, kNameWidth);
  const std::size_t twoBlanks = nameColumns.find("  ");
  std::string_view name = nameColumns.substr(0, twoBlanks);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  r.playerName = name;
  r.lastPlayed = columns(line, kLastPlayed, kLastPlayedWidth);
  // Three columns, or four when a best game of four digits took the first
  // of the two blanks after it.
  const std::string_view best = columns(line, kBestGame, kBestGameWidth);
  const std::string_view wide = columns(line, kBestGame, kBestGameWidth + 1);
  r.bestGame = allDigits(wide) && wide.size() == kBestGameWidth + 1 ? wide : best;
  // The total runs to the end of the line, so a long one is kept whole.
  std::string_view total = line.substr(std::min(kMonthTotal - 1, line.size()));
  while (!total.empty() && total.back() == ' ') total.remove_suffix(1);
  r.monthTotal = total;
  return r;
}

std::string recordLine(const PlayerRecord& r) {
  std::string line;
  line += field(r.playerName, kNameWidth);
  line += field(r.lastPlayed, kLastPlayedWidth);
  line += "     ";
  line += field(r.bestGame, std::max(kBestGameWidth, std::min<std::size_t>(r.bestGame.size(), kBestGameWidth + 1)));
  line.resize(kMonthTotal - 1, ' ');  // two blanks, or one after a four-digit best game
  line += r.monthTotal.view();
  return line;
}

void writeRecord(std::string& file, const PlayerRecord& record) {
  file += recordLine(record);
  file += "\r\n";
}

PlayerRecord makeRecord(std::string_view name, std::string_view lastPlayed, long bestGame, long monthTotal) {
  PlayerRecord r;
  r.playerName = name;
  r.lastPlayed = lastPlayed;
  const std::string best = std::to_string(std::clamp(bestGame, 0L, kMaxBestGame));
  r.bestGame = field(best, std::max(best.size(), kBestGameWidth));
  r.monthTotal = std::to_string(std::clamp(monthTotal, 0L, kMaxMonthTotal));
  return r;
}

long fieldValue(std::string_view text) {
  text = trimBlanks(text);
  return allDigits(text) ? pc::decimalOrZero(text) : 0;
}

CountedString storedName(std::string_view fullName) {
  std::string name;
  for (char c : fullName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = ' ';
    if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += c;
  }
  if (name.size() > kStoredNameLength) name.resize(kStoredNameLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool sameMonth(std::string_view date, std::string_view today) {
  if (date.size() < 10 || today.size() < 10) return false;
  return date.substr(0, 2) == today.substr(0, 2) && date.substr(6, 4) == today.substr(6, 4);
}

}  // namespace tumbla
