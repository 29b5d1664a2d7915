// The UART model register by register, through the I/O bus as a program
// sees it.
#include <gtest/gtest.h>

#include "pc/machine/machine.h"
#include "pc/testing/link_memory.h"

namespace pc {
namespace {

// Drives the emulated UART with port reads and writes on a Machine, while a MemoryLink plays the
// far end of the line: callerSends supplies input and sent shows what was transmitted. Reads
// change state here. Reading MSR clears its delta bits, reading IIR can acknowledge a THR-empty
// interrupt and reading RBR takes a byte, so the order of the expectations is part of each test.
constexpr std::uint16_t kBase = 0x3F8;
// Several names share an address. 0x3F8 is RBR when read and THR when written, but DLL while bit 7
// of LCR is set; IER and DLM share 0x3F9 the same way, and 0x3FA is IIR when read and FCR when
// written.
constexpr std::uint16_t RBR = kBase, THR = kBase, DLL = kBase, IER = kBase + 1, DLM = kBase + 1, IIR = kBase + 2,
                        FCR = kBase + 2, LCR = kBase + 3, MCR = kBase + 4, LSR = kBase + 5, MSR = kBase + 6,
                        SCR = kBase + 7;

class UartModelTest : public ::testing::Test {
 protected:
  UartModelTest() {
    machine.cli();  // the tests read the causes themselves
    machine.attach(1, &line);
  }
  std::uint8_t in(std::uint16_t port) { return machine.inb(port); }
  // Loopback: what is sent comes back, the outputs feed the inputs. The
  // deltas of leaving the line are read away.
  void enterLoopback() {
    out(MCR, 0x10);
    in(MSR);
  }
  void out(std::uint16_t port, std::uint8_t value) { machine.outb(port, value); }

