#pragma once
// The syntax screen: a shaded cyan panel holding a framed light-grey card
// with the command line and its parameters; the cursor ends near the right
// end of row 23.
// Stored as ANSI pieces of at most 255 bytes, sent one after another; a
// piece that ends inside a run of text ends with ESC [s and the next starts
// with ESC [u and the colour in force.

#include <string_view>

namespace dropmend {

extern const std::string_view kSyntaxScreen[12];

}  // namespace dropmend
