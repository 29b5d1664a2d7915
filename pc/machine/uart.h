#pragma once
// The 8250/16450 UART of a COM port, register by register, with the FIFOs
// of a 16550A as an option. Every side effect ends in updateIrq(), which
// brings the interrupt identification and the line status up to date and
// drives the interrupt pin; a read of IIR or LSR then only reads them. The
// pin reaches the 8259 only while OUT2 is set, as on PC serial adapters.
//
// In the plain state (no divisor latch, no loopback, no FIFOs, no error
// latched, a line attached, the transmitter empty) the accesses a driver
// makes for every byte, IIR, LSR, IER and THR, take a short path that
// changes only what they change: the causes are kept current as a mask,
// and so is what IIR and the pin become when the THR-empty cause comes
// (a byte sent) and goes (IIR read).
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
#include "pc/machine/pic.h"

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
  Uart(const Uart&) = delete;  // the pin points into the UART until it is wired
  Uart& operator=(const Uart&) = delete;

  // Taken out of its socket: from then on it reads FF and ignores writes,
  // as the empty bus does, and never drives its pin again.
  void remove();
  bool fitted() const { return fitted_; }

  // A program's port access at base + offset (0 to 7). `raised` tells
  // whether the access raised the interrupt pin: only then can the access
  // have made an interrupt deliverable.
  std::uint8_t read(int offset, bool& raised);
  bool write(int offset, std::uint8_t value);  // true: the pin rose
  std::uint8_t read(int offset) {
    bool raised = false;
    return read(offset, raised);
  }

  // The state a previous program left, set without any side effect.
  void preset(std::uint8_t lcr, std::uint16_t divisor, std::uint8_t mcr, std::uint8_t ier = 0);

  void attach(Link* link);
  // The link has new bytes, room, or changed modem lines.
  void linkChanged();
  // Where the interrupt pin goes, as the adapter gates it (INTR and OUT2,
  // no loopback): one input of an 8259 line, which the UART drives directly.
  void wireIrq(Pic8259* pic, int irq, int source) { pin_ = pic->input(irq, source); }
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

  // The general paths; the first two also tell whether the pin rose.
  struct GeneralRead {
    std::uint8_t value;
    bool raised;
  };
  GeneralRead readGeneral(int offset);
  bool writeGeneral(int offset, std::uint8_t value);
  std::uint8_t readRegister(int offset);
  void writeRegister(int offset, std::uint8_t value);
  void updateIrq();        // the line status and the plain state, then the interrupt
  void updateInterrupt();  // the identification and the pin, from the causes
  void updatePlainInterrupt();
  void updatePlainOutcomes();
  void writeInterruptEnable(std::uint8_t value);
  // The pin as the adapter gates it, and its two edges.
  bool interruptAsserted() const { return gateOpen_ && !(r_.iir & uart::iir::kNone); }
  void drivePin();
  void raisePin();
  void lowerPin();
  bool threPending() const { return threCause_ != 0; }
  void setThrePending(bool on) { threCause_ = on ? uart::ier::kThrEmpty : 0; }
  std::uint8_t cause() const;
  void pump();
  void transmit();                 // the transmitter's bytes to the line
  void receive();                  // the line's bytes to a free receiver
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
  // The causes present, enabled or not, as IER's bits: the THR-empty one
  // in a byte of its own (every byte sent sets and clears it), which stays
  // until IIR reports it or THR is written; the others are brought up to
  // date by updateInterrupt().
  std::uint8_t causes_ = 0;
  std::uint8_t threCause_ = 0;  // uart::ier::kThrEmpty or 0
  // What IIR and the pin become in the plain state when the THR-empty cause
  // comes (a byte sent) and goes (IIR read), with the other causes as they
  // stand: kept with them and IER, so that neither access works them out.
  struct PlainOutcome {
    std::uint8_t iir = uart::iir::kNone;
    bool pin = false;
  };
  PlainOutcome withThre_, withoutThre_;
  bool irqOutput_ = false;
  bool plain_ = false;  // what read() and write() take the short way, kept by updateIrq()
  bool fitted_ = true;
  bool gateOpen_ = false;  // OUT2 set, no loopback: the pin reaches the 8259
  Link* link_ = nullptr;
  LineSettings configured_;
  bool configuredOnce_ = false;
  // No 8259 until wired: the pin then drives a line of its own.
  std::uint8_t unwiredSources_ = 0, unwiredRequest_ = 0;
  Pic8259::Input pin_{&unwiredSources_, &unwiredRequest_, 1, 1, 0xFE, 0xFE};

  // IIR for each set of enabled causes (IER's bits), by priority: line
  // status, received data, THR empty, modem status.
  static constexpr std::uint8_t kIdentification[16] = {
      uart::iir::kNone,        uart::iir::kReceived,   uart::iir::kThrEmpty,   uart::iir::kReceived,
      uart::iir::kLineStatus,  uart::iir::kLineStatus, uart::iir::kLineStatus, uart::iir::kLineStatus,
      uart::iir::kModemStatus, uart::iir::kReceived,   uart::iir::kThrEmpty,   uart::iir::kReceived,
      uart::iir::kLineStatus,  uart::iir::kLineStatus, uart::iir::kLineStatus, uart::iir::kLineStatus,
  };
};

