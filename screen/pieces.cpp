/*
 * Gathers the cut pieces into a list, in sending order.
 */
#include "screen/pieces.h"

namespace screen {

std::vector<std::string_view> pieces(std::string_view bytes, std::size_t longest) {
  std::vector<std::string_view> out;
  // The views point into `bytes`, whose storage must outlive the list.
  forEachPiece(bytes, longest, [&out](std::string_view piece) { out.push_back(piece); });
  return out;
}

}  // namespace screen
