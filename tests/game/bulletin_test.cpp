// Score bulletins: the ANSI, text and HTML forms hold the rows of the
// top-ten screen, the HTML page shows names only as text, and a bulletin
// only ever reads the player file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>

#include "game/records/bulletin.h"
#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/cp437.h"
#include "records_fixture.h"

namespace tumbla {
namespace {

using testing::playerLine;
using testing::RecordsFixture;

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One row of the table as the caller reads it.
struct Fields {
  std::string rank, name, lastPlayed, bestGame, total;
  friend bool operator==(const Fields&, const Fields&) = default;
};

std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << f.rank << "|" << f.name << "|" << f.lastPlayed << "|" << f.bestGame << "|" << f.total;
}

// The fields of a row laid out in the screen's columns: rank to column 3,
// name from 5, date from 27, best game from 51, total from 68.
Fields fieldsAt(std::string line) {
  line.resize(80, ' ');
  return {trimmed(line.substr(0, 3)), trimmed(line.substr(4, 22)), trimmed(line.substr(26, 10)),
          trimmed(line.substr(50, 4)), trimmed(line.substr(67, 11))};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

// The HTML page's screen: the lines of its <pre>, tags taken out and the
// five entities turned back into characters (UTF-8).
std::vector<std::string> htmlLines(const std::string& html) {
  const std::size_t from = html.find("<pre>\n"), to = html.find("</pre>");
  if (from == std::string::npos || to == std::string::npos) return {};
  std::string text = std::regex_replace(html.substr(from + 6, to - from - 6), std::regex("<[^>]*>"), "");
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, ch] : entities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), ch);
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Back to code page 437, so a line lines up by columns as the screen's row.
std::string asCp437(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    out += static_cast<char>(pc::unicodeToCp437(code));
    i += length;
  }
  return out;
}

// The page's table rows: the lines that start with a rank.
std::vector<Fields> htmlRows(const std::string& html) {
  std::vector<Fields> rows;
  for (const std::string& line : htmlLines(html)) {
    const Fields f = fieldsAt(line);
    if (!f.rank.empty() && std::all_of(f.rank.begin(), f.rank.end(), ::isdigit)) rows.push_back(fieldsAt(line));
  }
  return rows;
}

struct Bulletin : ::testing::Test, RecordsFixture {
  // The caller's top-ten screen for the file as it stands.
  void showScreen() {
    t.keys.type("\r");
    ASSERT_EQ(t.run([&] { showTopTen(call.term, records); }), -2);
  }
  std::vector<Fields> screenRows() const {
    std::vector<Fields> rows;
    for (int row = 12; row <= 21; ++row) rows.push_back(fieldsAt(t.console.screen().rowText(row)));
    return rows;
  }
  TopTenTable read() {
    TopTenTable top;
    EXPECT_EQ(readTopTen(t.dos, t.clock, path, top), pc::kDosOk);
    return top;
  }
};

// Eleven players (the eleventh is not in the top ten), a name with a code
// page 437 letter, totals of four and five digits, two equal best games.
const std::string kMonth =
    playerLine("Ann Lee", "12-20-2026", "87", "12345") + playerLine("Bob Ray", "12-21-2026", "245", "1234") +
    playerLine("Ren\x82 Roy", "12-02-2026", "245", "999") + playerLine("Cy Young", "12-22-2026", "200", "800") +
    playerLine("Di Fox", "12-03-2026", "190", "700") + playerLine("Ed Gray", "12-04-2026", "180", "600") +
    playerLine("Flo Hart", "12-05-2026", "170", "500") + playerLine("Gus Ives", "12-06-2026", "160", "400") +
    playerLine("Hal Jones", "12-07-2026", "150", "300") + playerLine("Ida King", "12-08-2026", "140", "200") +
    playerLine("Jo Last", "12-09-2026", "250", "100");

