/*
 * Hands out one table of libtelnet's five entry points. With PC_TELNET_SONAME defined, the first
 * call loads the library and looks each function up by name; otherwise the table holds the linked
 * addresses. Either way it is a function-local static, so callers share it and must not free it.
 */
#include "pc/host/telnet_library.h"

#ifdef PC_HAVE_LIBTELNET

#ifdef PC_TELNET_SONAME
#include "pc/host/shared_library.h"
#endif

namespace pc {

#ifdef PC_TELNET_SONAME

namespace {

struct Loaded {
  TelnetLibrary functions{};
  bool ok = false;
  std::string failure;
};

Loaded load() {
  Loaded loaded;
  void* library = openLibrary(PC_TELNET_SONAME, "telnet framing", "libtelnet", loaded.failure);
  if (library == nullptr) return loaded;
  TelnetLibrary& f = loaded.functions;
  // Stops at the first name not found, leaving the later pointers null; `ok` therefore vouches for
  // the whole table.
  loaded.ok = resolve(library, "telnet_init", f.init) && resolve(library, "telnet_free", f.free) &&
              resolve(library, "telnet_negotiate", f.negotiate) && resolve(library, "telnet_recv", f.recv) &&
              resolve(library, "telnet_send", f.send);
  if (!loaded.ok) loaded.failure = PC_TELNET_SONAME " lacks a function of libtelnet's: not the library it should be";
  return loaded;  // never unloaded: framings made from it may live to the end
}

}  // namespace

const TelnetLibrary* telnetLibrary(std::string* failure) {
  // Runs once, even on failure: later calls don't retry, they report the same stored reason.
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
