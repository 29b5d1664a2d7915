// Telnet framing as a telnet client sees the door.
#include <gtest/gtest.h>

#include <string>

#include "pc/host/link_setting.h"
#include "pc/host/link_telnet.h"

namespace pc {
namespace {

// Checks TelnetFraming from both ends. Bytes bound for the client land in wire, whether start,
// send or an answer to negotiation produced them; the keystrokes left once fromWire has removed
// the protocol land in caller. The framing object is new for each test, but what it remembers of
// earlier bytes carries over between calls within one.
constexpr char IAC = '\xFF', WILL = '\xFB', WONT = '\xFC', DO = '\xFD', DONT = '\xFE';
constexpr char BINARY = 0, ECHO_ = 1, SGA = 3, NAWS = 31;

// Takes a list because BINARY is 0: a string made from a plain C literal would end at that byte.
std::string bytes(std::initializer_list<char> list) { return std::string(list); }

class TelnetFramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!telnetAvailable()) GTEST_SKIP() << "built without libtelnet";
  }
  std::string wire, caller;
  TelnetFraming framing{[this](const char* b, std::size_t n) { wire.append(b, n); },
                        [this](const char* b, std::size_t n) { caller.append(b, n); }};
};

TEST_F(TelnetFramingTest, OffersBinaryEchoAndSuppressGoAhead) {
  framing.start();
  EXPECT_EQ(wire, bytes({IAC, WILL, BINARY, IAC, DO, BINARY, IAC, WILL, ECHO_, IAC, WILL, SGA, IAC, DO, SGA}));
}

TEST_F(TelnetFramingTest, AgreesToWhatItOfferedAndRefusesTheRest) {
  framing.start();
  // Drops the opening offers, so that wire then shows only the framing's answers.
  wire.clear();
  const std::string replies = bytes({IAC, DO, BINARY, IAC, WILL, BINARY, IAC, DO, ECHO_, IAC, DO, SGA, IAC, WILL, SGA});
  framing.fromWire(replies.data(), replies.size());
  EXPECT_EQ(wire, "") << "the client's agreement needs no answer";
  const std::string naws = bytes({IAC, WILL, NAWS});
  framing.fromWire(naws.data(), naws.size());
  EXPECT_EQ(wire, bytes({IAC, DONT, NAWS}));
  EXPECT_EQ(caller, "");
}

TEST_F(TelnetFramingTest, DoublesTheByteFFItSends) {
  // The literal is split because B is a hex digit and would be read as part of the \xFF escape.
  const std::string data =
      "\x1b[1mA\xFF"
      "B\xFF\xFF";
  framing.send(data.data(), data.size());
  EXPECT_EQ(wire,
            "\x1b[1mA\xFF\xFF"
            "B\xFF\xFF\xFF\xFF");
}

TEST_F(TelnetFramingTest, StripsNegotiationAndTakesEnterAsOneCr) {
  struct Case {
    const char* what;
    std::string fromClient;
    std::string keys;
  } cases[] = {
      {"plain keys", "sI8", "sI8"},
      {"CR LF", "s\r\nx", "s\rx"},
      {"CR NUL", bytes({'\r', '\0', 'y'}), "\ry"},
      {"CR alone", "\r", "\r"},
      {"two Enters", "\r\n\r\n", "\r\r"},
      {"CR CR LF", "\r\r\n", "\r\r"},
      {"LF alone stays", "\n", "\n"},
      {"NUL alone stays", bytes({'\0'}), bytes({'\0'})},
      {"a doubled FF is the byte FF", bytes({'a', IAC, IAC, 'b'}),
       "a\xFF"
       "b"},
      {"negotiation inside keys", bytes({'a', IAC, WONT, ECHO_, 'b'}), "ab"},
  };
  for (const Case& c : cases) {
    caller.clear();
    framing.fromWire(c.fromClient.data(), c.fromClient.size());
    EXPECT_EQ(caller, c.keys) << c.what;
    framing.fromWire("\x01", 1);  // leave no CR pending for the next case
  }
}

TEST_F(TelnetFramingTest, EnterSplitAcrossReadsIsStillOneCr) {
  framing.fromWire("s\r", 2);
  framing.fromWire("\n", 1);
  EXPECT_EQ(caller, "s\r");
  // The read ends on a bare IAC, which must be held back until DO and SGA arrive; only x and z are
  // keys.
  const std::string split1 = bytes({'x', IAC});
  const std::string split2 = bytes({DO, SGA, 'z'});
  framing.fromWire(split1.data(), split1.size());
  framing.fromWire(split2.data(), split2.size());
  EXPECT_EQ(caller, "s\rxz");
}

}  // namespace
}  // namespace pc
