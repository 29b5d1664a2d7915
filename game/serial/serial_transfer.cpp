// The two rings and the interrupt handler that fills one and empties the
// other. The main program changes a ring only with interrupts off.
#include "serial_port.h"

#include <algorithm>
#include <cstring>

namespace tumbla {

namespace {

constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;

int nextSlot(int slot, int size) { return slot == size ? 1 : slot + 1; }

}  // namespace

bool SerialPort::receiveBufferEmpty() { return !isOpen_ || receiveCount_ == 0; }

std::uint8_t SerialPort::receiveByte() {
  if (!isOpen_ || receiveCount_ == 0) return 0;
  machine_.cli();
  const std::uint8_t byte = receiveRing_[receiveTail_];
  receiveTail_ = nextSlot(receiveTail_, kReceiveRingSize);
  --receiveCount_;
  machine_.sti();
  return byte;
}

bool SerialPort::transmitHasRoom() { return !isOpen_ || transmitCount_ < kTransmitRingSize; }

void SerialPort::sendByte(std::uint8_t byte) { sendBytes(reinterpret_cast<const char*>(&byte), 1); }

// The bytes go into the ring as far as it has room, all in one stretch with
// interrupts off; then the transmit interrupt is switched on, which (on an
// idle UART) raises it at once, and the handler sends them one per
// interrupt. A full ring waits for the handler to make room.
[[gnu::flatten]] void SerialPort::sendBytes(const char* bytes, std::size_t count) {
  if (!isOpen_) return;
  pc::Machine& m = machine_;
  std::size_t done = 0;
  while (done < count) {
    // A real CPU takes the handler's interrupt between any two
    // instructions; here the wait halts until the next one.
    while (!transmitHasRoom()) m.hlt();
    m.cli();
    // As many as there is room for, in at most two stretches: up to the
    // ring's last slot, then on from its first.
    const std::size_t n = std::min(count - done, static_cast<std::size_t>(kTransmitRingSize - transmitCount_));
    const std::size_t toEnd = std::min(n, static_cast<std::size_t>(kTransmitRingSize - (transmitHead_ - 1)));
    std::memcpy(&transmitRing_[transmitHead_], bytes + done, toEnd);
    if (n > toEnd) std::memcpy(&transmitRing_[1], bytes + done + toEnd, n - toEnd);
    transmitHead_ = static_cast<int>((transmitHead_ - 1 + n) % kTransmitRingSize) + 1;
    transmitCount_ += static_cast<int>(n);
    done += n;
    uart_.outb(kInterruptEnableRegister, uart_.inb(kInterruptEnableRegister) | kTransmitInterrupt);
    m.sti();
  }
}

void SerialPort::interruptEntry(void* port) { static_cast<SerialPort*>(port)->serviceInterrupt(); }

// Serves every cause the UART reports, then ends the interrupt.
[[gnu::flatten]] void SerialPort::serviceInterrupt() {
  pc::PortBlock uart = uart_;  // kept in a register, as a real handler keeps the base in DX
  for (;;) {
    const std::uint8_t id = uart.inb(kInterruptIdRegister);
    if (id & kNoInterruptPending) break;  // nothing (more) pending
    // Bit 3 is a 16550's FIFO time-out, which is received data as well.
    switch ((id >> 1) & 0x03) {
      [[likely]] case 1: {  // transmit holding register empty: the cause of every byte sent
        const int count = transmitCount_;
        if (count == 0) {
          uart.outb(kInterruptEnableRegister,
                    uart.inb(kInterruptEnableRegister) & static_cast<std::uint8_t>(~kTransmitInterrupt));
        } else if (uart.inb(kLineStatusRegister) & kThrEmpty) {
          sendNextQueued(uart, count);
        }
        break;
      }
      case 2:  // received data
        storeReceived(uart.inb(kDataRegister));
        break;
      case 0:  // modem status change: reading it clears the cause
        uart.inb(kModemStatusRegister);
        break;
      case 3:  // line status (error or break): reading it clears the cause
        uart.inb(kLineStatusRegister);
        break;
    }
  }
  machine_.outb(kPicCommand, kEndOfInterrupt);
}

void SerialPort::storeReceived(std::uint8_t byte) {
  if (receiveCount_ >= kReceiveRingSize) return;  // full: the byte is dropped
  receiveRing_[receiveHead_] = byte;
  receiveHead_ = nextSlot(receiveHead_, kReceiveRingSize);
  ++receiveCount_;
}

// The count is the one the handler just read: nothing else runs while it
// does.
void SerialPort::sendNextQueued(pc::PortBlock& uart, int count) {
  const int tail = transmitTail_;
  uart.outb(kDataRegister, transmitRing_[static_cast<unsigned>(tail)]);
  transmitTail_ = nextSlot(tail, kTransmitRingSize);
  transmitCount_ = count - 1;
}

}  // namespace tumbla
