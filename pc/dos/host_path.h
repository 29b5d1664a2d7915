#pragma once
// Host paths spelled out for messages: made absolute against the current
// directory and written in their shortest lexical form. Plain string work
// on POSIX paths, nothing looked up on the disk; the C++ library's path
// type would bring its locale and stream code into the programs with it.
#include <string>
#include <string_view>

namespace pc {

// The path from the current directory: an absolute path as it is, a
// relative one after the current directory. Empty, or with no current
// directory to be had, the path as given.
std::string absoluteHostPath(std::string_view path);

// The path with "." names, repeated slashes and "name/.." pairs taken out,
// ".." at the root dropped; "." for what comes to nothing. A path that
// ended in a directory keeps its trailing slash, except after "..".
std::string lexicallyNormalPath(std::string_view path);

}  // namespace pc
