// Interrupt delivery on the machine: the 8259's mask, priorities and end of
// interrupt, the CPU's interrupt flag, and where handlers run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pc/machine/machine.h"
#include "pc/testing/link_memory.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

// A handler that serves one UART's received data and notes who ran it.
struct Handler {
  // Handlers are filled by aggregate initialization in this order: machine, base, name, log. The
  // two flags after them keep their defaults.
  Machine* machine = nullptr;
  std::uint16_t base = 0;
  std::string name;
  std::vector<std::string>* log = nullptr;
  bool sendEoi = true;
  // Holds only if the flag was off on every run. It starts true, so it proves nothing unless the
  // log shows that the handler ran.
  bool interruptsWereOff = true;

  // A vector holds a plain function and a context pointer, so this static function turns the
  // context back into the object.
  static void entry(void* self) { static_cast<Handler*>(self)->run(); }
  // Bit 0 of IIR (base + 2) is set once nothing is pending. Until then each pass reads one byte
  // from the receiver, so a single run may serve several bytes but logs one name. This ends
  // because the tests enable only received-data interrupts, and reading the byte clears that
  // cause.
  void run() {
    interruptsWereOff = interruptsWereOff && !machine->interruptFlag();
    while (!(machine->inb(base + 2) & 0x01)) machine->inb(base);
    log->push_back(name);
    // The 8259 holds back further requests on this IRQ until it gets this non-specific end of
    // interrupt.
    if (sendEoi) machine->outb(0x20, 0x20);
  }
  // The vector keeps the address of this object, so the handler must stay in place for as long as
  // the vector is set.
  FarPointer vector() { return {&Handler::entry, this}; }
};

// A byte from callerSends() reaches the UART, whose interrupt output drives the 8259. The machine
// then calls the handler through its vector, and the handler writes its name to the log. All of
// this happens inside the call that made the interrupt deliverable, so the tests can check the log
// on the next line.
class MachineInterruptsTest : public ::testing::Test {
 protected:
  MachineInterruptsTest() {
    machine.attach(1, &com1);
    machine.attach(2, &com2);
    com1Handler = {&machine, 0x3F8, "COM1", &log};
    com2Handler = {&machine, 0x2F8, "COM2", &log};
    // IRQ 4 arrives at vector 08h + 4 = 0Ch and IRQ 3 at 0Bh.
    machine.setVector(0x0C, com1Handler.vector());
    machine.setVector(0x0B, com2Handler.vector());
  }
  // Received-data interrupts on, OUT2 on.
  void enable(std::uint16_t base) {
    machine.outb(base + 1, 0x01);
    // 0Bh is DTR, RTS and OUT2. Without OUT2 the UART's interrupt never gets to the 8259.
    machine.outb(base + 4, 0x0B);
  }

  // Members are built in this order: idle needs the clock, and the machine needs both.
  TestClock clock;
  TestIdle idle{clock};
  Machine machine{clock, idle};
  MemoryLink com1, com2;
  Handler com1Handler, com2Handler;
  std::vector<std::string> log;
};

TEST_F(MachineInterruptsTest, AMaskedIrqWaitsUntilItIsUnmasked) {
  // B8h has bit 4 set, which masks IRQ 4. The later A8h differs in that bit alone, so the
  // unmasking write itself delivers the waiting request.
  machine.outb(0x21, 0xB8);
  enable(0x3F8);
  com1.callerSends("a");
  EXPECT_TRUE(log.empty()) << "IRQ 4 is masked";
  EXPECT_EQ(machine.pic().irr() & 0x10, 0x10) << "but the request is latched";
  machine.outb(0x21, 0xA8);
  EXPECT_EQ(log, std::vector<std::string>{"COM1"});
  EXPECT_TRUE(com1Handler.interruptsWereOff);
  EXPECT_TRUE(machine.interruptFlag()) << "IRET restored the flag";
}

