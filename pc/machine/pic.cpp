#include "pc/machine/pic.h"

namespace pc {

std::uint8_t Pic8259::read(int offset) {
  if (offset == 1) return imr_;
  return readIsr_ ? isr_ : irr_;
}

void Pic8259::write(int offset, std::uint8_t value) {
  if (offset == 0) {
    if (value & 0x10) {  // ICW1 starts an initialization
      imr_ = 0;
      isr_ = 0;
      irr_ = 0;
      readIsr_ = false;
      expectIcw4_ = (value & 0x01) != 0;
      expectIcw3_ = (value & 0x02) == 0;  // cascaded
      initStep_ = 2;
      return;
    }
    if (value & 0x08) {  // OCW3: bits 0-1 = 10 read IRR, 11 read ISR
      if ((value & 0x03) == 0x02) readIsr_ = false;
      if ((value & 0x03) == 0x03) readIsr_ = true;
      return;
    }
    // OCW2: 20h non-specific end of interrupt, 60h + n specific; the
    // rotation commands are not modelled.
    const std::uint8_t command = value & 0xE0;
    if (command == 0x20) endOfInterrupt(-1);
    if (command == 0x60) endOfInterrupt(value & 0x07);
    return;
  }
  switch (initStep_) {
    case 2:  // ICW2: the vector base
      vectorBase_ = value & 0xF8;
      initStep_ = expectIcw3_ ? 3 : (expectIcw4_ ? 4 : 0);
      return;
    case 3:  // ICW3: the cascade wiring, not modelled
      initStep_ = expectIcw4_ ? 4 : 0;
      return;
    case 4:  // ICW4: the mode, not modelled
      initStep_ = 0;
      return;
  }
  imr_ = value;  // OCW1
}

void Pic8259::setLine(int irq, bool level) {
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << irq);
  const bool was = (lines_ & bit) != 0;
  if (level && !was) irr_ |= bit;
  if (!level) irr_ &= static_cast<std::uint8_t>(~bit);
  lines_ = level ? (lines_ | bit) : (lines_ & static_cast<std::uint8_t>(~bit));
}

int Pic8259::nextRequest() const {
  if (initStep_ > 0) return -1;
  const std::uint8_t pending = irr_ & static_cast<std::uint8_t>(~imr_);
  for (int irq = 0; irq < 8; ++irq) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << irq);
    if (isr_ & bit) return -1;  // this one or a higher one is still in service
    if (pending & bit) return irq;
  }
  return -1;
}

void Pic8259::acknowledge(int irq) {
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << irq);
  irr_ &= static_cast<std::uint8_t>(~bit);
  isr_ |= bit;
}

void Pic8259::endOfInterrupt(int irq) {
  if (irq < 0) {
    for (int i = 0; i < 8; ++i) {
      if (isr_ & (1u << i)) {
        irq = i;
        break;
      }
    }
    if (irq < 0) return;
  }
  isr_ &= static_cast<std::uint8_t>(~(1u << irq));
}

}  // namespace pc
