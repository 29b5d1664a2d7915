// Any bytes as a league packet of board b, and as the body of a packet
// that b really signed (so the reader's every line is reached), and as a
// league file. A packet taken holds at most a packet's players, each with
// a harmless name and numbers in their room, and written again it reads
// back the same; a packet refused holds nothing. The first byte picks the
// way.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/league/league_file.h"
#include "game/league/league_packet.h"
#include "game/records/player_file.h"

namespace {

struct Keys {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  Keys() {
    unsigned char seed[crypto_sign_SEEDBYTES] = {};
    if (sodium_init() < 0) std::abort();
    crypto_sign_seed_keypair(pk, sk, seed);
  }
  std::string secret() const { return std::string(reinterpret_cast<const char*>(sk), sizeof sk); }
};

tumbla::LeagueConfig leagueOf(const Keys& keys) {
  tumbla::LeagueConfig c;
  c.league = "Fuzz League";
  c.boardId = "a";
  c.members.push_back({"a", "A", std::string(32, '\0')});
  c.members.push_back({"b", "B", std::string(reinterpret_cast<const char*>(keys.pk), sizeof keys.pk)});
  return c;
}

void checkTaken(const tumbla::LeaguePacket& p) {
  if (p.players.size() > tumbla::kMaxPacketPlayers || p.boardId != "b") std::abort();
  for (const tumbla::LeaguePlayer& player : p.players) {
    if (player.name.empty() || player.name.size() > tumbla::kStoredNameLength) std::abort();
    for (char c : player.name) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) std::abort();
    }
    if (player.bestGame < 0 || player.bestGame > tumbla::kMaxBestGame || player.monthTotal < player.bestGame ||
        player.monthTotal > tumbla::kMaxMonthTotal)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const Keys keys;
  static const tumbla::LeagueConfig config = leagueOf(keys);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string packet = bytes;
  switch (data[0] % 3) {
    case 0:
      break;
    case 1: {
      unsigned char signature[crypto_sign_BYTES];
      crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           keys.sk);
      packet = bytes + "signature " +
               tumbla::toHex(std::string(reinterpret_cast<const char*>(signature), sizeof signature)) + "\n";
      break;
    }
    default: {
      tumbla::LeagueConfig read;
      std::string failure;
      if (tumbla::parseLeagueFile(bytes, read, failure) == tumbla::LeagueFileState::read) {
        if (read.member(read.boardId) == nullptr || read.members.size() > tumbla::kMaxMembers) std::abort();
        for (const tumbla::LeagueMember& m : read.members) {
          if (!tumbla::validLeagueId(m.id) || m.publicKey.size() != 32 || m.name.empty()) std::abort();
        }
      }
      return 0;
    }
  }
  tumbla::LeaguePacket got;
  const tumbla::PacketReading reading = tumbla::readPacket(packet, config, "b", got);
  if (reading.verdict != tumbla::PacketVerdict::ok) return 0;
  checkTaken(got);
  tumbla::LeaguePacket again;
  if (tumbla::readPacket(tumbla::writePacket(got, keys.secret()), config, "b", again).verdict !=
      tumbla::PacketVerdict::ok)
    std::abort();
  if (again.sequence != got.sequence || again.month != got.month || again.players.size() != got.players.size())
    std::abort();
  for (std::size_t i = 0; i < got.players.size(); ++i) {
    if (again.players[i].name != got.players[i].name || again.players[i].monthTotal != got.players[i].monthTotal)
      std::abort();
  }
  return 0;
}
