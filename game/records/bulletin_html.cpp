// The HTML bulletin: the top-ten screen itself as a small page for the
// BBS's web site, its boxes, blocks and colours in UTF-8, the month's
// players only (no grey placeholder rows). No scripts; every character is
// mapped from code page 437 and escaped, so a name can only ever show as
// text.
#include "game/records/bulletin.h"
#include "game/screens/screens.h"
#include "pc/bios/cp437.h"

namespace tumbla {

namespace {

// The screen's rows the page shows: the banner to the last rank.
constexpr int kFirstRow = 1, kLastRow = 21, kFirstRankRow = 12;

void appendEscaped(std::string& out, std::uint8_t cp437) {
  switch (cp437) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&#39;";
      return;
    default:
      pc::appendUtf8(out, pc::cp437ToUnicode(cp437));
  }
}

// A run of cells in one colour: a blank shows only its background.
std::string classOf(screen::Attr attr, bool blank) {
  std::string name;
  if (!blank) name = "f" + std::to_string(attr & 0x0F);
  if (screen::background(attr) != 0)
    name += std::string(name.empty() ? "" : " ") + "b" + std::to_string(screen::background(attr));
  return name;
}

void appendRow(std::string& out, const screen::Canvas& c, int row) {
  int last = 0;  // the row ends after its last cell that shows something
  for (int col = 1; col <= screen::kCols; ++col) {
    const screen::Paint& p = c.at(row, col);
    if (p.painted && (p.ch != ' ' || screen::background(p.attr) != 0)) last = col;
  }
  std::string open;  // the class of the run being written
  for (int col = 1; col <= last; ++col) {
    const screen::Paint& p = c.at(row, col);
    const std::uint8_t ch = p.painted ? p.ch : ' ';
    const std::string cls = p.painted ? classOf(p.attr, ch == ' ') : std::string();
    if (cls != open && !(ch == ' ' && cls.empty() && open.find('b') == std::string::npos)) {
      if (!open.empty()) out += "</span>";
      if (!cls.empty()) out += "<span class=\"" + cls + "\">";
      open = cls;
    }
    appendEscaped(out, ch);
  }
  if (!open.empty()) out += "</span>";
  out += '\n';
}

// The sixteen colours of the PC's text screen (texts, not pointers: no
// relocated table in every process).
constexpr char kPalette[16][5] = {"#000", "#00a", "#0a0", "#0aa", "#a00", "#a0a", "#a50", "#aaa",
                                  "#555", "#55f", "#5f5", "#5ff", "#f55", "#f5f", "#ff5", "#fff"};

std::string head() {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<title>Tumbla - Top Ten Scores</title>\n"
      "<style>\n"
      "body { background: #000; color: #aaa; }\n"
      "pre { font-family: \"DejaVu Sans Mono\", \"Cascadia Mono\", Consolas, monospace; line-height: 1.2; }\n";
  for (int i = 0; i < 16; ++i) out += ".f" + std::to_string(i) + " { color: " + kPalette[i] + "; }\n";
  for (int i = 1; i < 8; ++i) out += ".b" + std::to_string(i) + " { background: " + kPalette[i] + "; }\n";
  out +=
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<pre>\n";
  return out;
}

}  // namespace

std::string htmlBulletin(const TopTenTable& top) {
  TopTenTable shown = top;
  const bool none = top.rows.front().placeholder;
  if (none) shown.highestGame = shown.highestBy = "";  // a placeholder's, not a player's
  screen::Canvas c = topTenCanvas(shown);
  if (none) {
    c.leave(kFirstRankRow, 1, kFirstRankRow, screen::kCols);
    c.text(kFirstRankRow, 5, screen::on(screen::darkGrey), "No games yet this month.");
  }
  std::string out = head();
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    const int rank = row - kFirstRankRow;
    if (rank >= 0 && rank < kTopTenRows && top.rows[static_cast<std::size_t>(rank)].placeholder &&
        !(none && rank == 0)) {
      continue;
    }
    appendRow(out, c, row);
  }
  out += "</pre>\n</body>\n</html>\n";
  return out;
}

}  // namespace tumbla
