// The player file read and written record by record, so that a month of
// any size costs only the record at hand and a buffer.
#include <memory>

#include "game/records/player_file.h"
#include "pc/dos/error_report.h"

namespace tumbla {

namespace {

bool isBlank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

// Splits the file's bytes into lines by the shared text rules: a line ends
// at CR (an LF after it is skipped) or at a bare LF; at most 255
// characters of a line are kept. Each line that is a record goes to
// `each`, until it asks to stop.
class LineSplitter {
 public:
  explicit LineSplitter(const RecordVisitor& each) : each_(each) {}
  void take(char c) {
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      return;
    }
    afterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      endLine();
      return;
    }
    if (line_.size() < CountedString::kCapacity) line_ += c;
    open_ = true;
  }
  void finish() {
    if (open_) endLine();
  }
  bool stopped() const { return stopped_; }

 private:
  void endLine() {
    const PlayerRecord r = parseRecord(line_);
    line_.clear();
    open_ = false;
    if (isBlank(r.playerName) && isBlank(r.lastPlayed) && isBlank(r.bestGame) && isBlank(r.monthTotal)) return;
    if (!stopped_ && !each_(r)) stopped_ = true;
  }
  const RecordVisitor& each_;
  std::string line_;
  bool open_ = false;
  bool afterCr_ = false;
  bool stopped_ = false;
};

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

int readPlayerRecords(const pc::Dos& dos, std::string_view path, const RecordVisitor& each, std::string& failure) {
  failure.clear();
  pc::BinaryReader in(dos);
  const int openError = in.open(path);
  if (openError == pc::kFileNotFound) return pc::kDosOk;  // no player yet this month
  if (openError != pc::kDosOk) {
    failure = pc::failureText(dos, "cannot read the player file", path);
    return openError;
  }
  LineSplitter lines(each);
  // Left uninitialised: only what a read fills is touched, so a small
  // month's file costs a page or two of it, not all of it zeroed.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  long offset = 0;
  long ctrlZ = -1;  // where a Ctrl-Z stood, while only line ends follow it
  while (!lines.stopped()) {
    std::size_t got = 0;
    if (const int error = in.readSome(buffer.get(), kBufferBytes, got)) {
      // Where reading stopped: past the bytes this read still brought.
      const std::string reason = dos.lastReason();
      failure = "cannot read the player file " + pc::hostPathForMessage(dos, path) + " at byte " +
                std::to_string(offset + static_cast<long>(got)) + (reason.empty() ? "" : ": " + reason);
      return error;
    }
    if (got == 0) break;
    for (std::size_t i = 0; i < got && !lines.stopped(); ++i, ++offset) {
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

int PlayerFileWriter::begin(std::string_view path) {
  buffer_.clear();
  return out_.begin(path);
}

void PlayerFileWriter::add(const PlayerRecord& record) {
  writeRecord(buffer_, record);
  if (buffer_.size() >= kBufferBytes) {
    out_.write(buffer_);
    buffer_.clear();
  }
}

int PlayerFileWriter::commit() {
  out_.write(buffer_);
  buffer_.clear();
  return out_.commit();
}

}  // namespace tumbla
