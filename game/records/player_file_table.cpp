// The player file as a whole: read into a table, searched, replaced.
#include "game/records/player_file.h"
#include "pc/dos/error_report.h"
#include "pc/dos/file_replace.h"

namespace tumbla {

namespace {

bool isBlank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

const PlayerRecord* findPlayer(const PlayerTable& table, std::string_view name) {
  for (const PlayerRecord& r : table) {
    if (r.playerName == name) return &r;
  }
  return nullptr;
}

bool isNewMonth(const PlayerTable& table, std::string_view today) {
  for (const PlayerRecord& r : table) {
    if (sameMonth(r.lastPlayed, today)) return false;
  }
  return true;
}

const PlayerRecord* bestGameRecord(const PlayerTable& table) {
  const PlayerRecord* best = nullptr;
  for (std::size_t i = 0; i < table.size() && i < 10; ++i) {
    if (best == nullptr || bestGameValue(table[i]) > bestGameValue(*best)) best = &table[i];
  }
  return best;
}

namespace {

// Splits the file's bytes into lines by the shared text rules: a line ends
// at CR (an LF after it is skipped) or at a bare LF; at most 255
// characters of a line are kept.
class LineSplitter {
 public:
  explicit LineSplitter(PlayerTable& table) : table_(table) {}
  void take(char c) {
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      return;
    }
    afterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      endLine();
    } else if (line_.size() < CountedString::kCapacity) {
      line_ += c;
      open_ = true;
    } else {
      open_ = true;
    }
  }
  void finish() {
    if (open_) endLine();
  }

 private:
  void endLine() {
    const PlayerRecord r = parseRecord(line_);
    line_.clear();
    open_ = false;
    if (isBlank(r.playerName) && isBlank(r.lastPlayed) && isBlank(r.bestGame) && isBlank(r.monthTotal)) return;
    table_.push_back(r);
  }
  PlayerTable& table_;
  std::string line_;
  bool open_ = false;
  bool afterCr_ = false;
};

constexpr char kCtrlZ = 0x1A;

}  // namespace

int readWholePlayerFile(const pc::Dos& dos, std::string_view path, PlayerTable& table, std::string& failure) {
  table.clear();
  failure.clear();
  pc::BinaryReader in(dos);
  const int openError = in.open(path);
  if (openError == pc::kFileNotFound) return pc::kDosOk;  // no player yet this month
  if (openError != pc::kDosOk) {
    failure = pc::failureText(dos, "cannot read the player file", path);
    return openError;
  }
  LineSplitter lines(table);
  std::vector<char> buffer(64 * 1024);
  long offset = 0;
  long ctrlZ = -1;  // where a Ctrl-Z stood, while only line ends follow it
  for (;;) {
    std::size_t got = 0;
    if (const int error = in.readSome(buffer.data(), buffer.size(), got)) {
      const std::string reason = dos.lastReason();
      failure = "cannot read the player file " + pc::hostPathForMessage(dos, path) + " at byte " +
                std::to_string(offset) + (reason.empty() ? "" : ": " + reason);
      return error;
    }
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i, ++offset) {
      const char c = buffer[i];
      if (ctrlZ >= 0 && c != '\r' && c != '\n' && c != kCtrlZ) {
        failure = "cannot read the player file " + pc::hostPathForMessage(dos, path) +
                  " to its end: a Ctrl-Z (0x1A) at byte " + std::to_string(ctrlZ) + " stands before its last line";
        return pc::kReadFault;
      }
      if (c == kCtrlZ) {
        if (ctrlZ < 0) ctrlZ = offset;
        continue;
      }
      if (ctrlZ < 0) lines.take(c);
    }
  }
  lines.finish();
  return pc::kDosOk;
}

PlayerTable readPlayerFile(const pc::Dos& dos, std::string_view path) {
  PlayerTable table;
  std::string failure;
  readWholePlayerFile(dos, path, table, failure);
  return table;
}

int writePlayerFile(const pc::Dos& dos, std::string_view path, const PlayerTable& table) {
  std::string file;
  for (const PlayerRecord& r : table) writeRecord(file, r);
  return pc::replaceFile(dos, path, file);
}

}  // namespace tumbla
