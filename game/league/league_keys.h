#pragma once
// A board's key pair: the secret key in "tumbla-league.key" (readable by its
// owner only, 128 hex digits), the public key in "tumbla-league.pub" (64 hex
// digits), which the sysop gives the other boards for their member lines.

#include <string>
#include <string_view>

#include "game/league/league_file.h"

namespace tumbla {

inline constexpr std::string_view kSecretKeyFile = "tumbla-league.key";
inline constexpr std::string_view kPublicKeyFile = "tumbla-league.pub";

// Makes the pair in the door directory; an existing secret key is never
// replaced. Returns the public key's hex, or empty with `failure` saying why.
std::string makeLeagueKeys(const std::string& doorDirectory, std::string& failure);

// The secret key this board signs with (libsodium's 64 bytes), checked: the
// file is the owner's alone, and its public half is this board's member key.
// Empty with `failure` saying why (never with a byte of the key).
std::string loadSecretKey(const LeagueConfig& config, std::string& failure);

// Overwrites a secret key's bytes before they are let go.
void forgetSecretKey(std::string& key);

}  // namespace tumbla
