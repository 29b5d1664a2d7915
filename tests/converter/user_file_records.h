#pragma once
// Small USERS.BBS files made in the tests: 158-byte records with the
// fields the lookup reads at their offsets, everything else zero.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dropmend::testing {

struct UserFields {
  std::string name;
  std::uint16_t calls = 0;
  std::array<std::uint8_t, 4> flags{};
  std::int16_t credit = 0;
  std::int16_t pending = 0;
  std::int16_t messagesPosted = 0;
  std::int16_t lastMessageRead = 0;
  std::uint16_t extendedRecord = 0;
  int nameLength = -1;  // the length byte; -1: the name's own length
};

inline void putWord(std::string& record, std::size_t offset, std::uint16_t value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>(value >> 8);
}

inline std::string userRecord(const UserFields& f) {
  std::string record(158, '\0');
  record[0] = static_cast<char>(f.nameLength >= 0 ? f.nameLength : static_cast<int>(f.name.size()));
  record.replace(1, f.name.size() < 35 ? f.name.size() : 35, f.name.substr(0, 35));
  for (int i = 0; i < 4; ++i) record[120 + i] = static_cast<char>(f.flags[i]);
  putWord(record, 124, static_cast<std::uint16_t>(f.credit));
  putWord(record, 126, static_cast<std::uint16_t>(f.pending));
  putWord(record, 128, static_cast<std::uint16_t>(f.messagesPosted));
  putWord(record, 130, static_cast<std::uint16_t>(f.lastMessageRead));
  putWord(record, 134, f.calls);
  putWord(record, 153, f.extendedRecord);
  return record;
}

// `count` strangers named USER 0, USER 1, ..., each with its index as the
// extended record number.
inline std::string strangers(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    UserFields f;
    f.name = "USER " + std::to_string(i);
    f.calls = 7;
    f.flags = {1, 2, 3, 4};
    f.credit = 99;
    f.extendedRecord = static_cast<std::uint16_t>(i);
    file += userRecord(f);
  }
  return file;
}

}  // namespace dropmend::testing
