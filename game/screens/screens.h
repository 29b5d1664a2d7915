#pragma once
// The game's screens as the shell and the turns send them.

#include <string>
#include <vector>

#include "game/league/league_table.h"
#include "game/records/bulletin.h"
#include "game/records/records.h"
#include "game/records/top_ten_table.h"
#include "game/shell/terminal.h"
#include "screen/canvas.h"

namespace tumbla {

// Board and instruction screens (board_screens.cpp and the rest).
void sendMenuScreen(Terminal& term);  // the whole board with the menu box
void sendMenuBox(Terminal& term);     // rows 2-12: the board's top part with the menu box
void repaintBoard(Terminal& term);    // the redraw key: the whole board without the menu box
void sendTitleBox(Terminal& term);
void drawBoardFrame(Terminal& term, const PlayerLookup& lookup);
void showInstructions(Terminal& term);   // the thirteen pages; leaves the menu box on screen
void sendSupportScreen(Terminal& term);  // the exit sequence's support notice
void sendPointsBox(Terminal& term);      // the blue panel of the final score

// The syntax screen, on the local console only (a wrong command line).
void showSyntaxScreen(pc::Console& console);

// The month's top ten; waits for Enter itself.
void showTopTen(Terminal& term, const Records& records);
// What the top-ten screen paints, without the prompt for Enter: the
// fixed screen, the ten rows, the highest game.
screen::Canvas topTenCanvas(const TopTenTable& top);

// The league's top ten (a board in a league only); waits for Enter itself.
void showLeagueTopTen(Terminal& term, const LeagueTopTen& top);
screen::Canvas leagueTopTenCanvas(const LeagueTopTen& top);
// The league's top ten as a bulletin of the form asked for.
std::string leagueBulletin(BulletinForm form, const LeagueTopTen& top);
// The menu's line for the league: "[L]eague Top Ten" in the dice box.
void sendLeagueChoice(Terminal& term);

}  // namespace tumbla
