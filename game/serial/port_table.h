#pragma once
// Where the driver finds COM1 to COM4, and what it writes to the line
// control register for each line format.

#include <cstdint>

namespace tumbla {

struct PortTableEntry {
  std::uint16_t baseAddress;
  std::uint8_t vector;
  std::uint8_t irqLine;
};

// Indexed by port number; entry 0 is unused.
inline constexpr PortTableEntry kPortTable[5] = {
    {0x000, 0x00, 0}, {0x3F8, 0x0C, 4},  // COM1
    {0x2F8, 0x0B, 3},                    // COM2
    {0x3E8, 0x0C, 4},                    // COM3
    {0x2E8, 0x0B, 3},                    // COM4
};

// Line-control values by parity code, before the stop-bit bit.
inline constexpr std::uint8_t kLineFormats[5] = {
    0x03,  // 0: 8 data bits, no parity
    0x1A,  // 1: 7 data bits, even parity
    0x0A,  // 2: 7 data bits, odd parity
    0x3A,  // 3: 7 data bits, parity bit always 0 (space)
    0x2A,  // 4: 7 data bits, parity bit always 1 (mark)
};
inline constexpr std::uint8_t kTwoStopBits = 0x04;
inline constexpr std::uint8_t kBreakBit = 0x40;
inline constexpr std::uint8_t kDivisorLatch = 0x80;

// The UART's input clock divided by 16: the speed a divisor of 1 gives.
inline constexpr long kDivisorClock = 115200;

// The UART's registers, from the port's base address.
inline constexpr int kDataRegister = 0;             // receive buffer / transmit holding; divisor low with DLAB
inline constexpr int kInterruptEnableRegister = 1;  // divisor high with DLAB
inline constexpr int kInterruptIdRegister = 2;      // FIFO control on write (16550)
inline constexpr int kLineControlRegister = 3;
inline constexpr int kModemControlRegister = 4;
inline constexpr int kLineStatusRegister = 5;
inline constexpr int kModemStatusRegister = 6;

// The register bits the driver uses.
inline constexpr std::uint8_t kReceivedDataInterrupt = 0x01;           // IER
inline constexpr std::uint8_t kTransmitInterrupt = 0x02;               // IER
inline constexpr std::uint8_t kNoInterruptPending = 0x01;              // IIR bit 0
inline constexpr std::uint8_t kFifosOn = 0xC0;                         // IIR bits 6-7 (16550)
inline constexpr std::uint8_t kDtr = 0x01, kRts = 0x02, kOut2 = 0x08;  // MCR
inline constexpr std::uint8_t kThrEmpty = 0x20;                        // LSR
inline constexpr std::uint8_t kCarrierDetect = 0x80;                   // MSR

inline constexpr int kReceiveRingSize = 128;
inline constexpr int kTransmitRingSize = 16;

}  // namespace tumbla
