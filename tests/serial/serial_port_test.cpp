// The driver on the machine models: what it writes to the UART and the
// 8259, how its rings fill and empty, and what it gives back at the end.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "game/serial/serial_port.h"
#include "pc/dos/exit_chain.h"
#include "pc/machine/machine.h"
#include "pc/testing/link_memory.h"
#include "pc/testing/test_pc.h"

namespace tumbla {
namespace {

constexpr std::uint16_t kCom1 = 0x3F8;
constexpr std::uint16_t kPicMask = 0x21;

// Never needs to do anything: the tests only compare the vector that points to it.
void bbsHandler(void*) {}
int bbsHandlerData = 0;
// Both halves are set, so a restored vector must match in its function and in its data pointer.
const pc::FarPointer kBbsVector{&bbsHandler, &bbsHandlerData};

// Records how many bytes wait in the transmit ring whenever the PC idles.
struct RingSpy final : pc::IdleSource {
  // Keeps a reference, so the port has to outlive the spy.
  explicit RingSpy(const SerialPort& watched) : port(watched) {}
  int pollFd() const override { return -1; }
  short pollEvents() const override { return 0; }
  void onReady(short) override { seen.push_back(port.transmitCount()); }
  const SerialPort& port;
  std::vector<int> seen;
};

class SerialPortTest : public ::testing::Test {
 protected:
  SerialPortTest() {
    machine.attach(1, &caller);
    // Gives the line its turn whenever the PC idles; a sender that waits for room depends on it.
    idle.addSource(&caller);
  }
  pc::Uart& com1() { return *machine.uart(1); }
  // uart() is not const, hence the cast; the register is only read.
  std::uint8_t lineControl() const { return const_cast<pc::Machine&>(machine).uart(1)->registers().lcr; }

