#include "screen/pieces.h"

namespace screen {

namespace {

// Where the control sequence that starts at `at` ends (one past it), or
// at + 1 for a plain byte.
std::size_t unitEnd(std::string_view bytes, std::size_t at) {
  if (bytes[at] != '\x1b') return at + 1;
  std::size_t end = at + 1;
  if (end < bytes.size() && bytes[end] == '[') {
    ++end;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
  }
  return end < bytes.size() ? end + 1 : bytes.size();
}

}  // namespace

std::vector<std::string_view> pieces(std::string_view bytes, std::size_t longest) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = unitEnd(bytes, at);
    if (end - start > longest && at > start) {
      out.push_back(bytes.substr(start, at - start));
      start = at;
    }
    at = end;
  }
  if (start < bytes.size()) out.push_back(bytes.substr(start));
  return out;
}

}  // namespace screen
