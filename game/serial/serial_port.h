#pragma once
// The game's own interrupt-driven driver for the 8250/16450 UART of COM1 to
// COM4. It talks to the hardware only: I/O ports, the interrupt flag and the
// interrupt vector table. Received bytes wait in a 128-byte ring until the
// game takes them; bytes to send wait in a 16-byte ring that the interrupt
// handler empties one byte per transmit interrupt. The port is given back as
// it was found by closePort(), which the program's exit chain runs on every
// end of the program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/machine/machine.h"
#include "port_table.h"
#include "remote_link.h"

namespace tumbla {

class SerialPort final : public RemoteLink {
 public:
  explicit SerialPort(pc::Machine& machine) : machine_(machine) {}
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  int openPort(int portNumber) override;  // 0 opened, 1 bad number, 2 no UART, 3 already open
  void closePort() override;
  void setLineFormat(int parityCode, int stopBits) override;
  void setSpeed(long bitsPerSecond) override;
  void clearReceiveBuffer() override;
  void clearTransmitBuffer() override;

  bool carrierPresent() override;
  bool receiveBufferEmpty() override;
  std::uint8_t receiveByte() override;
  bool transmitHasRoom();
  void sendByte(std::uint8_t byte);
  void sendBytes(const char* bytes, std::size_t count) override;
  void sendBytes(std::string_view text) { sendBytes(text.data(), text.size()); }

  bool isOpen() const { return isOpen_; }
  int receiveCount() const { return receiveCount_; }
  int transmitCount() const { return transmitCount_; }

 private:
  static void interruptEntry(void* port);
  void serviceInterrupt();
  void storeReceived(std::uint8_t byte);
  [[gnu::always_inline]] inline void sendNextQueued(pc::PortBlock& uart, int count);

  pc::Machine& machine_;
  bool isOpen_ = false;
  pc::PortBlock uart_;  // the UART's eight registers, found at open
  std::uint8_t vector_ = 0;
  std::uint8_t irqMask_ = 0;
  std::uint8_t savedInterruptEnable_ = 0;
  std::uint8_t savedModemControl_ = 0;
  std::uint8_t savedInterruptMask_ = 0;
  pc::FarPointer savedVector_{};
  bool savedFifosOn_ = false;  // a 16550 whose FIFOs the BBS left switched on

  std::array<std::uint8_t, kReceiveRingSize + 1> receiveRing_{};  // slots 1 to 128 (0 unused)
  int receiveHead_ = 1;
  int receiveTail_ = 1;
  int receiveCount_ = 0;
  std::array<std::uint8_t, kTransmitRingSize + 1> transmitRing_{};  // slots 1 to 16 (0 unused)
  int transmitHead_ = 1;
  int transmitTail_ = 1;
  int transmitCount_ = 0;
};

}  // namespace tumbla