  Machine machine;
  MemoryLink line;
};

// All four causes are made pending before the first IIR read, so each step sees the next one only
// after the previous one was cleared. The LSR value 0x63 is 0x60 for the empty transmitter, 0x02
// for the overrun and 0x01 for data ready.
TEST_F(UartModelTest, InterruptCausesComeInPriorityOrder) {
  enterLoopback();
  out(IER, 0x0F);
  out(THR, 'a');
  out(THR, 'b');   // arrives before 'a' was read: overrun
  out(MCR, 0x11);  // DTR on shows as DSR on: a modem-status change

  struct Step {
    std::uint8_t iir;
    std::uint16_t acknowledge;  // the read that clears the cause
    std::uint8_t value;         // what that read gives
    std::uint8_t mask;
  } steps[] = {
      {0x06, LSR, 0x63, 0xFF},  // line status: data ready, overrun, transmitter empty
      {0x04, RBR, 'b', 0xFF},   // received data: the 8250 kept the newer byte
      {0x02, 0, 0, 0},          // THR empty: reading IIR is the acknowledgement
      {0x00, MSR, 0x22, 0xFF},  // modem status: DSR on, delta DSR
  };
  for (const Step& s : steps) {
    EXPECT_EQ(in(IIR), s.iir);
    if (s.acknowledge != 0) {
      EXPECT_EQ(in(s.acknowledge) & s.mask, s.value) << "after IIR " << int(s.iir);
    }
  }
  EXPECT_EQ(in(IIR), 0x01);
  EXPECT_FALSE(machine.uart(1)->irqOutput());
}

TEST_F(UartModelTest, DivisorLatchSharesTheFirstTwoAddresses) {
  out(IER, 0x05);
  // 0x83 is the line format 0x03 plus bit 7, which switches the first two addresses to the
  // divisor. IER was set to 0x05 beforehand to show that the DLM write does not reach it.
  out(LCR, 0x83);
  out(DLL, 0x30);
  out(DLM, 0x01);
  EXPECT_EQ(in(DLL), 0x30);
  EXPECT_EQ(in(DLM), 0x01);
  out(LCR, 0x03);
  EXPECT_EQ(machine.uart(1)->divisor(), 0x0130);
  EXPECT_EQ(in(IER), 0x05) << "the interrupt enable register was not touched";
  EXPECT_EQ(line.sent(), "") << "nothing was transmitted";
  // The divisor 0x0130 is 304, and the integer division gives 378 bits per second.
  EXPECT_EQ(line.settings().bitsPerSecond, 115200 / 0x130);
  EXPECT_EQ(line.settings().lineControl, 0x03);
}

TEST_F(UartModelTest, LoopbackWiresEachOutputToItsInput) {
  struct Case {
    std::uint8_t mcr;
    std::uint8_t status;  // MSR bits 4 to 7
  } cases[] = {{0x10, 0x00}, {0x11, 0x20}, {0x12, 0x10}, {0x14, 0x40}, {0x18, 0x80}, {0x1F, 0xF0}};
  for (const Case& c : cases) {
    out(MCR, c.mcr);
    EXPECT_EQ(in(MSR) & 0xF0, c.status) << std::hex << int(c.mcr);
  }
  EXPECT_TRUE(line.settings().dtr == false && line.settings().rts == false) << "outputs held off in loopback";
  out(THR, 'z');
  EXPECT_EQ(line.sent(), "") << "loopback keeps the byte off the line";
  EXPECT_EQ(in(RBR), 'z');
}

TEST_F(UartModelTest, RingIndicatorReportsOnlyItsTrailingEdge) {
  enterLoopback();
  out(MCR, 0x14);  // RI on
  EXPECT_EQ(in(MSR) & 0x0F, 0x00);
  out(MCR, 0x10);  // RI off
  EXPECT_EQ(in(MSR) & 0x0F, 0x04);
  EXPECT_EQ(in(MSR) & 0x0F, 0x00) << "reading the register cleared the delta";
}

TEST_F(UartModelTest, ModemStatusFollowsTheLineWithDeltaBits) {
  EXPECT_EQ(in(MSR), 0xB0) << "a connected line: DCD, DSR, CTS, no deltas";
  // Only CTS (0x10) survives the hang-up. The deltas for DCD (0x08) and DSR (0x02) make it 0x1A,
  // and connecting again gives 0xB0 plus the same two deltas, 0xBA.
  line.hangUp();
  EXPECT_EQ(in(MSR), 0x1A) << "DCD and DSR dropped";
  EXPECT_EQ(in(MSR), 0x10);
  line.connect();
  EXPECT_EQ(in(MSR), 0xBA);
}

TEST_F(UartModelTest, TransmitterStaysBusyWhileTheLineIsFull) {
  EXPECT_EQ(in(LSR), 0x60) << "idle: holding register and transmitter empty";
  line.setWindow(1);
  out(THR, '1');
  EXPECT_EQ(in(LSR), 0x60);
  // The window of one byte was used up by '1', so '2' stays in the holding register until the line
  // is ready.
  out(THR, '2');
  EXPECT_EQ(in(LSR), 0x00) << "the line took nothing more: THRE and TEMT clear";
  out(IER, 0x02);
  EXPECT_EQ(in(IIR), 0x01) << "no THR-empty interrupt while the holding register is full";
  line.onReady(0);  // the caller read the line
  EXPECT_EQ(line.sent(), "12");
  EXPECT_EQ(in(IIR), 0x02);
  EXPECT_EQ(in(IIR), 0x01) << "reading IIR acknowledged it";
}

TEST_F(UartModelTest, ThrEmptyIsRaisedByEnablingAndByEachByteLeaving) {
  EXPECT_EQ(in(IIR), 0x01);
  out(IER, 0x02);
  EXPECT_EQ(in(IIR), 0x02) << "enabling it with the THR empty raises it at once";
  EXPECT_EQ(in(IIR), 0x01);
  // The cause is raised when the enable bit goes from 0 to 1, and here it is already 1.
  out(IER, 0x02);
  EXPECT_EQ(in(IIR), 0x01) << "writing the same enable again does not";
  out(THR, 'x');
  EXPECT_EQ(in(IIR), 0x02) << "the byte left, the THR is empty again";
  out(THR, 'y');
  // Sending 'y' raised the cause again and no IIR read acknowledged it; clearing the enable bit is
  // what hides it.
  out(IER, 0x00);
  EXPECT_EQ(in(IIR), 0x01);
}

TEST_F(UartModelTest, ReceiverHoldsOneByteAndTheLineKeepsTheRest) {
  line.callerSends("ab");
  EXPECT_EQ(in(LSR) & 0x01, 0x01);
  EXPECT_EQ(line.waitingForProgram(), 1u);
  EXPECT_EQ(in(RBR), 'a');
  EXPECT_EQ(in(RBR), 'b');
  EXPECT_EQ(in(LSR) & 0x01, 0x00);
  EXPECT_EQ(in(RBR), 'b') << "an empty receiver reads its last byte again";
  EXPECT_EQ(in(LSR) & 0x02, 0x00) << "bytes the receiver never took are no overrun";
}

TEST_F(UartModelTest, ScratchRegisterKeepsItsValue) {
  out(SCR, 0x5A);
  EXPECT_EQ(in(SCR), 0x5A);
}

TEST_F(UartModelTest, InterruptReachesThe8259OnlyThroughOut2) {
  out(IER, 0x01);
  line.callerSends("q");
  EXPECT_FALSE(machine.uart(1)->irqOutput()) << "OUT2 off: the adapter's gate is shut";
  EXPECT_EQ(machine.pic().irr() & 0x10, 0);
  // 0x08 is OUT2. The byte was already waiting, so opening the gate is enough to raise the
  // request, which shows as bit 4 of the 8259's IRR, the bit for IRQ 4.
  out(MCR, 0x08);
  EXPECT_TRUE(machine.uart(1)->irqOutput());
  EXPECT_EQ(machine.pic().irr() & 0x10, 0x10);
  out(MCR, 0x18);
  EXPECT_FALSE(machine.uart(1)->irqOutput()) << "loopback holds OUT2 inactive";
}

TEST(UartBus, AnAddressWithNothingBehindItReadsFF) {
  Machine machine;
  machine.unplug(4);
  // The first eight addresses are COM4's registers, empty after the unplug, and 0x3F7 lies just
  // below COM1. Writing 0x00 first shows that nothing there stores a value.
  for (std::uint16_t port : {0x2E8, 0x2E9, 0x2EA, 0x2EB, 0x2EC, 0x2ED, 0x2EE, 0x2EF, 0x300, 0x378, 0x3F7, 0x400}) {
    machine.outb(port, 0x00);
    EXPECT_EQ(machine.inb(port), 0xFF) << std::hex << port;
  }
  EXPECT_NE(machine.inb(0x3F9), 0xFF) << "COM1 is fitted";
}

TEST(UartFifo, A16550ReportsItsFifosAndTheirTriggerLevel) {
  Machine machine;
  MemoryLink line;
  machine.cli();
  machine.fit(1, UartChip::ns16550a);
  machine.attach(1, &line);
  machine.outb(IER, 0x01);
  EXPECT_EQ(machine.inb(IIR) & 0xC0, 0x00);

  machine.outb(FCR, 0x81);  // FIFOs on, trigger at 8 bytes
  EXPECT_EQ(machine.inb(IIR), 0xC1);
  // Five bytes are below the trigger of 8, so IIR gives 0x0C with the FIFO bits 0xC0. Four more
  // make nine, and the cause becomes 0x04.
  line.callerSends("12345");
  EXPECT_EQ(machine.inb(IIR), 0xCC) << "below the trigger level: a time-out";
  line.callerSends("6789");
  EXPECT_EQ(machine.inb(IIR), 0xC4) << "at the trigger level: received data";
  std::string got;
  while (machine.inb(LSR) & 0x01) got.push_back(static_cast<char>(machine.inb(RBR)));
  EXPECT_EQ(got, "123456789");

  line.callerSends(std::string(20, 'x'));
  EXPECT_EQ(machine.uart(1)->receiveWaiting(), 16u) << "the FIFO holds 16 and the line keeps the rest";
  // Bit 0 stays set to keep the FIFOs on. Of the 20 bytes sent, the 16 in the FIFO are discarded
  // and the 4 held by the line move in.
  machine.outb(FCR, 0x83);  // clear the receive FIFO
  EXPECT_EQ(machine.uart(1)->receiveWaiting(), 4u) << "emptied, then refilled from the line";

  machine.outb(FCR, 0x00);
  EXPECT_EQ(machine.inb(IIR) & 0xC0, 0x00);
}

// Without a call to fit, port 1 has no FIFOs: after the write IIR still reads 0x01, with its top
// two bits clear.
TEST(UartFifo, A16450IgnoresTheFifoControlRegister) {
  Machine machine;
  machine.outb(FCR, 0xC7);
  EXPECT_FALSE(machine.uart(1)->fifosEnabled());
  EXPECT_EQ(machine.inb(IIR), 0x01);
}

// A line that lends the UART room for its bytes: each byte sent lands there
// in order, with its own THR-empty interrupt, and once the room is used up
// the line's offer() takes the rest, after them; a line that refuses leaves
// the byte in THR, and THRE stays clear until it has room again.
class LendingLine final : public Link {
 public:
  explicit LendingLine(std::size_t room) : room_(room) { lend(bytes_, bytes_ + room_); }
  ModemLines modemLines() const override { return {true, true, true, false}; }
  bool receive(std::uint8_t&) override { return false; }
  bool canSend() override { return open; }
  void send(std::uint8_t byte) override { offered.push_back(static_cast<char>(byte)); }
  std::string lent() const { return std::string(reinterpret_cast<const char*>(bytes_), lentNext() - bytes_); }
  std::string offered;
  bool open = true;
  void ready() { changed(); }

