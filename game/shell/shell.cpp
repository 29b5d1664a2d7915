// The game's main line: start-up, the colour test, the main menu, a game's
// start and end, the time watch and the exit sequence.
#include <algorithm>
#include <csignal>
#include <string>

#include "game/shell/shell.h"

#include "game/play/turn_play.h"
#include "game/screens/screens.h"
#include "game/shell/league_shell.h"
#include "game/shell/start_failure.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_codes.h"
#include "pc/dos/file_replace.h"
#include "pc/machine/machine.h"

namespace tumbla {

namespace {

using screen::on;
using screen::ScreenText;
using screen::sgr;

constexpr screen::Attr kPlain = on(screen::lightGrey, screen::black);
constexpr const char* kErrorLog = "tumbla-error.log";  // beside the player file

// The Error #1 screen: straight to the local console, never to a port.
[[noreturn]] void showErrorOne(pc::Pc& pc, std::string_view failure) {
  pc::Console& console = pc.console();
  console.textBackground(0);
  console.clearScreen();
  console.textColor(15);
  console.writeLineDirect("Error #1....Bad or missing path on command line.");
  console.writeLineDirect("Please check for valid path to Dorinfo1.def or Tumbla.cfg.");
  console.writeLineDirect("Type Tumbla by itself for brief explanation of command line syntax.");
  pc.errors().report(failure);
  pc.exit(pc::kExitNoInput);
}

// A directory with several DORINFOn.DEF and no DORINFO1.DEF: which one is
// the call's is for the door script to say. Empty when that is not why.
std::string severalDropFiles(const pc::Dos& dos, const std::string& where) {
  if (!dos.directoryExists(where)) return {};
  const std::vector<std::string> found = dropFilesIn(dos, where);
  if (found.size() < 2) return {};
  std::string names;
  for (const std::string& name : found) names += (names.empty() ? "" : ", ") + name;
  return "several drop files in " + pc::hostPathForMessage(dos, where) + " (" + names +
         ") and no DORINFO1.DEF: give the node's file as the first parameter";
}

// The node the drop file is for: n of DORINFOn.DEF.
std::string nodeOf(const std::string& dropFile) {
  const std::size_t slash = dropFile.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? dropFile : dropFile.substr(slash + 1);
  std::string digits;
  for (std::size_t i = 7; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) digits += name[i];
  return digits;
}

// The error log beside the player file: a failure no one can read of
// would leave the sysop with an exit code alone.
std::string checkErrorLog(const pc::Dos& dos) {
  if (pc::checkReplaceable(dos, kErrorLog) == pc::kDosOk) return {};
  return pc::failureText(dos, "cannot write the error log", kErrorLog);
}

// The two files of the command line; Error #1 names the one missing.
void loadStartFiles(pc::Pc& pc, const std::vector<std::string>& params, DropFileInfo& info) {
  const pc::Dos& dos = pc.dos();
  const std::string dropFile = dropFilePath(dos, params[0]);
  if (!loadDropFile(dos, params[0], info)) {
    const std::string several = severalDropFiles(dos, params[0]);
    showErrorOne(pc, !several.empty() ? several : pc::failureText(dos, "cannot read the drop file", dropFile));
  }
  pc.errors().setNode(nodeOf(dropFile));
  if (!loadGameConfig(dos, params[1], info)) {
    showErrorOne(pc, pc::failureText(dos, "cannot read the configuration file", pc::joinPath(params[1], "tumbla.cfg")));
  }
}

// A remote caller needs one of the four ports: any other port in
// tumbla.cfg is a setting to correct, not a caller who hung up.
void checkPort(pc::Pc& pc, const DropFileInfo& info, std::string_view configDir) {
  if (info.isLocal()) return;
  const std::string path = pc::hostPathForMessage(pc.dos(), pc::joinPath(configDir, "tumbla.cfg"));
  for (int com = 1; com <= 4; ++com) {
    const std::string port = "COM" + std::to_string(com);
    if (info.portName != port) continue;
    if (pc.machine().wired(com)) return;
    // Without a wire the caller can never be reached: before, this ended as
    // a carrier lost, with nothing shown.
    endWithFailure(pc,
                   "bad setting: the caller is on " + port + " (line 1 of " + path + ") but PC_" + port +
                       " is not set: the door script says where the port leads, as in PC_" + port + "=stdio",
                   pc::kExitBadSetting);
  }
  endWithFailure(pc,
                 "bad setting in the configuration file " + path + ": the port \"" + shownName(info.portName).str() +
                     "\" on line 1 is not COM1 to COM4",
                 pc::kExitBadSetting);
}

// The speeds a port may be locked at; "NO" takes the drop file's. Texts,
// not pointers to them, which would be relocated into every process.
constexpr char kLockedSpeeds[][6] = {"1200", "2400", "4800", "9600", "19200", "38400"};

// Line 2 of tumbla.cfg, whole: a speed of the list or NO. Anything else
// ("-300", "57600", "384000", "NO " with a blank) is a setting to correct,
// not a speed to leave as it happens to be.
void checkLockedSpeed(pc::Pc& pc, const DropFileInfo& info, std::string_view configDir) {
  const std::string_view line = info.lockedSpeedLine.view();
  if (line == "NO") return;
  for (const char* speed : kLockedSpeeds) {
    if (line == speed) return;
  }
  const std::string path = pc::hostPathForMessage(pc.dos(), pc::joinPath(configDir, "tumbla.cfg"));
  constexpr std::size_t kShown = 20;
  const std::string shown = shownName(line.substr(0, kShown)).str() + (line.size() > kShown ? "..." : "");
  endWithFailure(pc,
                 "bad setting in the configuration file " + path + ": the locked speed \"" + shown +
                     "\" on line 2 is not 1200, 2400, 4800, 9600, 19200, 38400 or NO",
                 pc::kExitBadSetting);
}

// The port named by tumbla.cfg, opened and set up for a remote call only.
void setUpSerial(Terminal& term) {
  const DropFileInfo& info = term.info();
  RemoteLink& link = term.link();
  if (!info.isLocal()) {
    for (int port = 1; port <= 4; ++port) {
      if (info.portName == "COM" + std::to_string(port)) link.openPort(port);
    }
  }
  link.setLineFormat(0, 1);
  for (const char* speed : kLockedSpeeds) {
    if (info.lockedSpeed == speed) link.setSpeed(pc::decimalOrZero(speed));
  }
  if (info.lockedSpeed == "NO") link.setSpeed(pc::decimalOrZero(info.speedText));
  link.clearReceiveBuffer();
  link.clearTransmitBuffer();
}

// For a caller the BBS knows without colour: can the terminal show ANSI?
// Each line is 80 columns, so the terminal's wrap starts the next.
void runColourTest(Terminal& term) {
  ScreenText()
      .clearFirst(kPlain)
      .colour(kPlain)
      .at(1, 1)
      .text("You are set as a \"Black-and-White\" user on this system. Tumbla uses ANSI Only.  ")
      .at(2, 1)
      .text("Due to the graphic nature of this game, you MUST have ANSI.SYS (or equivalent)  ")
      .at(3, 1)
      .text("installed on your system. To test this please answer Y or N to the following... ")
      .at(4, 1)
      .text("Can you see these colors?... ")
      .colour(sgr("1;31"))
      .text("RED   ")
      .colour(sgr("1;33"))
      .text("YELLOW   ")
      .colour(sgr("1;32"))
      .text("GREEN")
      .blanks(31)
      .colour(kPlain)
      .at(5, 1)
      .text("[Y]es - Continue and Play the Tumbla...")
      .blanks(41)
      .at(6, 1)
      .text("[N]o - Abort the game and go back to the board")
      .send(term);
  while (term.readKey() != 'Y') {
    if (term.lastKey() == 'N') term.pc().exit(0);
  }
}

void sendWarning(Terminal& term, bool& warned, std::string_view text) {
  warned = true;
  term.bellToModem();
  ScreenText().colour(sgr("0;1;37;42")).at(9, 32).text(text).send(term);
  term.delay(2000);
  ScreenText().colour(sgr("0;1;37;42")).at(9, 32).blanks(15).send(term);
}

}  // namespace

void startUp(Call& call, Game& game, Records& records, const std::vector<std::string>& params) {
  Terminal& term = call.term;
  pc::Pc& pc = term.pc();
  DropFileInfo& info = term.info();
  pc.errors().setProgram("tumbla");
  pc.errors().setLog(kErrorLog);
  // A signal ends the call through the exit chain, and says so. SIGHUP is
  // the BBS hanging up: a lost carrier, the link's to answer.
  for (int signal : {SIGTERM, SIGINT, SIGQUIT}) {
    pc.exits().onSignal(signal, [&pc, signal] {
      pc.errors().report(pc::signalText(signal));
      pc.exit(pc.exits().exitCodeFor(signal));
    });
  }
  if (params.size() != 2) {
    info.speedText = "0 BA";  // nothing may reach a port
    showSyntaxScreen(pc.console());
    pc.errors().report("wrong command line: " + std::to_string(params.size()) +
                       " parameters, where 2 are expected (tumbla --help shows them)");
    pc.exit(pc::kExitUsage);
  }
  loadStartFiles(pc, params, info);
  if (info.isLocal()) {
    // The console is the caller's end of a local game: its hang-up is the
    // caller gone, which ends the call with 0 as a lost carrier does; the
    // unfinished game is not recorded.
    pc.exits().onSignal(SIGHUP, [&pc] {
      pc.errors().report(pc::signalText(SIGHUP) + ": the console of the local game hung up");
      pc.exit(0);
    });
  }
  checkPort(pc, info, params[1]);
  checkLockedSpeed(pc, info, params[1]);
  // A game that could not be recorded must not be played, nor one whose
  // failures could not be logged: the player file and the error log are
  // checked before the caller sees the menu, and the caller is told.
  std::string failure = checkPlayerFile(pc.dos(), records);
  if (failure.empty()) failure = checkErrorLog(pc.dos());
  if (failure.empty()) loadLeague(pc, records);
  setUpSerial(term);
  if (!failure.empty()) refuseCall(term, failure, pc::kExitCannotWrite);
  term.startTimeWatch();
  if (failure = lookUpPlayer(term, records); !failure.empty()) refuseCall(term, failure, pc::kExitCannotWrite);
  call.warned = TimeWarnings{};
  if (info.graphicsFlag == "0") runColourTest(term);
  runMainMenu(call, game, records);
  returnToBoard(term);
}

void runMainMenu(Call& call, Game& game, Records& records) {
  Terminal& term = call.term;
  // A board in a league has one more choice, under the menu box.
  const auto sendMenu = [&term, &records](bool whole) {
    if (whole) sendMenuScreen(term);
    if (records.league) sendLeagueChoice(term);
  };
  sendMenu(true);
  for (;;) {
    switch (term.readKey()) {
      case 'I':
        showInstructions(term);
        sendMenu(false);
        break;
      case 'S':
        if (checkOncePerDay(term, records)) startGame(call, game, records);
        return;
      case 'H':
        showTopTen(term, records);
        sendMenu(true);
        break;
      case 'L':
        if (!records.league) break;
        showLeagueTopTen(term, leagueTopTenNow(term.pc().dos(), term.pc().clock(), term.pc().errors(), *records.league,
                                               records.playerFile));
        sendMenu(true);
        break;
      case 'E':
        return;
      default:
        break;  // any other key: no answer at all
    }
  }
}

void startGame(Call& call, Game& game, Records& records) {
  Terminal& term = call.term;
  game.card.quinCount = 0;
  sendTitleBox(term);
  showSysopStatusLine(term.pc().console(), term.info());
  term.forgetLocalWrite(kStatusRow, kStatusRow);
  while (term.readKey() != kEnter) {
  }
  ScreenText title;  // the title box's text rows, green again
  for (int row = 4; row <= 6; ++row) title.colour(sgr("0;42")).at(row, 17).blanks(43);
  title.send(term);
  game.turnsUsed = 0;
  game.card = ScoreCard{};
  if (!records.lookup.playedThisMonth) records.lookup.yourBestText = "-0-";
  drawBoardFrame(term, records.lookup);
  playTurns(call, game, records.lookup);
  finishGame(term, game, records);
}

void watchTime(Call& call) {
  Terminal& term = call.term;
  TimeWarnings& warned = call.warned;
  // A trailing blank after "min." covers the dot a longer count left (100 to 99).
  ScreenText()
      .colour(sgr("0;1;33;44"))
      .at(17, 6)
      .text(term.minutesLeftText())
      .text(" ")
      .colour(sgr("0;1;37;44"))
      .text("min. ")
      .send(term);
  const long left = term.minutesLeft();
  if (left == 3 && !warned.three) sendWarning(term, warned.three, "3 Minutes Left!");
  if (left == 2 && !warned.two) sendWarning(term, warned.two, "2 Minutes Left!");
  if (left == 1 && !warned.one) sendWarning(term, warned.one, "1 Minute Left!");
  if (left <= 0) {
    term.bellToModem();
    ScreenText().colour(sgr("0;1;37;42")).at(9, 31).text("Sorry-Time is Up").send(term);
    term.delay(2000);
    ScreenText().clearFirst(kPlain).resetAfter().send(term);
    returnToBoard(term);  // the unfinished game is not recorded
  }
}

void finishGame(Terminal& term, const Game& game, const Records& records) {
  const std::string failure = recordGame(term, game.card, records);
  if (!failure.empty()) term.pc().errors().report(failure);  // at once: the caller may hang up
  // The game's standings go out to the league, and what came in is taken.
  if (failure.empty() && records.league) {
    pc::Pc& pc = term.pc();
    syncLeague(pc.dos(), pc.clock(), pc.errors(), *records.league, records.playerFile, true);
  }
  sendPointsBox(term);
  const screen::Attr text = sgr("0;1;37;44"), key = sgr("0;1;33;44");
  ScreenText()
      .colour(key)
      .at(8, 28)
      .number(game.card.grandTotal)
      .colour(text)
      .text(" Points ")
      .text(shownName(term.info().callerFirstName).view())
      .text("...")
      .at(9, 22)
      .text("Press ")
      .colour(key)
      .text("[")
      .colour(text)
      .text("Enter")
      .colour(key)
      .text("]")
      .colour(text)
      .text(" to see High Scores.")
      .send(term);
  if (!failure.empty()) {
    ScreenText()
        .colour(on(screen::lightRed, screen::black))
        .at(12, 22)
        .text("Sorry, this game could not be recorded.")
        .send(term);
  }
  while (term.readKey() != kEnter) {
  }
  showTopTen(term, records);
  returnToBoard(term, failure.empty() ? pc::kExitOk : pc::kExitCannotWrite);
}

void returnToBoard(Terminal& term, int exitCode) {
  sendSupportScreen(term);
  // The support screen leaves a black background set.
  const screen::Attr blue = on(screen::lightBlue, screen::black);
  ScreenText().colour(blue).at(13, 25).text("Now returning you to...").send(term);
  term.delay(2000);
  // Wiped from the bottom up, each row from column 10 to its end.
  for (int row = 15; row >= 1; --row) ScreenText().colour(blue).at(row, 10).blanks(71).send(term);
  term.delay(500);
  ScreenText().resetAfter().send(term);
  term.pc().exit(exitCode);
}

void showSysopStatusLine(pc::Console& console, const DropFileInfo& info) {
  // One row, 79 columns with every value at its widest (a name of 31, a
  // speed of 6 digits, a port of 4, a locked speed of 5), so that it fits a
  // terminal of 24 rows as well as the PC's 25:
  //   " ■ " name " │ Tumbla 1.3 │ Baud " speed " " port " Locked " locked
  const std::string square(1, static_cast<char>(screen::glyph::square));
  const std::string bar(1, static_cast<char>(screen::glyph::vertical));
  const auto padded = [](std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
  };
  constexpr std::size_t kNameWidth = 31;  // first and last name, 15 each, and the blank between
  const std::string speed = info.isLocal() ? "Local " : info.speedText.str();
  struct Piece {
    int colour;
    std::string text;
  };
  const Piece pieces[] = {
      {0, " " + square + " "},
      {15, padded(shownName(info.fullName()).str(), kNameWidth)},
      {0, " " + bar + " Tumbla 1.3 " + bar + (info.isLocal() ? "      " : " Baud ")},
      {15, padded(speed, DropFileInfo::kSpeedWidth)},
      {0, " "},
      {15, padded(shownName(info.portName).str(), 4)},
      {0, " Locked "},
      {15, padded(shownName(info.lockedSpeed).str(), 5)},
  };
  console.textBackground(7);
  console.gotoXY(1, kStatusRow);
  std::size_t used = 0;
  for (const Piece& p : pieces) {
    console.textColor(p.colour);
    console.writeDirect(p.text);
    used += p.text.size();
  }
  console.textColor(0);
  if (used < 80) console.writeDirect(std::string(80 - used, ' '));
}

}  // namespace tumbla
