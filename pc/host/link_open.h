#pragma once
// Opens what a port's setting names: the process's own descriptors, an
// inherited one, a TCP connection (waiting for the caller on listen:, or
// calling out on connect:) or a serial device.

#include <string>

#include "pc/host/link_host.h"
#include "pc/host/link_setting.h"

namespace pc {

class ExitChain;

// Fills `options` with the descriptors for `setting`. A signal while
// waiting for a caller is taken through `exits`. Fails with a message.
bool openLinkDescriptors(const std::string& name, const LinkSetting& setting, ExitChain& exits,
                         HostLink::Options& options, std::string& error);

}  // namespace pc
