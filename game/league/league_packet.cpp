// Writing and reading league packets. The reader checks the size, finds the
// signature line at the end and verifies it with the member's key before it
// reads a single field: a packet nobody signed is never parsed.
#include "game/league/league_packet.h"

#include <algorithm>
#include <charconv>

#include "game/league/sodium_library.h"
#include "game/records/player_file.h"

namespace tumbla {

namespace {

// The line end is part of the heading, so a first line that merely begins with these words does
// not match.
constexpr std::string_view kMagic = "tumbla league packet 1\n";
constexpr std::string_view kSignatureKey = "signature ";
constexpr std::string_view kExtension = ".tlg";

bool allDigits(std::string_view text) {
  // The test for empty is needed because all_of is true of an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal of at most `digits` digits, no sign, no blanks.
bool number(std::string_view text, std::size_t digits, std::uint64_t& out) {
  // from_chars alone would accept "12x" as 12, so the characters are checked first. Callers allow
  // at most 18 digits, which always fit in 64 bits. Leading zeros pass.
  if (!allDigits(text) || text.size() > digits) return false;
  return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{};
}

// MM-DD-YYYY, a real day of a month.
bool validDate(std::string_view date) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
  std::uint64_t month = 0, day = 0, year = 0;
  return number(date.substr(0, 2), 2, month) && number(date.substr(3, 2), 2, day) &&
         number(date.substr(6, 4), 4, year) && month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 1980;
}

bool validMonth(std::string_view month) {
  std::uint64_t year = 0, m = 0;
  // The length is tested first, which keeps the index and the substr calls after it within the
  // text.
  return month.size() == 7 && month[4] == '-' && number(month.substr(0, 4), 4, year) &&
         number(month.substr(5, 2), 2, m) && year >= 1980 && m >= 1 && m <= 12;
}

// The body's lines in turn.
class Lines {
 public:
  // Holds only a view, so the packet's bytes must outlive this object and the values it hands out.
  explicit Lines(std::string_view text) : rest_(text) {}
  bool atEnd() const { return rest_.empty(); }
  // The next line, which must start with `key` and a blank; its rest.
  bool next(std::string_view key, std::string_view& value) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = rest_.substr(0, end);
    // The line must be longer than the key, or there would be no character to compare with the
    // blank. On a mismatch `rest_` does not move, and the value may be empty when nothing follows
    // the blank.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') return false;
    value = line.substr(key.size() + 1);
    rest_.remove_prefix(end + 1);
    return true;
  }
  bool startsWith(std::string_view key) const { return rest_.substr(0, key.size()) == key; }

 private:
  std::string_view rest_;
};

PacketReading refused(PacketVerdict verdict, std::string detail = {}) { return {verdict, std::move(detail)}; }

// A player line's fields: best, total, date, name.
bool parsePlayer(std::string_view value, const std::string& month, LeaguePlayer& player) {
  // Three fields are cut off at single blanks and what remains is the name, which may therefore
  // contain blanks itself. Two blanks in a row make an empty field, which the checks below refuse.
  std::string_view fields[3];
  for (std::string_view& field : fields) {
    const std::size_t blank = value.find(' ');
    if (blank == std::string_view::npos) return false;
    field = value.substr(0, blank);
    value.remove_prefix(blank + 1);
  }
  std::uint64_t best = 0, total = 0;
  // At most 4 and 9 digits, so both values fit in a long even where it has 32 bits.
  if (!number(fields[0], 4, best) || !number(fields[1], 9, total) || !validDate(fields[2])) return false;
  // The date must lie in the packet's month: MM-DD-YYYY against YYYY-MM.
  if (fields[2].substr(6, 4) != month.substr(0, 4) || fields[2].substr(0, 2) != month.substr(5, 2)) return false;
  player.bestGame = static_cast<long>(best);
  player.monthTotal = static_cast<long>(total);
  player.lastPlayed = std::string(fields[2]);
  player.name = storedName(value).str();
  // The best game is part of the month's total, so a best above the total cannot be right. The
  // name is tested after storedName, which may leave nothing of it.
  return !player.name.empty() && best <= static_cast<std::uint64_t>(kMaxBestGame) && best <= total;
}

}  // namespace

