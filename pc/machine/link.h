#pragma once
// The wire behind a COM port, as its UART sees it: bytes from the caller,
// room for bytes to the caller, and the modem's status lines. The UART asks
// "can you take a byte?" before it hands one over; the link tells its
// listener (the port) when bytes arrive, room frees up or a line changes.
//
// A link may lend the UART a stretch of its own buffer: the bytes the UART
// sends then land there one after another, and the link takes the run as a
// whole when it next looks at its buffer, with no call a byte.

#include <cstdint>
#include <functional>
#include <utility>

namespace pc {

// The modem's status lines as the UART's modem-status register reads them.
struct ModemLines {
  bool dcd = false;  // data carrier detect: the caller is there
  bool dsr = false;  // data set ready
  bool cts = false;  // clear to send
  bool ri = false;   // ring indicator

  friend bool operator==(const ModemLines&, const ModemLines&) = default;
};

// What the program set on the UART that a real line would carry out.
struct LineSettings {
  long bitsPerSecond = 0;        // 115200 / divisor; 0 while the divisor is 0
  std::uint8_t lineControl = 0;  // data bits, parity, stop bits, break (bit 6)
  bool dtr = false;
  bool rts = false;

  friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

class Link {
 public:
  virtual ~Link() = default;

  virtual ModemLines modemLines() const = 0;
  // Takes the next byte the caller sent, if one waits.
  virtual bool receive(std::uint8_t& byte) = 0;
  // True when the link can take one more byte now. A link without a caller
  // takes every byte and drops it, as a line with nothing on it does.
  virtual bool canSend() = 0;
  virtual void send(std::uint8_t byte) = 0;
  // Both in one: hands over the byte if the link can take it now; false
  // leaves it with the UART. What the UART calls for every byte it sends.
  virtual bool offer(std::uint8_t byte) {
    if (!canSend()) return false;
    send(byte);
    return true;
  }
  // The UART's speed, format and modem-control outputs changed.
  virtual void configure(const LineSettings&) {}

  // What the UART calls for every byte it sends: into the lent room while
  // it lasts, else through offer().
  bool put(std::uint8_t byte) {
    if (next_ != end_) {
      *next_++ = byte;
      return true;
    }
    return offer(byte);
  }

  // Set by the machine when the link is wired to a port.
  void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

 protected:
  // Called from the link's own events, never from inside receive/send.
  void changed() {
    if (listener_) listener_();
  }
  // Lends [begin, end) for the UART's next bytes, taking back what was lent
  // before; an empty stretch lends nothing. lentNext() is where the next
  // byte would land: everything before it, from `begin`, has been sent.
  void lend(std::uint8_t* begin, std::uint8_t* end) {
    next_ = begin;
    end_ = end;
  }
  std::uint8_t* lentNext() const { return next_; }

 private:
  std::function<void()> listener_;
  std::uint8_t* next_ = nullptr;
  std::uint8_t* end_ = nullptr;
};

}  // namespace pc
