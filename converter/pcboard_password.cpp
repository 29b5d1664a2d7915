#include <random>

#include "converter/pcboard.h"

namespace dropmend {

namespace {

constexpr std::size_t kRandomPasswordLength = 12;  // PCBoard's longest password

}  // namespace

std::string sysopPassword(const ConverterConfig& config, const std::function<std::uint32_t()>& randomWord) {
  if (!config.sysopPassword.empty()) return config.sysopPassword.str();
  // Upper-case letters, as PCBoard keeps passwords; words past the last
  // whole multiple of 26 are drawn again so every letter is equally likely.
  constexpr std::uint32_t kLetters = 26;
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu - (0xFFFFFFFFu % kLetters + 1) % kLetters;
  std::string password;
  while (password.size() < kRandomPasswordLength) {
    const std::uint32_t word = randomWord();
    if (word > kLimit) continue;
    password += static_cast<char>('A' + word % kLetters);
  }
  return password;
}

std::string sysopPassword(const ConverterConfig& config) {
  std::random_device device;
  return sysopPassword(config, [&device] { return static_cast<std::uint32_t>(device()); });
}

}  // namespace dropmend
