// The caller's keys: escape sequences read whole, the arrows as the keypad
// digits, the keypad's application mode as its digits; the same for the
// local keyboard's extended keys. A game played with arrows over a line
// scores as one played with digits.
#include "game/shell/caller_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dice_table.h"
#include "game/serial/serial_port.h"
#include "pc/host/link_telnet.h"
#include "pc/testing/link_memory.h"
#include "pc/testing/test_pc.h"
#include "terminal_keys.h"

namespace tumbla {
namespace {

using namespace testing_support;

// Every key the bytes stand for, read by one reader; the end of the bytes
// is a wait that ran out.
std::string keysOf(const std::string& bytes) {
  CallerKeyReader reader;
  std::string keys;
  for (char c : bytes) {
    if (const auto key = reader.take(static_cast<std::uint8_t>(c))) keys += static_cast<char>(*key);
  }
  reader.giveUp();
  return keys;
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::string keys;
};

class CallerKeyDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CallerKeyDecode, GivesTheGamesKeys) { EXPECT_EQ(keysOf(GetParam().bytes), GetParam().keys) << GetParam().what; }

INSTANTIATE_TEST_SUITE_P(
    Table, CallerKeyDecode,
    ::testing::Values(
        DecodeCase{"plain keys", "S2\rn", "S2\rn"}, DecodeCase{"arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", "8246"},
        DecodeCase{"arrows in application mode", "\x1bOA\x1bOB\x1bOD\x1bOC", "8246"},
        DecodeCase{"arrows with a modifier", "\x1b[1;5A\x1b[1;2B\x1b[2C\x1bO5D", "8264"},
        DecodeCase{"keypad in application mode", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
                   "0123456789"},
        DecodeCase{"keypad Enter and signs", "\x1bOM\x1bOk\x1bOm", "\r+-"},
        DecodeCase{"Home and End", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF", ""},
        DecodeCase{"function keys", "\x1b[11~\x1b[12~\x1b[14~\x1b[24~\x1bOP\x1bOS\x1b[[A", ""},
        DecodeCase{"page, insert and delete keys", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", ""},
        DecodeCase{"other control sequences", "\x1b[?25h\x1b[0c\x1b[12;40R\x1b[>1;2c\x1b[?1;2$y", ""},
        DecodeCase{"private and intermediate forms of an arrow's letter", "\x1b[?1A\x1b[1 B\x1b[>C", ""},
        DecodeCase{"single shifts with parameters", "\x1bO2S\x1bO1;2Q\x1bO2P\x1bO2R", ""},
        DecodeCase{"an SS3 byte the game has no use for", "\x1bOZ\x1bO~", ""},
        DecodeCase{"OSC to BEL and to ST", "\x1b]0;s\x07\x1b]0;e\x1b\\", ""},
        DecodeCase{"DCS, APC, PM and SOS", "\x1bP1$r\x1b\\\x1b_Gi=1\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\", ""},
        DecodeCase{"a string cancelled",
                   "\x1b]0;s\x18"
                   "E",
                   "E"},
        DecodeCase{"a string ended by another sequence", "\x1b]0;s\x1b[BE", "2E"},
        DecodeCase{"a string too long to be one", "\x1b]" + std::string(kLongestString, 'x') + "S", "S"},
        DecodeCase{"a sequence too long to be one", "\x1b[" + std::string(kLongestSequence, '1') + "2", "2"},
        DecodeCase{"keys between sequences stay", "S\x1b[HE\x1b[12~2", "SE2"},
        DecodeCase{"Esc then Enter", "\x1b\r", "\r"}, DecodeCase{"Alt and a key", "\x1bs", "s"},
        DecodeCase{"a lone ESC", "\x1b", ""}, DecodeCase{"ESC ESC and a sequence", "\x1b\x1b[A", "8"},
        DecodeCase{"a sequence broken off by Enter", "\x1b[1\r\x1bO\r", "\r\r"},
        DecodeCase{"a sequence broken off by another", "\x1b[1\x1b[B", "2"},
        DecodeCase{"a sequence cut off", "\x1b[1", ""}),
    [](const auto& test) {
      std::string name = test.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(LocalKeyDecode, ArrowsAreTheKeypadDigitsAndOtherExtendedKeysNothing) {
  using namespace pc::scan;
  const std::pair<std::uint8_t, int> cases[] = {{kUp, '8'},  {kDown, '2'}, {kLeft, '4'}, {kRight, '6'},
                                                {kHome, -1}, {kEnd, -1},   {kPgUp, -1},  {kIns, -1},
                                                {kDel, -1},  {kF1, -1},    {kF1 + 1, -1}};
  for (const auto& [scanCode, key] : cases) {
    const auto decoded = decodeLocalKey(0, [code = scanCode] { return code; });
    EXPECT_EQ(decoded ? *decoded : -1, key) << int(scanCode);
  }
  EXPECT_EQ(decodeLocalKey('P', [] { return -1; }), 'P');
}

// A door on the test PC with a caller on COM1 (38400 bps) and no key at
// the console: only pauses, each a second of the clock, while the caller
// is fed one piece of its keys whenever the line has run dry (the door's
// receive ring holds 128 bytes).
struct RemoteTable {
  RemoteTable() {
    t.clock.set(1992, 3, 7, 10, 0, 0, 0);
    t.machine.attach(1, &caller);
    t.idle.addSource(&caller);
    DropFileInfo& info = call.term.info();
    info.speedText = "3840";
    info.callerFirstName = "JOHN";
    info.callerLastName = "SMITH";
    info.timeLimitText = "600";
    port.openPort(1);
    port.setSpeed(38400);
    call.term.startTimeWatch();
    records.playerFile = dir.file("tumbla.dat");
    for (int i = 0; i < 2000; ++i) t.keys.pauseMs(1000);
    t.idle.onWait = [this](bool) {
      if (next < pieces.size() && port.receiveBufferEmpty() && caller.waitingForProgram() == 0) {
        const std::string& piece = pieces[next++];
        if (telnet) {
          telnet->fromWire(piece.data(), piece.size());
        } else {
          caller.callerSends(piece);
        }
      }
    };
  }
  ~RemoteTable() { t.idle.removeSource(&caller); }

  pc::TempDir dir;
  pc::TestPc t;
  pc::MemoryLink caller;
  SerialPort port{t.machine};
  Call call{t.pc, port};
  Game game;
  Records records;
  std::vector<std::string> pieces;
  std::size_t next = 0;
  // A telnet link: the pieces are what a telnet client puts on the wire,
  // and the door's framing takes the caller's bytes out of them.
  std::unique_ptr<pc::TelnetFraming> telnet;
  void overTelnet() {
    telnet = std::make_unique<pc::TelnetFraming>(
        [](const char*, std::size_t) {},
        [this](const char* bytes, std::size_t count) { caller.callerSends(std::string_view(bytes, count)); });
    telnet->start();
  }
};

// Turn k: dice 1 and 4 down and rolled, the third roll with every die
// held, then category k from Ones; Y answers a zero prompt. `down`,
// `right` and `enter` are what the caller's terminal sends for keypad 2
// and 6 and Enter; the `noise` goes between the keys of every turn, one
// after the other, and must change nothing. Each key is a piece of its
// own, the noise sent with the key after it.
std::vector<std::string> aGame(const std::string& down, const std::string& right, const std::vector<std::string>& noise,
                               const std::string& enter = "\r") {
  std::size_t n = 0;
  const auto after = [&](const std::string& key) { return noise.empty() ? key : noise[n++ % noise.size()] + key; };
  std::vector<std::string> pieces{enter};  // the title box
  for (int turn = 1; turn <= 13; ++turn) {
    for (const std::string& key : {after(down), right, after(right), right, down, after(enter), enter})
      pieces.push_back(key);
    for (int i = 1; i < turn; ++i) pieces.push_back(after(down));
    pieces.push_back(after(enter));
    pieces.push_back("Y");
  }
  return pieces;
}
std::vector<std::string> aGame(const std::string& down, const std::string& right, const std::string& noise) {
  return aGame(down, right, noise.empty() ? std::vector<std::string>{} : std::vector<std::string>{noise});
}

struct Played {
  int total;
  std::string card;  // the score card's rows on the screen
};

Played play(const std::vector<std::string>& pieces, bool telnet = false) {
  RemoteTable table;
  if (telnet) table.overTelnet();
  table.pieces = pieces;
  table.t.run([&] { startGame(table.call, table.game, table.records); });
  EXPECT_EQ(table.game.turnsUsed, 13);
  EXPECT_EQ(table.next, pieces.size()) << "every piece was read";
  std::string card;
  for (int row = 13; row <= 23; ++row) card += table.t.console.screen().rowText(row) + "\n";
  return {table.game.card.grandTotal, card};
}

TEST(CallerKeys, AGameWithArrowsOverTheLineScoresAsOneWithDigits) {
  const Played digits = play(aGame("2", "6", ""));
  ASSERT_GT(digits.total, 0);
  const std::pair<const char*, std::vector<std::string>> forms[] = {
      {"arrows", aGame("\x1b[B", "\x1b[C", "")},
      {"arrows in application mode", aGame("\x1bOB", "\x1bOC", "")},
      {"keypad in application mode", aGame("\x1bOr", "\x1bOv", "")},
      {"arrows with Home, function keys and others between",
       aGame("\x1b[B", "\x1b[C", "\x1b[H\x1b[12~\x1b[14~\x1bOP\x1b[1;5H\x1b[5~\x1bOZ")},
  };
  for (const auto& [what, pieces] : forms) {
    const Played played = play(pieces);
    EXPECT_EQ(played.total, digits.total) << what;
    EXPECT_EQ(played.card, digits.card) << what;
  }
}

// The same over a telnet link: a client's Enter is CR LF or CR NUL, and
// telnet commands (a NOP, answers to the door's offers) come between keys.
TEST(CallerKeys, AGameWithArrowsOverATelnetLinkScoresAsOneWithDigits) {
  const Played digits = play(aGame("2", "6", ""), true);
  ASSERT_GT(digits.total, 0);
  std::vector<std::string> arrows = aGame("\x1b[B", "\x1b[C", "\xFF\xF1\x1b[H\xFF\xFD\x01\x1bOP");
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    for (std::size_t at = arrows[i].find('\r'); at != std::string::npos; at = arrows[i].find('\r', at + 2))
      arrows[i].insert(at + 1, i % 2 == 0 ? std::string("\n") : std::string(1, '\0'));
  }
  const Played played = play(arrows, true);
  EXPECT_EQ(played.total, digits.total);
  EXPECT_EQ(played.card, digits.card);
  EXPECT_EQ(play(aGame("2", "6", "")).total, digits.total) << "the same dice without telnet";
}

// Each terminal's own arrows and Enter, with every reply and key of it
// that means nothing between the keys: the same dice, the same card.
TEST(CallerKeys, AGameWithOnlyEachTerminalsKeysScoresAsOneWithDigits) {
  for (const TerminalModel& model : terminalModels()) {
    std::string down, right, enter = "\r";
    std::vector<std::string> noise;
    for (const TerminalBytes& b : model.sends) {
      if (b.key == "2" && down.empty()) down = b.bytes;
      if (b.key == "6" && right.empty()) right = b.bytes;
      if (b.key == "\r") enter = b.bytes;
      if (b.key.empty()) noise.push_back(b.bytes);
    }
    ASSERT_FALSE(down.empty() || right.empty()) << model.name;
    const Played digits = play(aGame("2", "6", ""), model.telnet);
    const Played played = play(aGame(down, right, noise, enter), model.telnet);
    EXPECT_EQ(played.total, digits.total) << model.name;
    EXPECT_EQ(played.card, digits.card) << model.name;
  }
}

// The places where the game waits for a key, each reached by its keys
// from the menu, and a key that acts there.
struct GameState {
  const char* where;
  std::vector<std::string> keys;
  std::string then;
};

const GameState kStates[] = {
    {"the menu", {}, "H"},
    {"an instructions page", {"I"}, "N"},
    {"the title box", {"S"}, "\r"},
    {"the dice selection", {"S", "\r"}, "6"},
    {"the quit prompt", {"S", "\r", "Q"}, "N"},
    {"the score card", {"S", "\r", "\r", "\r"}, "2"},
};

// What the caller's screen is sent from the menu on, for the pieces.
std::string sentFrom(const std::vector<std::string>& pieces, bool telnet) {
  RemoteTable table;
  if (telnet) table.overTelnet();
  table.pieces = pieces;
  table.t.run([&] { runMainMenu(table.call, table.game, table.records); });
  EXPECT_EQ(table.next, pieces.size()) << "every piece was read";
  return table.caller.sent();
}

// Whatever a terminal sends, wherever the game waits: what a key stands
// for acts as that key, everything else changes nothing, and the key
// after it acts as it would have.
TEST(CallerKeys, EveryTerminalsBytesInEveryStateDoNothingOrActAsTheirKey) {
  std::map<std::pair<std::string, bool>, std::string> expected;  // by the keys, and telnet
  for (const GameState& state : kStates) {
    for (const TerminalModel& model : terminalModels()) {
      for (const TerminalBytes& b : model.sends) {
        std::vector<std::string> probe = state.keys, plain = state.keys;
        probe.push_back(b.bytes);
        plain.push_back(b.key);  // nothing, when it stands for no key: the same waits
        probe.push_back(state.then);
        plain.push_back(state.then);
        std::string plainKeys;
        for (const std::string& k : plain) plainKeys += k + '|';
        auto [it, fresh] = expected.try_emplace({plainKeys, model.telnet});
        if (fresh) it->second = sentFrom(plain, model.telnet);
        EXPECT_TRUE(sentFrom(probe, model.telnet) == it->second)
            << state.where << ": " << model.name << ", " << b.what << " (" << shownKeys(b.bytes) << ")";
      }
    }
  }
}

TEST(CallerKeys, AtTheMenuHomeAndTheFunctionKeysDoNothing) {
  RemoteTable table;
  // Home ends in H (the high scores), F2 in ~, keypad 2 and 4 in r and t.
  table.pieces = {"\x1b[H\x1b[12~\x1b[14~\x1bOH\x1b[1~", "E"};
  EXPECT_EQ(table.t.run([&] { runMainMenu(table.call, table.game, table.records); }), -2) << "E left the menu";
  EXPECT_EQ(table.next, 2u);
  EXPECT_EQ(table.caller.sent().find("Top Ten"), std::string::npos) << "no high scores were shown";
}

}  // namespace
}  // namespace tumbla
