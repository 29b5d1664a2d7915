#pragma once
// The remote link: the serial-port operations the terminal layer and the
// start-up use. Every one is harmless while no port is open: no carrier,
// an empty receive buffer, 0 from receiveByte, and the rest do nothing.

#include <cstddef>
#include <cstdint>

namespace tumbla {

class RemoteLink {
 public:
  virtual ~RemoteLink() = default;
  // 0 opened; 1 bad port number; 2 no UART; 3 already open.
  virtual int openPort(int portNumber) = 0;
  virtual void closePort() = 0;
  virtual void setLineFormat(int parity, int stopBits) = 0;  // 8 data bits
  virtual void setSpeed(long bitsPerSecond) = 0;
  virtual void clearReceiveBuffer() = 0;
  virtual void clearTransmitBuffer() = 0;
  virtual bool carrierPresent() = 0;
  virtual bool receiveBufferEmpty() = 0;
  virtual std::uint8_t receiveByte() = 0;
  virtual void sendBytes(const char* bytes, std::size_t count) = 0;
};

// No port at all: the link of a local call.
class NoLink final : public RemoteLink {
 public:
  int openPort(int) override { return 2; }
  void closePort() override {}
  void setLineFormat(int, int) override {}
  void setSpeed(long) override {}
  void clearReceiveBuffer() override {}
  void clearTransmitBuffer() override {}
  bool carrierPresent() override { return false; }
  bool receiveBufferEmpty() override { return true; }
  std::uint8_t receiveByte() override { return 0; }
  void sendBytes(const char*, std::size_t) override {}
};

}  // namespace tumbla
