// Host paths for messages: the same spelling the C++ library's path
// algebra gives (absolute(), lexically_normal()), without linking it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/dos/host_path.h"

namespace pc {
namespace {

// clang-format off
const char* const kPaths[] = {
    "", ".", "./", "..", "../", "/", "//", "///",
    "/.", "/..", "/../a", "a", "a/", "a/.", "a/..", "a/../",
    "./a", "a//b", "a/./b", "a/b/..", "a/b/../", "a/b/../..", "a/../..", "../a/..",
    "../../a/b", "a/../../b", "/a/b/../../..", "/a/./b/.", "foo/.///bar/../", "a/.../..", "..a/b", "a/..b/..",
    "/tmp/x.dat", "//a//b/", "//..",
};
// clang-format on

TEST(HostPath, NormalFormIsTheLibrarysLexicalNormalForm) {
  for (const char* path : kPaths) {
    EXPECT_EQ(lexicallyNormalPath(path), std::filesystem::path(path).lexically_normal().string()) << '"' << path << '"';
  }
}

TEST(HostPath, AbsolutePathIsTheLibrarysAbsolutePath) {
  for (const char* path : kPaths) {
    std::error_code ignored;
    const std::string expected = *path == '\0' ? "" : std::filesystem::absolute(path, ignored).string();
    EXPECT_EQ(absoluteHostPath(path), expected) << '"' << path << '"';
  }
}

}  // namespace
}  // namespace pc
