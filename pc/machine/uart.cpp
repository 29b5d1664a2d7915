#include "pc/machine/uart.h"

namespace pc {

namespace {

constexpr std::uint8_t kLsrDataReady = 0x01;
constexpr std::uint8_t kLsrOverrun = 0x02;
constexpr std::uint8_t kLsrErrorBits = 0x1E;  // overrun, parity, framing, break
constexpr std::uint8_t kLsrThrEmpty = 0x20;
constexpr std::uint8_t kLsrTransmitterEmpty = 0x40;
constexpr std::uint8_t kLsrFifoError = 0x80;

constexpr std::uint8_t kIerReceived = 0x01;
constexpr std::uint8_t kIerThrEmpty = 0x02;
constexpr std::uint8_t kIerLineStatus = 0x04;
constexpr std::uint8_t kIerModemStatus = 0x08;

constexpr std::uint8_t kIirNone = 0x01;
constexpr std::uint8_t kIirLineStatus = 0x06;
constexpr std::uint8_t kIirReceived = 0x04;
constexpr std::uint8_t kIirTimeout = 0x0C;
constexpr std::uint8_t kIirThrEmpty = 0x02;
constexpr std::uint8_t kIirModemStatus = 0x00;
constexpr std::uint8_t kIirFifosOn = 0xC0;

constexpr std::uint8_t kMcrDtr = 0x01, kMcrRts = 0x02, kMcrOut1 = 0x04, kMcrOut2 = 0x08, kMcrLoop = 0x10;
constexpr std::uint8_t kLcrDlab = 0x80;

}  // namespace

Uart::Uart(UartChip chip) : chip_(chip) { updateIrq(); }

void Uart::preset(std::uint8_t lcr, std::uint16_t divisor, std::uint8_t mcr, std::uint8_t ier) {
  r_.lcr = lcr;
  r_.dll = static_cast<std::uint8_t>(divisor & 0xFF);
  r_.dlm = static_cast<std::uint8_t>(divisor >> 8);
  r_.mcr = mcr & 0x1F;
  r_.ier = ier & 0x0F;
  refreshModemStatus();
  r_.msr &= 0xF0;  // a previous program's deltas were read long ago
  configuredOnce_ = false;
  configureLink();
  updateIrq();
}

void Uart::attach(Link* link) {
  link_ = link;
  configuredOnce_ = false;
  linkChanged();
  r_.msr &= 0xF0;  // plugging the cable in is not a change the program saw
  updateIrq();
}

void Uart::linkChanged() {
  configureLink();
  refreshModemStatus();
  pump();
  updateIrq();
}

std::uint8_t Uart::lineStatus() const {
  std::uint8_t lsr = r_.lineErrors;
  if (!rx_.empty()) lsr |= kLsrDataReady;
  // No shift register is modelled: the transmitter is empty with its holding register.
  if (tx_.empty()) lsr |= kLsrThrEmpty | kLsrTransmitterEmpty;
  return lsr;
}

std::size_t Uart::triggerLevel() const {
  static constexpr std::size_t kLevels[4] = {1, 4, 8, 14};
  return kLevels[r_.fcr >> 6];
}

// Priorities as the data sheet gives them: line status, received data (or
// the FIFO time-out), THR empty, modem status.
std::uint8_t Uart::interruptId() const {
  std::uint8_t cause = kIirNone;
  if ((r_.ier & kIerLineStatus) && (r_.lineErrors & kLsrErrorBits)) {
    cause = kIirLineStatus;
  } else if ((r_.ier & kIerReceived) && !rx_.empty()) {
    // A 16550 reports data below the trigger level as a time-out four
    // character times later; without bit timing that is at once.
    cause = (fifosEnabled() && rx_.size() < triggerLevel()) ? kIirTimeout : kIirReceived;
  } else if ((r_.ier & kIerThrEmpty) && threPending_) {
    cause = kIirThrEmpty;
  } else if ((r_.ier & kIerModemStatus) && (r_.msr & 0x0F)) {
    cause = kIirModemStatus;
  }
  return static_cast<std::uint8_t>(cause | (fifosEnabled() ? kIirFifosOn : 0));
}

std::uint8_t Uart::read(int offset) {
  const bool dlab = (r_.lcr & kLcrDlab) != 0;
  std::uint8_t value = 0xFF;
  switch (offset) {
    case uart::kData:
      if (dlab) {
        value = r_.dll;
        break;
      }
      if (!rx_.empty()) {
        lastReceived_ = rx_.front();
        rx_.pop_front();
      }
      value = lastReceived_;  // an empty receiver reads its last byte again
      pump();                 // the receiver is free for the caller's next byte
      break;
    case uart::kInterruptEnable:
      value = dlab ? r_.dlm : r_.ier;
      break;
    case uart::kInterruptId:
      value = interruptId();
      // Reading the identification acknowledges a THR-empty interrupt.
      if ((value & 0x0F) == kIirThrEmpty) threPending_ = false;
      break;
    case uart::kLineControl:
      value = r_.lcr;
      break;
    case uart::kModemControl:
      value = r_.mcr;
      break;
    case uart::kLineStatus:
      value = lineStatus();
      if (fifosEnabled() && (r_.lineErrors & kLsrErrorBits)) value |= kLsrFifoError;
      r_.lineErrors = 0;
      break;
    case uart::kModemStatus:
      refreshModemStatus();
      value = r_.msr;
      r_.msr &= 0xF0;
      break;
    case uart::kScratch:
      value = r_.scr;
      break;
  }
  updateIrq();
  return value;
}

void Uart::write(int offset, std::uint8_t value) {
  const bool dlab = (r_.lcr & kLcrDlab) != 0;
  switch (offset) {
    case uart::kData:
      if (dlab) {
        r_.dll = value;
        configureLink();
        break;
      }
      threPending_ = false;
      if (tx_.size() < fifoDepth()) {
        tx_.push_back(value);
      } else if (!fifosEnabled()) {
        tx_.back() = value;  // writing a busy THR replaces the byte it held
      }
      pump();
      break;
    case uart::kInterruptEnable:
      if (dlab) {
        r_.dlm = value;
        configureLink();
        break;
      }
      // Enabling the THR-empty interrupt while the THR is empty raises it at
      // once. (Some clones raise it on every IER write with the bit set.)
      if ((value & kIerThrEmpty) && !(r_.ier & kIerThrEmpty) && tx_.empty()) threPending_ = true;
      r_.ier = value & 0x0F;
      break;
    case uart::kInterruptId:
      if (chip_ == UartChip::ns16550a) writeFifoControl(value);
      break;  // on a 16450 the identification register is read-only
    case uart::kLineControl:
      r_.lcr = value;
      configureLink();
      break;
    case uart::kModemControl:
      r_.mcr = value & 0x1F;
      refreshModemStatus();
      configureLink();
      pump();  // loopback switches the transmitter and receiver between the line and each other
      break;
    case uart::kLineStatus:
    case uart::kModemStatus:
      break;  // writable only in the factory test mode
    case uart::kScratch:
      r_.scr = value;
      break;
  }
  updateIrq();
}

void Uart::writeFifoControl(std::uint8_t value) {
  const bool wasOn = fifosEnabled();
  const bool on = (value & 0x01) != 0;
  const bool hadBytesOut = !tx_.empty();
  // Switching the FIFOs on or off empties both; bits 1 and 2 empty one each.
  if (on != wasOn || (on && (value & 0x02))) rx_.clear();
  if (on != wasOn || (on && (value & 0x04))) tx_.clear();
  r_.fcr = on ? static_cast<std::uint8_t>(value & 0xC9) : 0x00;
  if (hadBytesOut && tx_.empty()) threPending_ = true;
  pump();
}

void Uart::arrive(std::uint8_t byte) {
  if (rx_.size() < fifoDepth()) {
    rx_.push_back(byte);
    return;
  }
  r_.lineErrors |= kLsrOverrun;
  if (!fifosEnabled()) rx_.back() = byte;  // the 8250 overwrites the unread byte; a 16550 keeps its FIFO
}

// Moves bytes along the wires: the transmitter's to the link (or, in
// loopback, to the receiver), the link's to a free receiver.
void Uart::pump() {
  const bool hadBytesOut = !tx_.empty();
  while (!tx_.empty()) {
    const std::uint8_t byte = tx_.front();
    if (loopback()) {
      tx_.pop_front();
      arrive(byte);
    } else if (link_ == nullptr) {
      tx_.pop_front();  // nothing on the line
    } else if (link_->canSend()) {
      tx_.pop_front();
      link_->send(byte);
    } else {
      break;  // the transmitter stays busy until the link has room
    }
  }
  if (hadBytesOut && tx_.empty()) threPending_ = true;

  // In loopback the receiver's input is cut from the line.
  if (!loopback() && link_ != nullptr) {
    std::uint8_t byte = 0;
    while (rx_.size() < fifoDepth() && link_->receive(byte)) rx_.push_back(byte);
  }
}

ModemLines Uart::inputLines() const {
  if (loopback()) {
    // The outputs are wired back inside the chip: RTS to CTS, DTR to DSR,
    // OUT1 to RI, OUT2 to DCD.
    return {(r_.mcr & kMcrOut2) != 0, (r_.mcr & kMcrDtr) != 0, (r_.mcr & kMcrRts) != 0, (r_.mcr & kMcrOut1) != 0};
  }
  return link_ != nullptr ? link_->modemLines() : ModemLines{};
}

void Uart::refreshModemStatus() {
  const ModemLines lines = inputLines();
  const std::uint8_t now = static_cast<std::uint8_t>((lines.cts ? 0x10 : 0) | (lines.dsr ? 0x20 : 0) |
                                                     (lines.ri ? 0x40 : 0) | (lines.dcd ? 0x80 : 0));
  const std::uint8_t before = r_.msr & 0xF0;
  const std::uint8_t flipped = now ^ before;
  std::uint8_t deltas = r_.msr & 0x0F;
  if (flipped & 0x10) deltas |= 0x01;
  if (flipped & 0x20) deltas |= 0x02;
  if ((flipped & 0x40) && !(now & 0x40)) deltas |= 0x04;  // trailing edge of RI only
  if (flipped & 0x80) deltas |= 0x08;
  r_.msr = static_cast<std::uint8_t>(now | deltas);
}

void Uart::configureLink() {
  if (link_ == nullptr) return;
  LineSettings settings;
  const std::uint16_t d = divisor();
  settings.bitsPerSecond = d == 0 ? 0 : 115200L / d;
  settings.lineControl = r_.lcr & 0x7F;
  // In loopback the modem-control outputs are held inactive.
  settings.dtr = !loopback() && (r_.mcr & kMcrDtr);
  settings.rts = !loopback() && (r_.mcr & kMcrRts);
  if (configuredOnce_ && settings == configured_) return;
  configured_ = settings;
  configuredOnce_ = true;
  link_->configure(settings);
}

void Uart::updateIrq() {
  const bool intr = (interruptId() & 0x01) == 0;
  // PC adapters connect INTR to the bus through a gate that OUT2 opens; in
  // loopback the OUT2 pin is held inactive, so the gate stays shut.
  const bool output = intr && (r_.mcr & kMcrOut2) && !loopback();
  if (output == irqOutput_) return;
  irqOutput_ = output;
  if (irqChanged_) irqChanged_();
}

}  // namespace pc
