#pragma once
// A screen's bytes in the pieces they are sent in: at most 255 bytes each
// (one sendText), cut between control sequences, never inside one.

#include <cstddef>
#include <string_view>
#include <vector>

namespace screen {

inline constexpr std::size_t kLongestPiece = 255;

std::vector<std::string_view> pieces(std::string_view bytes, std::size_t longest = kLongestPiece);

}  // namespace screen
