// Any bytes as the player file: every line reads into a record that writes
// back to a line of the layout and reads again the same; the lookup, the
// once-a-day check, a finished game and the top ten run on it without a
// crash, and the finished game loses no record of the month; a file that
// cannot be read whole stays as it was. The first two
// bytes pick the score.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/records/player_file.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace {

void checkLines(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = bytes.substr(0, std::min<std::size_t>(end, 255));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    const tumbla::PlayerRecord first = tumbla::parseRecord(line);
    const std::string written = tumbla::recordLine(first);
    const tumbla::PlayerRecord again = tumbla::parseRecord(written);
    if (tumbla::recordLine(again) != written) std::abort();
    if (again.playerName != first.playerName) std::abort();
    if (tumbla::bestGameValue(again) != tumbla::bestGameValue(first)) std::abort();
    if (tumbla::monthTotalValue(again) != tumbla::monthTotalValue(first)) std::abort();
    if (written.size() < 44 || written.find_first_of("\r\n") != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int score = (data[0] | data[1] << 8) % 1600;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  checkLines(bytes);

  static const pc::TempDir dir;
  static const std::string path = dir.file("tumbla.dat");
  dir.write("tumbla.dat", bytes);

  pc::TestPc t;
  tumbla::NoLink link;
  tumbla::Call call{t.pc, link};
  tumbla::Game game;
  tumbla::Records records;
  t.dos.setCurrentDirectory(dir.path());
  call.term.info().speedText = "0 BA";
  call.term.info().callerFirstName = "Ann";
  call.term.info().callerLastName = "Lee";
  t.clock.set(2026, 12, 22, 12, 0);

  t.run([&] { tumbla::lookUpPlayer(call.term, records); });
  t.run([&] { tumbla::checkOncePerDay(call.term, records); });
  tumbla::PlayerTable before;
  std::string failure;
  const bool whole = tumbla::readWholePlayerFile(t.dos, path, before, failure) == 0;
  game.card.grandTotal = static_cast<std::int16_t>(score);
  t.run([&] { tumbla::recordGame(call.term, game.card, records); });
  if (!whole) {
    // A file read only in part is never written back from that part.
    if (dir.read("tumbla.dat") != bytes) std::abort();
    return 0;
  }
  const tumbla::PlayerTable after = tumbla::readPlayerFile(t.dos, path);
  const bool isNew = tumbla::findPlayer(before, "Ann Lee") == nullptr;
  if (after.size() != before.size() + (isNew ? 1 : 0)) std::abort();
  const tumbla::PlayerRecord* mine = tumbla::findPlayer(after, "Ann Lee");
  if (mine == nullptr || tumbla::monthTotalValue(*mine) < score || mine->lastPlayed != "12-22-2026") std::abort();
  t.keys.type("\r");
  t.run([&] { tumbla::showTopTen(call.term, records); });
  return 0;
}