TEST_F(Bulletin, EachFormHoldsTheRowsOfTheTopTenScreen) {
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {{"a full month", kMonth},
               {"three players", playerLine("Ann Lee", "12-20-2026", "87", "12345") +
                                     playerLine("Bob Ray", "12-21-2026", "245", "1234") +
                                     playerLine("Cy Young", "12-22-2026", "245", "999")},
               {"no player yet", ""}};
  for (const auto& c : cases) {
    std::remove(path.c_str());
    if (!c.file.empty()) fileHolds(c.file);
    showScreen();
    const std::vector<Fields> screen = screenRows();
    const TopTenTable top = read();

    // Plain text: the title, the highest game, the heads, a rule, ten rows
    // in the screen's own columns.
    const std::vector<std::string> text = linesOf(textBulletin(top));
    ASSERT_EQ(text.size(), 16u) << c.name;
    EXPECT_EQ(text[0], "Tumbla - Top Ten Scores") << c.name;
    EXPECT_EQ(text[2], "This Month's Highest Game: " + trimmed(this->text(36, 8, 4)) +
                           " Points By: " + trimmed(this->text(53, 8, 24)))
        << c.name;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(fieldsAt(text[6 + i]), screen[i]) << c.name << " rank " << i + 1;
      EXPECT_EQ(text[6 + i], trimmed(t.console.screen().rowText(12 + i)).insert(0, i < 9 ? "  " : " "))
          << c.name << " rank " << i + 1;
    }

    // HTML: the screen itself, in UTF-8, rows 1 to 21 but for the grey
    // placeholder rows: each line is the screen's row, cell for cell.
    const std::vector<std::string> page = htmlLines(htmlBulletin(top));
    std::vector<std::string> rowsShown;
    for (int row = 1; row <= 21; ++row) {
      const bool placeholder = row >= 12 && top.rows[static_cast<std::size_t>(row - 12)].placeholder;
      std::string want = t.console.screen().rowText(row);
      if (row == 8 && top.rows[0].placeholder) continue;  // no highest game without a player: below
      if (!placeholder) rowsShown.push_back(want.erase(want.find_last_not_of(' ') + 1));
    }
    std::vector<std::string> pageRows;
    for (std::size_t i = 0; i < page.size(); ++i) {
      if (top.rows[0].placeholder && i == 7) continue;
      pageRows.push_back(asCp437(page[i]));
    }
    if (top.rows[0].placeholder) {
      ASSERT_EQ(page.size(), 12u) << c.name;
      EXPECT_EQ(page[7], "       This Month's Highest Game \u25a0     Points \u25a0 By:") << c.name;
      EXPECT_EQ(page[11], "    No games yet this month.") << c.name;
      pageRows.pop_back();
    }
    EXPECT_EQ(pageRows, rowsShown) << c.name;

    // ANSI: rendered as the caller's terminal renders it, the screen itself
    // but for the prompt for Enter on row 23.
    pc::ScreenModel rendered;
    pc::AnsiInterpreter ansi(rendered);
    ansi.write(ansiBulletin(top));
    for (int row = 1; row <= 25; ++row) {
      if (row == 23) continue;
      for (int col = 1; col <= 80; ++col) {
        // A blank shows only its background, and the screen's blanks keep
        // whatever foreground the screen before it left.
        const pc::Cell got = rendered.at(row, col), want = t.console.screen().at(row, col);
        ASSERT_EQ(got.ch, want.ch) << c.name << " row " << row << " column " << col;
        ASSERT_EQ(got.attr & (got.ch == ' ' ? 0xF0 : 0xFF), want.attr & (want.ch == ' ' ? 0xF0 : 0xFF))
            << c.name << " row " << row << " column " << col;
      }
    }
    EXPECT_EQ(rendered.rowText(23), std::string(80, ' ')) << c.name;
  }
}