 private:
  std::size_t room_;
  std::uint8_t bytes_[8] = {};
};

TEST(UartLentRoom, BytesLandInTheRoomThenGoToOfferInOrder) {
  Machine machine;
  machine.cli();
  LendingLine line(3);
  machine.attach(1, &line);
  machine.outb(IER, 0x02);
  for (char c : std::string("abcde")) {
    EXPECT_EQ(machine.inb(IIR), 0x02) << c << ": THR empty before it";
    EXPECT_EQ(machine.inb(IIR), 0x01) << c << ": reading IIR acknowledged it";
    EXPECT_TRUE(machine.inb(LSR) & 0x20);
    machine.outb(THR, static_cast<std::uint8_t>(c));
  }
  EXPECT_EQ(line.lent(), "abc");
  EXPECT_EQ(line.offered, "de");
  line.open = false;
  EXPECT_EQ(machine.inb(IIR), 0x02);
  machine.outb(THR, 'f');
  EXPECT_EQ(machine.inb(LSR) & 0x60, 0x00) << "the refused byte waits in THR";
  EXPECT_EQ(machine.inb(IIR), 0x01);
  line.open = true;
  line.ready();
  EXPECT_EQ(line.offered, "def");
  EXPECT_EQ(machine.inb(LSR) & 0x60, 0x60);
  EXPECT_EQ(machine.inb(IIR), 0x02);
}

}  // namespace
}  // namespace pc
