#pragma once
// A screen's bytes in the pieces they are sent in: at most 255 bytes each
// (one sendText), cut between control sequences, never inside one.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace screen {

inline constexpr std::size_t kLongestPiece = 255;

namespace piecing {

// Where the control sequence that starts at `at` ends (one past it).
inline std::size_t sequenceEnd(std::string_view bytes, std::size_t at) {
  std::size_t end = at + 1;
  if (end < bytes.size() && bytes[end] == '[') {
    ++end;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
  }
  return end < bytes.size() ? end + 1 : bytes.size();
}

}  // namespace piecing

// Calls `piece(text)` for each piece in order. A piece is as long as it
// can be; a sequence longer than `longest` (one no screen writes) is a
// piece of its own.
template <typename Piece>
void forEachPiece(std::string_view bytes, std::size_t longest, Piece piece) {
  if (longest == 0) longest = 1;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Up to the next sequence every byte stands alone: cut where the
    // piece is full.
    const void* found = std::memchr(bytes.data() + at, '\x1b', bytes.size() - at);
    const std::size_t escape =
        found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    for (;;) {
      const std::size_t cut = at > start + longest ? at : start + longest;
      if (cut >= escape) break;
      piece(bytes.substr(start, cut - start));
      start = at = cut;
    }
    if (escape == bytes.size()) break;
    const std::size_t end = piecing::sequenceEnd(bytes, escape);
    if (end - start > longest && escape > start) {
      piece(bytes.substr(start, escape - start));
      start = escape;
    }
    at = end;
  }
  if (start < bytes.size()) piece(bytes.substr(start));
}

std::vector<std::string_view> pieces(std::string_view bytes, std::size_t longest = kLongestPiece);

}  // namespace screen
