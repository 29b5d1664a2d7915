/*
 * Loads golden files and compares a writer's output with them, describing the first difference in
 * a gtest result. For binary files, readDump turns the .hex text into bytes plus a table of row
 * offsets. matchesBinary requires those bytes to equal the .bin file before it looks at the
 * output, because the field names it reports come from the dump's rows. Text files are compared
 * whole first and split into lines only to describe a mismatch.
 */
#include "golden_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace golden {

std::string fixturePath(const std::string& name) { return std::string(TEST_FIXTURES) + "/converter/" + name; }

// A file that can't be opened gives an empty string, just as an empty file does; readDump and
// matchesText report both as missing.
std::string readFixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the last row that starts at or before `offset`: with rows at 0, 4 and 10, offset 7 gives
// the row at 4. This needs rows in ascending order, which readDump's offset check ensures. Any
// offset after the last row's start gets that row's name.
std::string Dump::fieldAt(std::size_t offset) const {
  std::string field = "(past the last row)";
  for (const Row& row : rows) {
    if (row.offset <= offset) field = row.field;
  }
  return field;
}

Dump readDump(const std::string& hexName) {
  Dump dump;
  std::istringstream in(readFixture(hexName));
  if (in.str().empty()) dump.error = "missing " + hexName;
  // Reads quoted text, a repeated byte or a single byte; 20*3 means three bytes of hex 20, the
  // count being decimal. The repeat form must come before the single byte, or 20*3 would match as
  // 20 and leave *3 unreadable.
  static const std::regex token(R"re("([^"]*)"|([0-9a-fA-F]{2})\*(\d+)|([0-9a-fA-F]{2}))re");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    // The first bar after the colon ends the data even inside quotes, so a bar byte has to be
    // written in hex.
    const std::size_t bar = line.find('|', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos) {
      dump.error = hexName + ":" + std::to_string(number) + ": no offset";
      return dump;
    }
    const std::size_t offset = std::stoul(line.substr(0, colon));
    // A row's decimal offset must equal the number of bytes read so far, so a byte left out or
    // added shows up at the next row.
    if (offset != dump.bytes.size()) {
      dump.error = hexName + ":" + std::to_string(number) + ": row starts at " + std::to_string(offset) +
                   ", the bytes before end at " + std::to_string(dump.bytes.size());
      return dump;
    }
    std::string field = bar == std::string::npos ? "" : line.substr(bar + 1);
    field.erase(0, field.find_first_not_of(' '));
    dump.rows.push_back({offset, field});
    const std::string data = line.substr(colon + 1, bar == std::string::npos ? std::string::npos : bar - colon - 1);
    std::size_t pos = 0;
    for (auto it = std::sregex_iterator(data.begin(), data.end(), token); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // The regex iterator skips what it can't match, so the text between two tokens is checked
      // here: in "41 zz 42" the gap holds zz and is an error.
      if (data.substr(pos, m.position() - pos).find_first_not_of(" \t") != std::string::npos) {
        dump.error = hexName + ":" + std::to_string(number) + ": cannot read " + data.substr(pos, m.position() - pos);
        return dump;
      }
      pos = m.position() + m.length();
      if (m[1].matched) {
        dump.bytes += m[1].str();
      } else if (m[2].matched) {
        dump.bytes.append(std::stoul(m[3].str()), static_cast<char>(std::stoul(m[2].str(), nullptr, 16)));
      } else {
        dump.bytes += static_cast<char>(std::stoul(m[4].str(), nullptr, 16));
      }
    }
    if (data.substr(pos).find_first_not_of(" \t") != std::string::npos) {
      dump.error = hexName + ":" + std::to_string(number) + ": cannot read " + data.substr(pos);
      return dump;
    }
  }
  return dump;
}

namespace {

std::string hexByte(char c) {
  char text[8];
  // Without the cast, a byte above 7f would be negative where char is signed and print as ffffffe9
  // instead of e9.
  std::snprintf(text, sizeof text, "%02x", static_cast<unsigned char>(c));
  return text;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // The mark makes a last line without CR LF differ from the same text with it.
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + " (no CR LF)");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

::testing::AssertionResult matchesBinary(const std::string& actual, const std::string& baseName) {
  const Dump dump = readDump(baseName + ".hex");
  if (!dump.error.empty()) return ::testing::AssertionFailure() << dump.error;
  const std::string expected = readFixture(baseName + ".bin");
  if (expected != dump.bytes) return ::testing::AssertionFailure() << baseName << ".bin differs from its dump";
  // The shared length is compared first, so output that is too short or too long still gets its
  // first wrong byte named.
  const std::size_t common = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << baseName << ": first difference at offset " << i << " (" << dump.fieldAt(i) << "): expected "
             << hexByte(expected[i]) << ", written " << hexByte(actual[i]);
    }
  }
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << baseName << ": " << actual.size() << " bytes written, " << expected.size()
                                         << " expected";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchesText(const std::string& actual, const std::string& fileName) {
  const std::string expected = readFixture(fileName);
  if (expected.empty()) return ::testing::AssertionFailure() << "missing " << fileName;
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto want = splitLines(expected);
  const auto got = splitLines(actual);
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(no line)";
    const std::string g = i < got.size() ? got[i] : "(no line)";
    if (w != g) {
      return ::testing::AssertionFailure() << fileName << ": first difference on line " << i + 1 << ": expected \"" << w
                                           << "\", written \"" << g << "\"";
    }
  }
  return ::testing::AssertionFailure() << fileName << " differs (line ends)";
}

}  // namespace golden
