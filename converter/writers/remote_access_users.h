#pragma once
// USERS.BBS, the RemoteAccess/QuickBBS user file: a sequence of 158-byte
// user records and nothing else. The converter only reads it, to find the
// caller's counters, flags and record number by name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "converter/converter.h"

namespace dropmend {

// Where the lookup finds its fields in a user record (little-endian).
struct UserFileLayout {
  static constexpr std::size_t kSize = 158;
  static constexpr std::size_t kName = 0;  // text[35]: length byte, 35 characters
  static constexpr std::size_t kNameCapacity = 35;
  static constexpr std::size_t kFlags = 120;  // 4 bytes
  static constexpr std::size_t kCredit = 124;
  static constexpr std::size_t kPending = 126;
  static constexpr std::size_t kMessagesPosted = 128;
  static constexpr std::size_t kLastMessageRead = 130;
  static constexpr std::size_t kCalls = 134;
  static constexpr std::size_t kExtendedRecord = 153;  // word
};

using UserRecordBytes = std::array<std::uint8_t, UserFileLayout::kSize>;

// What the lookup hands to the EXITINFO.BBS builder; all 0 for a caller
// the user file does not know (but the record number).
struct UserLookupResult {
  std::int16_t credit = 0;
  std::int16_t pending = 0;
  std::int16_t messagesPosted = 0;
  std::int16_t lastMessageRead = 0;
  std::uint16_t callCount = 0;
  std::array<std::uint8_t, 4> flags{};
  std::uint16_t extendedRecord = 0;
  friend bool operator==(const UserLookupResult&, const UserLookupResult&) = default;
};

// The search over the records of a user file, fed one whole record at a
// time from the first: the first record whose name is `fullName` (byte for
// byte, case distinct) is the caller. A caller never matched is new and
// gets the record number after the last record's.
class UserFileSearch {
 public:
  explicit UserFileSearch(std::string_view fullName) : fullName_(fullName) {}

  // Returns true when this record is the caller's: read no further.
  bool take(const UserRecordBytes& record);
  bool found() const { return found_; }
  UserLookupResult result() const;

 private:
  std::string fullName_;
  bool found_ = false;
  UserLookupResult match_;
  std::uint16_t lastExtendedRecord_ = 0;
};

// The name a user record holds: as many characters as its length byte
// says, at most 35 (a damaged length byte reads no further than the field).
std::string_view userRecordName(const UserRecordBytes& record);

// Opens userFilePath\users.bbs (10 attempts) and searches it for the
// caller. A file that cannot be opened shows Error #4 and ends the run; a
// file that is not a whole number of records (or is empty) stops the run
// with I/O error 100.
UserLookupResult lookUpUser(Converter& converter, std::string_view userFilePath, std::string_view fullName);

}  // namespace dropmend
