#include "converter/run_converter.h"

#include "converter/callinfo.h"
#include "converter/config_file.h"
#include "converter/door32_sys.h"
#include "converter/door_sys.h"
#include "converter/screens/banner_screen.h"
#include "converter/screens/screen_output.h"
#include "converter/screens/syntax_screen.h"
#include "converter/writers/writers.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_codes.h"

#include <cstring>

namespace dropmend {

namespace {

// One door type: the parameter that selects it, the name shown on the banner's mode line, and the
// function that writes its files.
struct DoorType {
  std::string_view doorType;
  std::string_view modeText;
  void (*writer)(Converter&);
};

constexpr DoorType kDoorTypes[] = {
    {"0", "QuickBBS/RA", writeRemoteAccessFiles},
    {"1", "PCBoard v12", writePcboard12},
    {"2", "PCBoard v14", writePcboard14},
    {"3", "DoorWay", writeDoorWayDoorSys},
    {"4", "GAP BBS", writeGapDoorSys},
    {"5", "GT PowerNode", writeGtUser},
    {"6", "Wildcat 2.xx", writeCallinfo},
};

// One input kind: the parameter that selects it, compared with capitals as they stand, the file
// name shown while reading, and the function that fills the caller record.
struct InputKind {
  std::string_view inputKind;
  std::string_view readingName;
  void (*reader)(Converter&);
};

constexpr InputKind kInputKinds[] = {
    {"/C", "Callinfo.bbs", readCallinfo},
    {"/D", "Door.sys", readDoorSys},
    {"/3", "Door32.sys", readDoor32Sys},
};

// Shows the syntax screen and ends the run with the usage exit code. The failure text goes into
// the error report, not onto the screen, and must be reported before pc.exit, which does not come
// back.
[[noreturn]] void showSyntax(pc::Pc& pc, std::string_view failure) {
  pc::Console& console = pc.console();
  beep(pc);
  console.clearScreen();
  showAnsiScreen(console, syntaxScreen());
  console.write("\r\n");
  console.textColor(colour::kWhite);
  console.writeDirect(" Please read the docs for detailed explanation of each command line parameter!");
  console.textColor(colour::kLightGrey);
  pc.errors().report(std::string("wrong command line: ") + std::string(failure) + " (dropmend --help shows it)");
  pc.exit(pc::kExitUsage);
}

// A signal ends the run; the drop files stay as they were unless they
// were in place already.
void answerSignals(Converter& converter, const bool& written) {
  pc::Pc& pc = converter.pc;
  for (int signal : pc::ExitChain::kCaughtSignals) {
    // The handler holds references to converter and written, which are locals of runConverter.
    // That works because runConverter never returns, so its frame is still there when a signal is
    // answered.
    pc.exits().onSignal(signal, [&converter, &written, signal] {
      // The unfinished files go first, so the message about the old drop files is already true
      // when it is reported.
      converter.outputs.discard();
      converter.pc.errors().report(
          "stopped by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")" +
          (written
               ? ", after the drop files were written"
               : ": the drop files in " + pc::hostPathForMessage(converter.outputPath("")) + " are left as they were"));
      converter.pc.exit(converter.pc.exits().exitCodeFor(signal));
    });
  }
  // Whatever ends the run, no half-written file stays behind.
  pc.exits().add([&converter] { converter.outputs.discard(); });
}

// The options a door script gives before the parameters, each with its
// value: --config FILE and --from DIR. Returns how many arguments they
// took, or -1 when an option is unknown or lacks its value.
int takeOptions(const std::vector<std::string>& args, CommandLine& commandLine) {
  // Walks the arguments in pairs until one does not start with "--". For --from C:\BBS 0 C:\DOOR
  // /D it stores C:\BBS and returns 2, leaving three parameters. An option given twice keeps its
  // last value.
  std::size_t at = 0;
  while (at < args.size() && args[at].starts_with("--")) {
    // Checked before args[at + 1] is read below, which would otherwise run past the end.
    if (at + 1 >= args.size()) return -1;
    if (args[at] == "--config") {
      commandLine.configFile = args[at + 1];
    } else if (args[at] == "--from") {
      commandLine.fromDir = args[at + 1];
    } else {
      return -1;
    }
    at += 2;
  }
  return static_cast<int>(at);
}

}  // namespace

