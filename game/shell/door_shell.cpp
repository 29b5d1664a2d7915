// The game's main line: start-up, the colour test, the main menu, a game's
// start and end, the time watch and the exit sequence.
#include <string>

#include "game/shell/door.h"

namespace tumbla {

namespace {

std::string csi(std::string_view params) { return std::string(ansiPrefix) + std::string(params); }

// The Error #1 screen: straight to the local console, never to a port.
[[noreturn]] void showErrorOne(Door& door) {
  pc::Console& console = door.pc.console();
  console.textBackground(0);
  console.clearScreen();
  console.textColor(15);
  console.writeLineDirect("Error #1....Bad or missing path on command line.");
  console.writeLineDirect("Please check for valid path to Dorinfo1.def or Tumbla.cfg.");
  console.writeLineDirect("Type Tumbla by itself for brief explanation of command line syntax.");
  door.pc.exit(0);
}

// The port named by tumbla.cfg, opened and set up for a remote call only.
void setUpSerial(Door& door) {
  const DropFileInfo& info = door.info;
  if (!info.isLocal()) {
    for (int port = 1; port <= 4; ++port) {
      if (info.portName == "COM" + std::to_string(port)) door.link.openPort(port);
    }
  }
  door.link.setLineFormat(0, 1);
  // The locked speed is compared as text: "9600" sets 9600, and a value that is neither in this
  // list nor "NO" leads to no setSpeed call. With "NO" the drop file's speed is used instead.
  for (const char* speed : {"1200", "2400", "4800", "9600", "19200", "38400"}) {
    if (info.lockedSpeed == speed) door.link.setSpeed(pc::decimalOrZero(speed));
  }
  if (info.lockedSpeed == "NO") door.link.setSpeed(pc::decimalOrZero(info.speedText));
  door.link.clearReceiveBuffer();
  door.link.clearTransmitBuffer();
}

// For a caller the BBS knows without colour: can the terminal show ANSI?
// Each line is 80 columns, so the terminal's wrap starts the next.
void runColourTest(Door& door) {
  Terminal& term = door.term;
  term.sendText(csi("2J") + csi("0m"));
  term.sendText("You are set as a \"Black-and-White\" user on this system. Tumbla uses ANSI Only.  ");
  term.sendText("Due to the graphic nature of this game, you MUST have ANSI.SYS (or equivalent)  ");
  term.sendText("installed on your system. To test this please answer Y or N to the following... ");
  // The question takes 29 columns, RED 6, YELLOW 9 and GREEN 5, together 49; the 31 blanks sent
  // next fill the line to 80. A changed word here needs a changed count of blanks.
  term.sendText("Can you see these colors?... " + csi("1;31mRED   ") + csi("1;33mYELLOW   ") + csi("1;32mGREEN"));
  term.sendText(std::string(31, ' '));
  term.sendText(csi("0m[Y]es - Continue and Play the Tumbla...") + std::string(41, ' '));
  term.sendText("[N]o - Abort the game and go back to the board");
  // Keys other than Y and N are read past. lastKey() looks again at the key just read, where a
  // second readKey() would ask for another one.
  while (term.readKey() != 'Y') {
    if (term.lastKey() == 'N') door.pc.exit(0);
  }
}

// The flag is the Door's own, passed by reference, so later passes in the same minute skip the
// warning. The 15 blanks at the end cover the longest text, "3 Minutes Left!"; a longer one would
// leave its tail on the board.
void sendWarning(Door& door, bool& warned, std::string_view text) {
  warned = true;
  door.term.bellToModem();
  door.term.sendText(csi("0;1;37;42m") + csi("9;32H") + std::string(text));
  door.term.delay(2000);
  door.term.sendText(csi("0;1;37;42m") + csi("9;32H") + std::string(15, ' '));
}

}  // namespace

// Door declares info before term, so info is already built when the terminal's constructor gets
// it. The callback holds this Door's address, so the Door must not move while the terminal can
// still call it.
Door::Door(pc::Pc& thePc, RemoteLink& theLink) : pc(thePc), link(theLink), term(thePc, info, theLink) {
  term.setMenuBox([this] { sendMenuBox(*this); });
}

void startUp(Door& door, const std::vector<std::string>& params) {
  if (params.size() != 2) {
    door.info.speedText = "0 BA";  // nothing may reach a port
    showSyntaxScreen(door.pc.console());
    door.pc.exit(0);
  }
  if (!loadDropFile(door.pc.dos(), params[0], door.info) || !loadGameConfig(door.pc.dos(), params[1], door.info)) {
    showErrorOne(door);
  }
  setUpSerial(door);
  door.term.startTimeWatch();
  lookUpPlayer(door);
  door.warnedThree = door.warnedTwo = door.warnedOne = false;
  if (door.info.graphicsFlag == "0") runColourTest(door);
  runMainMenu(door);
  returnToBoard(door);
}

void runMainMenu(Door& door) {
  sendMenuScreen(door);
  for (;;) {
    switch (door.term.readKey()) {
      case 'I':
        showInstructions(door);
        break;
      case 'S':
        // startGame ends in finishGame, which leaves through returnToBoard, so a played game does
        // not come back to this menu.
        if (checkOncePerDay(door)) startGame(door);
        return;
      case 'H':
        showTopTen(door);
        sendMenuScreen(door);
        break;
      case 'E':
        return;
      default:
        break;  // any other key: no answer at all
    }
  }
}

void startGame(Door& door) {
  Terminal& term = door.term;
  door.quinCount = 0;
  sendTitleBox(door);
  showSysopStatusLine(door);
  while (term.readKey() != kEnter) {
  }
  for (const char* row : {"4;17H", "5;17H", "6;17H"}) term.sendText(csi("0;42m") + csi(row) + std::string(43, ' '));
  door.turnsUsed = 0;
  // quinCount refers into this same card object; the assignment writes new values into it and
  // leaves the reference valid.
  door.card = ScoreCard{};
  if (!door.lookup.playedThisMonth) door.lookup.yourBestText = "-0-";
  drawBoardFrame(door);
  playTurns(door);
  finishGame(door);
}

void watchTime(Door& door) {
  Terminal& term = door.term;
  // A trailing blank after "min." covers the dot a longer count left (100 to 99).
  term.sendText(csi("0;1;33;44m") + csi("17;6H") + term.minutesLeftText().str() + " " + csi("0;1;37;44mmin. "));
  // One reading serves all the tests below. Each warning needs its exact minute: if the count
  // drops from 4 to 2 between two passes, the three-minute warning is left out.
  const long left = term.minutesLeft();
  if (left == 3 && !door.warnedThree) sendWarning(door, door.warnedThree, "3 Minutes Left!");
  if (left == 2 && !door.warnedTwo) sendWarning(door, door.warnedTwo, "2 Minutes Left!");
  if (left == 1 && !door.warnedOne) sendWarning(door, door.warnedOne, "1 Minute Left!");
  if (left <= 0) {
    term.bellToModem();
    term.sendText(csi("0;1;37;42m") + csi("9;31HSorry-Time is Up"));
    term.delay(2000);
    term.sendText(csi("0m") + csi("2J"));
    returnToBoard(door);  // the unfinished game is not recorded
  }
}

void finishGame(Door& door) {
  Terminal& term = door.term;
  // The game is recorded before the prompt, so a caller who hangs up instead of pressing Enter
  // does not lose it.
  recordGame(door);
  sendPointsBox(door);
  term.sendText(csi("0;1;33;44m") + csi("8;28H") + std::to_string(door.card.grandTotal) + csi("0;1;37;44m Points ") +
                shownName(door.info.callerFirstName).str() + "...");
  term.sendText(csi("9;22HPress ") + csi("0;1;33;44m[") + csi("0;1;37;44mEnter") + csi("0;1;33;44m]"));
  term.sendText(csi("0;1;37;44m to see High Scores."));
  while (term.readKey() != kEnter) {
  }
  showTopTen(door);
  returnToBoard(door);
}

void returnToBoard(Door& door) {
  Terminal& term = door.term;
  sendSupportScreen(door);
  term.sendText(csi("1;34m") + csi("13;25HNow returning you to..."));
  term.delay(2000);
  // Rows 15 up to 1 are erased from column 10 to the end of the line; columns 1 to 9 and the rows
  // below 15 stay as they are. The message on row 13 goes in the third step.
  for (int row = 15; row >= 1; --row) term.sendText(csi(std::to_string(row) + ";10H") + csi("K"));
  term.delay(500);
  term.sendText(csi("0m"));
  door.pc.exit(0);
}

// Rows 24 and 25 of the local screen only: who is on, at what speed.
void showSysopStatusLine(Door& door) {
  pc::Console& console = door.pc.console();
  const DropFileInfo& info = door.info;
  console.textBackground(7);
  console.textColor(0);
  console.gotoXY(3, 24);
  // This row and the next are both 18 + 1 + 27 + 1 + 29 = 76 columns wide, so their bars line up
  // at columns 21 and 49. A changed text must keep its panel's width.
  console.writeDirect(std::string(" \xFE    Name    \xFE   \xB3") + "      Tumbla ver 1.3       " +
                      "\xB3  Baud  -  ComPort  - Locked ");
  console.gotoXY(3, 25);
  console.writeDirect(std::string(18, ' ') + "\xB3" + "   A Five-Dice Door Game   " + "\xB3" + std::string(29, ' '));
  console.textColor(15);
  console.gotoXY(4, 25);
  console.writeDirect(shownName(info.fullName()).view());
  // Column 52 lies under the B of "Baud". A six-digit speed pushes the port and the locked speed
  // two columns further right than a four-character one.
  console.gotoXY(52, 25);
  console.writeDirect(info.speedText.str() + std::string(6, ' ') + info.portName.str() + std::string(7, ' ') +
                      info.lockedSpeed.str());
}

}  // namespace tumbla
