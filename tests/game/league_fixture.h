#pragma once
// A league of three boards for tests: a, b and c, with keys made from fixed
// seeds, and the door directory of board a with its league file and its
// secret key.

#include <sodium.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game/league/league_file.h"
#include "game/league/league_keys.h"
#include "game/league/league_packet.h"
#include "game/league/league_sync.h"
#include "pc/testing/test_pc.h"

namespace tumbla::testing {

struct KeyPair {
  std::string publicKey;  // 32 bytes
  std::string secretKey;  // 64 bytes
};

inline KeyPair seededKeys(char seedByte) {
  if (sodium_init() < 0) return {};
  unsigned char seed[crypto_sign_SEEDBYTES], pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  for (unsigned char& b : seed) b = static_cast<unsigned char>(seedByte);
  crypto_sign_seed_keypair(pk, sk, seed);
  return {std::string(reinterpret_cast<char*>(pk), sizeof pk), std::string(reinterpret_cast<char*>(sk), sizeof sk)};
}

struct LeagueFixture {
  LeagueFixture() {
    std::filesystem::create_directories(door.path() + "/from");
    std::filesystem::create_directories(door.path() + "/to-b");
    std::filesystem::create_directories(door.path() + "/to-c");
    writeLeagueFile("");
    door.write("tumbla-league.key", toHex(a.secretKey) + "\n");
    ::chmod(door.file("tumbla-league.key").c_str(), 0600);
    clock.set(2027, 1, 15, 12, 0);
  }

  // The league file of board a, with `more` lines at its end.
  void writeLeagueFile(const std::string& more) {
    door.write("tumbla-league.cfg",
               "# board a\nleague Test League\nboard a\n"
               "member a " +
                   toHex(a.publicKey) +
                   " Alpha Board\n"
                   "member b " +
                   toHex(b.publicKey) +
                   " Beta Board\n"
                   "member c " +
                   toHex(c.publicKey) +
                   " Gamma Board\n"
                   "send b to-b\nsend c to-c\nreceive from\n" +
                   more);
    std::string failure;
    readLeagueFile(door.path(), config, failure);
  }

  // A packet of board `id` signed with `key`.
  static LeaguePacket packetOf(const std::string& id, std::uint64_t sequence, const std::string& month = "2027-01") {
    LeaguePacket p;
    p.league = "Test League";
    p.boardId = id;
    p.sequence = sequence;
    p.month = month;
    const std::string date = month.substr(5, 2) + "-03-" + month.substr(0, 4);
    p.players.push_back({"Player One " + id, 200, 400, date});
    p.players.push_back({"Player Two " + id, 150, 150, date});
    return p;
  }
  // Drops the packet into the receive folder under its own name (or `name`).
  std::string drop(const LeaguePacket& p, const std::string& key, std::string name = {}) {
    if (name.empty()) name = packetName(p.boardId, p.sequence);
    door.write("from/" + name, writePacket(p, key));
    return name;
  }
  SyncResult take() {
    SyncResult result;
    takePackets(config, leagueNow(clock), result);
    return result;
  }
  bool rejectedAside(const std::string& name) const {
    return std::filesystem::exists(door.path() + "/tumbla-league/rejected/" + name);
  }

  KeyPair a = seededKeys('a'), b = seededKeys('b'), c = seededKeys('c');
  pc::TempDir door;
  pc::TestClock clock;
  LeagueConfig config;
};

}  // namespace tumbla::testing
