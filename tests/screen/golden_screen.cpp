/*
 * Loads hand-written screens and renders byte streams into screen models, then compares the two
 * cell by cell. Fixture characters become code page 437 bytes on loading, so each cell is one byte
 * to index and compare. A separate rewriter alters the colour resets in a byte stream and leaves
 * its other bytes as they are.
 */
#include "golden_screen.h"

#include <fstream>
#include <sstream>

#include "pc/bios/ansi_interpreter.h"
#include "pc/bios/cp437.h"

namespace golden {

namespace {

// One UTF-8 line into code page 437 bytes.
std::string toCp437(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and 0x7F >> length keeps its payload bits. E2 95 94
    // has length 3: E2 & 0x0F is 2, and six bits from each following byte make 0x2554, the corner
    // ╔.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    const int ch = code < 0x80 ? static_cast<int>(code) : pc::unicodeToCp437(code);
    out += static_cast<char>(ch < 0 ? '?' : ch);
  }
  return out;
}

// Takes lower-case digits only and checks nothing, so '.' must be handled before calling it.
int hexDigit(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

}  // namespace

GoldenScreen readGolden(const std::string& name) {
  GoldenScreen g;
  g.name = name;
  std::ifstream in(std::string(TEST_FIXTURES) + "/screens/" + name + ".screen");
  std::string line;
  std::array<std::string, pc::ScreenModel::kRows>* map = nullptr;
  int row = 0;
  while (std::getline(in, line)) {
    // Skipped even inside a map and without using up a row, so no map row may begin with '#'.
    if (line.starts_with("#")) continue;
    if (line == "screen" || line == "foreground" || line == "background") {
      map = line == "screen" ? &g.chars : line == "foreground" ? &g.foreground : &g.background;
      row = 0;
      continue;
    }
    // Lines before the first heading and rows past the last are dropped. A missing file or a short
    // map leaves empty strings, which matches() reports as not 80 cells.
    if (map == nullptr || row >= pc::ScreenModel::kRows) continue;
    (*map)[static_cast<std::size_t>(row++)] = map == &g.chars ? toCp437(line) : line;
  }
  return g;
}

pc::ScreenModel render(std::string_view bytes, const pc::ScreenModel& start) {
  pc::ScreenModel screen = start;
  pc::AnsiInterpreter ansi(screen);
  ansi.write(bytes);
  return screen;
}

pc::ScreenModel render(std::string_view bytes, const DefaultColours& colours) {
  pc::ScreenModel screen;
  // Black on white gives 0 | 7 << 4 = 0x70, the attribute of every cell the bytes never touch.
  screen.clear(static_cast<std::uint8_t>(colours.foreground | colours.background << 4));
  pc::AnsiInterpreter terminal(screen);
  terminal.setDefaultColours(colours.foreground, colours.background);
  terminal.write(bytes);
  return screen;
}

std::string onLightDefaultBackground(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      out += bytes[i];
      continue;
    }
    std::size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    // Other sequences are copied whole; for one cut off at the end, substr stops at the last byte.
    if (end >= bytes.size() || bytes[end] != 'm') {
      out.append(bytes.substr(i, end + 1 - i));
      i = end;
      continue;
    }
    // Each reset (0 or an empty parameter) is followed by white's 47.
    const std::string_view params = bytes.substr(i + 2, end - i - 2);
    std::string rewritten = "\x1b[";
    std::size_t from = 0;
    for (;;) {
      const std::size_t semi = params.find(';', from);
      const std::string_view p =
          params.substr(from, semi == std::string_view::npos ? std::string_view::npos : semi - from);
      // Length 2 is the bare introducer, so only later parameters get a separator.
      if (rewritten.size() > 2) rewritten += ';';
      rewritten += p;
      // The 47 comes straight after its reset so that a later background still wins: 0;1;37;42
      // becomes 0;47;1;37;42. An empty parameter is written out as 0.
      if (p.empty() || p == "0") rewritten += p.empty() ? "0;47" : ";47";
      if (semi == std::string_view::npos) break;
      from = semi + 1;
    }
    out += rewritten + "m";
    i = end;
  }
  return out;
}

::testing::AssertionResult matches(const pc::ScreenModel& screen, const GoldenScreen& golden) {
  for (int row = 1; row <= pc::ScreenModel::kRows; ++row) {
    const auto r = static_cast<std::size_t>(row - 1);
    if (golden.chars[r].size() != 80 || golden.foreground[r].size() != 80 || golden.background[r].size() != 80)
      return ::testing::AssertionFailure() << golden.name << ": row " << row << " of the golden is not 80 cells";
    for (int col = 1; col <= pc::ScreenModel::kCols; ++col) {
      const auto c = static_cast<std::size_t>(col - 1);
      const pc::Cell& cell = screen.at(row, col);
      const auto want = static_cast<std::uint8_t>(golden.chars[r][c]);
      // Attribute 0x9E reads as foreground 14 on background 1; the top bit is not compared.
      const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
      const char wantFg = golden.foreground[r][c];
      const int wantBg = hexDigit(golden.background[r][c]);
      std::ostringstream what;
      if (cell.ch != want) {
        what << "character " << int(cell.ch) << ", the golden has " << int(want);
      } else if (wantFg != '.' && fg != hexDigit(wantFg)) {
        what << "foreground " << fg << ", the golden has " << hexDigit(wantFg);
      } else if (bg != wantBg) {
        what << "background " << bg << ", the golden has " << wantBg;
      } else {
        continue;
      }
      return ::testing::AssertionFailure()
             << golden.name << ": first difference at row " << row << ", column " << col << ": " << what.str() << "\n"
             << screen.dump();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace golden
