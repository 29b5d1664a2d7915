// Every fixed screen of the game against its golden screen, written by hand
// from the layouts: as the game sends it now, and as it was sent before the
// encoding changed (the bytes kept in fixtures/screens/before), so both
// encodings are seen to paint the same screen. Each is also rendered for a
// terminal whose default background is white: a screen that resets its
// colours names black where it means black.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../screen/golden_screen.h"
#include "game/play/score_card.h"
#include "game/play/scoring.h"
#include "game/screens/board_screens.h"
#include "game/screens/turn_play_draw.h"
#include "shell_fixture.h"

namespace tumbla::testing {
namespace {

std::string before(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURES) + "/screens/before/" + name + ".ans", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A remote call whose line keeps every byte the game sends.
struct RemoteCall : ShellFixture {
  RemoteCall() {
    call.term.info().speedText = "2400 BAUD";
    records.playerFile = home.file("tumbla.dat");
  }
  // The bytes sent while `step` runs, until it ends or the keys run out.
  template <typename Step>
  std::string sent(std::string_view keys, Step&& step) {
    t.keys.type(keys);
    link.sent.clear();
    t.run(std::forward<Step>(step));
    return link.sent;
  }
};

struct Case {
  const char* golden;
  std::string (*now)();     // the bytes the game sends today
  const char* beforeBytes;  // the bytes it sent before the encoding changed, if kept
};

std::string menuNow() { return std::string(menuScreen()); }
std::string titleBoxNow() {
  RemoteCall c;
  return c.sent("", [&] {
    sendMenuScreen(c.call.term);
    sendTitleBox(c.call.term);
  });
}
std::string instructionsNow() {
  RemoteCall c;
  return std::string(menuScreen()) + c.sent(std::string(12, '\r'), [&] { showInstructions(c.call.term); });
}
std::string topTenNow() {
  RemoteCall c;
  return c.sent("", [&] { showTopTen(c.call.term, c.records); });
}
// A turn at its end: the board repainted, the dice 2 2 3 3 3 held, and
// the score card waiting for the caller's choice.
std::string scoreCardNow() {
  RemoteCall c;
  DiceSet& dice = c.game.dice;
  const std::int16_t values[5] = {2, 2, 3, 3, 3};
  for (int i = 0; i < 5; ++i) dice.value[i] = values[i];
  evaluateHand(dice, sortDice(dice).view(), c.game.card);
  return std::string(menuScreen()) + c.sent("", [&] {
    repaintBoard(c.call.term);
    for (int die = 1; die <= 5; ++die) drawDie(c.call.term, dice, die, 3);
    chooseCategory(c.call.term, c.game.card);
  });
}
std::string titleBoxBefore() { return before("menu_screen") + before("title_box"); }

class GameGoldenScreens : public ::testing::TestWithParam<Case> {};

TEST_P(GameGoldenScreens, TheScreenAsSentNowMatchesItsGolden) {
  const golden::GoldenScreen g = golden::readGolden(GetParam().golden);
  EXPECT_TRUE(golden::matches(golden::render(GetParam().now()), g));
}

TEST_P(GameGoldenScreens, TheScreenAsSentBeforeMatchesTheSameGolden) {
  if (GetParam().beforeBytes == nullptr) GTEST_SKIP() << "drawn at run time: no fixed bytes were kept";
  const golden::GoldenScreen g = golden::readGolden(GetParam().golden);
  const std::string bytes =
      std::string(GetParam().golden) == "title_box" ? titleBoxBefore() : before(GetParam().beforeBytes);
  EXPECT_TRUE(golden::matches(golden::render(bytes), g));
}

TEST_P(GameGoldenScreens, AWhiteDefaultBackgroundShowsNowhere) {
  const golden::GoldenScreen g = golden::readGolden(GetParam().golden);
  EXPECT_TRUE(golden::matches(golden::render(golden::onLightDefaultBackground(GetParam().now())), g));
}

// On a terminal of any default colours, each cell shows the colours the
// layout gives: every text names its foreground after a reset, every
// blank its background.
TEST_P(GameGoldenScreens, TerminalsOfAnyDefaultColoursShowTheSameScreen) {
  const golden::GoldenScreen g = golden::readGolden(GetParam().golden);
  const std::string bytes = GetParam().now();
  for (const golden::DefaultColours& colours : {golden::kWhiteOnBlack, golden::kBlackOnWhite, golden::kGreenOnBlack})
    EXPECT_TRUE(golden::matches(golden::render(bytes, colours), g)) << colours.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, GameGoldenScreens,
                         ::testing::Values(Case{"menu_screen", menuNow, "menu_screen"},
                                           Case{"title_box", titleBoxNow, "title_box"},
                                           Case{"instructions_last_page", instructionsNow, "instructions_13"},
                                           Case{"top_ten_empty", topTenNow, "top_ten_empty"},
                                           Case{"score_card_candidates", scoreCardNow, nullptr}),
                         [](const auto& param) { return std::string(param.param.golden); });

// The top ten as it was sent before relied on the terminal's own black
// after its resets: on a light theme much of it showed white.
TEST(GameGoldenScreensBefore, TheTopTenReliedOnADarkDefaultBackground) {
  const golden::GoldenScreen g = golden::readGolden("top_ten_empty");
  EXPECT_FALSE(golden::matches(golden::render(golden::onLightDefaultBackground(before("top_ten_empty"))), g));
}

}  // namespace
}  // namespace tumbla::testing
