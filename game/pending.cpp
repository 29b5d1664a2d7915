// Stand-ins for steps whose own files have not landed yet. Whoever builds a
// step deletes its block here in the same commit.
#include "game/door.h"

namespace tumbla {

// --- board screens ---
void sendMenuScreen(Door&) {}
void sendMenuBox(Door&) {}
void repaintBoard(Door&) {}
void sendTitleBox(Door&) {}
void drawBoardFrame(Door&) {}
void showInstructions(Door&) {}
void sendSupportScreen(Door&) {}
void sendPointsBox(Door&) {}
void showSyntaxScreen(pc::Console&) {}
// --- end board screens ---

}  // namespace tumbla
