#pragma once
// The 8250/16450 UART of a COM port, register by register, with the FIFOs
// of a 16550A as an option. Every side effect ends in updateIrq(), which
// recomputes the interrupt identification and drives the interrupt pin; the
// pin reaches the 8259 only while OUT2 is set, as on PC serial adapters.
//
// The model has no bit timing: a byte written to the transmitter leaves as
// soon as the link can take it, and a byte from the caller is in the
// receiver as soon as the receiver is free. While the link is full the
// transmitter stays busy (THRE clear), so a driver waits as it would on a
// slow line.

#include <cstdint>
#include <deque>
#include <functional>

#include "pc/machine/link.h"

namespace pc {

enum class UartChip {
  ns16450,   // also stands for the 8250: no FIFOs, scratch register present
  ns16550a,  // 16-byte FIFOs, switched on through the FIFO control register
};

namespace uart {                     // register offsets from the base address
constexpr int kData = 0;             // RBR / THR; DLL while LCR bit 7 is set
constexpr int kInterruptEnable = 1;  // IER; DLM while LCR bit 7 is set
constexpr int kInterruptId = 2;      // IIR on read, FCR on write (16550)
constexpr int kLineControl = 3;
constexpr int kModemControl = 4;
constexpr int kLineStatus = 5;
constexpr int kModemStatus = 6;
constexpr int kScratch = 7;
}  // namespace uart

class Uart {
 public:
  // The registers a program can set, named as in the data sheet.
  struct Registers {
    std::uint8_t ier = 0x00;         // interrupt enable: 0 data received, 1 THR empty, 2 line status, 3 modem status
    std::uint8_t lcr = 0x00;         // line control: 0-1 word length, 2 stop bits, 3-5 parity, 6 break, 7 DLAB
    std::uint8_t mcr = 0x00;         // modem control: 0 DTR, 1 RTS, 2 OUT1, 3 OUT2, 4 loopback
    std::uint8_t msr = 0x00;         // modem status: 0 DCTS, 1 DDSR, 2 TERI, 3 DDCD, 4 CTS, 5 DSR, 6 RI, 7 DCD
    std::uint8_t scr = 0x00;         // scratch
    std::uint8_t dll = 0x00;         // divisor latch, low byte
    std::uint8_t dlm = 0x00;         // divisor latch, high byte
    std::uint8_t fcr = 0x00;         // FIFO control as last written (16550 only)
    std::uint8_t lineErrors = 0x00;  // LSR bits 1-4 (and 7) latched until LSR is read
  };

  explicit Uart(UartChip chip = UartChip::ns16450);

  // A program's port access at base + offset (0 to 7).
  std::uint8_t read(int offset);
  void write(int offset, std::uint8_t value);

  // The state a previous program left, set without any side effect.
  void preset(std::uint8_t lcr, std::uint16_t divisor, std::uint8_t mcr, std::uint8_t ier = 0);

  void attach(Link* link);
  // The link has new bytes, room, or changed modem lines.
  void linkChanged();
  // The interrupt pin as the adapter gates it (INTR and OUT2, no loopback);
  // `changed` runs whenever it changes.
  void onIrqChange(std::function<void()> changed) { irqChanged_ = std::move(changed); }
  bool irqOutput() const { return irqOutput_; }

  // For tests and the wiring: the state without a read's side effects.
  const Registers& registers() const { return r_; }
  std::uint16_t divisor() const { return static_cast<std::uint16_t>(r_.dll | (r_.dlm << 8)); }
  std::uint8_t lineStatus() const;
  std::uint8_t interruptId() const;
  UartChip chip() const { return chip_; }
  bool fifosEnabled() const { return (r_.fcr & 0x01) != 0; }
  std::size_t receiveWaiting() const { return rx_.size(); }
  std::size_t transmitWaiting() const { return tx_.size(); }

 private:
  void updateIrq();
  void pump();
  void arrive(std::uint8_t byte);  // a byte at the receiver's input
  void refreshModemStatus();
  void configureLink();
  ModemLines inputLines() const;
  bool loopback() const { return (r_.mcr & 0x10) != 0; }
  std::size_t fifoDepth() const { return fifosEnabled() ? 16 : 1; }
  std::size_t triggerLevel() const;
  void writeFifoControl(std::uint8_t value);

  UartChip chip_;
  Registers r_;
  std::deque<std::uint8_t> rx_;    // RBR, or the receive FIFO
  std::deque<std::uint8_t> tx_;    // THR, or the transmit FIFO
  std::uint8_t lastReceived_ = 0;  // what RBR reads when nothing waits
  bool threPending_ = false;       // the THR-empty interrupt, until IIR reports it or THR is written
  bool irqOutput_ = false;
  Link* link_ = nullptr;
  LineSettings configured_;
  bool configuredOnce_ = false;
  std::function<void()> irqChanged_;
};

}  // namespace pc
