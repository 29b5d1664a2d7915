#include "pc/machine/pic.h"

#include <bit>

namespace pc {

namespace {

std::uint8_t bit(int irq) { return static_cast<std::uint8_t>(1u << irq); }

}  // namespace

std::uint8_t Pic8259::read(int offset) const {
  if (offset == pic::kData) return r_.imr;
  return readIsr_ ? r_.isr : r_.irr;
}

void Pic8259::write(int offset, std::uint8_t value) {
  if (offset == pic::kCommand) {
    if (value & pic::icw1::kInitialize) {
      initialize(value);
    } else if (value & pic::ocw3::kSelect) {
      const std::uint8_t which = value & pic::ocw3::kReadRegister;
      if (which == pic::ocw3::kReadIrr) readIsr_ = false;
      if (which == pic::ocw3::kReadIsr) readIsr_ = true;
    } else {
      // OCW2: the two ends of interrupt; the rotation commands are not modelled.
      const std::uint8_t command = value & pic::ocw2::kCommand;
      if (command == pic::ocw2::kNonSpecificEoi) endOfInterrupt(-1);
      if (command == pic::ocw2::kSpecificEoi) endOfInterrupt(value & pic::ocw2::kLevel);
    }
    return;
  }
  switch (initStep_) {
    case 2:  // ICW2: the vector base
      vectorBase_ = value & pic::kVectorBase;
      initStep_ = expectIcw3_ ? 3 : (expectIcw4_ ? 4 : 0);
      return;
    case 3:  // ICW3: the cascade wiring, not modelled
      initStep_ = expectIcw4_ ? 4 : 0;
      return;
    case 4:  // ICW4: the mode, not modelled
      initStep_ = 0;
      return;
  }
  r_.imr = value;  // OCW1
}

void Pic8259::initialize(std::uint8_t icw1) {
  r_ = {0, 0, 0};
  readIsr_ = false;
  expectIcw4_ = (icw1 & pic::icw1::kIcw4Needed) != 0;
  expectIcw3_ = (icw1 & pic::icw1::kSingle) == 0;  // cascaded
  initStep_ = 2;
}

void Pic8259::endOfInterrupt(int irq) {
  if (irq < 0) {
    if (r_.isr == 0) return;
    irq = std::countr_zero(r_.isr);  // the highest in service
  }
  r_.isr &= static_cast<std::uint8_t>(~bit(irq));
}

}  // namespace pc
