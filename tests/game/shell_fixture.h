#pragma once
// A call of the game on the test PC: the call, the game and the records over a
// TestPc, with a link that plays the caller's side when a test needs one.

#include <array>
#include <deque>
#include <string>

#include "game/play/turn_play.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/link_memory.h"
#include "pc/testing/test_pc.h"

namespace tumbla::testing {

// The caller's end of the line, in memory.
class FakeLink final : public RemoteLink {
 public:
  int openPort(int port) override {
    opened = port;
    return 0;
  }
  void closePort() override {}
  void setLineFormat(int, int) override {}
  void setSpeed(long bps) override { speed = bps; }
  void clearReceiveBuffer() override {}
  void clearTransmitBuffer() override {}
  bool carrierPresent() override { return carrier; }
  bool receiveBufferEmpty() override { return received.empty(); }
  std::uint8_t receiveByte() override {
    if (received.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(received.front());
    received.pop_front();
    return byte;
  }
  void sendBytes(const char* bytes, std::size_t count) override { sent.append(bytes, count); }

  bool carrier = true;
  int opened = 0;
  long speed = -1;
  std::deque<char> received;
  std::string sent;
};

struct ShellFixture {
  ShellFixture() {
    call.term.info().speedText = "0 BA";
    call.term.info().callerFirstName = "JOHN";
    call.term.info().callerLastName = "SAMPLE";
    call.term.info().graphicsFlag = "1";
    call.term.info().timeLimitText = "30";
    call.term.info().portName = "COM1";
    call.term.info().lockedSpeed = "NO";
    t.dos.setCurrentDirectory(home.path());
    for (int com = 1; com <= 4; ++com) t.machine.attach(com, &wires[com - 1]);
  }
  std::string row(int r) const { return t.console.screen().rowText(r); }
  std::string text(int col, int r, int length) const { return t.console.screen().text(col, r, length); }

  // Every port wired, as a door script wires the caller's; the game talks
  // to the fake link, never to these.
  std::array<pc::MemoryLink, 4> wires;
  pc::TestPc t;
  FakeLink link;
  Call call{t.pc, link};
  Game game;
  Records records;
  // The start-up reads and may restart the player file: it lives here, not
  // in whatever directory the tests run from.
  pc::TempDir home;
};

}  // namespace tumbla::testing