// Board "abc" with sequence 12 gives "abc-12.tlg"; parsePacketName is the way back.
std::string packetName(std::string_view boardId, std::uint64_t sequence) {
  return std::string(boardId) + "-" + std::to_string(sequence) + std::string(kExtension);
}

std::optional<PacketName> parsePacketName(std::string_view name) {
  if (name.size() <= kExtension.size() || name.substr(name.size() - kExtension.size()) != kExtension) return {};
  name.remove_suffix(kExtension.size());
  // The first dash ends the id. A second one would land among the digits and fail there.
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return {};
  PacketName out;
  out.boardId = std::string(name.substr(0, dash));
  const std::string_view digits = name.substr(dash + 1);
  // A leading zero is refused, so each packet has one valid name: "abc-0.tlg" and "abc-12.tlg"
  // pass, "abc-012.tlg" does not.
  if (!validLeagueId(out.boardId) || !number(digits, 18, out.sequence) || (digits.size() > 1 && digits[0] == '0')) {
    return {};
  }
  return out;
}

std::string writePacket(const LeaguePacket& packet, std::string_view secretKey) {
  std::string body(kMagic);
  // readPacket expects these lines in just this order, so a change here needs the same change
  // there.
  body += "league " + packet.league + "\n";
  body += "board " + packet.boardId + "\n";
  body += "sequence " + std::to_string(packet.sequence) + "\n";
  body += "month " + packet.month + "\n";
  // Players past the limit are left out, because readPacket refuses a packet that has more.
  for (std::size_t i = 0; i < packet.players.size() && i < kMaxPacketPlayers; ++i) {
    const LeaguePlayer& p = packet.players[i];
    body += "player " + std::to_string(p.bestGame) + " " + std::to_string(p.monthTotal) + " " + p.lastPlayed + " " +
            p.name + "\n";
  }
  unsigned char signature[kSignatureBytes] = {};
  const SodiumLibrary* sodium = sodiumLibrary();
  // Without the library or a key of the right length the result is empty: an unsigned body is
  // never returned.
  if (sodium == nullptr || secretKey.size() != kSecretKeyBytes) return {};
  // The signature covers the body up to and including its last line end, before the signature line
  // is added. readPacket must verify exactly the same span.
  sodium->signDetached(signature, nullptr, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                       reinterpret_cast<const unsigned char*>(secretKey.data()));
  body += std::string(kSignatureKey) +
          toHex(std::string_view(reinterpret_cast<const char*>(signature), sizeof signature)) + "\n";
  return body;
}

