#pragma once
// The banner: the Dropmend box with the version line, the empty progress
// box to its right (the progress lines are written into it) and the colour
// stripes; the cursor ends at the start of row 23. Drawn on a cleared
// screen, in pieces of at most 255 bytes sent one after another.

#include <string_view>
#include <vector>

namespace dropmend {

const std::vector<std::string_view>& bannerScreen();

}  // namespace dropmend
