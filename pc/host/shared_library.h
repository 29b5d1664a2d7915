#pragma once
// A shared library loaded by its SONAME when a feature first needs it, and
// its functions found by name. Loaded libraries are never unloaded: what
// was made from them may live to the end of the run.
#include <dlfcn.h>

#include <string>

namespace pc {

// The library, or nullptr with why in `failure`: which feature needs it and
// which package to install.
inline void* openLibrary(const char* soname, const std::string& feature, const std::string& package,
                         std::string& failure) {
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    failure = feature + " needs " + soname + ", which cannot be loaded: " + (why != nullptr ? why : "unknown error") +
              " (install the package of " + package + ")";
  }
  return library;
}

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace pc
