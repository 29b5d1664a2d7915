// A screen's bytes cut into pieces for sending: nothing lost or reordered,
// no piece longer than allowed, no sequence cut, and every piece as full
// as it can be (a piece ends only where the next byte or sequence would
// not fit).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "screen/pieces.h"

namespace screen {
namespace {

// Where each unit (a byte, or a whole sequence) of `bytes` starts.
std::vector<std::size_t> unitStarts(std::string_view bytes) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < bytes.size();) {
    starts.push_back(at);
    if (bytes[at] != '\x1b') {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    if (end < bytes.size() && bytes[end] == '[') {
      ++end;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    }
    at = end < bytes.size() ? end + 1 : bytes.size();
  }
  starts.push_back(bytes.size());
  return starts;
}

void expectPieces(std::string_view bytes, std::size_t longest) {
  const std::vector<std::string_view> got = pieces(bytes, longest);
  const std::vector<std::size_t> units = unitStarts(bytes);
  std::string joined;
  std::size_t at = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string_view piece = got[i];
    ASSERT_FALSE(piece.empty());
    joined += piece;
    const std::size_t end = at + piece.size();
    // Both ends on unit boundaries: no sequence is cut.
    EXPECT_TRUE(std::binary_search(units.begin(), units.end(), end)) << "piece " << i << " ends inside a sequence";
    const auto first = std::lower_bound(units.begin(), units.end(), at);
    const bool oneUnit = *(first + 1) == end;
    if (piece.size() > longest) {
      EXPECT_TRUE(oneUnit) << "piece " << i << " too long";
    }
    if (end < bytes.size()) {
      // The next unit would not have fitted.
      const std::size_t nextEnd = *(std::upper_bound(units.begin(), units.end(), end));
      EXPECT_GT(nextEnd - at, longest) << "piece " << i << " ends early";
    }
    at = end;
  }
  EXPECT_EQ(joined, bytes);
}

TEST(Pieces, KeepEverySequenceWholeAndFillEachPiece) {
  std::string screen;
  for (int row = 1; row <= 25; ++row)
    screen += "\x1b[" + std::to_string(row) + ";1H\x1b[0;1;37;44m" + std::string(30, '\xdb') + "\x1b[K\r\n";
  const std::string cases[] = {
      "",
      "plain text with no sequence at all, longer than one piece of the shortest length tried here",
      screen,
      "\x1b[2J\x1b[1;1H",
      std::string("ab\x1b") + "c" + "\x1b[12;40Hd",  // an escape that opens no sequence
      "text then a sequence cut off at the end \x1b[0;1",
      "\x1b",
      "\x1b[" + std::string(40, '1') + "m after a sequence longer than a piece",
  };
  for (const std::string& bytes : cases)
    for (std::size_t longest : {1, 2, 7, 16, 255}) {
      SCOPED_TRACE("longest " + std::to_string(longest) + ": " + bytes.substr(0, 40));
      expectPieces(bytes, longest);
    }
}

}  // namespace
}  // namespace screen
