// The 8259 model on its own, through its two ports and its IRQ inputs.
#include <gtest/gtest.h>

#include <vector>

#include "pc/machine/pic.h"

namespace pc {
namespace {

constexpr int kCmd = pic::kCommand;
constexpr int kData = pic::kData;

// B8h has bits 3, 4, 5 and 7 set, so the serial IRQs 3 and 4 are masked until a program opens
// them. A next request of -1 means there is none.
TEST(PicModel, StartsAsDosLeavesIt) {
  Pic8259 pic;
  EXPECT_EQ(pic.imr(), 0xB8);
  EXPECT_EQ(pic.vectorBase(), 0x08);
  EXPECT_EQ(pic.read(kData), 0xB8) << "the data port reads the mask";
  EXPECT_EQ(pic.read(kCmd), 0x00) << "the command port reads the requests";
  EXPECT_EQ(pic.nextRequest(), -1);
}

// Bit 0 of ICW1 asks for ICW4, and bit 1 means a single 8259, which gets no ICW3. All words go to
// the same port, so the last one becomes the mask only if the model counted right: 11h takes three
// words and then the mask, 12h takes one.
TEST(PicModel, InitializationTakesTheWordsItsFirstWordAsksFor) {
  struct Case {
    std::uint8_t icw1;
    std::vector<std::uint8_t> words;  // after ICW1, ending with a mask (OCW1)
    std::uint8_t vectorBase;
    std::uint8_t mask;
  } cases[] = {
      {0x11, {0x50, 0x04, 0x01, 0x3C}, 0x50, 0x3C},  // cascaded, ICW4: ICW2, ICW3, ICW4, then the mask
      {0x13, {0x70, 0x01, 0x5A}, 0x70, 0x5A},        // single, ICW4: no ICW3
      {0x12, {0x28, 0xF0}, 0x28, 0xF0},              // single, no ICW4
      {0x10, {0x0D, 0x00, 0x81}, 0x08, 0x81},        // cascaded, no ICW4; the base keeps a multiple of 8
  };
  for (const Case& c : cases) {
    Pic8259 pic;
    pic.setInput(4, 0, true);
    // With the mask open, IRQ 4 is pending until ICW1 arrives, so the checks below show what the
    // initialization itself does.
    pic.write(kData, 0x00);
    pic.write(kCmd, c.icw1);
    EXPECT_EQ(pic.imr(), 0x00) << std::hex << int(c.icw1) << ": initialization clears the mask";
    EXPECT_EQ(pic.irr(), 0x00) << std::hex << int(c.icw1) << ": and the requests";
    EXPECT_FALSE(pic.requestPending()) << "nothing is taken in the middle of an initialization";
    for (std::uint8_t w : c.words) pic.write(kData, w);
    EXPECT_EQ(pic.vectorBase(), c.vectorBase) << std::hex << int(c.icw1);
    EXPECT_EQ(pic.imr(), c.mask) << std::hex << int(c.icw1);
  }
}

TEST(PicModel, ARequestIsLatchedOnTheRisingEdgeOnly) {
  Pic8259 pic;
  pic.write(kData, 0x00);
  pic.setInput(3, 1, true);
  EXPECT_EQ(pic.irr(), 0x08);
  EXPECT_EQ(pic.nextRequest(), 3);
  // Moves the request from the request register to the in-service register, as the CPU's
  // acknowledgement does.
  pic.acknowledge(3);
  EXPECT_EQ(pic.irr(), 0x00);
  EXPECT_EQ(pic.isr(), 0x08);
  // Ends the service first, so that the next check sees only whether a line held up is latched
  // again.
  pic.write(kCmd, 0x20);
  pic.setInput(3, 1, true);
  EXPECT_EQ(pic.irr(), 0x00) << "a line held up is no new edge";
  pic.setInput(3, 1, false);
  pic.setInput(3, 1, true);
  EXPECT_EQ(pic.irr(), 0x08) << "down and up again is";
  pic.setInput(3, 1, false);
  EXPECT_EQ(pic.irr(), 0x00) << "a line that falls before its request is taken withdraws it";
}

TEST(PicModel, ASharedLineIsUpWhileAnyOfItsInputsDrivesIt) {
  Pic8259 pic;
  pic.setInput(4, 0, true);
  // Acknowledge and end of interrupt empty both registers while input 0 stays up, so a new request
  // bit could come only from the second input.
  pic.acknowledge(4);
  pic.write(kCmd, 0x20);
  pic.setInput(4, 2, true);
  EXPECT_EQ(pic.irr(), 0x00) << "the second adapter finds the line already up: no edge";
  pic.setInput(4, 0, false);
  EXPECT_EQ(pic.irr(), 0x00);
  pic.setInput(4, 2, false);
  pic.setInput(4, 2, true);
  EXPECT_EQ(pic.irr(), 0x10);
}

TEST(PicModel, PrioritiesMaskAndInService) {
  Pic8259 pic;
  pic.write(kData, 0x00);
  // Raised out of order, so that the answer 3 comes from priority and not from the order of
  // arrival.
  for (int irq : {5, 3, 4}) pic.setInput(irq, 0, true);
  EXPECT_EQ(pic.nextRequest(), 3) << "the lowest number first";
  pic.write(kData, 0x08);
  EXPECT_EQ(pic.nextRequest(), 4) << "a masked request waits";
  pic.acknowledge(4);
  pic.write(kData, 0x00);
  EXPECT_EQ(pic.nextRequest(), 3) << "a higher one interrupts the one in service";
  // IRQ 3 and IRQ 4 are now both in service (18h) and only IRQ 5 still waits. The next 20h ends
  // IRQ 3 and leaves 10h; 64h, which is 60h plus the IRQ number, then ends IRQ 4 and lets IRQ 5
  // through.
  pic.acknowledge(3);
  EXPECT_EQ(pic.nextRequest(), -1) << "nothing below the highest in service";
  pic.write(kCmd, 0x20);
  EXPECT_EQ(pic.isr(), 0x10) << "a non-specific end of interrupt ends the highest";
  EXPECT_EQ(pic.nextRequest(), -1) << "IRQ 5 still waits behind IRQ 4";
  pic.write(kCmd, 0x64);
  EXPECT_EQ(pic.isr(), 0x00) << "a specific end of interrupt ends the one it names";
  EXPECT_EQ(pic.nextRequest(), 5);
}

TEST(PicModel, Ocw3ChoosesWhatTheCommandPortReads) {
  Pic8259 pic;
  pic.write(kData, 0x00);
  pic.setInput(1, 0, true);
  pic.setInput(6, 0, true);
  // Leaves IRQ 6 requested (40h) and IRQ 1 in service (02h), two different values that tell which
  // register a read returned.
  pic.acknowledge(1);
  EXPECT_EQ(pic.read(kCmd), 0x40) << "requests, until told otherwise";
  pic.write(kCmd, 0x0B);
  EXPECT_EQ(pic.read(kCmd), 0x02) << "in service";
  pic.write(kCmd, 0x08);
  EXPECT_EQ(pic.read(kCmd), 0x02) << "an OCW3 that reads nothing keeps the choice";
  pic.write(kCmd, 0x0A);
  EXPECT_EQ(pic.read(kCmd), 0x40);
  EXPECT_EQ(pic.read(kData), 0x00) << "the data port always reads the mask";
}

}  // namespace
}  // namespace pc
