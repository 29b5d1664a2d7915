#pragma once
// libsodium's signing functions, for the league's packets and keys. Loaded
// at their first use and started once: a board with no league file never
// maps libsodium.
#include <sodium.h>

#include <string>

namespace tumbla {

struct SodiumLibrary {
  decltype(&::crypto_sign_keypair) signKeypair;
  decltype(&::crypto_sign_detached) signDetached;
  decltype(&::crypto_sign_verify_detached) verifyDetached;
};

// Nullptr, with why in `failure`, when libsodium cannot be loaded or
// cannot start.
const SodiumLibrary* sodiumLibrary(std::string* failure = nullptr);

}  // namespace tumbla
