#include "pc/host/telnet_library.h"

#ifdef PC_HAVE_LIBTELNET

#ifdef PC_TELNET_SONAME
#include <dlfcn.h>
#endif

namespace pc {

#ifdef PC_TELNET_SONAME

namespace {

struct Loaded {
  TelnetLibrary functions{};
  bool ok = false;
  std::string failure;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

Loaded load() {
  Loaded loaded;
  void* library = ::dlopen(PC_TELNET_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    loaded.failure = std::string("telnet framing needs " PC_TELNET_SONAME ", which cannot be loaded: ") +
                     (why != nullptr ? why : "unknown error") + " (install the package of libtelnet)";
    return loaded;
  }
  TelnetLibrary& f = loaded.functions;
  loaded.ok = resolve(library, "telnet_init", f.init) && resolve(library, "telnet_free", f.free) &&
              resolve(library, "telnet_negotiate", f.negotiate) && resolve(library, "telnet_recv", f.recv) &&
              resolve(library, "telnet_send", f.send);
  if (!loaded.ok) loaded.failure = PC_TELNET_SONAME " lacks a function of libtelnet's: not the library it should be";
  return loaded;  // never unloaded: framings made from it may live to the end
}

}  // namespace

const TelnetLibrary* telnetLibrary(std::string* failure) {
  static const Loaded loaded = load();
  if (!loaded.ok && failure != nullptr) *failure = loaded.failure;
  return loaded.ok ? &loaded.functions : nullptr;
}

#else  // linked in: a static build cannot load libraries

const TelnetLibrary* telnetLibrary(std::string*) {
  static const TelnetLibrary linked{&::telnet_init, &::telnet_free, &::telnet_negotiate, &::telnet_recv,
                                    &::telnet_send};
  return &linked;
}

#endif

}  // namespace pc

#endif
