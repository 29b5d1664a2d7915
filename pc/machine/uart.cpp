#include "pc/machine/uart.h"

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
