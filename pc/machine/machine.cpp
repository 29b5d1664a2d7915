#include "pc/machine/machine.h"

#include "pc/dos/clock.h"
#include "pc/host/idle.h"

namespace pc {

namespace {

constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint16_t kPicMask = 0x21;
// The PC's timer ticks 18.2 times a second; a halted CPU wakes at least that often.
constexpr std::int64_t kTimerTickMs = 55;

}  // namespace

Machine::Machine() {
  for (int irq = 0; irq < 8; ++irq) vectors_[0x08 + irq] = {&Machine::unexpectedInterrupt, this};
  for (int com = 1; com <= 4; ++com) fit(com, UartChip::ns16450);
}

Machine::Machine(Clock& clock, Idle& idle) : Machine() {
  clock_ = &clock;
  idle_ = &idle;
}

Uart* Machine::uart(int com) { return (com >= 1 && com <= 4) ? uarts_[com - 1].get() : nullptr; }

void Machine::fit(int com, UartChip chip) {
  if (com < 1 || com > 4) return;
  uarts_[com - 1] = std::make_unique<Uart>(chip);
  // What the BBS leaves for its door: 8 data bits, no parity, one stop bit,
  // 38400 bps, DTR and RTS on, the UART's interrupts off.
  uarts_[com - 1]->preset(0x03, 3, 0x03);
  wireUart(com);
}

void Machine::unplug(int com) {
  if (com < 1 || com > 4) return;
  uarts_[com - 1].reset();
  irqLineChanged(kComPorts[com - 1].irq);
}

void Machine::attach(int com, Link* link) {
  if (com < 1 || com > 4) return;
  Link* old = links_[com - 1];
  if (old != nullptr) old->setListener(nullptr);
  links_[com - 1] = link;
  if (link != nullptr) {
    link->setListener([this, com] {
      if (Uart* u = uart(com)) u->linkChanged();
      deliverInterrupts();
    });
  }
  if (Uart* u = uart(com)) u->attach(link);
}

void Machine::wireUart(int com) {
  Uart& u = *uarts_[com - 1];
  u.onIrqChange([this, com] { irqLineChanged(kComPorts[com - 1].irq); });
  u.attach(links_[com - 1]);
  irqLineChanged(kComPorts[com - 1].irq);
}

// COM1 and COM3 (and COM2 and COM4) share a line: it is up while either
// adapter drives it.
void Machine::irqLineChanged(int irq) {
  bool level = false;
  for (int com = 1; com <= 4; ++com) {
    if (kComPorts[com - 1].irq == irq && uarts_[com - 1] && uarts_[com - 1]->irqOutput()) level = true;
  }
  pic_.setLine(irq, level);
}

// The UART whose eight registers include `port`, if one is fitted there.
Uart* Machine::uartAt(std::uint16_t port) {
  switch (port & 0xFFF8) {
    case 0x3F8:
      return uarts_[0].get();
    case 0x2F8:
      return uarts_[1].get();
    case 0x3E8:
      return uarts_[2].get();
    case 0x2E8:
      return uarts_[3].get();
    default:
      return nullptr;
  }
}

std::uint8_t Machine::inb(std::uint16_t port) {
  std::uint8_t value = 0xFF;
  if (port == kPicCommand || port == kPicMask) {
    value = pic_.read(port - kPicCommand);
  } else if (Uart* u = uartAt(port)) {
    value = u->read(port & 0x07);
  }
  deliverInterrupts();
  return value;
}

void Machine::outb(std::uint16_t port, std::uint8_t value) {
  if (port == kPicCommand || port == kPicMask) {
    pic_.write(port - kPicCommand, value);
  } else if (Uart* u = uartAt(port)) {
    u->write(port & 0x07, value);
  }
  deliverInterrupts();
}

void Machine::sti() {
  interruptFlag_ = true;
  deliverInterrupts();
}

void Machine::deliverInterrupts() {
  while (interruptFlag_ && (pic_.irr() & ~pic_.imr()) != 0) {
    const int irq = pic_.nextRequest();
    if (irq < 0) return;
    pic_.acknowledge(irq);
    const FarPointer handler = vectors_[pic_.vectorBase() + irq];
    ++delivered_;
    interruptFlag_ = false;  // the CPU enters a handler with interrupts off
    if (handler.code != nullptr) handler.code(handler.data);
    interruptFlag_ = true;  // IRET restores the flags, which had them on
  }
}

void Machine::hlt() {
  const std::uint64_t before = delivered_;
  deliverInterrupts();
  if (delivered_ != before || !interruptFlag_ || idle_ == nullptr) return;
  // Halted: the PC sleeps until a link wakes it or the timer ticks.
  idle_->waitUntil(clock_->monotonicMs() + kTimerTickMs, false);
  deliverInterrupts();
}

// The BIOS's handler for an IRQ no program claimed: it masks the line so
// that it cannot fire again, and ends the interrupt.
void Machine::unexpectedInterrupt(void* data) {
  Machine& m = *static_cast<Machine*>(data);
  m.outb(kPicCommand, 0x0B);  // read the in-service register
  const std::uint8_t inService = m.inb(kPicCommand);
  m.outb(kPicCommand, 0x0A);
  m.outb(kPicMask, m.inb(kPicMask) | inService);
  m.outb(kPicCommand, 0x20);
}

}  // namespace pc
