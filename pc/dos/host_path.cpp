/*
 * Works on path strings, asking the system only for its current directory. The two functions do
 * not call each other: a caller wanting both makes the path absolute first, since a leading ".."
 * can be resolved only against a known directory.
 */
#include "pc/dos/host_path.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace pc {

std::string absoluteHostPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::string(path);
  std::string cwd(256, '\0');
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return std::string(path);
    cwd.resize(cwd.size() * 2);
  }
  // Cuts the buffer's NUL padding, so that back() below sees the path's last character.
  cwd.resize(std::char_traits<char>::length(cwd.c_str()));
  if (cwd.back() != '/') cwd += '/';
  return cwd + std::string(path);
}

std::string lexicallyNormalPath(std::string_view path) {
  // Nothing but the root, however spelled, is left as it is.
  if (path.find_first_not_of('/') == std::string_view::npos) return std::string(path);
  const bool root = path.front() == '/';
  std::vector<std::string_view> names;
  bool trailingSlash = false;  // the result ends in a directory
  std::size_t at = 0;
  while (at < path.size()) {
    // A last name without a slash ends at size(), which puts `at` past the end and stops the loop.
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, slash - at);
    at = slash + 1;
    if (name.empty() || name == ".") {
      trailingSlash = true;
    } else if (name == "..") {
      // A kept ".." cannot be cancelled by another: "a/../../b" pops a, keeps the second ".." and
      // gives "../b".
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
        trailingSlash = true;
      } else if (!root) {
        names.push_back(name);
        trailingSlash = false;
      }
    } else {
      names.push_back(name);
      trailingSlash = slash < path.size();
    }
  }
  std::string out = root ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out += names[i];
  }
  if (names.empty()) return root ? out : ".";
  if (trailingSlash && names.back() != "..") out += '/';
  return out;
}

}  // namespace pc
