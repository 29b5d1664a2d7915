// The league's top ten as a bulletin: the league screen itself (ANSI), a
// plain-text table in the screen's columns, and an HTML page whose every
// text is escaped.
#include "game/records/bulletin.h"
#include "game/screens/screens.h"
#include "pc/bios/cp437.h"
#include "screen/text.h"

namespace tumbla {

namespace {

// Strips blanks at both ends and keeps those inside. Empty or all-blank text returns early,
// because substr would throw on a start of npos.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Columns count from 1, so col must be at least 1 or the unsigned col - 1 wraps. The line grows
// with blanks just far enough and the text then replaces what stands there: "Name" at column 5 of
// an empty line makes it 8 long, four blanks first.
void put(std::string& line, std::size_t col, std::string_view text) {
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
}

// Escaping comes last, byte by byte on the UTF-8 text. That is sound because every byte of a
// multi-byte UTF-8 character is 0x80 or above and cannot match one of the five ASCII cases.
std::string escaped(std::string_view cp437) {
  std::string out;
  for (char c : pc::cp437ToUtf8(trimmed(shownName(cp437).view()))) {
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

// State and canvas start fresh, so the bytes rely on nothing already on the reader's screen. The
// canvas has no prompt; the cursor is left at the start of row 23, where the live screen has one.
std::string ansiLeague(const LeagueTopTen& top) {
  screen::TerminalState state;
  screen::Canvas shown;
  return screen::ScreenText()
      .clearFirst(screen::on(screen::lightGrey, screen::black))
      .paint(leagueTopTenCanvas(top))
      .cursorAfter(23, 1)
      .resetAfter()
      .encode(state, shown);
}

// Rows as the screen has them: rank to column 3, name 5, board 29, high
// game 59, total 68.
std::string textLeague(const LeagueTopTen& top) {
  std::string out;
  const auto line = [&](const std::string& text) {
    // Padding left by put is cut from the end. A blank text has no last non-blank, so only its
    // line end is written.
    const std::size_t end = text.find_last_not_of(' ');
    out += text.substr(0, end == std::string::npos ? 0 : end + 1) + "\r\n";
  };
  line("Tumbla - League Top Ten");
  line("");
  line("League: " + shownName(top.league).str() + "   Boards: " + std::to_string(top.boards));
  line("");
  std::string heads;
  put(heads, 5, "Name");
  put(heads, 29, "Board");
  put(heads, 56, "High Game");
  put(heads, 68, "Total");
  line(heads);
  line(std::string(78, '-'));
  int rank = 1;
  for (const LeagueTopTenRow& r : top.rows) {
    std::string row;
    const std::string number = std::to_string(rank++);
    // Right-aligned to column 3: "9" goes to column 3, "10" to columns 2 and 3. A rank may have
    // three digits at most.
    put(row, 4 - number.size(), number);
    // The cuts match leagueTopTenCanvas and keep columns apart: a name of 22 ends in column 26,
    // two short of the board at 29.
    put(row, 5, shownName(r.name.substr(0, 22)).view());
    put(row, 29, shownName(r.board.substr(0, 28)).view());
    put(row, 59, shownName(r.bestGame.substr(0, 8)).view());
    put(row, 68, shownName(r.total.substr(0, 12)).view());
    line(row);
  }
  return out;
}

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>Tumbla - League Top Ten</title>\n"
    "<style>\n"
    "body { background: #000; color: #aaa; font-family: monospace; }\n"
    "h1 { color: #5ff; } th { color: #5ff; text-align: left; padding-right: 2em; }\n"
    "td { color: #fff; padding-right: 2em; } td.rank { color: #5f5; text-align: right; }\n"
    "tr.empty td { color: #555; } .best { color: #ff5; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>Tumbla - League Top Ten</h1>\n";

std::string htmlLeague(const LeagueTopTen& top) {
  std::string out(kHead);
  out += "<p class=\"best\">League: <b>" + escaped(top.league) + "</b> Boards: <b>" + std::to_string(top.boards) +
         "</b></p>\n";
  out += "<table>\n<tr><th></th><th>Name</th><th>Board</th><th>High Game</th><th>Total</th></tr>\n";
  int rank = 1;
  for (const LeagueTopTenRow& r : top.rows) {
    // In a placeholder row the rank goes grey too, since "tr.empty td" is more specific than
    // "td.rank".
    out += r.placeholder ? "<tr class=\"empty\">" : "<tr>";
    out += "<td class=\"rank\">" + std::to_string(rank++) + "</td>";
    // The order must follow the heading cells above. Fields go in at full length here, without the
    // cuts of the text form.
    for (const std::string* field : {&r.name, &r.board, &r.bestGame, &r.total}) {
      out += "<td>" + escaped(*field) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace

// A value outside the three forms gives an empty string.
std::string leagueBulletin(BulletinForm form, const LeagueTopTen& top) {
  switch (form) {
    case BulletinForm::ansi:
      return ansiLeague(top);
    case BulletinForm::text:
      return textLeague(top);
    case BulletinForm::html:
      return htmlLeague(top);
  }
  return {};
}

}  // namespace tumbla