  pc::TestClock clock;
  pc::TestIdle idle{clock};
  pc::Machine machine{clock, idle};
  pc::MemoryLink caller;
  // Built on the machine and declared after it, so it is destroyed while the machine still exists.
  SerialPort port{machine};
};

// 0 is success, 1 a number outside 1 to 4, 2 a port without a UART and 3 a driver that already has
// a port open. The open check comes before the number check: port 9 gives 3 while COM1 is open.
TEST_F(SerialPortTest, OpenAnswersWithItsResultCode) {
  struct Case {
    const char* what;
    int portNumber;
    std::function<void(pc::Machine&, SerialPort&)> before;
    int expected;
  } cases[] = {
      {"COM1", 1, nullptr, 0},
      {"COM4", 4, nullptr, 0},
      {"port 0", 0, nullptr, 1},
      {"port 5", 5, nullptr, 1},
      {"a negative port", -1, nullptr, 1},
      {"no UART at COM2", 2, [](pc::Machine& m, SerialPort&) { m.unplug(2); }, 2},
      {"a second open", 1, [](pc::Machine&, SerialPort& p) { p.openPort(1); }, 3},
      {"a second open of another port", 2, [](pc::Machine&, SerialPort& p) { p.openPort(1); }, 3},
      {"a bad number while open", 9, [](pc::Machine&, SerialPort& p) { p.openPort(1); }, 3},
  };
  for (const Case& c : cases) {
    // Each row gets its own machine and driver, so an unplugged UART or an open port does not
    // reach the next row.
    pc::Machine m;
    SerialPort p(m);
    if (c.before) c.before(m, p);
    EXPECT_EQ(p.openPort(c.portNumber), c.expected) << c.what;
  }
}

TEST_F(SerialPortTest, AFailedOpenLeavesTheMachineAlone) {
  machine.unplug(2);
  // A recognizable vector and the mask as it stood are the evidence that the failed open changed
  // neither.
  machine.setVector(0x0B, kBbsVector);
  const std::uint8_t mask = machine.inb(kPicMask);
  EXPECT_EQ(port.openPort(2), 2);
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(machine.getVector(0x0B), kBbsVector);
  EXPECT_EQ(machine.inb(kPicMask), mask);
  EXPECT_EQ(port.openPort(1), 0);  // the driver is still free to open a port that exists
}

TEST_F(SerialPortTest, OpenTakesOverThePortWithoutTouchingItsSpeed) {
  struct Case {
    std::uint8_t bbsModemControl;
    // The result is the old DTR bit plus 0Ah. From 1Fh only DTR survives, giving 0Bh; OUT1 and
    // loopback are switched off.
    std::uint8_t expected;  // DTR as it was, RTS and OUT2 on
  } cases[] = {{0x00, 0x0A}, {0x01, 0x0B}, {0x03, 0x0B}, {0x1F, 0x0B}, {0x1E, 0x0A}};
  for (const Case& c : cases) {
    pc::Machine m;
    SerialPort p(m);
    // Line control, divisor, modem control and interrupt enable, as another program might leave
    // them. Open sets 8 data bits, no parity and one stop bit and enables received data alone, but
    // keeps the divisor 12, which is 9600 bps.
    m.uart(3)->preset(0x1B, 12, c.bbsModemControl, 0x0F);
    ASSERT_EQ(p.openPort(3), 0);
    const pc::Uart::Registers& r = m.uart(3)->registers();
    EXPECT_EQ(r.mcr, c.expected) << std::hex << int(c.bbsModemControl);
    EXPECT_EQ(r.ier, 0x01);
    EXPECT_EQ(r.lcr, 0x03);
    EXPECT_EQ(m.uart(3)->divisor(), 12);
    EXPECT_EQ(m.pic().imr() & 0x10, 0) << "IRQ 4 let through";
    EXPECT_NE(m.getVector(0x0C), pc::FarPointer{});
  }
}

// The divisor is 115200 divided by the speed, so 3840 gives 30. Speeds 0 and 1 give the same as 2,
// since 115200 would not fit the 16-bit divisor. 65536 is not cut to a word, which would make it 0
// and the divisor 57600; 230400 would divide to 0 and is held at 1.
TEST_F(SerialPortTest, SpeedBecomesTheDivisorOf115200) {
  struct Case {
    long speed;
    std::uint16_t divisor;
  } cases[] = {{38400, 3}, {19200, 6}, {9600, 12},  {4800, 24}, {2400, 48}, {1200, 96},
               {3840, 30}, {0, 57600}, {1, 57600},  {2, 57600}, {-5, 1},       // an unsigned 16-bit word: 65531
               {65535, 1}, {57600, 2}, {115200, 1}, {65536, 1}, {230400, 1}};  // above a word: whole
  ASSERT_EQ(port.openPort(1), 0);
  for (const Case& c : cases) {
    port.setSpeed(c.speed);
    EXPECT_EQ(com1().divisor(), c.divisor) << c.speed;
    // While bit 7 is set, the first two ports of the UART reach the divisor, and the driver could
    // neither move data nor change the interrupt enables.
    EXPECT_EQ(lineControl() & 0x80, 0) << "divisor latch deselected after " << c.speed;
  }
  // The last row asked for 230400; the line is told the speed the divisor really gives.
  EXPECT_EQ(caller.settings().bitsPerSecond, 115200);
}

// Without parity the format is 8 data bits (03h), with parity it is 7 (02h). Parity 1 with two
// stop bits is 02h + 04h + 18h = 1Eh, and 5Eh with the break bit 40h. A parity of 7 or a stop
// count of 0 or 3 ends at 03h.
TEST_F(SerialPortTest, LineFormatKeepsTheBreakBit) {
  struct Case {
    int parity;
    int stopBits;
    bool breakOn;
    std::uint8_t expected;
  } cases[] = {
      {0, 1, false, 0x03}, {1, 2, false, 0x1E}, {2, 1, false, 0x0A}, {3, 1, false, 0x3A}, {4, 2, false, 0x2E},
      {0, 0, false, 0x03}, {0, 3, false, 0x03}, {7, 1, false, 0x03}, {0, 1, true, 0x43},  {1, 2, true, 0x5E},
  };
  ASSERT_EQ(port.openPort(1), 0);
  for (const Case& c : cases) {
    // Writes the whole register, so the format of the row before is gone and only the break bit is
    // left to keep.
    machine.outb(kCom1 + 3, c.breakOn ? 0x40 : 0x00);
    port.setLineFormat(c.parity, c.stopBits);
    EXPECT_EQ(lineControl(), c.expected) << c.parity << "," << c.stopBits << (c.breakOn ? " with break" : "");
  }
}

// Of the bytes 0 to 129 the ring keeps 0 to 127 and drops the last two. The handler still reads
// those from the UART, otherwise its line would stay up and later bytes would raise no new edge.
TEST_F(SerialPortTest, ReceiveRingKeepsTheFirst128InOrder) {
  ASSERT_EQ(port.openPort(1), 0);
  std::string burst;
  for (int i = 0; i < 130; ++i) burst.push_back(static_cast<char>(i));
  caller.callerSends(burst);
  EXPECT_EQ(port.receiveCount(), 128);
  EXPECT_EQ(caller.waitingForProgram(), 0u) << "the UART took every byte; the ring dropped two";

  EXPECT_EQ(port.receiveByte(), 0);
  caller.callerSends("\xF0");
  EXPECT_EQ(port.receiveCount(), 128) << "a freed slot takes the next byte again";
  for (int i = 1; i < 128; ++i) ASSERT_EQ(port.receiveByte(), i);
  // F0h must come back as 240 and not as a negative number.
  EXPECT_EQ(port.receiveByte(), 0xF0);
  EXPECT_TRUE(port.receiveBufferEmpty());
  EXPECT_EQ(port.receiveByte(), 0) << "an empty ring gives 0";
}

// Three rounds put 300 bytes through a ring that holds 128, so its positions have to pass the end
// and start again while the order is kept.
TEST_F(SerialPortTest, ReceiveRingWrapsAndClears) {
  ASSERT_EQ(port.openPort(1), 0);
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    std::string chunk(100, static_cast<char>('a' + round));
    caller.callerSends(chunk);
    std::string got;
    while (!port.receiveBufferEmpty()) got.push_back(static_cast<char>(port.receiveByte()));
    EXPECT_EQ(got, chunk) << "round " << round;
  }
  caller.callerSends("xyz");
  port.clearReceiveBuffer();
  EXPECT_TRUE(port.receiveBufferEmpty());
  // A byte sent after the clear must be the first one read, with none of "xyz" before it.
  caller.callerSends("k");
  EXPECT_EQ(port.receiveByte(), 'k');
}

TEST_F(SerialPortTest, FortyBytesLeaveInOrderSixteenAtATime) {
  ASSERT_EQ(port.openPort(1), 0);
  RingSpy spy(port);
  // The caller is taken out and put back behind the spy, so the spy can count before the line
  // takes a byte and makes room.
  idle.removeSource(&caller);
  idle.addSource(&spy);
  idle.addSource(&caller);
  caller.setWindow(1);  // a slow line: one byte between two looks of the PC

  std::string text;
  for (int i = 0; i < 40; ++i) text.push_back(static_cast<char>('A' + i));
  port.sendBytes(text);
  ASSERT_FALSE(spy.seen.empty()) << "the sender waited for room";
  for (int count : spy.seen) EXPECT_EQ(count, 16) << "it waits only while the ring is full";

  // sendBytes returns once the last byte is queued, so the rest leaves here. The limit of 100
  // turns a stuck transmitter into a failed check and not an endless loop.
  for (int i = 0; i < 100 && caller.sent().size() < text.size(); ++i) idle.service();
  EXPECT_EQ(caller.sent(), text);
  EXPECT_EQ(port.transmitCount(), 0);
  EXPECT_EQ(com1().registers().ier & 0x02, 0) << "the transmit interrupt is off once the ring is empty";
}

TEST_F(SerialPortTest, AFastLineTakesEveryByteAtOnce) {
  ASSERT_EQ(port.openPort(1), 0);
  // The NUL is added as a character, because a literal would end there. The driver has to go by
  // the length of the text and pass 00h and FFh on unchanged.
  const std::string withNul = std::string("\x1b[2J\x1b[1;1HTumbla\xFF") + '\0' + "end";
  port.sendBytes(withNul);
  EXPECT_EQ(caller.sent(), withNul);
  EXPECT_EQ(port.transmitCount(), 0);
  port.sendBytes("");
  EXPECT_EQ(caller.sent(), withNul) << "an empty text queues nothing";
}

TEST_F(SerialPortTest, ClearingTheTransmitRingDropsWhatWaits) {
  ASSERT_EQ(port.openPort(1), 0);
  caller.setWindow(1);
  port.sendBytes("0123456789");
  ASSERT_GT(port.transmitCount(), 0);
  port.clearTransmitBuffer();
  EXPECT_EQ(port.transmitCount(), 0);
  // Gives any byte still in the ring several chances to leave, so a clear that only reset the
  // count would show up.
  for (int i = 0; i < 5; ++i) idle.service();
  // "0" and "1" had left the ring before the clear; the other eight bytes are dropped.
  EXPECT_EQ(caller.sent(), "01") << "only what had reached the UART left";
}

TEST_F(SerialPortTest, CarrierFollowsTheLine) {
  ASSERT_EQ(port.openPort(1), 0);
  EXPECT_TRUE(port.carrierPresent());
  caller.hangUp();
  EXPECT_FALSE(port.carrierPresent());
  port.sendBytes("lost");  // nothing on the line takes it, and nothing blocks
  EXPECT_EQ(caller.sent(), "");
  caller.connect();
  EXPECT_TRUE(port.carrierPresent());
}

TEST_F(SerialPortTest, WithNoPortOpenEveryAnswerIsHarmless) {
  // A copy, not a reference, so that it can be compared with the registers after the calls.
  const pc::Uart::Registers before = com1().registers();
  caller.callerSends("abc");
  EXPECT_FALSE(port.carrierPresent());
  EXPECT_TRUE(port.receiveBufferEmpty());
  EXPECT_EQ(port.receiveByte(), 0);
  // Room is reported even with no port, so a loop that waits for room does not hang.
  EXPECT_TRUE(port.transmitHasRoom());
  port.sendBytes("hello");
  port.sendByte('x');
  port.setSpeed(1200);
  port.setLineFormat(1, 2);
  port.clearReceiveBuffer();
  port.clearTransmitBuffer();
  port.closePort();
  EXPECT_EQ(caller.sent(), "");
  const pc::Uart::Registers after = com1().registers();
  EXPECT_EQ(after.lcr, before.lcr);
  EXPECT_EQ(after.ier, before.ier);
  EXPECT_EQ(after.mcr, before.mcr);
  // Divisor 3 is still in place; a speed of 1200 would have made it 96.
  EXPECT_EQ(com1().divisor(), 3);
}

TEST_F(SerialPortTest, EveryEndOfTheProgramGivesThePortBack) {
  struct Case {
    const char* how;
    std::function<void(pc::ExitChain&)> end;
  } cases[] = {
      {"exit with code 0", [](pc::ExitChain& e) { e.exit(0); }},
      {"exit with another code", [](pc::ExitChain& e) { e.exit(3); }},
      {"SIGTERM",
       [](pc::ExitChain& e) {
         // Only marks the signal as pending; the exit begins in checkSignals.
         pc::ExitChain::raisePending(SIGTERM);
         e.checkSignals();
       }},
      {"SIGHUP",
       [](pc::ExitChain& e) {
         pc::ExitChain::raisePending(SIGHUP);
         e.checkSignals();
       }},
  };
  for (const Case& c : cases) {
    pc::Machine m;
    pc::ExitChain exits;
    // Throws where the program would end, so the test goes on and can look at the machine
    // afterwards.
    exits.setTerminator([](int code) { throw pc::ProgramExit{code}; });
    bool earlierProcedureRan = false;
    bool portClosedFirst = false;
    SerialPort p(m);
    // Exit procedures run last added first. This one is added before the one that closes the port,
    // so it runs after it and must find the port closed.
    exits.add([&] {
      earlierProcedureRan = true;
      portClosedFirst = !p.isOpen();
    });
    exits.add([&p] { p.closePort(); });

    m.uart(1)->preset(0x03, 3, 0x01, 0x05);  // DTR only; the BBS's own interrupts on
    m.setVector(0x0C, kBbsVector);
    m.outb(kPicMask, 0xB8);  // IRQ 4 masked
    ASSERT_EQ(p.openPort(1), 0);
    p.setSpeed(2400);
    p.sendBytes("bye");
    // Open turned B8h into A8h, and this makes it A9h. Close must put back only the IRQ 4 bit,
    // which gives B9h; writing back the whole old mask would give B8h and lose the other program's
    // change.
    m.outb(kPicMask, m.inb(kPicMask) | 0x01);  // someone else masks IRQ 0 meanwhile

    EXPECT_THROW(c.end(exits), pc::ProgramExit) << c.how;
    const pc::Uart::Registers& r = m.uart(1)->registers();
    EXPECT_EQ(r.mcr, 0x01) << c.how;
    EXPECT_EQ(r.ier, 0x05) << c.how;
    EXPECT_EQ(m.pic().imr(), 0xB9) << c.how << ": IRQ 4 masked again, IRQ 0 left as it was";
    EXPECT_EQ(m.getVector(0x0C), kBbsVector) << c.how;
    EXPECT_TRUE(earlierProcedureRan && portClosedFirst) << c.how;
  }
}

// The counterpart of the masked case: the bit for IRQ 4 was clear before the open, so close must
// leave it clear and not mask the IRQ as a matter of course.
TEST_F(SerialPortTest, CloseRestoresAnUnmaskedIrq) {
  machine.outb(kPicMask, 0xA8);  // the BBS had IRQ 4 open
  ASSERT_EQ(port.openPort(1), 0);
  port.closePort();
  EXPECT_EQ(machine.pic().imr(), 0xA8);
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.openPort(1), 0) << "a closed port opens again";
}

