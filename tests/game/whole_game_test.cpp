// A whole game played from the title box to the points box, on the
// standing clock with a pause before each turn, checked on the screen.
#include <gtest/gtest.h>

#include <string>

#include "dice_table.h"
#include "pc/testing/test_pc.h"

namespace tumbla {
namespace {

using namespace testing_support;

struct WholeGame : ::testing::Test {
  WholeGame() { table.t.dos.setCurrentDirectory(dir.path()); }

  // Turn k: a pause (the clock moves, the screen is recorded), dice 1 and
  // 4 down and rolled, the third roll with every die held, then category k
  // from Ones; Y answers a zero prompt and is ignored anywhere else.
  static std::string keysOfAGame() {
    std::string keys = "\r";  // the title box
    for (int turn = 1; turn <= 13; ++turn) keys += "~26662~\r\r" + std::string(turn - 1, '2') + "\rY";
    return keys;
  }

  pc::TempDir dir;  // where tumbla.dat is
  DiceTable table;
};

TEST_F(WholeGame, ThirteenTurnsEndInThePointsBoxWithTheCardsTotal) {
  table.type(keysOfAGame());
  EXPECT_EQ(table.t.run([&] { startGame(table.call, table.game, table.records); }), -1);  // waiting at the points box
  const Game& game = table.game;
  const ScoreCard& card = game.card;
  EXPECT_EQ(game.turnsUsed, 13);

  // The counters during the first and during the last turn.
  const auto& shots = table.recorder.shots;
  ASSERT_GE(shots.size(), 26u);
  EXPECT_EQ(shots.front().text(12, 21, 2), "1 ");
  EXPECT_EQ(shots.front().text(12, 22, 3), "12 ");
  EXPECT_EQ(shots.back().text(12, 21, 2), "13");
  EXPECT_EQ(shots.back().text(12, 22, 3), "0  ");

  // Every category taken once, each score on the card where it belongs.
  int upper = 0, lower = 0;
  for (int c = 1; c <= 13; ++c) {
    EXPECT_TRUE(card.taken[c - 1]) << c;
    const int score = card.categoryScore[c - 1];
    (c <= 6 ? upper : lower) += score;
    const int row = c <= 6 ? 14 + c : 8 + c;
    const int col = c <= 6 ? 26 : 46;
    const std::string shown = std::to_string(score);
    EXPECT_EQ(table.text(row, col, static_cast<int>(shown.size())), shown) << "category " << c;
  }
  const int bonus = (upper >= 63 ? 35 : 0) + (card.quinCount > 1 ? (card.quinCount - 1) * 100 : 0);
  EXPECT_EQ(card.grandTotal, upper + lower + bonus);

  const std::string total = std::to_string(card.grandTotal);
  EXPECT_EQ(table.text(19, 57, static_cast<int>(total.size())), total);
  EXPECT_EQ(table.text(8, 28, static_cast<int>(total.size()) + 15), total + " Points JOHN...");
}

// The same game with the local keyboard's arrows for keypad 2 and 6, and
// Home and F2 pressed before every Enter: the same dice, the same score.
TEST_F(WholeGame, PlayedWithTheArrowKeysItScoresAsWithTheDigits) {
  table.type(keysOfAGame());
  table.t.run([&] { startGame(table.call, table.game, table.records); });
  ASSERT_EQ(table.game.turnsUsed, 13);

  DiceTable arrows;
  pc::TempDir otherDir;
  arrows.records.playerFile = otherDir.file("tumbla.dat");
  for (char key : keysOfAGame()) {
    if (key == '2') {
      arrows.t.keys.extended(pc::scan::kDown);
    } else if (key == '6') {
      arrows.t.keys.extended(pc::scan::kRight);
    } else {
      if (key == '\r') {
        arrows.t.keys.extended(pc::scan::kHome);
        arrows.t.keys.extended(pc::scan::kF1 + 1);
      }
      arrows.type(std::string(1, key));
    }
  }
  arrows.t.run([&] { startGame(arrows.call, arrows.game, arrows.records); });
  EXPECT_EQ(arrows.game.turnsUsed, 13);
  EXPECT_EQ(arrows.game.card.grandTotal, table.game.card.grandTotal);
  EXPECT_EQ(arrows.screen().dump(), table.screen().dump());
}

}  // namespace
}  // namespace tumbla