// The paths every byte takes, inline: a driver reaches them on each port
// access.

// Priorities as the data sheet gives them: line status, received data (or
// the FIFO time-out), THR empty, modem status.
inline std::uint8_t Uart::cause() const {
  if ((r_.ier & uart::ier::kLineStatus) && (r_.lsr & uart::lsr::kErrors)) return uart::iir::kLineStatus;
  if ((r_.ier & uart::ier::kReceived) && !rx_.empty()) {
    // A 16550 reports data below the trigger level as a time-out four
    // character times later; without bit timing that is at once.
    return (fifosEnabled() && rx_.size() < triggerLevel()) ? uart::iir::kTimeout : uart::iir::kReceived;
  }
  if ((r_.ier & uart::ier::kThrEmpty) && threPending()) return uart::iir::kThrEmpty;
  if ((r_.ier & uart::ier::kModemStatus) && (r_.msr & uart::msr::kDeltas)) return uart::iir::kModemStatus;
  return uart::iir::kNone;
}

// The accesses a driver makes for every byte, while the UART is in its
// plain state: no divisor latch, no loopback, no FIFOs, no error latched,
// a line attached, the transmitter empty. Everything else takes the
// general path (uart.cpp).
//
// Each short path reads the fields it needs before it stores any: a byte
// store could alias any of them, and the compiler would load them again.
inline std::uint8_t Uart::read(int offset, bool& raised) {
  if (plain_) {
    // None of these can raise the pin: reading IIR only acknowledges.
    raised = false;
    if (offset == uart::kLineStatus) return r_.lsr;  // nothing latched: reading changes nothing
    if (offset == uart::kInterruptId) {
      const std::uint8_t value = r_.iir;
      // Reading the identification acknowledges a THR-empty interrupt.
      if (value == uart::iir::kThrEmpty) {
        const bool wasUp = irqOutput_, up = withoutThre_.pin;
        const std::uint8_t id = withoutThre_.iir;
        threCause_ = 0;
        r_.iir = id;
        if (wasUp && !up) lowerPin();
      }
      return value;
    }
    if (offset == uart::kInterruptEnable) return r_.ier;
  }
  const GeneralRead general = readGeneral(offset);
  raised = general.raised;
  return general.value;
}

inline bool Uart::write(int offset, std::uint8_t value) {
  if (plain_) {
    if (offset == uart::kData) {
      // An empty transmitter hands the byte straight to a line that takes
      // it, and is empty again: the line status stays as it was.
      const bool wasUp = irqOutput_, up = withThre_.pin;
      const std::uint8_t id = withThre_.iir;
      if (link_->put(value)) {
        threCause_ = uart::ier::kThrEmpty;
        r_.iir = id;
        if (wasUp || !up) return false;
        raisePin();
        return true;
      }
    } else if (offset == uart::kInterruptEnable) {
      const bool wasUp = irqOutput_;
      writeInterruptEnable(value);
      updatePlainInterrupt();
      drivePin();
      return !wasUp && irqOutput_;
    }
  }
  return writeGeneral(offset, value);
}

// Enabling the THR-empty interrupt while the THR is empty raises it at
// once. (Some clones raise it on every IER write with the bit set.)
inline void Uart::writeInterruptEnable(std::uint8_t value) {
  if ((value & uart::ier::kThrEmpty) && !(r_.ier & uart::ier::kThrEmpty) && tx_.empty()) setThrePending(true);
  r_.ier = value & uart::ier::kWritable;
}

