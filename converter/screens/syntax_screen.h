#pragma once
// The syntax screen: a shaded cyan panel holding a framed light-grey card
// with the command line and its parameters; the cursor ends near the right
// end of row 23. Drawn on a cleared screen, in pieces of at most 255 bytes
// sent one after another.

#include <string_view>
#include <vector>

namespace dropmend {

const std::vector<std::string_view>& syntaxScreen();

}  // namespace dropmend