TEST(SerialPortFifo, A16550WithFifosOnRunsWithThemOffAndGetsThemBack) {
  pc::Machine m;
  pc::MemoryLink caller;
  m.fit(2, pc::UartChip::ns16550a);
  m.attach(2, &caller);
  m.outb(0x2FA, 0xC7);  // the BBS left the FIFOs on
  // Without this the later checks could pass on a chip whose FIFOs had never been on.
  ASSERT_TRUE(m.uart(2)->fifosEnabled());

  SerialPort port(m);
  ASSERT_EQ(port.openPort(2), 0);
  EXPECT_FALSE(m.uart(2)->fifosEnabled());
  caller.callerSends("hello");
  std::string got;
  while (!port.receiveBufferEmpty()) got.push_back(static_cast<char>(port.receiveByte()));
  EXPECT_EQ(got, "hello");
  port.sendBytes("world");
  EXPECT_EQ(caller.sent(), "world");

  port.closePort();
  EXPECT_TRUE(m.uart(2)->fifosEnabled());
  // Writes to this port set the FIFO control, but reads give the interrupt identification, whose
  // top two bits are set while the FIFOs are on.
  EXPECT_EQ(m.inb(0x2FA) & 0xC0, 0xC0);
}

// Close gives back what it found: FIFOs that were off before the open must not be switched on.
TEST(SerialPortFifo, A16550WithFifosOffStaysOff) {
  pc::Machine m;
  m.fit(1, pc::UartChip::ns16550a);
  SerialPort port(m);
  ASSERT_EQ(port.openPort(1), 0);
  port.closePort();
  EXPECT_FALSE(m.uart(1)->fifosEnabled());
}

TEST_F(SerialPortTest, StatusCausesItDidNotAskForAreAcknowledged) {
  ASSERT_EQ(port.openPort(1), 0);
  machine.outb(kCom1 + 1, 0x0F);  // every cause on, as a confused program might leave it
  caller.hangUp();                // a modem-status change
  // The line falls only when its cause is cleared. If the handler left it up, the 8259 would see
  // no new rising edge, and the bytes sent below would never be fetched.
  EXPECT_FALSE(com1().irqOutput()) << "the handler read the modem status";
  caller.connect();
  caller.callerSends("ok");
  EXPECT_EQ(port.receiveByte(), 'o');
  EXPECT_EQ(port.receiveByte(), 'k');
}

}  // namespace
}  // namespace tumbla
