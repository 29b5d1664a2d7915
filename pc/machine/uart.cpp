#include "pc/machine/uart.h"

#include "pc/machine/pic.h"

namespace pc {

using namespace uart;

Uart::Uart(UartChip chip) : chip_(chip) { updateIrq(); }

void Uart::preset(std::uint8_t lcrValue, std::uint16_t divisorValue, std::uint8_t mcrValue, std::uint8_t ierValue) {
  r_.lcr = lcrValue;
  r_.dll = static_cast<std::uint8_t>(divisorValue);
  r_.dlm = static_cast<std::uint8_t>(divisorValue >> 8);
  r_.mcr = mcrValue & mcr::kWritable;
  r_.ier = ierValue & ier::kWritable;
  refreshModemStatus();
  r_.msr &= msr::kLines;  // a previous program's deltas were read long ago
  configuredOnce_ = false;
  configureLink();
  updateIrq();
}

void Uart::attach(Link* link) {
  link_ = link;
  configuredOnce_ = false;
  linkChanged();
  r_.msr &= msr::kLines;  // plugging the cable in is not a change the program saw
  updateIrq();
}

void Uart::linkChanged() {
  configureLink();
  refreshModemStatus();
  pump();
  updateIrq();
}

std::size_t Uart::triggerLevel() const {
  static constexpr std::size_t kLevels[4] = {1, 4, 8, 14};
  return kLevels[r_.fcr >> fcr::kTriggerShift];
}

// Priorities as the data sheet gives them: line status, received data (or
// the FIFO time-out), THR empty, modem status.
std::uint8_t Uart::cause() const {
  if ((r_.ier & ier::kLineStatus) && (r_.lsr & lsr::kErrors)) return iir::kLineStatus;
  if ((r_.ier & ier::kReceived) && !rx_.empty()) {
    // A 16550 reports data below the trigger level as a time-out four
    // character times later; without bit timing that is at once.
    return (fifosEnabled() && rx_.size() < triggerLevel()) ? iir::kTimeout : iir::kReceived;
  }
  if ((r_.ier & ier::kThrEmpty) && threPending_) return iir::kThrEmpty;
  if ((r_.ier & ier::kModemStatus) && (r_.msr & msr::kDeltas)) return iir::kModemStatus;
  return iir::kNone;
}

std::uint8_t Uart::read(int offset) {
  const bool dlab = (r_.lcr & lcr::kDlab) != 0;
  std::uint8_t value = 0xFF;
  switch (offset) {
    case kData:
      if (dlab) return r_.dll;
      if (!rx_.empty()) lastReceived_ = rx_.pop();
      value = lastReceived_;  // an empty receiver reads its last byte again
      pump();                 // the receiver is free for the caller's next byte
      break;
    case kInterruptEnable:
      return dlab ? r_.dlm : r_.ier;
    case kInterruptId:
      value = r_.iir;
      // Reading the identification acknowledges a THR-empty interrupt.
      if ((value & iir::kCause) != iir::kThrEmpty) return value;
      threPending_ = false;
      break;
    case kLineControl:
      return r_.lcr;
    case kModemControl:
      return r_.mcr;
    case kLineStatus:
      value = r_.lsr;
      if (fifosEnabled() && (r_.lsr & lsr::kErrors)) value |= lsr::kFifoError;
      if (!(r_.lsr & lsr::kErrors)) return value;  // nothing latched: reading changes nothing
      r_.lsr &= static_cast<std::uint8_t>(~lsr::kErrors);
      break;
    case kModemStatus:
      refreshModemStatus();
      value = r_.msr;
      r_.msr &= msr::kLines;
      break;
    case kScratch:
      return r_.scr;
  }
  updateIrq();
  return value;
}

void Uart::write(int offset, std::uint8_t value) {
  const bool dlab = (r_.lcr & lcr::kDlab) != 0;
  switch (offset) {
    case kData:
      if (dlab) {
        r_.dll = value;
        configureLink();
        break;
      }
      threPending_ = false;
      if (tx_.size() < fifoDepth()) {
        tx_.push(value);
      } else if (!fifosEnabled()) {
        tx_.replaceNewest(value);  // writing a busy THR replaces the byte it held
      }
      // A full 16550 transmit FIFO drops the byte: the chip has nowhere to
      // put it, and a driver that checked THRE never gets here.
      pump();
      break;
    case kInterruptEnable:
      if (dlab) {
        r_.dlm = value;
        configureLink();
        break;
      }
      // Enabling the THR-empty interrupt while the THR is empty raises it at
      // once. (Some clones raise it on every IER write with the bit set.)
      if ((value & ier::kThrEmpty) && !(r_.ier & ier::kThrEmpty) && tx_.empty()) threPending_ = true;
      r_.ier = value & ier::kWritable;
      break;
    case kInterruptId:
      if (chip_ == UartChip::ns16550a) writeFifoControl(value);
      break;  // on a 16450 the identification register is read-only
    case kLineControl:
      r_.lcr = value;
      configureLink();
      break;
    case kModemControl:
      r_.mcr = value & mcr::kWritable;
      refreshModemStatus();
      configureLink();
      pump();  // loopback switches the transmitter and receiver between the line and each other
      break;
    case kLineStatus:
    case kModemStatus:
      return;  // writable only in the factory test mode
    case kScratch:
      r_.scr = value;
      return;
  }
  updateIrq();
}

void Uart::writeFifoControl(std::uint8_t value) {
  const bool wasOn = fifosEnabled();
  const bool on = (value & fcr::kEnable) != 0;
  const bool hadBytesOut = !tx_.empty();
  // Switching the FIFOs on or off empties both; bits 1 and 2 empty one each.
  if (on != wasOn || (on && (value & fcr::kClearReceive))) rx_.clear();
  if (on != wasOn || (on && (value & fcr::kClearTransmit))) tx_.clear();
  r_.fcr = on ? static_cast<std::uint8_t>(value & fcr::kKept) : 0;
  if (hadBytesOut && tx_.empty()) threPending_ = true;
  pump();
}

void Uart::arrive(std::uint8_t byte) {
  if (rx_.size() < fifoDepth()) {
    rx_.push(byte);
    return;
  }
  r_.lsr |= lsr::kOverrun;
  // The 8250 overwrites the unread byte; a full 16550 FIFO drops the new one.
  if (!fifosEnabled()) rx_.replaceNewest(byte);
}

// Moves bytes along the wires: the transmitter's to the link (or, in
// loopback, to the receiver), the link's to a free receiver.
void Uart::pump() {
  const bool hadBytesOut = !tx_.empty();
  while (!tx_.empty()) {
    if (loopback()) {
      arrive(tx_.pop());
    } else if (link_ == nullptr) {
      tx_.pop();  // nothing on the line
    } else if (link_->canSend()) {
      link_->send(tx_.pop());
    } else {
      break;  // the transmitter stays busy until the link has room
    }
  }
  if (hadBytesOut && tx_.empty()) threPending_ = true;

  // In loopback the receiver's input is cut from the line.
  if (!loopback() && link_ != nullptr) {
    std::uint8_t byte = 0;
    while (rx_.size() < fifoDepth() && link_->receive(byte)) rx_.push(byte);
  }
}

ModemLines Uart::inputLines() const {
  if (loopback()) {
    // The outputs are wired back inside the chip: RTS to CTS, DTR to DSR,
    // OUT1 to RI, OUT2 to DCD.
    return {(r_.mcr & mcr::kOut2) != 0, (r_.mcr & mcr::kDtr) != 0, (r_.mcr & mcr::kRts) != 0,
            (r_.mcr & mcr::kOut1) != 0};
  }
  return link_ != nullptr ? link_->modemLines() : ModemLines{};
}

void Uart::refreshModemStatus() {
  const ModemLines lines = inputLines();
  const std::uint8_t now = static_cast<std::uint8_t>((lines.cts ? msr::kCts : 0) | (lines.dsr ? msr::kDsr : 0) |
                                                     (lines.ri ? msr::kRi : 0) | (lines.dcd ? msr::kDcd : 0));
  const std::uint8_t flipped = now ^ (r_.msr & msr::kLines);
  std::uint8_t deltas = r_.msr & msr::kDeltas;
  if (flipped & msr::kCts) deltas |= msr::kDeltaCts;
  if (flipped & msr::kDsr) deltas |= msr::kDeltaDsr;
  if ((flipped & msr::kRi) && !(now & msr::kRi)) deltas |= msr::kTrailingEdgeRi;  // trailing edge only
  if (flipped & msr::kDcd) deltas |= msr::kDeltaDcd;
  r_.msr = static_cast<std::uint8_t>(now | deltas);
}

void Uart::configureLink() {
  if (link_ == nullptr) return;
  LineSettings settings;
  const std::uint16_t d = divisor();
  settings.bitsPerSecond = d == 0 ? 0 : 115200L / d;
  settings.lineControl = r_.lcr & lcr::kFormat;
  // In loopback the modem-control outputs are held inactive.
  settings.dtr = !loopback() && (r_.mcr & mcr::kDtr);
  settings.rts = !loopback() && (r_.mcr & mcr::kRts);
  if (configuredOnce_ && settings == configured_) return;
  configured_ = settings;
  configuredOnce_ = true;
  link_->configure(settings);
}

void Uart::updateIrq() {
  // The line status: errors stay latched; data ready and the transmitter
  // follow the FIFOs. No shift register is modelled: the transmitter is
  // empty with its holding register.
  std::uint8_t status = r_.lsr & lsr::kErrors;
  if (!rx_.empty()) status |= lsr::kDataReady;
  if (tx_.empty()) status |= lsr::kThrEmpty | lsr::kTransmitterEmpty;
  r_.lsr = status;
  r_.iir = static_cast<std::uint8_t>(cause() | (fifosEnabled() ? iir::kFifosOn : 0));

  const bool intr = (r_.iir & iir::kNone) == 0;
  // PC adapters connect INTR to the bus through a gate that OUT2 opens; in
  // loopback the OUT2 pin is held inactive, so the gate stays shut.
  const bool output = intr && (r_.mcr & mcr::kOut2) && !loopback();
  if (output == irqOutput_) return;
  irqOutput_ = output;
  if (pic_ != nullptr) pic_->setInput(irq_, source_, output);
}

}  // namespace pc
