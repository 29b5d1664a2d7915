#pragma once
// The game's main line: start-up, the main menu, a game's start and end,
// the time watch and the exit sequence.

#include <string>
#include <vector>

#include "game/play/game.h"
#include "game/records/records.h"
#include "game/shell/call.h"

namespace tumbla {

// The program entry: runs the call and ends the program (exit codes as
// pc/dos/exit_codes.h gives them).
[[noreturn]] void startUp(Call& call, Game& game, Records& records, const std::vector<std::string>& params);

void runMainMenu(Call& call, Game& game, Records& records);
void startGame(Call& call, Game& game, Records& records);
void finishGame(Terminal& term, const Game& game, const Records& records);  // after the thirteenth turn
void watchTime(Call& call);                                                 // top of every pass of the roll loop
// The exit sequence; the program ends with `exitCode`.
[[noreturn]] void returnToBoard(Terminal& term, int exitCode = 0);
// Row 24 of the local screen only: who is on, at what speed. Row 25 stays
// free, so the row is whole on a terminal of 24 rows too.
inline constexpr int kStatusRow = 24;
void showSysopStatusLine(pc::Console& console, const DropFileInfo& info);

}  // namespace tumbla