PacketReading readPacket(std::string_view bytes, const LeagueConfig& config, std::string_view boardId,
                         LeaguePacket& packet, PacketSource source) {
  // Cleared first so that no earlier packet shows through. A packet refused after its signature
  // was verified can leave some fields filled, so use them only when the reading succeeded.
  packet = LeaguePacket{};
  if (bytes.size() > kMaxPacketBytes) {
    return refused(PacketVerdict::tooLarge,
                   std::to_string(bytes.size()) + " bytes, at most " + std::to_string(kMaxPacketBytes));
  }
  // The signature line: the last line, whole.
  const std::size_t lineLength = kSignatureKey.size() + 2 * kSignatureBytes + 1;
  // The length test comes first: it makes back() valid and keeps the subtraction below from
  // wrapping around.
  if (bytes.size() < lineLength || bytes.back() != '\n') return refused(PacketVerdict::unsigned_);
  const std::string_view body = bytes.substr(0, bytes.size() - lineLength);
  const std::string_view line = bytes.substr(body.size());
  std::string signature;
  // The body must end in a line end, or the signature text would be the tail of some longer line.
  if ((!body.empty() && body.back() != '\n') || line.substr(0, kSignatureKey.size()) != kSignatureKey ||
      !fromHex(line.substr(kSignatureKey.size(), 2 * kSignatureBytes), kSignatureBytes, signature)) {
    return refused(PacketVerdict::unsigned_);
  }
  // Applies to arrived packets only; with another source this board's own packets can be read and
  // are verified like any other.
  if (source == PacketSource::arrived && boardId == config.boardId) return refused(PacketVerdict::fromThisBoard);
  // The key is chosen by the id the caller passes in, because nothing in the body can be relied on
  // before it is verified.
  const LeagueMember* member = config.member(boardId);
  if (member == nullptr) return refused(PacketVerdict::notMember);
  std::string unloadable;
  const SodiumLibrary* sodium = sodiumLibrary(&unloadable);
  // Without the library nothing can be verified, so the packet is refused as badly signed, with
  // the reason for the missing library as detail.
  if (sodium == nullptr) return refused(PacketVerdict::badSignature, unloadable);
  if (sodium->verifyDetached(reinterpret_cast<const unsigned char*>(signature.data()),
                             reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                             reinterpret_cast<const unsigned char*>(member->publicKey.data())) != 0) {
    return refused(PacketVerdict::badSignature);
  }
  // Signed by the member: now its fields.
  if (body.substr(0, kMagic.size()) != kMagic) return refused(PacketVerdict::malformed, "no packet heading");
  Lines lines(body.substr(kMagic.size()));
  std::string_view value;
  if (!lines.next("league", value)) return refused(PacketVerdict::malformed, "no league line");
  packet.league = leagueName(value, kLeagueNameLength);
  if (!lines.next("board", value)) return refused(PacketVerdict::malformed, "no board line");
  packet.boardId = std::string(value);
  // The signed body must name the same board as the caller did. The quoted id is neutralised and
  // cut to 8 characters.
  if (packet.boardId != boardId) return refused(PacketVerdict::otherBoard, "it says " + leagueName(value, 8));
  // Both names have been through leagueName with the same length, so differences in spacing do not
  // matter.
  if (packet.league != config.league) return refused(PacketVerdict::otherLeague, "\"" + packet.league + "\"");
  if (!lines.next("sequence", value) || !number(value, 18, packet.sequence)) {
    return refused(PacketVerdict::malformed, "no sequence number");
  }
  if (!lines.next("month", value) || !validMonth(value)) return refused(PacketVerdict::malformed, "no month");
  packet.month = std::string(value);
  // Only player lines may follow the month: any other line fails in next() and refuses the whole
  // packet.
  while (!lines.atEnd()) {
    // Counts the names kept, not the lines read. Once the limit is reached one more line is
    // refused, even if it repeats a name.
    if (packet.players.size() == kMaxPacketPlayers) return refused(PacketVerdict::malformed, "too many players");
    LeaguePlayer player;
    if (!lines.next("player", value) || !parsePlayer(value, packet.month, player)) {
      return refused(PacketVerdict::malformed, "player " + std::to_string(packet.players.size() + 1));
    }
    // A name twice: the first stands, as in the player file.
    const bool seen = std::any_of(packet.players.begin(), packet.players.end(),
                                  [&](const LeaguePlayer& p) { return p.name == player.name; });
    if (!seen) packet.players.push_back(std::move(player));
  }
  return {};
}

std::string monthOf(int year, int month) {
  std::string out = std::to_string(year) + "-";
  // The padding keeps the month at two digits, as validMonth requires: 1998 and 3 give "1998-03".
  if (month < 10) out += '0';
  return out + std::to_string(month);
}

std::string monthBefore(std::string_view month) {
  int year = 0, m = 0;
  std::from_chars(month.data(), month.data() + std::min<std::size_t>(4, month.size()), year);
  if (month.size() >= 7) std::from_chars(month.data() + 5, month.data() + 7, m);
  // "1998-11" gives "1998-10", and "1998-01" goes back a year to "1997-12". A text too short to
  // hold a month leaves `m` at 0 and is treated like January.
  return m <= 1 ? monthOf(year - 1, 12) : monthOf(year, m - 1);
}

}  // namespace tumbla
