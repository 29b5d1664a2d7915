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
  uart_ = machine_.portBlock(entry.baseAddress);
  vector_ = entry.vector;
  irqMask_ = static_cast<std::uint8_t>(1u << entry.irqLine);

  pc::Machine& m = machine_;
  savedInterruptEnable_ = uart_.inb(kInterruptEnableRegister);
  uart_.outb(kInterruptEnableRegister, kAllOff);
  if (uart_.inb(kInterruptEnableRegister) != kAllOff) return 2;  // nothing answers there

  // A 16550 left with its FIFOs on reports causes this driver does not
  // know; it runs with them off and gets them back at close.
  savedFifosOn_ = (uart_.inb(kInterruptIdRegister) & kFifosOn) == kFifosOn;
  if (savedFifosOn_) uart_.outb(kInterruptIdRegister, kAllOff);

  m.cli();
  savedInterruptMask_ = m.inb(kPicMask);
  m.outb(kPicMask, savedInterruptMask_ | irqMask_);  // masked during the set-up
  m.sti();

  clearTransmitBuffer();
  clearReceiveBuffer();

  savedVector_ = m.getVector(vector_);
  m.setVector(vector_, {&SerialPort::interruptEntry, this});
  isOpen_ = true;

  uart_.outb(kLineControlRegister, kEightNoneOne);

  m.cli();
  savedModemControl_ = uart_.inb(kModemControlRegister);
  // DTR as it was, RTS on, OUT2 on (it gates the IRQ), OUT1 and loopback off.
  uart_.outb(kModemControlRegister, static_cast<std::uint8_t>((savedModemControl_ & kDtr) | kRts | kOut2));
  m.sti();

  // Received data only: the transmit interrupt is on only while bytes wait.
  uart_.outb(kInterruptEnableRegister, kReceivedDataInterrupt);

  m.cli();
  m.outb(kPicMask, m.inb(kPicMask) & static_cast<std::uint8_t>(~irqMask_));
  m.sti();
  return 0;
}

void SerialPort::closePort() {
  if (!isOpen_) return;
  isOpen_ = false;
  pc::Machine& m = machine_;

  if (savedFifosOn_) uart_.outb(kInterruptIdRegister, kFifosOnTrigger14);
  // DTR and RTS as the BBS had them, so the call is not dropped.
  uart_.outb(kModemControlRegister, savedModemControl_);
  uart_.outb(kInterruptEnableRegister, savedInterruptEnable_);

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
  value |= uart_.inb(kLineControlRegister) & kBreakBit;
  uart_.outb(kLineControlRegister, value);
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
  uart_.outb(kLineControlRegister, uart_.inb(kLineControlRegister) | kDivisorLatch);
  uart_.outb(kDataRegister, static_cast<std::uint8_t>(divisor & 0xFF));
  uart_.outb(kInterruptEnableRegister, static_cast<std::uint8_t>(divisor >> 8));
  uart_.outb(kLineControlRegister, uart_.inb(kLineControlRegister) & static_cast<std::uint8_t>(~kDivisorLatch));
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
  return (uart_.inb(kModemStatusRegister) & kCarrierDetect) != 0;
}

}  // namespace tumbla
