// Opening, setting up and closing the port.
#include "serial_port.h"

#include <algorithm>

namespace tumbla {

namespace {

constexpr std::uint16_t kPicMask = 0x21;

constexpr std::uint8_t kEightNoneOne = 0x03;  // line control: 8 data bits, no parity, 1 stop bit
constexpr std::uint8_t kAllOff = 0x00;
// The FIFO trigger level cannot be read back, so FIFOs switched off at open
// come back on with the 14-byte trigger.
constexpr std::uint8_t kFifosOnTrigger14 = 0xC1;

}  // namespace

int SerialPort::openPort(int portNumber) {
  if (isOpen_) return 3;
  if (portNumber < 1 || portNumber > 4) return 1;

  const PortTableEntry& entry = kPortTable[portNumber];
  const std::uint16_t base = entry.baseAddress;
  reg_ = {base,
          static_cast<std::uint16_t>(base + 1),
          static_cast<std::uint16_t>(base + 2),
          static_cast<std::uint16_t>(base + 3),
          static_cast<std::uint16_t>(base + 4),
          static_cast<std::uint16_t>(base + 5),
          static_cast<std::uint16_t>(base + 6),
          static_cast<std::uint16_t>(base + 7)};
  vector_ = entry.vector;
  irqMask_ = static_cast<std::uint8_t>(1u << entry.irqLine);

  pc::Machine& m = machine_;
  savedInterruptEnable_ = m.inb(reg_.interruptEnable);
  m.outb(reg_.interruptEnable, kAllOff);
  if (m.inb(reg_.interruptEnable) != kAllOff) return 2;  // nothing answers there

  // A 16550 left with its FIFOs on reports causes this driver does not
  // know; it runs with them off and gets them back at close.
  savedFifosOn_ = (m.inb(reg_.interruptId) & kFifosOn) == kFifosOn;
  if (savedFifosOn_) m.outb(reg_.interruptId, kAllOff);

  m.cli();
  savedInterruptMask_ = m.inb(kPicMask);
  m.outb(kPicMask, savedInterruptMask_ | irqMask_);  // masked during the set-up
  m.sti();

  clearTransmitBuffer();
  clearReceiveBuffer();

  savedVector_ = m.getVector(vector_);
  m.setVector(vector_, {&SerialPort::interruptEntry, this});
  isOpen_ = true;

  m.outb(reg_.lineControl, kEightNoneOne);

  m.cli();
  savedModemControl_ = m.inb(reg_.modemControl);
  // DTR as it was, RTS on, OUT2 on (it gates the IRQ), OUT1 and loopback off.
  m.outb(reg_.modemControl, static_cast<std::uint8_t>((savedModemControl_ & kDtr) | kRts | kOut2));
  m.sti();

  // Received data only: the transmit interrupt is on only while bytes wait.
  m.outb(reg_.interruptEnable, kReceivedDataInterrupt);

  m.cli();
  m.outb(kPicMask, m.inb(kPicMask) & static_cast<std::uint8_t>(~irqMask_));
  m.sti();
  return 0;
}

void SerialPort::closePort() {
  if (!isOpen_) return;
  isOpen_ = false;
  pc::Machine& m = machine_;

  if (savedFifosOn_) m.outb(reg_.interruptId, kFifosOnTrigger14);
  // DTR and RTS as the BBS had them, so the call is not dropped.
  m.outb(reg_.modemControl, savedModemControl_);
  m.outb(reg_.interruptEnable, savedInterruptEnable_);

  m.cli();
  const std::uint8_t mask = m.inb(kPicMask);
  m.outb(kPicMask, static_cast<std::uint8_t>((mask & ~irqMask_) | (savedInterruptMask_ & irqMask_)));
  m.sti();

  m.setVector(vector_, savedVector_);
}

void SerialPort::setLineFormat(int parityCode, int stopBits) {
  if (!isOpen_) return;
  // Codes above 4 are not defined; they get the default 8 data bits, no parity.
  std::uint8_t value = (parityCode >= 0 && parityCode <= 4) ? kLineFormats[parityCode] : kLineFormats[0];
  if (stopBits == 2) value |= kTwoStopBits;
  pc::Machine& m = machine_;
  m.cli();
  value |= m.inb(reg_.lineControl) & kBreakBit;
  m.outb(reg_.lineControl, value);
  m.sti();
}

void SerialPort::setSpeed(long bitsPerSecond) {
  if (!isOpen_) return;
  // The speed is an unsigned 16-bit word, as the drop file's number is
  // handed to it: -5 arrives as 65531. A line faster than a word holds
  // (115200) is taken whole, and the fastest divisor is 1.
  long speed = bitsPerSecond > 0xFFFF ? bitsPerSecond : static_cast<std::uint16_t>(bitsPerSecond);
  if (speed < 2) speed = 2;
  const auto divisor = static_cast<std::uint16_t>(std::max(1L, kDivisorClock / speed));
  pc::Machine& m = machine_;
  m.cli();
  m.outb(reg_.lineControl, m.inb(reg_.lineControl) | kDivisorLatch);
  m.outb(reg_.data, static_cast<std::uint8_t>(divisor & 0xFF));
  m.outb(reg_.interruptEnable, static_cast<std::uint8_t>(divisor >> 8));
  m.outb(reg_.lineControl, m.inb(reg_.lineControl) & static_cast<std::uint8_t>(~kDivisorLatch));
  m.sti();
}

void SerialPort::clearReceiveBuffer() {
  machine_.cli();
  receiveCount_ = 0;
  receiveHead_ = 1;
  receiveTail_ = 1;
  machine_.sti();
}

void SerialPort::clearTransmitBuffer() {
  machine_.cli();
  transmitCount_ = 0;
  transmitHead_ = 1;
  transmitTail_ = 1;
  machine_.sti();
}

bool SerialPort::carrierPresent() {
  if (!isOpen_) return false;
  return (machine_.inb(reg_.modemStatus) & kCarrierDetect) != 0;
}

}  // namespace tumbla
