#pragma once
// The master 8259 interrupt controller at ports 20h and 21h, edge-triggered
// and with fixed priorities (IRQ 0 highest), as the PC BIOS programs it.

#include <cstdint>

namespace pc {

class Pic8259 {
 public:
  // A program's port access: offset 0 is port 20h, offset 1 is port 21h.
  std::uint8_t read(int offset);
  void write(int offset, std::uint8_t value);

  // An IRQ input. A rising edge latches a request; a line that falls before
  // the request is taken withdraws it (a real 8259 would then report a
  // spurious IRQ 7, which is not modelled).
  void setLine(int irq, bool level);

  // The request the CPU would take now: the highest-priority one that is
  // not masked and not below an interrupt in service; -1 when none.
  int nextRequest() const;
  // The CPU takes request `irq`: it moves from requested to in service.
  void acknowledge(int irq);
  std::uint8_t vectorBase() const { return vectorBase_; }

  std::uint8_t imr() const { return imr_; }  // interrupt mask, bit n masks IRQ n
  std::uint8_t irr() const { return irr_; }  // requests latched
  std::uint8_t isr() const { return isr_; }  // in service until an end of interrupt

 private:
  void endOfInterrupt(int irq);  // -1: the highest in service
  std::uint8_t imr_ = 0xB8;      // as DOS leaves it: IRQ 3, 4, 5 and 7 masked
  std::uint8_t irr_ = 0;
  std::uint8_t isr_ = 0;
  std::uint8_t lines_ = 0;
  std::uint8_t vectorBase_ = 0x08;
  bool readIsr_ = false;  // OCW3 chose what port 20h reads
  int initStep_ = 0;      // the initialization word expected next at 21h (2 to 4), or 0
  bool expectIcw3_ = false;
  bool expectIcw4_ = false;
};

}  // namespace pc
