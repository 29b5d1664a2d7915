#include "pc/machine/uart.h"

namespace pc {

using namespace uart;

Uart::Uart(UartChip chip) : chip_(chip) { updateIrq(); }

void Uart::remove() {
  fitted_ = false;
  plain_ = false;
}

Uart::GeneralRead Uart::readGeneral(int offset) {
  if (!fitted_) return {0xFF, false};
  const bool wasUp = irqOutput_;
  const std::uint8_t value = readRegister(offset);
  return {value, !wasUp && irqOutput_};
}

bool Uart::writeGeneral(int offset, std::uint8_t value) {
  if (!fitted_) return false;
  const bool wasUp = irqOutput_;
  writeRegister(offset, value);
  return !wasUp && irqOutput_;
}

std::uint8_t Uart::readRegister(int offset) {
  const bool dlab = (r_.lcr & lcr::kDlab) != 0;
  std::uint8_t value = 0xFF;
  switch (offset) {
    case kData:
      if (dlab) return r_.dll;
      if (!rx_.empty()) lastReceived_ = rx_.pop();
      value = lastReceived_;  // an empty receiver reads its last byte again
      receive();              // the receiver is free for the caller's next byte
      break;
    case kInterruptEnable:
      return dlab ? r_.dlm : r_.ier;
    case kInterruptId:
      value = r_.iir;
      // Reading the identification acknowledges a THR-empty interrupt;
      // nothing the line status shows changes with it.
      if ((value & iir::kCause) != iir::kThrEmpty) return value;
      setThrePending(false);
      updateInterrupt();
      return value;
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

void Uart::writeRegister(int offset, std::uint8_t value) {
  const bool dlab = (r_.lcr & lcr::kDlab) != 0;
  switch (offset) {
    case kData:
      if (dlab) {
        r_.dll = value;
        configureLink();
        break;
      }
      // An empty transmitter hands the byte straight to a line that takes
      // it, and is empty again: the line status stays as it was.
      if (tx_.empty() && link_ != nullptr && !loopback() && link_->put(value)) {
        setThrePending(true);
        updateInterrupt();
        return;
      }
      setThrePending(false);
      if (tx_.size() < fifoDepth()) {
        tx_.push(value);
      } else if (!fifosEnabled()) {
        tx_.replaceNewest(value);  // writing a busy THR replaces the byte it held
      }
      // A full 16550 transmit FIFO drops the byte: the chip has nowhere to
      // put it, and a driver that checked THRE never gets here.
      transmit();
      break;
    case kInterruptEnable:
      if (dlab) {
        r_.dlm = value;
        configureLink();
        break;
      }
      writeInterruptEnable(value);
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

void Uart::writeFifoControl(std::uint8_t value) {
  const bool wasOn = fifosEnabled();
  const bool on = (value & fcr::kEnable) != 0;
  const bool hadBytesOut = !tx_.empty();
  // Switching the FIFOs on or off empties both; bits 1 and 2 empty one each.
  if (on != wasOn || (on && (value & fcr::kClearReceive))) rx_.clear();
  if (on != wasOn || (on && (value & fcr::kClearTransmit))) tx_.clear();
  r_.fcr = on ? static_cast<std::uint8_t>(value & fcr::kKept) : 0;
  if (hadBytesOut && tx_.empty()) setThrePending(true);
  pump();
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

}  // namespace pc
