/*
 * Supplies libsodium's signing functions, opened from a shared library at run time when
 * TUMBLA_SODIUM_SONAME is defined and linked in otherwise. Either load() fills a Loaded, and
 * sodiumLibrary() hands out its function table only once libsodium has started.
 */
#include "game/league/sodium_library.h"

#ifdef TUMBLA_SODIUM_SONAME
#include "pc/host/shared_library.h"
#endif

namespace tumbla {

namespace {

struct Loaded {
  SodiumLibrary functions{};
  bool ok = false;
  std::string failure;
};

#ifdef TUMBLA_SODIUM_SONAME

using pc::resolve;

Loaded load() {
  Loaded loaded;
  void* library = pc::openLibrary(TUMBLA_SODIUM_SONAME, "the league", "libsodium", loaded.failure);
  if (library == nullptr) return loaded;
  decltype(&::sodium_init) start = nullptr;
  SodiumLibrary& f = loaded.functions;
  // A missing function leaves `ok` false, so a partly filled table never reaches a caller.
  if (!resolve(library, "sodium_init", start) || !resolve(library, "crypto_sign_keypair", f.signKeypair) ||
      !resolve(library, "crypto_sign_detached", f.signDetached) ||
      !resolve(library, "crypto_sign_verify_detached", f.verifyDetached)) {
    loaded.failure = TUMBLA_SODIUM_SONAME " lacks a function of libsodium's: not the library it should be";
    return loaded;
  }
  // sodium_init returns 1 when it has already run, which is also a success; only -1 fails.
  loaded.ok = start() >= 0;
  if (!loaded.ok) loaded.failure = "libsodium cannot start";
  return loaded;  // never unloaded
}

#else  // linked in: a static build cannot load libraries

Loaded load() {
  Loaded loaded;
  loaded.functions = {&::crypto_sign_keypair, &::crypto_sign_detached, &::crypto_sign_verify_detached};
  loaded.ok = ::sodium_init() >= 0;
  if (!loaded.ok) loaded.failure = "libsodium cannot start";
  return loaded;
}

#endif

}  // namespace

const SodiumLibrary* sodiumLibrary(std::string* failure) {
  // Runs load() once, even with several threads calling; a failure is kept too and not retried.
  static const Loaded loaded = load();
  if (!loaded.ok && failure != nullptr) *failure = loaded.failure;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace tumbla
