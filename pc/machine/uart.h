#pragma once
// The 8250/16450 UART of a COM port, register by register, with the FIFOs
// of a 16550A as an option. Every side effect ends in updateIrq(), which
// brings the interrupt identification and the line status up to date and
// drives the interrupt pin; a read of IIR or LSR then only reads them. The
// pin reaches the 8259 only while OUT2 is set, as on PC serial adapters.
//
// The model has no bit timing: a byte written to the transmitter leaves as
// soon as the link can take it, and a byte from the caller is in the
// receiver as soon as the receiver is free. While the link is full the
// transmitter stays busy (THRE clear), so a driver waits as it would on a
// slow line.

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/machine/link.h"

namespace pc {

class Pic8259;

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

namespace ier {  // interrupt enable
constexpr std::uint8_t kReceived = 0x01, kThrEmpty = 0x02, kLineStatus = 0x04, kModemStatus = 0x08;
constexpr std::uint8_t kWritable = 0x0F;
}  // namespace ier

namespace iir {  // interrupt identification: bit 0 clear while a cause is pending
constexpr std::uint8_t kNone = 0x01;
constexpr std::uint8_t kModemStatus = 0x00, kThrEmpty = 0x02, kReceived = 0x04, kLineStatus = 0x06;
constexpr std::uint8_t kTimeout = 0x0C;  // 16550: data below the trigger level
constexpr std::uint8_t kCause = 0x0F;
constexpr std::uint8_t kFifosOn = 0xC0;
}  // namespace iir

namespace fcr {  // FIFO control (16550)
constexpr std::uint8_t kEnable = 0x01, kClearReceive = 0x02, kClearTransmit = 0x04, kDmaMode = 0x08;
constexpr std::uint8_t kTrigger = 0xC0;  // receive trigger level: 1, 4, 8 or 14 bytes
constexpr int kTriggerShift = 6;
constexpr std::uint8_t kKept = kEnable | kDmaMode | kTrigger;  // what the register remembers
}  // namespace fcr

namespace lcr {  // line control
constexpr std::uint8_t kWordLength = 0x03, kTwoStopBits = 0x04, kParity = 0x08, kEvenParity = 0x10;
constexpr std::uint8_t kStickParity = 0x20, kBreak = 0x40, kDlab = 0x80;
constexpr std::uint8_t kFormat = 0x7F;  // what a line carries: all but DLAB
}  // namespace lcr

namespace mcr {  // modem control
constexpr std::uint8_t kDtr = 0x01, kRts = 0x02, kOut1 = 0x04, kOut2 = 0x08, kLoopback = 0x10;
constexpr std::uint8_t kWritable = 0x1F;
}  // namespace mcr

namespace lsr {  // line status
constexpr std::uint8_t kDataReady = 0x01, kOverrun = 0x02, kParityError = 0x04, kFramingError = 0x08;
constexpr std::uint8_t kBreak = 0x10, kThrEmpty = 0x20, kTransmitterEmpty = 0x40, kFifoError = 0x80;
constexpr std::uint8_t kErrors = kOverrun | kParityError | kFramingError | kBreak;
}  // namespace lsr

namespace msr {  // modem status: four deltas, then the four lines
constexpr std::uint8_t kDeltaCts = 0x01, kDeltaDsr = 0x02, kTrailingEdgeRi = 0x04, kDeltaDcd = 0x08;
constexpr std::uint8_t kCts = 0x10, kDsr = 0x20, kRi = 0x40, kDcd = 0x80;
constexpr std::uint8_t kDeltas = 0x0F, kLines = 0xF0;
}  // namespace msr
}  // namespace uart

class Uart {
 public:
  // The registers, named as in the data sheet. IIR and LSR are kept up to
  // date by updateIrq() rather than worked out on each read.
  struct Registers {
    std::uint8_t ier = 0x00;  // interrupt enable
    std::uint8_t iir = uart::iir::kNone;
    std::uint8_t fcr = 0x00;  // FIFO control as last written (16550 only)
    std::uint8_t lcr = 0x00;  // line control
    std::uint8_t mcr = 0x00;  // modem control
    std::uint8_t lsr = uart::lsr::kThrEmpty | uart::lsr::kTransmitterEmpty;  // errors latched until read
    std::uint8_t msr = 0x00;                                                 // modem status
    std::uint8_t scr = 0x00;                                                 // scratch
    std::uint8_t dll = 0x00;                                                 // divisor latch, low byte
    std::uint8_t dlm = 0x00;                                                 // divisor latch, high byte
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
  // Where the interrupt pin goes, as the adapter gates it (INTR and OUT2,
  // no loopback): one input of an 8259 line, which the UART drives directly.
  void wireIrq(Pic8259* pic, int irq, int source) {
    pic_ = pic;
    irq_ = irq;
    source_ = source;
  }
  bool irqOutput() const { return irqOutput_; }

  // For tests and the wiring: the state without a read's side effects.
  const Registers& registers() const { return r_; }
  std::uint16_t divisor() const { return static_cast<std::uint16_t>(r_.dll | (r_.dlm << 8)); }
  std::uint8_t lineStatus() const { return r_.lsr; }
  std::uint8_t interruptId() const { return r_.iir; }
  UartChip chip() const { return chip_; }
  bool fifosEnabled() const { return (r_.fcr & uart::fcr::kEnable) != 0; }
  std::size_t receiveWaiting() const { return rx_.size(); }
  std::size_t transmitWaiting() const { return tx_.size(); }

 private:
  // The holding register, or a 16550's FIFO: at most 16 bytes, no allocation.
  class Fifo {
   public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::uint8_t front() const { return bytes_[head_]; }
    void push(std::uint8_t byte) {
      bytes_[(head_ + count_) % bytes_.size()] = byte;
      ++count_;
    }
    std::uint8_t pop() {
      const std::uint8_t byte = bytes_[head_];
      head_ = (head_ + 1) % bytes_.size();
      --count_;
      return byte;
    }
    void replaceNewest(std::uint8_t byte) { bytes_[(head_ + count_ - 1) % bytes_.size()] = byte; }
    void clear() { head_ = count_ = 0; }

   private:
    std::array<std::uint8_t, 16> bytes_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
  };

  void updateIrq();
  std::uint8_t cause() const;
  void pump();
  void arrive(std::uint8_t byte);  // a byte at the receiver's input
  void refreshModemStatus();
  void configureLink();
  ModemLines inputLines() const;
  bool loopback() const { return (r_.mcr & uart::mcr::kLoopback) != 0; }
  std::size_t fifoDepth() const { return fifosEnabled() ? 16 : 1; }
  std::size_t triggerLevel() const;
  void writeFifoControl(std::uint8_t value);

  UartChip chip_;
  Registers r_;
  Fifo rx_;                        // RBR, or the receive FIFO
  Fifo tx_;                        // THR, or the transmit FIFO
  std::uint8_t lastReceived_ = 0;  // what RBR reads when nothing waits
  bool threPending_ = false;       // the THR-empty interrupt, until IIR reports it or THR is written
  bool irqOutput_ = false;
  Link* link_ = nullptr;
  LineSettings configured_;
  bool configuredOnce_ = false;
  Pic8259* pic_ = nullptr;
  int irq_ = 0;
  int source_ = 0;
};

}  // namespace pc
