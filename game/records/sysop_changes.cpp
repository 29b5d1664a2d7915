/*
 * Finds a player in the in-memory table by a typed name, then sets the last-played date back or
 * erases the record. Both changes go through findNamed, which tries the name as typed and then its
 * code page 437 form. The table changes in place, and the Change result tells whether it did.
 */
#include "game/records/sysop_changes.h"

#include <algorithm>

#include "game/records/record_date.h"
#include "pc/bios/cp437.h"

namespace tumbla {

namespace {

// A name typed on a Linux terminal (UTF-8) in code page 437, when every
// character has a code page 437 form and at least one is not ASCII; else
// empty.
std::string utf8AsCp437(std::string_view text) {
  std::string out;
  bool beyondAscii = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return {};
    // Keeps the lead byte's payload bits: for C3 A9 the mask is 1F, leaving 3, and the next byte
    // makes it E9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return {};
      code = (code << 6) | (next & 0x3F);
    }
    i += length;
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    const int byte = pc::unicodeToCp437(code);
    if (byte < 0) return {};
    out += static_cast<char>(byte);
    beyondAscii = true;
  }
  // Plain ASCII gives empty, as the caller's first key already covers it.
  return beyondAscii ? out : std::string();
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

PlayerRecord* findNamed(PlayerTable& table, std::string_view name) {
  for (const std::string& key : {storedName(name).str(), storedName(utf8AsCp437(name)).str()}) {
    // An empty key would match a record whose name columns are blank.
    if (key.empty()) continue;
    for (PlayerRecord& r : table) {
      if (r.playerName == key) return &r;
    }
  }
  return nullptr;
}

const PlayerRecord* findNamedAnyCase(const PlayerTable& table, std::string_view name) {
  for (const std::string& key : {storedName(name).str(), storedName(utf8AsCp437(name)).str()}) {
    if (key.empty()) continue;
    for (const PlayerRecord& r : table) {
      if (sameIgnoringCase(r.playerName.view(), key)) return &r;
    }
  }
  return nullptr;
}

std::string dayBeforeInMonth(std::string_view today) {
  if (today.size() < 10) return std::string(today);
  const int day = (today[3] - '0') * 10 + (today[4] - '0');
  // 05-15 becomes 05-14, and 05-01 becomes 05-00, which sameMonth still accepts because it ignores
  // the day.
  return std::string(today.substr(0, 3)) + twoDigits(day > 1 ? day - 1 : 0) + std::string(today.substr(5));
}

Change letPlayAgain(PlayerTable& table, std::string_view name, std::string_view today) {
  PlayerRecord* r = findNamed(table, name);
  if (r == nullptr) return Change::notFound;
  // A second call on the same day ends here, so the date moves back only once.
  if (r->lastPlayed != today) return Change::unchanged;
  r->lastPlayed = dayBeforeInMonth(today);
  return Change::done;
}

Change removePlayer(PlayerTable& table, std::string_view name) {
  const PlayerRecord* r = findNamed(table, name);
  if (r == nullptr) return Change::notFound;
  // The pointer's distance from the table's start is the record's index; erasing shifts later
  // records up in order.
  table.erase(table.begin() + (r - table.data()));
  return Change::done;
}

}  // namespace tumbla