inline void Uart::arrive(std::uint8_t byte) {
  if (rx_.size() < fifoDepth()) {
    rx_.push(byte);
    return;
  }
  r_.lsr |= uart::lsr::kOverrun;
  // The 8250 overwrites the unread byte; a full 16550 FIFO drops the new one.
  if (!fifosEnabled()) rx_.replaceNewest(byte);
}

// Moves bytes along the wires: the transmitter's to the link (or, in
// loopback, to the receiver), the link's to a free receiver.
inline void Uart::pump() {
  transmit();
  receive();
}

inline void Uart::transmit() {
  const bool hadBytesOut = !tx_.empty();
  while (!tx_.empty()) {
    if (loopback()) {
      arrive(tx_.pop());
    } else if (link_ == nullptr) {
      tx_.pop();  // nothing on the line
    } else if (link_->put(tx_.front())) {
      tx_.pop();
    } else {
      break;  // the transmitter stays busy until the link has room
    }
  }
  if (hadBytesOut && tx_.empty()) setThrePending(true);
}

inline void Uart::receive() {
  // In loopback the receiver's input is cut from the line.
  if (!loopback() && link_ != nullptr) {
    std::uint8_t byte = 0;
    while (rx_.size() < fifoDepth() && link_->receive(byte)) rx_.push(byte);
  }
}

inline void Uart::updateIrq() {
  // The line status: errors stay latched; data ready and the transmitter
  // follow the FIFOs. No shift register is modelled: the transmitter is
  // empty with its holding register.
  std::uint8_t status = r_.lsr & uart::lsr::kErrors;
  if (!rx_.empty()) status |= uart::lsr::kDataReady;
  if (tx_.empty()) status |= uart::lsr::kThrEmpty | uart::lsr::kTransmitterEmpty;
  r_.lsr = status;
  plain_ = !(r_.lcr & uart::lcr::kDlab) && !loopback() && !fifosEnabled() && !(status & uart::lsr::kErrors) &&
           link_ != nullptr && tx_.empty() && fitted_;
  // PC adapters connect INTR to the bus through a gate that OUT2 opens; in
  // loopback the OUT2 pin is held inactive, so the gate stays shut.
  gateOpen_ = (r_.mcr & uart::mcr::kOut2) && !loopback();
  updateInterrupt();
}

inline void Uart::updateInterrupt() {
  // Every other cause as it stands, for the plain state's accesses to start from.
  std::uint8_t present = 0;
  if (!rx_.empty()) present |= uart::ier::kReceived;
  if (r_.lsr & uart::lsr::kErrors) present |= uart::ier::kLineStatus;
  if (r_.msr & uart::msr::kDeltas) present |= uart::ier::kModemStatus;
  causes_ = present;
  r_.iir = static_cast<std::uint8_t>(cause() | (fifosEnabled() ? uart::iir::kFifosOn : 0));
  updatePlainOutcomes();
  drivePin();
}

// The identification in the plain state, where the FIFOs are off: the
// highest of the enabled causes, from a table of the four.
inline void Uart::updatePlainInterrupt() {
  r_.iir = kIdentification[(causes_ | threCause_) & r_.ier];
  updatePlainOutcomes();
}

inline void Uart::updatePlainOutcomes() {
  const std::uint8_t without = kIdentification[causes_ & r_.ier];
  const std::uint8_t with = kIdentification[(causes_ | uart::ier::kThrEmpty) & r_.ier];
  withoutThre_ = {without, gateOpen_ && !(without & uart::iir::kNone)};
  withThre_ = {with, gateOpen_ && !(with & uart::iir::kNone)};
}

inline void Uart::drivePin() {
  const bool output = interruptAsserted();
  if (output == irqOutput_) return;
  if (output) {
    raisePin();
  } else {
    lowerPin();
  }
}

// The 8259 first: it reads the pin's fields before the flag's store.
inline void Uart::raisePin() {
  Pic8259::raise(pin_);
  irqOutput_ = true;
}

inline void Uart::lowerPin() {
  Pic8259::lower(pin_);
  irqOutput_ = false;
}

}  // namespace pc
