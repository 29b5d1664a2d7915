#pragma once
// TUMBLA in block letters, rows 1 to 4 of the score screens.

#include <string_view>

#include "screen/canvas.h"
#include "screen/glyph.h"

namespace tumbla {

// '#' a full block, ',' a lower half, '\'' an upper half.
inline constexpr std::string_view kBannerRows[] = {
    "##### #   # #, ,# ####, #     ,###,",
    "  #   #   # # ' # #,,,' #     #   #",
    "  #   #   # #   # #   # #     #####",
    "  #   '###' #   # ####' ##### #   #",
};

inline void paintBanner(screen::Canvas& c, screen::Attr colour) {
  for (int r = 0; r < 4; ++r) {
    int col = 23;
    for (char cell : kBannerRows[r]) {
      const screen::glyph::Glyph g = cell == '#'    ? screen::glyph::fullBlock
                                     : cell == ','  ? screen::glyph::lowerHalf
                                     : cell == '\'' ? screen::glyph::upperHalf
                                                    : ' ';
      c.put(1 + r, col++, colour, g);
    }
  }
}

}  // namespace tumbla
