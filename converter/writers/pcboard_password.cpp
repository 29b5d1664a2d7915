/*
 * Falls back to the built-in default when the configured password is empty.
 */
#include "converter/writers/pcboard.h"

namespace dropmend {

std::string sysopPassword(const ConverterConfig& config) {
  if (!config.sysopPassword.empty()) return config.sysopPassword.str();
  return std::string(kDefaultSysopPassword);
}

}  // namespace dropmend
