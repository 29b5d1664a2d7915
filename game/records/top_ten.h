#pragma once
// The month's table after a finished game, and the top-ten screen's pieces.

#include <string>
#include <string_view>

#include "game/records/player_file.h"

namespace tumbla {

constexpr int kTopTenRows = 10;

// Folds a finished game into the table: the player's record (a new one with
// the score as best game and total, else the old one with a higher best
// game when the score beats it and the score added to the total) takes
// today's date and moves up before the first other record whose total is
// equal or lower, or to the end. Every other record keeps its place.
void foldGame(PlayerTable& table, std::string_view storedName, std::string_view today, long score);

// The same fold as a stream, for a file of any size: given the player's
// old record (null for a new player), it takes the file's records in order
// and hands on the new file's, one by one.
class GameFold {
 public:
  GameFold(std::string_view storedName, std::string_view today, long score, const PlayerRecord* old);
  void take(const PlayerRecord& record, const std::function<void(const PlayerRecord&)>& out);
  void finish(const std::function<void(const PlayerRecord&)>& out);

 private:
  std::string name_;
  PlayerRecord mine_;
  long total_ = 0;
  bool oldSkipped_ = false;
  bool placed_ = false;
};

// A total as the table shows it: digits grouped in threes with commas
// (1,234 and 12,345); anything that is not a number as it stands.
std::string thousandsText(std::string_view total);

}  // namespace tumbla
