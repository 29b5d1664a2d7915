#pragma once
// Door types "1" and "2": the PCBoard 12 and 14 drop files. Both write
// PCBOARD.SYS (the call), PCBOARD.DAT (the board's configuration) and
// USERS (a user file that knows the caller), and share the field values
// below.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/caller_record.h"
#include "converter/converter.h"
#include "converter/converter_config.h"
#include "converter/writers/record_writer.h"

namespace dropmend {

// Written where the files have the caller's password: the converter never
// hands the real one to a PCBoard door.
inline constexpr std::string_view kPlaceholderPassword = "KEEPTHISSAFE";
// Written in every phone field (the form ddd-ddd-dddd).
inline constexpr std::string_view kPlaceholderPhone = "555-555-1212";

constexpr std::size_t kPcboardSysSize = 128;
constexpr std::size_t kPcboard14UserSize = 400;
constexpr std::size_t kPcboard12UserSize = 256;

// Minutes since midnight of logonTime (HH:MM): hour * 60 + minute, each
// part read as a decimal number (not a number: 0).
long logonMinutes(const CountedString& logonTime);

// PCBOARD.SYS's port byte: "0" for a local call, else the port digit of
// comPort ("2" for "COM2"); "0" too when comPort has no fourth character.
char portByte(const CallerRecord& caller);

// The sysop password of PCBOARD.DAT when the configuration sets none: the
// one PCBoard doors have always been handed, which some of them check.
inline constexpr std::string_view kDefaultSysopPassword = "MAPLE";

// The sysop password of PCBOARD.DAT: the configuration's ninth line, or
// kDefaultSysopPassword when that line is missing or empty.
std::string sysopPassword(const ConverterConfig& config);

// PCBoard 14.
RecordWriter<kPcboardSysSize> pcboard14Sys(const CallerRecord& caller);
std::vector<std::string> pcboard14Dat(const CallerRecord& caller, const ConverterConfig& config,
                                      std::string_view outputDir, std::string_view sysopPassword);
RecordWriter<kPcboard14UserSize> pcboard14User(const CallerRecord& caller);

// PCBoard 12; the USERS records need todayYYMMDD refreshed.
RecordWriter<kPcboardSysSize> pcboard12Sys(const CallerRecord& caller);
std::vector<std::string> pcboard12Dat(const CallerRecord& caller, std::string_view outputDir,
                                      std::string_view sysopPassword);
RecordWriter<kPcboard12UserSize> pcboard12SysopUser(const CallerRecord& caller, const ConverterConfig& config);
RecordWriter<kPcboard12UserSize> pcboard12CallerUser(const CallerRecord& caller);

// Writes the three files in their order, each with its Writing line.
// `users` is built only after PCBOARD.DAT is written.
void writePcboardFiles(Converter& converter, std::string_view sys, const std::vector<std::string>& dat,
                       const std::function<std::string()>& users);

}  // namespace dropmend