TEST_F(MachineInterruptsTest, InterruptsOffHoldDeliveryUntilSti) {
  machine.outb(0x21, 0x00);
  enable(0x3F8);
  machine.cli();
  com1.callerSends("a");
  // A port access with the flag off must not deliver the request either.
  machine.inb(0x3FD);
  EXPECT_TRUE(log.empty());
  machine.sti();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(MachineInterruptsTest, HigherPriorityIrqRunsFirst) {
  machine.outb(0x21, 0x00);
  enable(0x3F8);
  enable(0x2F8);
  // Both requests have to be latched before either can be taken. Otherwise COM1, whose byte comes
  // first, would simply run first.
  machine.cli();
  com1.callerSends("a");
  com2.callerSends("b");
  machine.sti();
  EXPECT_EQ(log, (std::vector<std::string>{"COM2", "COM1"})) << "IRQ 3 before IRQ 4";
}

TEST_F(MachineInterruptsTest, WithoutEndOfInterruptTheIrqStaysInService) {
  machine.outb(0x21, 0x00);
  enable(0x3F8);
  com1Handler.sendEoi = false;
  com1.callerSends("a");
  // The first run emptied the receiver, so this byte raises a new request. It stays latched,
  // because IRQ 4 is still in service.
  com1.callerSends("b");
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(machine.pic().isr(), 0x10);
  // The choice of register lasts for later reads of port 20h, until another OCW3 changes it.
  machine.outb(0x20, 0x0B);
  EXPECT_EQ(machine.inb(0x20), 0x10) << "OCW3 reads the in-service register";
  machine.outb(0x20, 0x0A);
  EXPECT_EQ(machine.inb(0x20), 0x10) << "and the request register, where the next one waits";
  // Set before the end of interrupt, because that write delivers the waiting request at once,
  // inside outb.
  com1Handler.sendEoi = true;
  machine.outb(0x20, 0x64);  // specific end of interrupt for IRQ 4
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(MachineInterruptsTest, SharedLineIsUpWhileEitherUartDrivesIt) {
  MemoryLink com3;
  machine.attach(3, &com3);
  // With everything masked no handler takes the request, so IRR shows the state of the shared line
  // itself.
  machine.outb(0x21, 0xFF);
  enable(0x3F8);
  enable(0x3E8);
  com3.callerSends("c");
  EXPECT_EQ(machine.pic().irr() & 0x10, 0x10);
  com1.callerSends("a");
  machine.inb(0x3E8);  // COM3's byte read: COM1 still holds the line up
  EXPECT_EQ(machine.pic().irr() & 0x10, 0x10);
  machine.inb(0x3F8);
  EXPECT_EQ(machine.pic().irr() & 0x10, 0x00) << "a request withdrawn before it was taken";
}

// No handler was set for IRQ 4, so the BIOS's own one runs: it masks the line (IMR 10h) and ends
// the interrupt (ISR 00h).
TEST_F(MachineInterruptsTest, AnUnclaimedIrqIsMaskedByTheBios) {
  Machine fresh;
  MemoryLink line;
  fresh.attach(1, &line);
  fresh.outb(0x21, 0x00);
  fresh.outb(0x3F9, 0x01);
  fresh.outb(0x3FC, 0x08);
  line.callerSends("x");
  EXPECT_EQ(fresh.interruptsDelivered(), 1u);
  EXPECT_EQ(fresh.pic().imr(), 0x10);
  EXPECT_EQ(fresh.pic().isr(), 0x00);
}

// A caller whose byte arrives while the PC sleeps.
struct LateByte final : IdleSource {
  explicit LateByte(MemoryLink& caller) : link(caller) {}
  // There is no descriptor to wait on; the byte comes from onReady().
  int pollFd() const override { return -1; }
  short pollEvents() const override { return 0; }
  void onReady(short) override { link.callerSends("z"); }
  MemoryLink& link;
};

TEST_F(MachineInterruptsTest, HltSleepsUntilTheNextInterruptOrTimerTick) {
  machine.outb(0x21, 0x00);
  enable(0x3F8);
  const std::int64_t start = clock.monotonicMs();
  machine.hlt();
  // The PC's timer ticks about 18.2 times a second, which is roughly 55 ms a tick.
  EXPECT_EQ(clock.monotonicMs(), start + 55) << "no interrupt: the timer tick wakes the CPU";
  EXPECT_TRUE(log.empty());

  LateByte late(com1);
  idle.addSource(&late);
  machine.hlt();
  // The source is a local object known to idle by address, so it has to be removed before it goes
  // out of scope.
  idle.removeSource(&late);
  EXPECT_EQ(log, std::vector<std::string>{"COM1"}) << "the byte that woke the PC was served";

  machine.cli();
  const std::int64_t before = clock.monotonicMs();
  machine.hlt();
  EXPECT_EQ(clock.monotonicMs(), before) << "with interrupts off nothing could wake it";
  machine.sti();
}

TEST_F(MachineInterruptsTest, ReinitializingThe8259MovesItsVectors) {
  // After ICW1 the next three writes to port 21h are taken as ICW2 to ICW4, not as the mask, so
  // their order matters. The sequence also clears the mask, which is why IRQ 4 needs no unmasking
  // below; it now arrives at 50h + 4 = 54h.
  machine.outb(0x20, 0x11);  // ICW1: edge, cascade, ICW4 follows
  machine.outb(0x21, 0x50);  // ICW2: vectors from 50h
  machine.outb(0x21, 0x04);  // ICW3
  machine.outb(0x21, 0x01);  // ICW4
  EXPECT_EQ(machine.pic().vectorBase(), 0x50);
  EXPECT_EQ(machine.pic().imr(), 0x00);
  machine.setVector(0x54, com1Handler.vector());
  enable(0x3F8);
  com1.callerSends("a");
  EXPECT_EQ(log, std::vector<std::string>{"COM1"});
}

// A handler that only acknowledges: it reads IIR until nothing is pending
// (which also takes a THR-empty cause away) and ends the interrupt.
struct Acknowledger {
  Machine* machine = nullptr;
  int runs = 0;
  static void entry(void* self) {
    auto& a = *static_cast<Acknowledger*>(self);
    // Counts entries, not causes. For THR empty, the first IIR read below both reports the cause
    // and clears it, and the second ends the loop.
    ++a.runs;
    while (!(a.machine->inb(0x3FA) & 0x01)) a.machine->inb(0x3F8);
    a.machine->outb(0x20, 0x20);
  }
};

TEST(MachineDelivery, AnInterruptRunsRightAfterTheAccessThatRaisedIt) {
  Machine machine;
  MemoryLink line;
  machine.attach(1, &line);
  Acknowledger handler{&machine};
  machine.setVector(0x0C, {&Acknowledger::entry, &handler});
  machine.outb(0x21, 0x00);
  machine.outb(0x3FC, 0x08);  // OUT2
  // The steps build on each other, and runs is a running total: a step that repeats the previous
  // number must not have raised anything.
  struct Step {
    const char* what;
    bool write;
    std::uint16_t port;
    std::uint8_t value;
    int runs;  // the handler's runs once the access is done
  } steps[] = {
      {"enabling THR empty raises it at once", true, 0x3F9, 0x02, 1},
      {"a byte written leaves and THR is empty again", true, 0x3F8, 'a', 2},
      {"reading the line status raises nothing", false, 0x3FD, 0, 2},
      {"reading IIR raises nothing", false, 0x3FA, 0, 2},
      {"a second byte", true, 0x3F8, 'b', 3},
      {"interrupts off at the UART", true, 0x3F9, 0x00, 3},
      {"a byte with THR empty not enabled", true, 0x3F8, 'c', 3},
      {"received data enabled, nothing received", true, 0x3F9, 0x01, 3},
  };
  for (const Step& s : steps) {
    if (s.write) {
      machine.outb(s.port, s.value);
    } else {
      machine.inb(s.port);
    }
    EXPECT_EQ(handler.runs, s.runs) << s.what;
  }
  // The last step left received data enabled, so this byte interrupts with no port access by the
  // program.
  line.callerSends("x");
  EXPECT_EQ(handler.runs, 4) << "a byte from the caller raises it too";
  EXPECT_EQ(line.sent(), "abc");
}

TEST(MachineDelivery, ARequestWaitingBehindTheFlagIsTakenAtStiNotAtTheNextAccess) {
  Machine machine;
  MemoryLink line;
  machine.attach(1, &line);
  Acknowledger handler{&machine};
  machine.setVector(0x0C, {&Acknowledger::entry, &handler});
  machine.outb(0x21, 0x00);
  machine.outb(0x3FC, 0x08);
  machine.cli();
  // The THR is already empty, so enabling its interrupt latches a request at once.
  machine.outb(0x3F9, 0x02);
  EXPECT_EQ(machine.pic().irr() & 0x10, 0x10);
  machine.inb(0x3FD);
  machine.outb(0x3FF, 0x55);
  EXPECT_EQ(handler.runs, 0) << "interrupts are off";
  machine.sti();
  EXPECT_EQ(handler.runs, 1);
}

// A port block is the same eight ports as the bus: it follows the socket
// through an unplug and a refit, and a block with no socket reads FF.
TEST(MachinePortBlock, ReachesWhatTheBusReaches) {
  Machine machine;
  MemoryLink line;
  machine.attach(1, &line);
  machine.cli();
  // Taken once and kept through the unplug and refit below, so it must look up the socket's
  // current chip on each access.
  PortBlock com1 = machine.portBlock(0x3F8);
  com1.outb(7, 0x5A);
  EXPECT_EQ(machine.inb(0x3FF), 0x5A) << "the scratch register, written through the block";
  machine.outb(0x3FB, 0x83);
  EXPECT_EQ(com1.inb(3), 0x83);
  com1.outb(0, 0x0C);  // DLAB set: the divisor's low byte
  EXPECT_EQ(machine.uart(1)->divisor(), 0x0C);
  // Clears DLAB, so offset 0 is the transmit register again and the 'z' goes out on the line.
  com1.outb(3, 0x03);
  com1.outb(0, 'z');
  EXPECT_EQ(line.sent(), "z");

  machine.unplug(1);
  EXPECT_EQ(com1.inb(7), 0xFF) << "unplugged: nothing answers";
  com1.outb(0, 'y');
  EXPECT_EQ(line.sent(), "z");
  machine.fit(1, UartChip::ns16550a);
  com1.outb(2, 0x01);
  EXPECT_EQ(com1.inb(2) & 0xC0, 0xC0) << "the new chip's FIFOs, through the block taken before";

  // The last base puts offset 7 at FFFFh, the highest port there is.
  for (std::uint16_t base : {0x300, 0x378, 0x400, 0xFFF8}) {
    PortBlock none = machine.portBlock(base);
    // Writing 00 first shows that the FF read back is not a stored value.
    none.outb(7, 0x00);
    EXPECT_EQ(none.inb(7), 0xFF) << std::hex << base;
    EXPECT_EQ(none.inb(2), 0xFF) << std::hex << base;
  }
}

TEST(MachineBus, EachComPortsBlockReachesItsOwnUartOnly) {
  Machine machine;
  // All four scratch registers are written before any is read, so two blocks sharing one UART
  // would show up as an overwritten value.
  for (int com = 1; com <= 4; ++com) machine.outb(kComPorts[com - 1].base + 7, static_cast<std::uint8_t>(0x10 * com));
  for (int com = 1; com <= 4; ++com) EXPECT_EQ(machine.inb(kComPorts[com - 1].base + 7), 0x10 * com) << "COM" << com;
  machine.unplug(3);
  EXPECT_EQ(machine.inb(0x3EF), 0xFF) << "COM3 unplugged";
  EXPECT_EQ(machine.inb(0x3FF), 0x10) << "COM1 still fitted";
  machine.fit(3, UartChip::ns16450);
  EXPECT_EQ(machine.inb(0x3EF), 0x00) << "a new chip's scratch register";
  // 7FFh has the same low ten bits as COM1's 3FFh, yet must not reach its scratch register, which
  // holds 10h.
  EXPECT_EQ(machine.inb(0x3FF + 0x400), 0xFF) << "above the ten decoded address lines";
}

void ignore(void*) {}

TEST(MachineVectors, EachVectorHoldsWhatWasLastSetAndOneNeverSetIsNull) {
  Machine machine;
  for (int v = 0; v < 256; ++v) {
    const bool bios = v >= 0x08 && v <= 0x0F;  // the BIOS's IRQ vectors
    EXPECT_EQ(machine.getVector(static_cast<std::uint8_t>(v)) != FarPointer{}, bios) << std::hex << v;
  }
  // Every vector set, in a scrambled order, then half of them again.
  std::array<int, 256> data{};
  // The handlers are told apart by their data pointer alone. Round 1 shifts it by one slot, so a
  // vector set again differs from its first value. They are only compared, never called.
  auto handler = [&](int v, int round) { return FarPointer{&ignore, &data[(v + round) % 256]}; };
  // 167 is odd, so its multiples modulo 256 (0, 167, 78, 245 and so on) hit each vector exactly
  // once.
  for (int i = 0; i < 256; ++i) machine.setVector(static_cast<std::uint8_t>(i * 167), handler(i * 167 % 256, 0));
  for (int v = 0; v < 256; v += 2) machine.setVector(static_cast<std::uint8_t>(v), handler(v, 1));
  for (int v = 0; v < 256; ++v)
    EXPECT_EQ(machine.getVector(static_cast<std::uint8_t>(v)), handler(v, v % 2 == 0 ? 1 : 0)) << std::hex << v;
  // Setting null does not bring back the BIOS's own handler that this vector held at the start.
  machine.setVector(0x0C, {});
  EXPECT_EQ(machine.getVector(0x0C), FarPointer{}) << "a null vector set is an IRET again";
}

}  // namespace
}  // namespace pc
