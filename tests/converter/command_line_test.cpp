// The converter's run from its command line, in the order it checks it:
// parameter count, configuration file, input kind, door type; then the
// Mode, Reading and Writing lines and the exit box.
#include <gtest/gtest.h>

#include "converter/config_file.h"
#include "converter/run_converter.h"
#include "converter_test_run.h"
#include "pc/dos/exit_codes.h"

namespace dropmend {
namespace {

using testing::ConverterTestRun;
using Params = std::vector<std::string>;

// The program in a fresh temporary directory of its own.
struct Program {
  // These are the first eight configuration lines: board name, the sysop's two names, four flag
  // texts and the user file path. The ninth, the sysop password, is left out, and a line past the
  // end of the file reads as empty.
  void writeConfig(const std::string& name = "dropmend.cfg") {
    run.dir.write(name, testing::crlfLines({"The Sample BBS", "Jane", "Sysop", "", "", "", "", ""}));
  }
  void writeDoorSys() {
    run.dir.write("DOOR.SYS", testing::crlfLines({"COM2:",       "19200", "", "", "", "", "", "", "",   "JOHN Q PUBLIC",
                                                  "SPRINGFIELD", "",      "", "", "", "", "", "", "45", "GR",
                                                  "24"}));
  }
  // Gives the exit code the program ended with, or -2 if runConverter returned instead of ending.
  // A test that expects 0 therefore also proves that the program ended by itself.
  int converter(const Params& params) {
    return run.run([&] { runConverter(run.test.pc, params); });
  }
  // Trailing blanks are dropped so that a test can compare the bare text. On a blank row
  // find_last_not_of gives npos, npos + 1 wraps to 0, and the result is the empty string.
  std::string row(int r) const {
    std::string text = run.test.console.screen().rowText(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The number of tones, when every one was the beep.
  int beeps() const {
    // A tone of any other pitch or length leaves count below the number of tones, and -1 then
    // fails every expected value. Silence gives 0.
    int count = 0;
    for (const auto& tone : run.test.speaker.tones) count += tone.hz == 1800 && tone.ms == 75;
    return count == static_cast<int>(run.test.speaker.tones.size()) ? count : -1;
  }
  ConverterTestRun run;
};

TEST(ConverterRun, AWrongParameterCountShowsTheSyntaxScreenWithoutTheConfiguration) {
  // Three and five parameters are accepted elsewhere in these tests; here none, one, two and six
  // are refused.
  const Params counts[] = {{}, {"0"}, {"0", "D:\\RA"}, {"0", "D:\\RA", "/C", "Flags", "3", "extra"}};
  for (const Params& params : counts) {
    Program program;  // no configuration file at all
    // Without a configuration file the run could also have ended with kExitBadSetting. That it
    // ends with kExitUsage shows the count is checked first.
    EXPECT_EQ(program.converter(params), pc::kExitUsage) << params.size();
    EXPECT_EQ(program.row(6).find("Syntax->"), 7u) << program.run.test.dump();
    EXPECT_EQ(program.row(24), " Please read the docs for detailed explanation of each command line parameter!");
    // In a PC text attribute the low four bits are the foreground and the next three the
    // background, so 0x0F is bright white on black and 0x07 light grey on black.
    EXPECT_EQ(program.run.test.console.screen().at(24, 2).attr, 0x0F);
    EXPECT_EQ(program.run.test.console.directAttribute(), 0x07) << "the colour ends light grey";
    EXPECT_EQ(program.beeps(), 1);
  }
}

TEST(ConverterRun, AMissingConfigurationShowsErrorOneNamingIt) {
  struct Case {
    Params params;
    const char* present;  // a configuration file that is there, but not the one asked for
    const char* line;
  };
  // The fifth parameter goes into the second file name: "3" gives Dmend3.cfg, none gives
  // Dmend.cfg. In the second case dropmend.cfg exists and is still not used in place of the
  // numbered file. In the last, both the door type and the input kind are wrong, yet the
  // configuration error wins.
  const Case cases[] = {
      {{"0", "D:\\RA", "/C"}, nullptr, "Error #1 Dropmend.cfg or Dmend.cfg missing. Please read the docs!"},
      {{"0", "D:\\RA", "/C", "Flags", "3"},
       "dropmend.cfg",
       "Error #1 Dropmend.cfg or Dmend3.cfg missing. Please read the docs!"},
      // checked before the parameters are
      {{"9", "D:\\RA", "/X"}, nullptr, "Error #1 Dropmend.cfg or Dmend.cfg missing. Please read the docs!"},
  };
  for (const Case& c : cases) {
    Program program;
    // A null pointer leaves the directory empty. It must not reach writeConfig, since a
    // std::string cannot be built from null.
    if (c.present) program.writeConfig(c.present);
    EXPECT_EQ(program.converter(c.params), pc::kExitBadSetting);
    EXPECT_EQ(program.row(1), c.line) << program.run.test.dump();
    EXPECT_EQ(program.row(2), "");
    EXPECT_EQ(program.run.test.console.screen().at(1, 1).attr, 0x0F);
    EXPECT_EQ(program.beeps(), 1);
  }
}

TEST(ConverterRun, ANumberedConfigurationIsFoundWithoutRegardToCase) {
  Program program;
  program.writeConfig("DMEND3.CFG");
  program.writeDoorSys();
  // The empty fourth parameter still counts, which keeps "3" in fifth place, where the
  // configuration number is read.
  EXPECT_EQ(program.converter({"4", program.run.dir.path(), "/D", "", "3"}), 0) << program.run.test.dump();
}

TEST(ConverterRun, WrongInputKindOrDoorTypeShowsErrorThreeOrTwo) {
  Program program;
  const std::vector<std::string> errorThree = {"Error #3 = Third parameter must be a \"/C\" or \"/D\" and must",
                                               "           be a capital \"C\" or \"D\". Check command line.",
                                               "Type Dropmend by itself for the correct syntax"};
  const std::vector<std::string> errorTwo = {"Error #2 = First parameter out of range. Must be a 0,1,2,3,4,5,6",
                                             "Type Dropmend by itself for the correct syntax"};
  struct Case {
    Params params;
    const std::vector<std::string>* lines;
  };
  // Door type 9 with "/X" is wrong twice and gives error three, so the input kind is checked
  // before the door type. The kind must match exactly: a small letter or a lacking slash is
  // refused. So must the door type: "05" and " 5" would both pass if the text were merely
  // converted to a number, and "7" is the first value past the range.
  const Case cases[] = {
      {{"0", "D:\\RA", "/c"}, &errorThree}, {{"0", "D:\\RA", "/d"}, &errorThree}, {{"0", "D:\\RA", "C"}, &errorThree},
      {{"9", "D:\\RA", "/X"}, &errorThree}, {{"7", "D:\\RA", "/C"}, &errorTwo},   {{"05", "D:\\RA", "/C"}, &errorTwo},
      {{"A", "D:\\RA", "/C"}, &errorTwo},   {{"", "D:\\RA", "/D"}, &errorTwo},    {{" 5", "D:\\RA", "/D"}, &errorTwo},
  };
  program.writeConfig();
  for (const Case& c : cases) {
    // One Program serves all the cases, so earlier beeps would otherwise add to the count.
    program.run.test.speaker.tones.clear();
    EXPECT_EQ(program.converter(c.params), pc::kExitUsage);
    for (std::size_t i = 0; i < c.lines->size(); ++i)
      EXPECT_EQ(program.row(static_cast<int>(i) + 1), (*c.lines)[i]) << c.params[0] << " " << c.params[2];
    // The fifth case is where this matters most: error three has just put its last line in row 3,
    // and error two fills only rows 1 and 2, so row 3 must have been cleared in between.
    EXPECT_EQ(program.row(static_cast<int>(c.lines->size()) + 1), "") << "the banner is cleared";
    EXPECT_EQ(program.beeps(), 1);
  }
}

TEST(ConverterRun, AValidRunShowsItsProgressAndTheExitBox) {
  Program program;
  program.writeConfig();
  program.writeDoorSys();
  std::vector<std::string> atPauses;  // the progress box at each pause
  // The hook runs while the program waits, which is the only moment the half-filled box can be
  // seen. It holds references to locals of this test, so no run may follow once they are gone.
  program.run.test.idle.onWait = [&](bool) {
    atPauses.push_back(program.run.screenText(51, 2, 23) + "|" + program.run.screenText(51, 3, 23));
  };
  const std::int64_t start = program.run.test.clock.monotonicMs();
  EXPECT_EQ(program.converter({"6", program.run.dir.path(), "/D"}), 0);

  // Mode starts three columns further right than Reading and Writing, which lines up the colons of
  // the three labels.
  EXPECT_EQ(program.run.screenText(54, 2, 20), "Mode: [Wildcat 2.xx]");
  EXPECT_EQ(program.run.screenText(51, 3, 19), "Reading: [Door.sys]");
  EXPECT_EQ(program.run.screenText(51, 4, 23), "Writing: [Callinfo.bbs]");
  // Characters are compared as code page 437 bytes: 0xB3 is the upright line of the box, and 213
  // below is a top left corner.
  EXPECT_EQ(program.run.screenText(20, 9, 41), "\xB3 Thanks for Using Dropmend version 3.7 \xB3");
  EXPECT_EQ(program.run.test.console.screen().at(1, 4).ch, 213) << "the banner stays in view";
  EXPECT_TRUE(program.run.test.speaker.tones.empty());
  // 150 ms after Mode, 150 ms after Reading, 500 ms after the exit box.
  EXPECT_EQ(program.run.test.clock.monotonicMs() - start, 800);
  ASSERT_GE(atPauses.size(), 2u);
  // At the first pause the Reading row is still 23 blanks, so Mode is shown and waited on before
  // the next line is drawn.
  EXPECT_EQ(atPauses[0], "   Mode: [Wildcat 2.xx]|" + std::string(23, ' '));
  EXPECT_EQ(atPauses[1], "   Mode: [Wildcat 2.xx]|Reading: [Door.sys]    ");
  // The names sort by byte value, which puts capitals first. The full list also shows that
  // callinfo.bbs is the sole addition, with no temporary file or error log left behind.
  EXPECT_EQ(program.run.files(), (std::vector<std::string>{"DOOR.SYS", "callinfo.bbs", "dropmend.cfg"}));
}

TEST(ConverterRun, EachDoorTypeShowsItsModeText) {
  const std::pair<const char*, const char*> modes[] = {
      {"0", "QuickBBS/RA"}, {"1", "PCBoard v12"},  {"2", "PCBoard v14"},  {"3", "DoorWay"},
      {"4", "GAP BBS"},     {"5", "GT PowerNode"}, {"6", "Wildcat 2.xx"},
  };
  for (const auto& [doorType, mode] : modes) {
    Program program;
    program.writeConfig();
    program.writeDoorSys();
    std::string shown;
    program.run.test.idle.onWait = [&](bool) {
      // Only the first pause is kept, the one right after the Mode line is drawn.
      if (shown.empty()) shown = program.run.screenText(51, 2, 23);
    };
    program.converter({doorType, program.run.dir.path(), "/D"});
    // Three blanks come before the label, and "Mode: [" with the closing bracket makes 8
    // characters around the text. For "Wildcat 2.xx" that is 3 + 8 + 12 = 23, the full width read
    // from the screen.
    EXPECT_EQ(shown.substr(3, 8 + std::string_view(mode).size()), std::string("Mode: [") + mode + "]");
  }
}

TEST(ConverterRun, AMissingInputFileStopsWithErrorTwoBeforeAnyOutput) {
  for (const char* doorType : {"0", "1", "2", "3", "4", "5", "6"}) {
    for (const char* inputKind : {"/C", "/D", "/3"}) {
      Program program;
      program.writeConfig();
      // The output goes to a directory of its own, because the configuration file in the current
      // directory would make the is_empty check fail.
      const std::string out = program.run.dir.path() + "/out";
      std::filesystem::create_directory(out);
      EXPECT_EQ(program.converter({doorType, out, inputKind}), pc::kFileNotFound) << doorType << inputKind;
      EXPECT_TRUE(std::filesystem::is_empty(out)) << doorType << inputKind;
      // The file name after the label depends on the input kind, so just the label is compared.
      EXPECT_EQ(program.run.screenText(51, 3, 9), "Reading: ");
      EXPECT_EQ(program.run.screenText(51, 4, 8), "        ") << "no Writing line";
      EXPECT_NE(program.row(23).find("I/O error 2"), std::string::npos) << program.run.test.dump();
      EXPECT_EQ(program.row(9).find("Thanks"), std::string::npos) << "no exit box";
    }
  }
}

TEST(ConverterRun, AMissingOutputDirectoryStopsWithErrorThree) {
  Program program;
  program.writeConfig();
  program.writeDoorSys();
  // DOOR.SYS is present, so reading succeeds and the failure comes from the output side. DOS error
  // 3 is a path not found, where the test above expects 2, a file not found. The three runs share
  // one directory, and its list must be the same after each: one error log and no partial output.
  for (const char* doorType : {"3", "4", "6"}) {
    EXPECT_EQ(program.converter({doorType, program.run.dir.path() + "/nowhere", "/D"}), pc::kPathNotFound) << doorType;
    EXPECT_EQ(program.run.files(), (std::vector<std::string>{"DOOR.SYS", "dropmend-error.log", "dropmend.cfg"}));
    EXPECT_NE(program.row(23).find("I/O error 3"), std::string::npos) << program.run.test.dump();
  }
}

TEST(ConverterRun, WithNobodyAtTheScreenThereIsNoPause) {
  Program program;
  program.writeConfig();
  program.writeDoorSys();
  program.run.test.console.setWatched(false);
  const std::int64_t start = program.run.test.clock.monotonicMs();
  // The start time is taken once before the loop, so the final 0 covers all four runs. They write
  // into the directory they read from; these door types do not produce a door.sys, which would
  // replace the input of the next run.
  for (const char* doorType : {"0", "1", "2", "6"}) {
    EXPECT_EQ(program.converter({doorType, program.run.dir.path(), "/D"}), 0);
    // Nor is anything drawn: not the banner, the costliest screen to
    // encode, nor the progress box or the exit box.
    EXPECT_EQ(program.run.test.dump().find_first_not_of(" \n"), std::string::npos) << program.run.test.dump();
  }
  EXPECT_EQ(program.run.test.clock.monotonicMs() - start, 0);
}

// --config FILE and --from DIR, before the parameters, in either order.
TEST(ConverterRun, TheOptionsNameTheConfigurationAndTheDropFilesDirectory) {
  Program program;
  const std::string dir = program.run.dir.path();
  std::filesystem::create_directories(dir + "/etc");
  std::filesystem::create_directories(dir + "/node2");
  std::filesystem::create_directories(dir + "/out");
  program.run.dir.write("etc/door.cfg", testing::crlfLines({"Options BBS", "Jo", "Op"}));
  program.run.dir.write("node2/DOOR32.SYS", testing::crlfLines({"2", "6", "38400", "", "", "Ann Lee"}));
  // A decoy in the current directory: if --from were ignored, the name and the speed would both
  // come out wrong.
  program.run.dir.write("door32.sys", testing::crlfLines({"2", "6", "2400", "", "", "Wrong File"}));
  // Each form gives one option a relative path and the other an absolute one, the opposite way
  // round in the second. Its two trailing empty strings are the flags and the configuration
  // number, and an empty number must not turn the run to a numbered file.
  const Params forms[] = {{"--config", "etc/door.cfg", "--from", dir + "/node2", "0", dir + "/out", "/3"},
                          {"--from", "node2", "--config", dir + "/etc/door.cfg", "0", "out", "/3", "", ""}};
  for (const Params& params : forms) {
    EXPECT_EQ(program.converter(params), 0) << program.run.test.dump();
    const std::string dorinfo = program.run.dir.read("out/dorinfo1.def");
    EXPECT_EQ(dorinfo.substr(0, dorinfo.find("\r\n")), "Options BBS");
    EXPECT_NE(dorinfo.find("\r\nAnn\r\nLee\r\n"), std::string::npos) << dorinfo;
    EXPECT_NE(dorinfo.find("38400 BAUD"), std::string::npos) << dorinfo;
  }
  // Without --from, the current directory's drop file.
  program.run.dir.write("dropmend.cfg", testing::crlfLines({"Here"}));
  EXPECT_EQ(program.converter({"0", "out", "/3"}), 0);
  EXPECT_NE(program.run.dir.read("out/dorinfo1.def").find("Wrong\r\nFile"), std::string::npos);
}

TEST(ConverterRun, OptionsThatAreWrongShowTheSyntaxScreen) {
  // In turn: an option without its value, a second option without its value, an unknown option,
  // and good options that leave only two parameters.
  const Params wrong[] = {{"--config"},
                          {"--from", "x", "--config"},
                          {"--colour", "x", "0", "D:\\RA", "/C"},
                          {"--from", "x", "0", "D:\\RA"}};
  for (const Params& params : wrong) {
    Program program;
    // With a configuration in place, nothing but the command line can be the cause of the failure.
    program.writeConfig();
    EXPECT_EQ(program.converter(params), pc::kExitUsage);
    EXPECT_EQ(program.row(6).find("Syntax->"), 7u) << params[0] << program.run.test.dump();
  }
}

TEST(ConverterRun, AMissingConfigurationNamedByTheOptionIsNamedInErrorOne) {
  Program program;
  program.writeConfig();
  // The dropmend.cfg written above is not a fallback: a file named by --config is the only one
  // tried, and the message names it alone.
  EXPECT_EQ(program.converter({"--config", "/etc/nowhere.cfg", "0", "D:\\RA", "/3"}), pc::kExitBadSetting);
  EXPECT_EQ(program.row(1), "Error #1 /etc/nowhere.cfg missing. Please read the docs!");
}

TEST(ConverterRun, TheConfigurationLinesAreCutToTheirWidths) {
  ConverterTestRun run;
  // The widths are 40 for the board name, 15 for each of the sysop's names, 3 for a flag text and
  // 30 for the path. "Jonathan-Alexander" has 18 characters and loses its last three.
  run.dir.write("dropmend.cfg", testing::crlfLines({std::string(50, 'B'), "Jonathan-Alexander", "Smithersonworthy",
                                                    "1234", "5", "", "255", std::string(40, 'p'), "secret"}));
  // -2 means that readConfig returned normally instead of ending the program with an error.
  EXPECT_EQ(run.run([&] { readConfig(run.converter); }), -2);
  const ConverterConfig& seen = run.converter.config;
  EXPECT_EQ(seen.bbsName, std::string(40, 'B'));
  EXPECT_EQ(seen.sysopFirstName, "Jonathan-Alexan");
  EXPECT_EQ(seen.sysopLastName, "Smithersonworth");
  EXPECT_EQ(seen.flagTexts[0], "123");
  EXPECT_EQ(seen.flagTexts[1], "5");
  EXPECT_EQ(seen.flagTexts[2], "");
  EXPECT_EQ(seen.flagTexts[3], "255");
  EXPECT_EQ(seen.userFilePath, std::string(30, 'p'));
  EXPECT_EQ(seen.sysopPassword, "secret");
}

TEST(ConverterRun, AShortConfigurationReadsEmptyLines) {
  ConverterTestRun run;
  // The single line has no line end and must still be read whole.
  run.dir.write("dropmend.cfg", "Only a name");
  EXPECT_EQ(run.run([&] { readConfig(run.converter); }), -2);
  EXPECT_EQ(run.converter.config.bbsName, "Only a name");
  EXPECT_EQ(run.converter.config.sysopFirstName, "");
  EXPECT_EQ(run.converter.config.userFilePath, "");
}

}  // namespace
}  // namespace dropmend
