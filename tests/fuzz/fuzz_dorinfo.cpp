// The game's readers of DORINFO1.DEF and tumbla.cfg on arbitrary bytes: they
// must never crash, and every field stays within its cut.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/shell/drop_file_info.h"

namespace {

const std::string& directory() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz-dorinfo-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* name : {"/dorinfo1.def", "/tumbla.cfg"}) {
    std::FILE* f = std::fopen((directory() + name).c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  pc::Dos dos;
  tumbla::DropFileInfo info;
  if (!tumbla::loadDropFile(dos, directory(), info) || !tumbla::loadGameConfig(dos, directory(), info)) std::abort();
  // The speed is cut at 4 characters unless they are digits: then its digits are kept, six at most.
  const std::string_view speed(info.speedText.data(), info.speedText.size());
  if (speed.size() > 4 && speed.find_first_not_of("0123456789") != std::string_view::npos) std::abort();
  if (speed.size() > tumbla::DropFileInfo::kSpeedWidth || info.callerFirstName.size() > 15 ||
      info.callerLastName.size() > 15 || info.graphicsFlag.size() > 1 || info.timeLimitText.size() > 3 ||
      info.portName.size() > 4 || info.lockedSpeed.size() > 5) {
    std::abort();
  }
  const long limit = info.timeLimitMinutes();
  if (limit < -99 || limit > 999) std::abort();
  (void)tumbla::shownName(info.fullName());
  return 0;
}
