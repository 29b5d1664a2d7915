/*
 * Finds a caller in the user file by scanning it record by record from the start. lookUpUser opens
 * the file with retries, reads each record into one reused buffer and hands it to
 * UserFileSearch::take, until one matches or the file ends. The search keeps its state between
 * calls, and result() turns that state into the known caller's values or a new caller's record
 * number. Each failure path settles the files already written and then ends the run, so a return
 * means the search was completed.
 */
#include "converter/writers/remote_access_users.h"

#include <string>

#include "converter/writers/writers.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_codes.h"
#include "pc/dos/files.h"

namespace dropmend {

namespace {

// A share-locked user file (the BBS writing it on another node) may open at
// the next try; there is no pause between tries.
constexpr int kOpenAttempts = 10;

// The file of the set that the user file feeds: not written when it fails.
constexpr std::string_view kExitInfoName = "Exitinfo.bbs";

// Low byte first: bytes 34 12 (hex) give 0x1234. The offset must leave room for a second byte; the
// highest used, 153, does in a 158-byte record.
std::uint16_t wordAt(const UserRecordBytes& record, std::size_t offset) {
  return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

std::int16_t integerAt(const UserRecordBytes& record, std::size_t offset) {
  return static_cast<std::int16_t>(wordAt(record, offset));
}

}  // namespace

std::string_view userRecordName(const UserRecordBytes& record) {
  std::size_t length = record[UserFileLayout::kName];
  if (length > UserFileLayout::kNameCapacity) length = UserFileLayout::kNameCapacity;
  // The view points into the record itself, so it is valid only until lookUpUser reads the next
  // record into the same buffer.
  return {reinterpret_cast<const char*>(record.data()) + UserFileLayout::kName + 1, length};
}

bool UserFileSearch::take(const UserRecordBytes& record) {
  if (found_) return true;
  // Noted before the name is compared, since result() needs the last record's number precisely
  // when no name matches.
  lastExtendedRecord_ = wordAt(record, UserFileLayout::kExtendedRecord);
  if (userRecordName(record) != fullName_) return false;
  found_ = true;
  match_.credit = integerAt(record, UserFileLayout::kCredit);
  match_.pending = integerAt(record, UserFileLayout::kPending);
  match_.messagesPosted = integerAt(record, UserFileLayout::kMessagesPosted);
  match_.lastMessageRead = integerAt(record, UserFileLayout::kLastMessageRead);
  // One more than the stored count: 41 becomes 42, and 65535 wraps to 0.
  match_.callCount = static_cast<std::uint16_t>(wordAt(record, UserFileLayout::kCalls) + 1);
  for (std::size_t i = 0; i < match_.flags.size(); ++i) match_.flags[i] = record[UserFileLayout::kFlags + i];
  match_.extendedRecord = lastExtendedRecord_;
  return true;
}

UserLookupResult UserFileSearch::result() const {
  if (found_) return match_;
  UserLookupResult newCaller;
  newCaller.extendedRecord = static_cast<std::uint16_t>(lastExtendedRecord_ + 1);
  return newCaller;
}

UserLookupResult lookUpUser(Converter& converter, std::string_view userFilePath, std::string_view fullName) {
  const std::string path = pc::joinPath(userFilePath, "users.bbs");
  pc::BinaryReader file(converter.pc.dos());
  int openError = 0;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    openError = file.open(path);
    if (openError == pc::kDosOk) break;
  }
  if (openError != pc::kDosOk) {
    // Built before keepWrittenRemoveStale, which works on other files, so the reason given is
    // still that of the failed open.
    const std::string what = pc::failureText(converter.pc.dos(), "cannot open the user file", path);
    keepWrittenRemoveStale(converter, {kExitInfoName});
    const std::string message =
        "Error #4 - " + std::string(userFilePath) + "\\users.bbs bad or missing. Please check path in dropmend.cfg";
    showErrorScreen(converter, {message}, pc::kExitNoInput, what);
  }

  // Read a record, then look for the end: an empty file fails at its first
  // read, as a file cut inside a record fails at its last.
  UserFileSearch search(fullName);
  UserRecordBytes record{};
  long offset = 0;
  for (bool first = true;; first = false) {
    std::size_t got = 0;
    if (const int error = file.readSome(record.data(), record.size(), got)) {
      const std::string reason = converter.pc.dos().lastReason();
      const std::string what = "cannot read the user file " + pc::hostPathForMessage(converter.pc.dos(), path) +
                               " at byte " + std::to_string(offset + static_cast<long>(got)) +
                               (reason.empty() ? "" : ": " + reason);
      keepWrittenRemoveStale(converter, {kExitInfoName});
      ioStop(converter, error, what);
    }
    // Nothing read after at least one whole record is the normal end. On the first pass it falls
    // through to the short-record stop below.
    if (got == 0 && !first) break;
    // A 400-byte file gives two records (316 bytes), then 84 bytes, and is reported as ending at
    // byte 400.
    if (got < record.size()) {
      file.close();
      keepWrittenRemoveStale(converter, {kExitInfoName});
      ioStop(converter, pc::kReadPastEnd,
             "the user file " + pc::hostPathForMessage(converter.pc.dos(), path) + " ends inside a record of " +
                 std::to_string(record.size()) + " bytes at byte " + std::to_string(offset + static_cast<long>(got)));
    }
    offset += static_cast<long>(got);
    if (search.take(record)) break;
  }
  file.close();
  return search.result();
}

}  // namespace dropmend