void runConverter(pc::Pc& pc, const std::vector<std::string>& args) {
  Converter converter(pc);
  pc.errors().setProgram("dropmend");
  pc.errors().setLog("dropmend-error.log");
  bool written = false;
  answerSignals(converter, written);
  const int optionCount = takeOptions(args, converter.commandLine);
  if (optionCount < 0) showSyntax(pc, "an unknown option, or an option without its value");
  const std::vector<std::string> params(args.begin() + optionCount, args.end());
  if (params.size() < 3 || params.size() > 5) {
    showSyntax(pc, std::to_string(params.size()) + " parameters, where 3 to 5 are expected");
  }

  CountedString* fields[] = {&converter.commandLine.doorType, &converter.commandLine.outputDir,
                             &converter.commandLine.inputKind, &converter.commandLine.flagsWord,
                             &converter.commandLine.configNumber};
  for (std::size_t i = 0; i < params.size(); ++i) *fields[i] = params[i];
  const CommandLine& commandLine = converter.commandLine;

  // A set that a stopped run left half-way is finished before anything
  // else, whatever this run then does; the lock taken here keeps other runs
  // into the same directory out until this one ends.
  bool finished = false;
  stopOnIoError(converter, converter.outputs.recover(converter.outputPath(""), &finished),
                "cannot finish the drop files a stopped run left in", converter.outputPath(""));
  if (finished) {
    pc.errors().report("finished the drop files a stopped run left half-way in " +
                       pc::hostPathForMessage(pc.dos(), converter.outputPath("")));
  }

  readConfig(converter);

  // With no local screen nobody sees the banner (its encoding was most of
  // a run's work), the progress box or the exit box: none is drawn.
  const bool shown = pc.console().watched();
  if (shown) {
    pc.console().clearScreen();
    showAnsiScreen(pc.console(), bannerScreen());
  }

  const InputKind* input = nullptr;
  for (const InputKind& kind : kInputKinds) {
    if (commandLine.inputKind == kind.inputKind) input = &kind;
  }
  if (input == nullptr) {
    showErrorScreen(converter,
                    {"Error #3 = Third parameter must be a \"/C\" or \"/D\" and must",
                     "           be a capital \"C\" or \"D\". Check command line.",
                     "Type Dropmend by itself for the correct syntax"},
                    pc::kExitUsage,
                    "wrong command line: the input kind " + commandLine.inputKind.str() + " is not /C, /D or /3");
  }

  const DoorType* door = nullptr;
  for (const DoorType& type : kDoorTypes) {
    if (commandLine.doorType == type.doorType) door = &type;
  }
  if (door == nullptr) {
    showErrorScreen(converter,
                    {"Error #2 = First parameter out of range. Must be a 0,1,2,3,4,5,6",
                     "Type Dropmend by itself for the correct syntax"},
                    pc::kExitUsage,
                    "wrong command line: the door type " + commandLine.doorType.str() + " is not 0 to 6");
  }

  if (shown) progressLine(pc.console(), kModeRow, door->modeText);
  converter.pause(150);
  if (shown) progressLine(pc.console(), kReadingRow, input->readingName);
  converter.pause(150);
  input->reader(converter);
  neutraliseCallerText(converter.caller);
  pc.errors().setNode(converter.caller.node.str());

  door->writer(converter);
  // Every file of the set is written: now they go in place together.
  const std::string outputDir = converter.outputPath("");
  stopOnIoError(converter, converter.outputs.commit(), "cannot put the drop files in place in", outputDir);
  written = true;

  if (shown) showExitBox(pc.console());
  converter.pause(500);
  pc.exit(0);
}

}  // namespace dropmend
