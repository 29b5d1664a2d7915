#pragma once
// The master 8259 interrupt controller at ports 20h and 21h, edge-triggered
// and with fixed priorities (IRQ 0 highest), as the PC BIOS programs it.

#include <bit>
#include <cstdint>

namespace pc {

namespace pic {              // port offsets from 20h
constexpr int kCommand = 0;  // ICW1, OCW2, OCW3; reads IRR or ISR
constexpr int kData = 1;     // ICW2 to ICW4, OCW1 (the mask); reads IMR

namespace icw1 {
constexpr std::uint8_t kIcw4Needed = 0x01, kSingle = 0x02, kInitialize = 0x10;
}
constexpr std::uint8_t kVectorBase = 0xF8;  // ICW2: the vector of IRQ 0, a multiple of 8

namespace ocw2 {
constexpr std::uint8_t kCommand = 0xE0, kNonSpecificEoi = 0x20, kSpecificEoi = 0x60, kLevel = 0x07;
}
namespace ocw3 {
constexpr std::uint8_t kSelect = 0x08;  // tells OCW3 from OCW2
constexpr std::uint8_t kReadRegister = 0x03, kReadIrr = 0x02, kReadIsr = 0x03;
}  // namespace ocw3

constexpr std::uint8_t kDosMask = 0xB8;  // as DOS leaves it: IRQ 3, 4, 5 and 7 masked
}  // namespace pic

class Pic8259 {
 public:
  // The registers, named as in the data sheet.
  struct Registers {
    std::uint8_t imr = pic::kDosMask;  // interrupt mask, bit n masks IRQ n
    std::uint8_t irr = 0;              // requests latched
    std::uint8_t isr = 0;              // in service until an end of interrupt
  };

  // A program's port access at pic::kCommand or pic::kData.
  std::uint8_t read(int offset) const;
  void write(int offset, std::uint8_t value);

  // Input `source` (0 to 7) of IRQ line `irq`: adapters that share a line
  // hold it up while any of them drives it. A rising edge of the line
  // latches a request; a line that falls before the request is taken
  // withdraws it (a real 8259 would then report a spurious IRQ 7, which is
  // not modelled).
  void setInput(int irq, int source, bool level) { drive(input(irq, source), level); }

  // One input, its bits and bytes worked out once: what an adapter keeps
  // for the line it is wired to, and drives on every change of its pin.
  struct Input {
    std::uint8_t* sources = nullptr;  // the line's sources
    std::uint8_t* irr = nullptr;      // the request register the line latches into
    std::uint8_t line = 0;            // the IRQ line's bit
    std::uint8_t source = 0;          // this adapter's bit among the line's sources
    std::uint8_t otherLines = 0xFF;   // the two, inverted
    std::uint8_t otherSources = 0xFF;
  };
  Input input(int irq, int source) {
    const auto line = static_cast<std::uint8_t>(1u << irq), bit = static_cast<std::uint8_t>(1u << source);
    return {&inputs_[irq], &r_.irr, line, bit, static_cast<std::uint8_t>(~line), static_cast<std::uint8_t>(~bit)};
  }
  static void drive(const Input& in, bool level) {
    if (level) {
      raise(in);
    } else {
      lower(in);
    }
  }
  // Both read the input's fields before they store a byte (a byte store
  // could alias any of them).
  static void raise(const Input& in) {
    std::uint8_t* const sources = in.sources;
    std::uint8_t* const irr = in.irr;
    const std::uint8_t line = in.line, before = *sources;
    *sources = static_cast<std::uint8_t>(before | in.source);
    if (before == 0) *irr |= line;  // the line's rising edge
  }
  static void lower(const Input& in) {
    std::uint8_t* const sources = in.sources;
    std::uint8_t* const irr = in.irr;
    const std::uint8_t otherLines = in.otherLines, after = *sources & in.otherSources;
    *sources = after;
    if (after == 0) *irr &= otherLines;
  }

  // A request the CPU could take now: unmasked and latched (the cheap test
  // before nextRequest()).
  bool requestPending() const { return initStep_ == 0 && (r_.irr & ~r_.imr) != 0; }
  // The request the CPU would take now: the highest-priority one that is
  // not masked and not below an interrupt in service; -1 when none.
  int nextRequest() const {
    if (initStep_ > 0) return -1;
    const std::uint8_t pending = r_.irr & static_cast<std::uint8_t>(~r_.imr);
    if (pending == 0) return -1;
    // IRQ 0 is the highest: the lowest bit set.
    const int request = std::countr_zero(pending);
    if (r_.isr != 0 && std::countr_zero(r_.isr) <= request) return -1;  // this one or a higher one is in service
    return request;
  }
  // The CPU takes request `irq`: it moves from requested to in service.
  void acknowledge(int irq) {
    const auto line = static_cast<std::uint8_t>(1u << irq);
    r_.irr &= static_cast<std::uint8_t>(~line);
    r_.isr |= line;
  }
  std::uint8_t vectorBase() const { return vectorBase_; }

  const Registers& registers() const { return r_; }
  std::uint8_t imr() const { return r_.imr; }
  std::uint8_t irr() const { return r_.irr; }
  std::uint8_t isr() const { return r_.isr; }

 private:
  void initialize(std::uint8_t icw1);
  void endOfInterrupt(int irq);  // -1: the highest in service

  Registers r_;
  std::uint8_t inputs_[8] = {};  // per line, the sources driving it
  std::uint8_t vectorBase_ = 0x08;
  bool readIsr_ = false;  // OCW3 chose what the command port reads
  int initStep_ = 0;      // the initialization word expected next at the data port (2 to 4), or 0
  bool expectIcw3_ = false;
  bool expectIcw4_ = false;
};

}  // namespace pc
