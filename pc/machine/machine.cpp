#include "pc/machine/machine.h"

#include <cstddef>
#include <memory>

#include "pc/dos/clock.h"

namespace pc {

namespace {

constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint16_t kPicMask = 0x21;
constexpr std::uint8_t kEightNoneOne = uart::lcr::kWordLength;  // 8 data bits, no parity, one stop bit
constexpr std::uint8_t kReadIsr = pic::ocw3::kSelect | pic::ocw3::kReadIsr;
constexpr std::uint8_t kReadIrr = pic::ocw3::kSelect | pic::ocw3::kReadIrr;
// The PC's timer ticks 18.2 times a second; a halted CPU wakes at least that often.
constexpr std::int64_t kTimerTickMs = 55;
// The null vector, the BIOS's eight IRQ vectors, a driver's own: room
// enough that a run sets its vectors without growing the table.
constexpr std::size_t kVectorsHeld = 16;

}  // namespace

Machine::Machine() {
  noUart_.remove();
  setVectors_.reserve(kVectorsHeld);
  setVectors_.emplace_back();
  for (int irq = 0; irq < 8; ++irq) {
    setVector(static_cast<std::uint8_t>(pic_.vectorBase() + irq), {&Machine::unexpectedInterrupt, this});
  }
  for (int com = 1; com <= 4; ++com) fit(com, UartChip::ns16450);
}

Machine::Machine(Clock& clock, HaltWait& haltWait) : Machine() {
  clock_ = &clock;
  haltWait_ = &haltWait;
}

void Machine::setVector(std::uint8_t number, FarPointer handler) {
  std::uint16_t& slot = vectorSlot_[number];
  if (slot == 0) {
    slot = static_cast<std::uint16_t>(setVectors_.size());
    setVectors_.push_back(handler);
  } else {
    setVectors_[slot] = handler;
  }
}

Uart* Machine::uart(int com) {
  if (com < 1 || com > 4 || !uarts_[com - 1] || !uarts_[com - 1]->fitted()) return nullptr;
  return uarts_[com - 1].get();
}

PortBlock Machine::portBlock(std::uint16_t base) {
  for (int com = 1; com <= 4; ++com) {
    if (kComPorts[com - 1].base == base) return {this, uarts_[com - 1].get()};
  }
  return {this, &noUart_};  // no socket there: nothing is ever fitted at that block
}

void Machine::fit(int com, UartChip chip) {
  if (com < 1 || com > 4) return;
  unplug(com);
  if (uarts_[com - 1]) {
    // The socket stays where it is, for the port blocks that reach it.
    std::destroy_at(uarts_[com - 1].get());
    std::construct_at(uarts_[com - 1].get(), chip);
  } else {
    uarts_[com - 1] = std::make_unique<Uart>(chip);
  }
  // What the BBS leaves for its door: 8 data bits, no parity, one stop bit,
  // 38400 bps, DTR and RTS on, the UART's interrupts off.
  uarts_[com - 1]->preset(kEightNoneOne, 3, uart::mcr::kDtr | uart::mcr::kRts);
  wireUart(com);
}

void Machine::unplug(int com) {
  if (com < 1 || com > 4) return;
  fittedUart_[com] = nullptr;
  if (uarts_[com - 1]) uarts_[com - 1]->remove();
  pic_.setInput(kComPorts[com - 1].irq, com - 1, false);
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
  deliverInterrupts();  // the line may have brought a cause with it
}

// COM1 and COM3 (and COM2 and COM4) share a line: each adapter is an input
// of it, and it is up while either drives it.
void Machine::wireUart(int com) {
  Uart& u = *uarts_[com - 1];
  const ComPortWiring& wiring = kComPorts[com - 1];
  fittedUart_[com] = &u;
  u.wireIrq(&pic_, wiring.irq, com - 1);
  u.attach(links_[com - 1]);
  pic_.setInput(wiring.irq, com - 1, u.irqOutput());
  deliverInterrupts();
}

void Machine::sti() {
  interruptFlag_ = true;
  deliverInterrupts();
}

void Machine::runHandlers() {
  while (interruptFlag_ && pic_.requestPending()) {
    const int irq = pic_.nextRequest();
    if (irq < 0) return;
    pic_.acknowledge(irq);
    const FarPointer handler = getVector(static_cast<std::uint8_t>(pic_.vectorBase() + irq));
    ++delivered_;
    interruptFlag_ = false;  // the CPU enters a handler with interrupts off
    if (handler.code != nullptr) handler.code(handler.data);
    interruptFlag_ = true;  // IRET restores the flags, which had them on
  }
}

void Machine::hlt() {
  const std::uint64_t before = delivered_;
  deliverInterrupts();
  if (delivered_ != before || !interruptFlag_ || haltWait_ == nullptr) return;
  // Halted: the PC sleeps until a link wakes it or the timer ticks.
  haltWait_->sleepUntil(clock_->monotonicMs() + kTimerTickMs);
  deliverInterrupts();
}

// The BIOS's handler for an IRQ no program claimed: it masks the line so
// that it cannot fire again, and ends the interrupt.
void Machine::unexpectedInterrupt(void* data) {
  Machine& m = *static_cast<Machine*>(data);
  m.outb(kPicCommand, kReadIsr);
  const std::uint8_t inService = m.inb(kPicCommand);
  m.outb(kPicCommand, kReadIrr);
  m.outb(kPicMask, m.inb(kPicMask) | inService);
  m.outb(kPicCommand, pic::ocw2::kNonSpecificEoi);
}

}  // namespace pc
