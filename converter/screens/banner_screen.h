#pragma once
// The banner: the Dropmend box with the version line, the empty progress
// box to its right (the progress lines are written into it) and the colour
// stripes; the cursor ends at the start of row 23.
// Stored as ANSI pieces of at most 255 bytes, sent one after another; a
// piece that ends inside a run of text ends with ESC [s and the next starts
// with ESC [u and the colour in force.

#include <string_view>

namespace dropmend {

extern const std::string_view kBannerScreen[5];

}  // namespace dropmend
