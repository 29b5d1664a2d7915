// The PC's COM-port settings and the telnet framing on arbitrary bytes: a
// wrong setting is named, never a crash; whatever a client sends, the door's
// own data keeps its bytes (0xFF doubled on the wire) and nothing it
// receives is more than it was sent.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pc/host/link_setting.h"
#include "pc/host/link_telnet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  pc::LinkSetting one;
  std::string error;
  if (!pc::parseLinkSetting("PC_COM1", text, one, error) && error.empty()) std::abort();

  const std::size_t cut = text.size() / 2;
  const std::string first = text.substr(0, cut), second = text.substr(cut);
  std::array<pc::LinkSetting, 4> all;
  pc::parseComSettings(
      [&](const char* name) -> const char* {
        if (std::string(name) == "PC_COM1") return first.c_str();
        if (std::string(name) == "PC_COM3") return second.c_str();
        return nullptr;
      },
      all, error);

  if (pc::telnetAvailable()) {
    std::string wire, caller;
    pc::TelnetFraming telnet([&](const char* b, std::size_t n) { wire.append(b, n); },
                             [&](const char* b, std::size_t n) { caller.append(b, n); });
    telnet.start();
    telnet.fromWire(text.data(), cut);
    telnet.fromWire(text.data() + cut, text.size() - cut);
    if (caller.size() > text.size()) std::abort();
    wire.clear();
    telnet.send(second.data(), second.size());
    std::size_t ff = 0;
    for (char c : second) ff += static_cast<unsigned char>(c) == 0xFF;
    if (wire.size() != second.size() + ff) std::abort();
  }
  return 0;
}
