#pragma once
// The run state of one call of the game, owned by the program entry: the
// drop-file info, the terminal, the lookup results, the warning flags and
// the dice game. Nothing in it is allocated during the run.

#include <random>
#include <string>
#include <vector>

#include "game/play/dice_set.h"
#include "game/records/player_lookup.h"
#include "game/serial/remote_link.h"
#include "game/shell/drop_file_info.h"
#include "game/shell/terminal.h"
#include "pc/pc.h"

namespace tumbla {

struct Door {
  Door(pc::Pc& pc, RemoteLink& link);

  pc::Pc& pc;
  RemoteLink& link;
  DropFileInfo info;
  Terminal term;
  PlayerLookup lookup;

  bool warnedThree = false;
  bool warnedTwo = false;
  bool warnedOne = false;

  DiceSet dice;
  ScoreCard card;
  int turnsUsed = 0;
  int rollsThisTurn = 0;  // rolls shown so far in the current turn, 0..3
  // The score card's count of five-of-a-kind turns, under the name the
  // game reset uses.
  std::int16_t& quinCount = card.quinCount;
  std::mt19937 random{std::random_device{}()};

  // Where the player file lives ("tumbla.dat" in the current directory).
  const char* playerFile = "tumbla.dat";
};

// The program entry: runs the call and ends the program (exit code 0).
[[noreturn]] void startUp(Door& door, const std::vector<std::string>& params);

// The shell's steps that other parts of the game call (door_shell.cpp).
void watchTime(Door& door);                   // top of every pass of the roll loop
[[noreturn]] void returnToBoard(Door& door);  // the exit sequence
void finishGame(Door& door);                  // after the thirteenth turn
void startGame(Door& door);
void runMainMenu(Door& door);
void showSysopStatusLine(Door& door);

// Turn play (turn_play.cpp): the thirteen turns; returns after the last.
void playTurns(Door& door);

// Board and instruction screens (board_screens.cpp).
void sendMenuScreen(Door& door);  // the whole board with the menu box
void sendMenuBox(Door& door);     // rows 2-12: the board's top part with the menu box
void repaintBoard(Door& door);    // the redraw key: the whole board without the menu box
void sendTitleBox(Door& door);
void drawBoardFrame(Door& door);
void showInstructions(Door& door);   // the thirteen pages; leaves the menu box on screen
void sendSupportScreen(Door& door);  // the exit sequence's support notice
void sendPointsBox(Door& door);      // the blue panel of the final score

// The syntax screen, on the local console only (a wrong command line).
void showSyntaxScreen(pc::Console& console);

// Player records (player_file.cpp, top_ten.cpp).
void lookUpPlayer(Door& door);
bool checkOncePerDay(Door& door);  // shows the refusal and ends the program when not
void recordGame(Door& door);
void showTopTen(Door& door);  // waits for Enter itself

}  // namespace tumbla
