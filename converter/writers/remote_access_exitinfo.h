#pragma once
// EXITINFO.BBS: one 1493-byte record holding the system's state and a full
// user record of the caller, built from the caller record and the lookup.

#include <array>
#include <cstddef>
#include <cstdint>

#include "converter/caller_record.h"
#include "converter/converter_config.h"
#include "converter/writers/record_writer.h"
#include "converter/writers/remote_access_users.h"

namespace dropmend {

constexpr std::size_t kExitInfoSize = 1493;
constexpr std::size_t kExitInfoUserOffset = 241;
static_assert(kExitInfoUserOffset + UserFileLayout::kSize == 399, "the event status follows the user record");

using UserFlags = std::array<std::uint8_t, 4>;

// The caller's user record as EXITINFO.BBS embeds it.
RecordWriter<UserFileLayout::kSize> exitInfoUserRecord(const CallerRecord& caller, const UserLookupResult& lookup,
                                                       const UserFlags& flags);

// The whole file. `copyCredit`: the credit is carried into the 32-bit
// credit field (any fourth parameter was given).
RecordWriter<kExitInfoSize> exitInfoRecord(const CallerRecord& caller, const UserLookupResult& lookup,
                                           const UserFlags& flags, bool copyCredit);

// The four user flags: from the configuration's flag texts when the Flags
// option is on and the first text is set, otherwise from the lookup.
UserFlags chooseUserFlags(const CommandLine& commandLine, const ConverterConfig& config,
                          const UserLookupResult& lookup);

// The Flags option: the fourth parameter is exactly "FLAGS", "Flags" or "flags".
bool flagsOptionOn(const CommandLine& commandLine);

}  // namespace dropmend
