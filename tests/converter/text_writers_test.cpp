// The CALLINFO.BBS and DOOR.SYS writers against golden files written by
// hand, and the lines that depend on the caller.
#include <gtest/gtest.h>

#include "converter/callinfo.h"
#include "converter/door_sys.h"
#include "converter/writers/writers.h"
#include "converter_test_run.h"

namespace dropmend {
namespace {

using testing::ConverterTestRun;

// Runs the CALLINFO.BBS writer and both DOOR.SYS writers and checks the bytes they leave on disk,
// the text they show and the code the run ends with. The golden tests compare whole files for a
// remote and a local caller. The table tests change one field of the remote caller and use
// writtenLine, which runs the writer afresh and cuts a single line out of its file. The last tests
// make a file operation fail and check how the run stops. The caller has to be in the converter
// before the writer runs, since the writer gets nothing but the converter.
struct GoldenCase {
  const char* fixture;
  void (*writer)(Converter&);
  CallerRecord (*caller)();
  const char* writtenAs;  // the name on disk (new files are named in lower case)
};

class TextWriterGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(TextWriterGolden, WritesTheFileByteForByte) {
  ConverterTestRun run;
  run.converter.caller = GetParam().caller();
  // A run gives -2 when the writer simply returns. When the writer stops the run, its error number
  // comes back instead, as the failure tests below expect.
  EXPECT_EQ(run.run([&] { GetParam().writer(run.converter); }), -2);
  // The whole list is compared, so a second file left beside the right one fails the test too.
  EXPECT_EQ(run.files(), std::vector<std::string>{GetParam().writtenAs});
  EXPECT_TRUE(testing::sameBytes(run.dir.read(GetParam().writtenAs), testing::readFixture(GetParam().fixture)));
}

// Both DOOR.SYS writers use the same name on disk, so only the fixture tells their layouts apart.
INSTANTIATE_TEST_SUITE_P(
    Files, TextWriterGolden,
    ::testing::Values(GoldenCase{"callinfo_remote.bbs", writeCallinfo, testing::remoteCaller, "callinfo.bbs"},
                      GoldenCase{"callinfo_local.bbs", writeCallinfo, testing::localCaller, "callinfo.bbs"},
                      GoldenCase{"gap_remote.sys", writeGapDoorSys, testing::remoteCaller, "door.sys"},
                      GoldenCase{"gap_local.sys", writeGapDoorSys, testing::localCaller, "door.sys"},
                      GoldenCase{"doorway_remote.sys", writeDoorWayDoorSys, testing::remoteCaller, "door.sys"},
                      GoldenCase{"doorway_local.sys", writeDoorWayDoorSys, testing::localCaller, "door.sys"}));

// One line of the file a writer wrote for a caller.
std::string writtenLine(void (*writer)(Converter&), const CallerRecord& caller, int number) {
  // Each call has its own run, so the first file listed is the one this writer has just made.
  ConverterTestRun run;
  run.converter.caller = caller;
  run.run([&] { writer(run.converter); });
  std::string text = run.dir.read(run.files().at(0));
  std::size_t from = 0;
  // Lines count from 1: for number 3 the loop steps past two line ends and stops at the start of
  // the third line. The file must have that many lines, because the result of a failed find is not
  // checked here.
  for (int i = 1; i < number; ++i) from = text.find("\r\n", from) + 2;
  // If no line end follows, find gives npos and the huge count makes substr take everything up to
  // the end of the text.
  return text.substr(from, text.find("\r\n", from) - from);
}

TEST(TextWriters, CallinfoSpeedCodes) {
  struct Case {
    const char* baudText;
    const char* code;
  };
  // Code 0 is the one for 2400 and also the answer when no listed speed is reached: 299 is below
  // the slowest, and a text without a number gets 0 as well. 4800 falls back to 2400 and so gets
  // 0, while 600 falls back to 300 and gets 1.
  const Case cases[] = {
      {"300", "1"},
      {"1200", "2"},
      {"2400", "0"},
      {"9600", "3"},
      {"19200", "4"},
      {"38400", "5"},
      // speeds the table lacks: the fastest listed speed the line reaches
      {"14400", "3"},
      {"57600", "5"},
      {"11520", "3"},
      {"4800", "0"},
      {"600", "1"},
      {"299", "0"},
      {"", "0"},
      {"Local", "0"},
      {" 2400", "0"},
      {"2400 ", "0"},
  };
  for (const Case& c : cases) {
    CallerRecord caller = testing::remoteCaller();
    caller.baudText = c.baudText;
    EXPECT_EQ(writtenLine(writeCallinfo, caller, 2), c.code) << '"' << c.baudText << '"';
    EXPECT_EQ(writtenLine(writeCallinfo, caller, 31), c.baudText) << "line 31 carries the speed itself";
  }
}

TEST(TextWriters, ColourLines) {
  struct Case {
    const char* graphicsMode;
    const char* callinfo;
    const char* gap;
    const char* doorWay;
  };
  // Only the exact texts GR and COLOR turn colour on. An empty field and the mixed-case Color both
  // count as monochrome.
  const Case cases[] = {
      {"GR", "COLOR", "GR", "G"},  {"COLOR", "COLOR", "GR", "G"}, {"NG", "MONO", "NG", "M"},
      {"MONO", "MONO", "NG", "M"}, {"", "MONO", "NG", "M"},       {"Color", "MONO", "NG", "M"},
  };
  for (const Case& c : cases) {
    CallerRecord caller = testing::remoteCaller();
    caller.graphicsMode = c.graphicsMode;
    EXPECT_EQ(writtenLine(writeCallinfo, caller, 6), c.callinfo) << c.graphicsMode;
    EXPECT_EQ(writtenLine(writeGapDoorSys, caller, 20), c.gap) << c.graphicsMode;
    EXPECT_EQ(writtenLine(writeDoorWayDoorSys, caller, 5), c.doorWay) << c.graphicsMode;
  }
}

TEST(TextWriters, LocalOrRemoteLines) {
  struct Case {
    const char* localRemote;
    const char* callinfo28;
    const char* callinfo31;
    const char* gap2;
    const char* doorWay3;
  };
  // Only LOCAL in capitals makes the caller local; lower case and an empty field count as remote.
  // The 19200 is the speed that remoteCaller brings along, which a local caller's lines replace
  // with 0 or Local.
  const Case cases[] = {
      {"LOCAL", "LOCAL", "0", "Local", "Local"},
      {"REMOT", "REMOTE", "19200", "19200", "19200"},
      {"local", "REMOTE", "19200", "19200", "19200"},
      {"", "REMOTE", "19200", "19200", "19200"},
  };
  for (const Case& c : cases) {
    CallerRecord caller = testing::remoteCaller();
    caller.localRemote = c.localRemote;
    EXPECT_EQ(writtenLine(writeCallinfo, caller, 28), c.callinfo28) << c.localRemote;
    EXPECT_EQ(writtenLine(writeCallinfo, caller, 31), c.callinfo31) << c.localRemote;
    EXPECT_EQ(writtenLine(writeGapDoorSys, caller, 2), c.gap2) << c.localRemote;
    EXPECT_EQ(writtenLine(writeDoorWayDoorSys, caller, 3), c.doorWay3) << c.localRemote;
  }
}

TEST(TextWriters, DoorWayPortDigit) {
  // Only COM1 to COM4 in capitals give their digit; the other texts, COM0 among them, give 0.
  const std::pair<const char*, const char*> cases[] = {
      {"COM1", "1"}, {"COM2", "2"}, {"COM3", "3"}, {"COM4", "4"},
      {"COM0", "0"}, {"", "0"},     {"com1", "0"}, {"LOCA", "0"},
  };
  for (const auto& [port, digit] : cases) {
    CallerRecord caller = testing::remoteCaller();
    caller.comPort = port;
    EXPECT_EQ(writtenLine(writeDoorWayDoorSys, caller, 2), digit) << port;
    // The GAP layout copies the port without checking it, so an empty port leaves a lone colon and
    // com1 stays in lower case.
    EXPECT_EQ(writtenLine(writeGapDoorSys, caller, 1), std::string(port) + ":");
  }
}

TEST(TextWriters, ShowTheirWritingLine) {
  for (auto writer : {writeCallinfo, writeGapDoorSys, writeDoorWayDoorSys}) {
    ConverterTestRun run;
    run.converter.caller = testing::remoteCaller();
    run.run([&] { writer(run.converter); });
    // 23 is the length of the CALLINFO text. The DOOR.SYS text has 19 characters, so four more
    // cells are read after it and only its beginning can be compared.
    const std::string shown = run.screenText(51, 4, 23);
    EXPECT_TRUE(shown == "Writing: [Callinfo.bbs]" || shown.starts_with("Writing: [Door.sys]")) << shown;
  }
}

// A file of the same name in any case is replaced, and the new one takes
// the PC's naming case: no old spelling is left beside it.
TEST(TextWriters, ReplaceAFileOfTheSameNameInAnyCase) {
  struct Case {
    void (*writer)(Converter&);
    const char* existing;
    const char* written;
  } cases[] = {{writeCallinfo, "CALLINFO.BBS", "callinfo.bbs"},
               {writeGapDoorSys, "DOOR.SYS", "door.sys"},
               {writeDoorWayDoorSys, "Door.Sys", "door.sys"}};
  for (const auto& c : cases) {
    ConverterTestRun run;
    // The old file is long and all x, so any of its bytes left in the new file or after its end
    // would be found by the search below.
    run.dir.write(c.existing, std::string(5000, 'x'));
    run.converter.caller = testing::remoteCaller();
    EXPECT_EQ(run.run([&] { c.writer(run.converter); }), -2);
    EXPECT_EQ(run.files(), std::vector<std::string>{c.written});
    EXPECT_EQ(run.dir.read(c.written).find('x'), std::string::npos) << c.existing;
  }
}

TEST(TextWriters, FailedFileOperationsStopWithTheirErrorNumber) {
  struct Case {
    pc::Dos::Op op;
    int error;
  };
  const Case cases[] = {{pc::Dos::Op::create, pc::kAccessDenied}, {pc::Dos::Op::write, pc::kWriteFailed}};
  for (auto writer : {writeCallinfo, writeGapDoorSys, writeDoorWayDoorSys}) {
    for (const Case& c : cases) {
      ConverterTestRun run;
      run.converter.caller = testing::remoteCaller();
      run.dir.write("DOOR.SYS", "the old one");
      run.dir.write("CALLINFO.BBS", "the old one");
      // Set just before the writer runs, so that the failure meets the writer's own create or
      // write. One failure is enough to end the run, whereas the USERS.BBS lookup tries a failed
      // open again.
      run.test.dos.failNext(c.op, c.error);
      EXPECT_EQ(run.run([&] { writer(run.converter); }), c.error);
      EXPECT_NE(run.test.console.screen().rowText(23).find("I/O error " + std::to_string(c.error)), std::string::npos)
          << run.test.dump();
      // Both old files exist whichever writer runs, so one list fits all three. It also shows that
      // no half-written file stays behind and that the old names keep their capitals.
      EXPECT_EQ(run.files(), (std::vector<std::string>{"CALLINFO.BBS", "DOOR.SYS"})) << "the old files stay";
      EXPECT_EQ(run.dir.read("DOOR.SYS"), "the old one");
      EXPECT_EQ(run.dir.read("CALLINFO.BBS"), "the old one");
    }
  }
}

TEST(TextWriters, AMissingOutputDirectoryStopsWithPathNotFound) {
  for (auto writer : {writeCallinfo, writeGapDoorSys, writeDoorWayDoorSys}) {
    ConverterTestRun run;
    run.converter.commandLine.outputDir = run.dir.path() + "/nowhere";
    run.converter.caller = testing::remoteCaller();
    EXPECT_EQ(run.run([&] { writer(run.converter); }), pc::kPathNotFound);
    // The writer must not fall back to the run's own directory when the one it was given is
    // missing.
    EXPECT_TRUE(run.files().empty());
  }
}

}  // namespace
}  // namespace dropmend
