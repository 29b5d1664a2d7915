// USERS.BBS of any content: the search over its records, and the
// EXITINFO.BBS record built from what it found, never read or write outside
// a record. The first byte picks how much of the input is the caller's name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "converter/writers/remote_access_exitinfo.h"
#include "converter/writers/remote_access_users.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dropmend;
  if (size == 0) return 0;
  const std::size_t nameLength = data[0] % 40 < size - 1 ? data[0] % 40 : size - 1;
  const std::string_view fullName(reinterpret_cast<const char*>(data) + 1, nameLength);
  const std::uint8_t* file = data + 1 + nameLength;
  std::size_t left = size - 1 - nameLength;

  UserFileSearch search(fullName);
  UserRecordBytes record{};
  while (left >= record.size()) {  // a cut last record ends the reading, as the file reader stops
    std::memcpy(record.data(), file, record.size());
    file += record.size();
    left -= record.size();
    if (search.take(record)) break;
  }
  const UserLookupResult lookup = search.result();

  CallerRecord caller;
  caller.setName(fullName);
  caller.securityLevel = fullName.substr(0, 5);
  caller.minutesLeft = fullName.substr(0, 4);
  const auto exitInfo = exitInfoRecord(caller, lookup, lookup.flags, nameLength % 2 == 0);
  return exitInfo.bytes().size() == kExitInfoSize ? 0 : 1;
}
