// The HTML bulletin: a small page for the BBS's web site. No scripts;
// every text from the player file is mapped from code page 437 to UTF-8
// and escaped, so a name can only ever show as text.
#include "game/records/bulletin.h"
#include "pc/bios/cp437.h"

namespace tumbla {

namespace {

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A blank field has to return here, because substr throws when it is given npos as its start.
  if (first == std::string_view::npos) return {};
  // For "  Ann " the first character kept is at 2 and the last at 4, so the length is 4 - 2 + 1 =
  // 3.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string escaped(std::string_view cp437) {
  std::string out;
  // Escaping comes after the conversion and looks at single bytes. That is sound in UTF-8, where
  // the bytes of a longer character are all 0x80 or above and match none of these cases. Output is
  // not scanned again, so the & of an added entity stays as it is.
  for (char c : pc::cp437ToUtf8(trimmed(cp437))) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The class names best, rank and empty must match those htmlBulletin writes, and the charset must
// match the UTF-8 that escaped produces.
constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>Tumbla - Top Ten Scores</title>\n"
    "<style>\n"
    "body { background: #000; color: #aaa; font-family: monospace; }\n"
    "h1 { color: #5ff; } th { color: #5ff; text-align: left; padding-right: 2em; }\n"
    "td { color: #fff; padding-right: 2em; } td.rank { color: #5f5; text-align: right; }\n"
    "tr.empty td { color: #555; } .best { color: #ff5; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>Tumbla - Top Ten Scores</h1>\n";

}  // namespace

std::string htmlBulletin(const TopTenTable& top) {
  std::string out(kHead);
  out += "<p class=\"best\">This Month's Highest Game: <b>" + escaped(top.highestGame) + "</b> Points By: <b>" +
         escaped(top.highestBy) + "</b></p>\n";
  out += "<table>\n<tr><th></th><th>Name</th><th>Last Played</th><th>High Game</th><th>Total</th></tr>\n";
  // Ranks count rows, so placeholder rows are numbered too and differ only in their class.
  int rank = 1;
  for (const TopTenRow& r : top.rows) {
    out += r.placeholder ? "<tr class=\"empty\">" : "<tr>";
    out += "<td class=\"rank\">" + std::to_string(rank++) + "</td>";
    // The order of the fields must follow the column heads above; the pointers avoid copying the
    // strings.
    for (const std::string* field : {&r.name, &r.lastPlayed, &r.bestGame, &r.total}) {
      out += "<td>" + escaped(*field) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace tumbla