TEST_F(Bulletin, TheScreenAndTheFormsAgreeOnTheFixtureRows) {
  fileHolds(kMonth);
  showScreen();
  const std::vector<Fields> expected = {
      {"1", "Ann Lee", "12-20-2026", "87", "12,345"},   {"2", "Bob Ray", "12-21-2026", "245", "1,234"},
      {"3", "Ren\x82 Roy", "12-02-2026", "245", "999"}, {"4", "Cy Young", "12-22-2026", "200", "800"},
      {"5", "Di Fox", "12-03-2026", "190", "700"},      {"6", "Ed Gray", "12-04-2026", "180", "600"},
      {"7", "Flo Hart", "12-05-2026", "170", "500"},    {"8", "Gus Ives", "12-06-2026", "160", "400"},
      {"9", "Hal Jones", "12-07-2026", "150", "300"},   {"10", "Ida King", "12-08-2026", "140", "200"},
  };
  EXPECT_EQ(screenRows(), expected);
  const std::string html = htmlBulletin(read());
  const std::vector<std::string> page = htmlLines(html);
  ASSERT_EQ(page.size(), 21u);
  EXPECT_EQ(page[13].substr(0, 13), "  3 Ren\xC3\xA9 Roy") << "code page 437's 0x82 is U+00E9";
  EXPECT_EQ(page[7].substr(page[7].find("By: ")), "By: Bob Ray") << "the first of the two 245s";
  std::string rule = " ";
  for (int i = 0; i < 78; ++i) rule += "\u2500";
  EXPECT_EQ(page[5], rule) << "the screen's rules, as box characters";
  EXPECT_EQ(page[0].substr(22, 3), "\u2588") << "the banner's blocks";
  EXPECT_NE(html.find("<span class=\"f14\">"), std::string::npos) << "the banner's yellow";
  EXPECT_EQ(html.find("Jo Last"), std::string::npos) << "the eleventh player is not in the top ten";
}

TEST_F(Bulletin, TheHtmlPageShowsANameOnlyAsText) {
  fileHolds(playerLine("<script>alert(1)", "12-20-2026", "245", "900") +
            playerLine("Tom & \"Jo\" 'x'", "12-21-2026", "100", "100") +
            playerLine("</td><img src=x>", "12-21-2026", "90", "90"));
  const std::string html = htmlBulletin(read());
  std::string lower = html;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(lower.find("<script"), std::string::npos);
  EXPECT_EQ(lower.find("<img"), std::string::npos);
  EXPECT_EQ(lower.find("onerror"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)"), std::string::npos);
  EXPECT_NE(html.find("Tom &amp; &quot;Jo&quot; &#39;x&#39;"), std::string::npos);
  EXPECT_NE(html.find("&lt;/td&gt;&lt;img src=x&gt;"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  // Every name is still text in its row, and only the three players' rows
  // are there.
  const std::vector<Fields> rows = htmlRows(html);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "<script>alert(1)");
  EXPECT_EQ(rows[1].name, "Tom & \"Jo\" 'x'");
  EXPECT_EQ(rows[2].name, "</td><img src=x>");
  const std::vector<std::string> page = htmlLines(html);
  EXPECT_EQ(page[7].substr(page[7].find("By: ")), "By: <script>alert(1)");
}

TEST_F(Bulletin, LastMonthsPlayersAreNotThisMonthsTopTen) {
  struct Case {
    const char* name;
    std::string file;
    std::string first;
  } cases[] = {
      {"last month's file", playerLine("Ann Lee", "11-29-2026", "245", "900"), "Tumbla"},
      {"the same month a year ago", playerLine("Ann Lee", "12-20-2025", "245", "900"), "Tumbla"},
      {"this month's file", playerLine("Ann Lee", "12-01-2026", "245", "900"), "Ann Lee"},
  };
  for (const auto& c : cases) {
    fileHolds(c.file);
    const TopTenTable top = read();
    EXPECT_EQ(trimmed(top.rows[0].name), c.first) << c.name;
    EXPECT_EQ(top.rows[0].placeholder, c.first == "Tumbla") << c.name;
  }
}

TEST_F(Bulletin, OnlyReadsThePlayerFile) {
  // A missing file is an empty month, and stays missing.
  std::remove(path.c_str());
  EXPECT_TRUE(read().rows[0].placeholder);
  EXPECT_FALSE(std::filesystem::exists(path));

  // A file the bulletin may read but not write is read, and left alone.
  fileHolds(kMonth);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const auto before = std::filesystem::last_write_time(path);
  EXPECT_EQ(trimmed(read().rows[0].name), "Ann Lee");
  EXPECT_EQ(file(), kMonth);
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no file beside it";
}

TEST(BulletinForm, NamesTheThreeForms) {
  EXPECT_EQ(bulletinForm("ans"), BulletinForm::ansi);
  EXPECT_EQ(bulletinForm("txt"), BulletinForm::text);
  EXPECT_EQ(bulletinForm("html"), BulletinForm::html);
  for (const char* word : {"", "ANS", "htm", "text", "ansi"}) EXPECT_EQ(bulletinForm(word), std::nullopt) << word;
}

}  // namespace
}  // namespace tumbla
