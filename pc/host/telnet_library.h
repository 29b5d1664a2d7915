#pragma once
// libtelnet's functions, for the telnet framing. A build that links the C
// library shared loads libtelnet when a link first needs telnet framing:
// a node on a plain line then maps neither it nor the zlib it brings.
#ifdef PC_HAVE_LIBTELNET

#include <cstddef>  // before libtelnet.h, which uses size_t
#include <string>

#include <libtelnet.h>

namespace pc {

struct TelnetLibrary {
  decltype(&::telnet_init) init;
  decltype(&::telnet_free) free;
  decltype(&::telnet_negotiate) negotiate;
  decltype(&::telnet_recv) recv;
  decltype(&::telnet_send) send;
};

// Loaded at the first call and kept; nullptr, with why in `failure`, when
// it cannot be loaded.
const TelnetLibrary* telnetLibrary(std::string* failure = nullptr);

}  // namespace pc

#endif
