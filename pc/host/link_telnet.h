#pragma once
// Telnet framing for a link whose other end is a telnet client: the door
// offers and accepts binary transmission, echoes itself and suppresses
// go-ahead; a 0xFF it sends is doubled; negotiation is stripped from what
// arrives, and a client's Enter (CR LF or CR NUL) arrives as one CR.
// The protocol is libtelnet's.

#include <cstddef>
#include <functional>
#include <memory>

namespace pc {

class TelnetFraming {
 public:
  using Sink = std::function<void(const char* bytes, std::size_t count)>;
  // `toWire` gets the bytes for the socket, `toCaller` the caller's data.
  TelnetFraming(Sink toWire, Sink toCaller);
  ~TelnetFraming();
  TelnetFraming(const TelnetFraming&) = delete;
  TelnetFraming& operator=(const TelnetFraming&) = delete;

  void start();  // the door's offers
  void fromWire(const char* bytes, std::size_t count);
  void send(const char* bytes, std::size_t count);  // the door's data

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
