#pragma once
// Host paths split into their directory and name, and a directory's
// entries made lasting, for the code that replaces files in place.

#include <string>

namespace pc {

// "/bbs/doors" of "/bbs/doors/door.sys"; "." for a bare name.
std::string directoryOf(const std::string& hostPath);
// "door.sys" of "/bbs/doors/door.sys".
std::string nameOf(const std::string& hostPath);
std::string inDirectory(const std::string& dir, const std::string& name);

// A rename or a removal is only lasting once the directory itself is on
// the disk. Returns the errno of a failed sync, or 0; callers that have
// nothing left to undo may leave it unchecked (some file systems refuse).
int syncDirectory(const std::string& dir);
// The same for a file's bytes, which a stopped writer may have left unflushed.
int syncFile(const std::string& hostPath);

}  // namespace pc
