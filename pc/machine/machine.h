#pragma once
// The PC's hardware as a driver sees it: the I/O bus (inb/outb), the CPU's
// interrupt flag (cli/sti/hlt), the interrupt vector table, the master 8259
// and the UARTs of COM1 to COM4. A port with nothing behind it reads FF.
//
// Interrupts are delivered where one can become deliverable: at sti, hlt
// and the end of a handler, after a write to the 8259 (a mask, an end of
// interrupt), after a port access that raised a UART's interrupt pin, and
// whenever a link reports bytes, room or a modem-line change (which happens
// while the PC services its links, during a keyboard check or a delay) or a
// port is wired. Each pending, unmasked IRQ then runs its handler with
// interrupts off. There are no threads: every run is repeatable.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pc/machine/halt_wait.h"
#include "pc/machine/link.h"
#include "pc/machine/pic.h"
#include "pc/machine/uart.h"

namespace pc {

class Clock;

// An interrupt vector: the code to run and the data it runs on (a far
// address, segment and offset). A null code is an IRET.
struct FarPointer {
  void (*code)(void* data) = nullptr;
  void* data = nullptr;

  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

// Where COM1 to COM4 sit on a PC: base address and IRQ line.
struct ComPortWiring {
  std::uint16_t base;
  int irq;
};
constexpr ComPortWiring kComPorts[4] = {{0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3}};

class Machine;

// The eight ports of one block, base to base + 7, found once: what a
// driver keeps for the port it opened, as a real one keeps the base address
// in a register. Each access is the one inb/outb make at base + offset,
// without looking the port up again. It reaches the block's socket: the
// UART fitted there, or nothing (FF), also after a refit or an unplug.
class PortBlock {
 public:
  PortBlock() = default;  // reaches nothing yet: take one from Machine::portBlock()
  std::uint8_t inb(int offset);
  void outb(int offset, std::uint8_t value);

 private:
  friend class Machine;
  PortBlock(Machine* machine, Uart* socket) : machine_(machine), socket_(socket) {}
  Machine* machine_ = nullptr;
  Uart* socket_ = nullptr;  // never null once made by the machine
};

class Machine {
 public:
  // A machine whose hlt only delivers what is pending (no host to wait on).
  Machine();
  // A machine whose hlt sleeps in the host's wait until the next interrupt.
  Machine(Clock& clock, HaltWait& haltWait);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The I/O bus. A port is found by a table lookup on its block of eight;
  // nothing else on the bus is decoded.
  std::uint8_t inb(std::uint16_t port) {
    if (Uart* u = uartAt(port)) {
      bool raised = false;
      const std::uint8_t value = u->read(port & kUartRegisters, raised);
      if (raised) deliverInterrupts();
      return value;
    }
    if (port == kPicPorts || port == kPicPorts + 1) return pic_.read(port - kPicPorts);
    return kOpenBus;
  }
  void outb(std::uint16_t port, std::uint8_t value) {
    if (Uart* u = uartAt(port)) {
      if (u->write(port & kUartRegisters, value)) deliverInterrupts();
    } else if (port == kPicPorts || port == kPicPorts + 1) {
      pic_.write(port - kPicPorts, value);
      deliverInterrupts();  // an unmasking write or an end of interrupt
    }
  }
  // The eight ports from `base`: a COM port's socket at its base address,
  // nothing (FF) at any other.
  PortBlock portBlock(std::uint16_t base);

  // The interrupt flag. hlt waits for the next interrupt; with interrupts
  // off it returns at once (a real CPU would stop for good).
  void cli() { interruptFlag_ = false; }
  void sti();
  void hlt();
  bool interruptFlag() const { return interruptFlag_; }

  // The interrupt vector table (DOS int 21h functions 35h and 25h). A
  // vector never set is a null one, an IRET.
  FarPointer getVector(std::uint8_t number) const { return setVectors_[vectorSlot_[number]]; }
  void setVector(std::uint8_t number, FarPointer handler);

  // Runs the handlers of pending, unmasked IRQs while interrupts are on.
  void deliverInterrupts() {
    if (interruptFlag_ && pic_.requestPending()) runHandlers();
  }
  std::uint64_t interruptsDelivered() const { return delivered_; }

  // The hardware fitted. Every COM port starts with a 16450; a port can be
  // refitted with another chip or left empty.
  Uart* uart(int com);  // 1 to 4; nullptr when nothing is fitted
  void fit(int com, UartChip chip);
  void unplug(int com);
  Pic8259& pic() { return pic_; }

  // Wires a port to a link (nullptr: nothing on the line).
  void attach(int com, Link* link);
  // Whether anything is on the port's line: a program can tell a port the
  // PC's settings left unwired from a caller who hung up.
  bool wired(int com) const { return com >= 1 && com <= 4 && links_[com - 1] != nullptr; }

 private:
  static constexpr std::uint8_t kOpenBus = 0xFF;  // what a port with nothing behind it reads
  static constexpr std::uint16_t kPicPorts = 0x20;
  static constexpr std::uint16_t kUartRegisters = 0x07;
  static constexpr std::uint16_t kDecodedPorts = 0x400;  // the ISA bus decodes ten address lines
  // Which COM port's block of eight each decoded block is (0: none), fixed
  // by the PC's wiring: the bus finds a fitted UART by it without a table
  // of its own to fill in.
  static constexpr std::array<std::uint8_t, kDecodedPorts / 8> kComByBlock = [] {
    std::array<std::uint8_t, kDecodedPorts / 8> com{};
    for (int c = 1; c <= 4; ++c) com[kComPorts[c - 1].base >> 3] = static_cast<std::uint8_t>(c);
    return com;
  }();

  static void unexpectedInterrupt(void* machine);
  // The UART whose eight registers include `port`, if one is fitted there.
  Uart* uartAt(std::uint16_t port) const {
    return port < kDecodedPorts ? fittedUart_[kComByBlock[port >> 3]] : nullptr;
  }
  void runHandlers();
  void wireUart(int com);

  Clock* clock_ = nullptr;
  HaltWait* haltWait_ = nullptr;
  bool interruptFlag_ = true;
  std::uint64_t delivered_ = 0;
  // A program sets a handful of the 256 vectors: each number holds the
  // index of its entry among the ones set (0, the null vector: never set).
  std::array<std::uint16_t, 256> vectorSlot_{};
  std::vector<FarPointer> setVectors_;
  Pic8259 pic_;
  // One socket a COM port, for the machine's life: fitting a chip builds
  // it anew in place, unplugging takes it out (PortBlock keeps reaching it).
  std::array<std::unique_ptr<Uart>, 4> uarts_;
  std::array<Uart*, 5> fittedUart_{};  // by COM port, for the bus; [0] and an empty socket: nullptr
  Uart noUart_;                        // taken out: what a block without a socket reaches
  std::array<Link*, 4> links_{};
};

inline std::uint8_t PortBlock::inb(int offset) {
  bool raised = false;
  const std::uint8_t value = socket_->read(offset, raised);
  if (raised) machine_->deliverInterrupts();
  return value;
}

inline void PortBlock::outb(int offset, std::uint8_t value) {
  if (socket_->write(offset, value)) machine_->deliverInterrupts();
}

}  // namespace pc
