// Reading CALLINFO.BBS ("/C") and DOOR.SYS ("/D") into the caller record.
#include <gtest/gtest.h>

#include <map>

#include "converter/callinfo.h"
#include "converter/door_sys.h"
#include "converter_test_run.h"

namespace dropmend {
namespace {

using testing::ConverterTestRun;
using Field = CountedString CallerRecord::*;

// A drop file given as its lines (1-based; lines not named are empty, the
// file ends after `lineCount`), and the fields expected after reading it.
struct ReadingCase {
  // Printed when a field check fails. gtest numbers value parameters by default, so this text
  // tells which row of the table went wrong.
  const char* what;
  // Counts the empty lines too. It must be at least the highest number used in `lines`; 0 gives a
  // file without lines.
  int lineCount;
  std::map<int, std::string> lines;
  // Only the fields listed here are checked, so a field that must stay empty has to be listed with
  // "".
  std::vector<std::pair<Field, std::string>> expected;
};

std::string dropFile(const ReadingCase& c) {
  std::vector<std::string> lines(static_cast<std::size_t>(c.lineCount));
  for (const auto& [number, text] : c.lines) lines[static_cast<std::size_t>(number - 1)] = text;
  return testing::crlfLines(lines);
}

// Follows each member pointer into `caller` and compares the whole text. EXPECT_EQ lets the loop
// go on after a mismatch, so one run shows every wrong field of the case.
void expectFields(const CallerRecord& caller, const ReadingCase& c) {
  for (const auto& [field, value] : c.expected) EXPECT_EQ((caller.*field).view(), value) << c.what;
}

const ReadingCase kCallinfoCases[] = {
    {"speed code 0", 30, {{2, "0"}}, {{&CallerRecord::baudText, "2400"}}},
    {"speed code 1", 30, {{2, "1"}}, {{&CallerRecord::baudText, "300"}}},
    {"speed code 2", 30, {{2, "2"}}, {{&CallerRecord::baudText, "1200"}}},
    {"speed code 3", 30, {{2, "3"}}, {{&CallerRecord::baudText, "9600"}}},
    {"speed code 4", 30, {{2, "4"}}, {{&CallerRecord::baudText, "19200"}}},
    {"speed code 5", 30, {{2, "5"}}, {{&CallerRecord::baudText, "38400"}}},
    {"speed code 6", 30, {{2, "6"}}, {{&CallerRecord::baudText, ""}}},
    {"speed code empty", 30, {}, {{&CallerRecord::baudText, ""}}},
    {"speed code with a trailing blank", 30, {{2, "0 "}}, {{&CallerRecord::baudText, ""}}},
    {"speed written out", 30, {{2, "2400"}}, {{&CallerRecord::baudText, ""}}},
    {"one-word name", 30, {{1, "JOHN"}}, {{&CallerRecord::firstName, "JOHN"}, {&CallerRecord::lastName, ""}}},
    {"three-word name",
     30,
     {{1, "MARY ANN SMITH-JONES"}},
     {{&CallerRecord::firstName, "MARY"}, {&CallerRecord::lastName, "ANN SMITH-JONES"}}},
    {"REMOTE is cut to REMOT", 30, {{28, "REMOTE"}}, {{&CallerRecord::localRemote, "REMOT"}}},
    {"LOCAL", 30, {{28, "LOCAL"}}, {{&CallerRecord::localRemote, "LOCAL"}}},
    {"every field from its line",
     31,
     {{1, "JOHN Q PUBLIC"},
      {3, "SPRINGFIELD"},
      {4, "50"},
      {5, "45"},
      {6, "COLOR"},
      {7, "SECRET"},
      {10, "07:59"},
      {11, "07:59 03-09-07"},
      {17, "217-555-1111"},
      {23, "24"},
      {28, "REMOTE"},
      {29, "COM2"},
      {30, "01-02-60"},
      {31, "19200"}},
     {{&CallerRecord::city, "SPRINGFIELD"},
      {&CallerRecord::securityLevel, "50"},
      {&CallerRecord::minutesLeft, "45"},
      {&CallerRecord::graphicsMode, "COLOR"},
      {&CallerRecord::password, "SECRET"},
      {&CallerRecord::logonTime, "07:59"},
      {&CallerRecord::dataPhone, "217-555-1111"},
      {&CallerRecord::homePhone, "217-555-1111"},
      {&CallerRecord::pageLength, "24"},
      {&CallerRecord::comPort, "COM2"},
      {&CallerRecord::birthDate, "01-02-60"}}},
    {"each line cut to its field's width",
     30,
     {{3, "A CITY NAME OF MORE THAN THIRTY LETTERS"},
      {4, "1234567"},
      {5, "123456"},
      {6, "COLOURFUL"},
      {7, "A-PASSWORD-OF-TWENTY"},
      {10, "07:59:30"},
      {17, "+1 217 555 1111"},
      {23, "100"},
      {29, "COM10"},
      {30, "1960-01-02"}},
     {{&CallerRecord::city, "A CITY NAME OF MORE THAN THIRT"},
      {&CallerRecord::securityLevel, "12345"},
      {&CallerRecord::minutesLeft, "1234"},
      {&CallerRecord::graphicsMode, "COLOU"},
      {&CallerRecord::password, "A-PASSWORD-OF-T"},
      {&CallerRecord::logonTime, "07:59"},
      {&CallerRecord::dataPhone, "+1 217 555 1"},
      {&CallerRecord::homePhone, "+1 217 555 1"},
      {&CallerRecord::pageLength, "10"},
      {&CallerRecord::comPort, "COM1"},
      {&CallerRecord::birthDate, "1960-01-"}}},
    {"a file of one line",
     1,
     {{1, "JOHN SMITH"}},
     {{&CallerRecord::lastName, "SMITH"},
      {&CallerRecord::baudText, ""},
      {&CallerRecord::city, ""},
      {&CallerRecord::localRemote, ""},
      {&CallerRecord::comPort, ""},
      {&CallerRecord::birthDate, ""}}},
    {"an empty file", 0, {}, {{&CallerRecord::lastName, ""}, {&CallerRecord::pageLength, ""}}},
};

class CallinfoReading : public ::testing::TestWithParam<ReadingCase> {};

// Each case gets its own ConverterTestRun, so a field filled in one case can't show up in the
// next. The file must be written before the reader runs.
TEST_P(CallinfoReading, FillsTheCallerRecord) {
  ConverterTestRun run;
  run.dir.write("CALLINFO.BBS", dropFile(GetParam()));
  // The same -2 is expected for a file of one line and for an empty one: lines that aren't there
  // leave their fields empty and don't stop the reader.
  EXPECT_EQ(run.run([&] { readCallinfo(run.converter); }), -2);
  expectFields(run.converter.caller, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lines, CallinfoReading, ::testing::ValuesIn(kCallinfoCases));

const ReadingCase kDoorSysCases[] = {
    {"local login on COM0",
     21,
     {{1, "COM0:"}},
     {{&CallerRecord::comPort, "COM0"}, {&CallerRecord::localRemote, "LOCAL"}}},
    {"caller on COM2", 21, {{1, "COM2:"}}, {{&CallerRecord::comPort, "COM2"}, {&CallerRecord::localRemote, "REMOT"}}},
    {"LOCAL on line 1 is no port",
     21,
     {{1, "LOCAL"}},
     {{&CallerRecord::comPort, "LOCA"}, {&CallerRecord::localRemote, "REMOT"}}},
    {"lower-case com0 is remote", 21, {{1, "com0:"}}, {{&CallerRecord::localRemote, "REMOT"}}},
    {"speed LOCAL", 21, {{2, "LOCAL"}}, {{&CallerRecord::baudText, "38400"}}},
    {"speed Local stays", 21, {{2, "Local"}}, {{&CallerRecord::baudText, "Local"}}},
    {"speed 115200 whole", 21, {{2, "115200"}}, {{&CallerRecord::baudText, "115200"}}},
    {"speed 2400", 21, {{2, "2400"}}, {{&CallerRecord::baudText, "2400"}}},
    {"one-word name", 21, {{10, "JOHN"}}, {{&CallerRecord::firstName, "JOHN"}, {&CallerRecord::lastName, ""}}},
    {"three-word name",
     21,
     {{10, "MARY ANN SMITH-JONES"}},
     {{&CallerRecord::firstName, "MARY"}, {&CallerRecord::lastName, "ANN SMITH-JONES"}}},
    {"every field from its line",
     31,
     {{1, "COM1:"},
      {2, "19200"},
      {3, "8"},
      {10, "JOHN Q PUBLIC"},
      {11, "SPRINGFIELD"},
      {12, "555-1111"},
      {13, "555-2222"},
      {14, "SECRET"},
      {15, "50"},
      {16, "0"},
      {19, "45"},
      {20, "GR"},
      {21, "24"},
      {22, "N"}},
     {{&CallerRecord::comPort, "COM1"},
      {&CallerRecord::baudText, "19200"},
      {&CallerRecord::firstName, "JOHN"},
      {&CallerRecord::lastName, "Q PUBLIC"},
      {&CallerRecord::city, "SPRINGFIELD"},
      {&CallerRecord::homePhone, "555-1111"},
      {&CallerRecord::dataPhone, "555-2222"},
      {&CallerRecord::password, "SECRET"},
      {&CallerRecord::securityLevel, "50"},
      {&CallerRecord::minutesLeft, "45"},
      {&CallerRecord::graphicsMode, "GR"},
      {&CallerRecord::pageLength, "24"},
      {&CallerRecord::logonTime, "08:05"},
      {&CallerRecord::birthDate, ""}}},
    {"each line cut to its field's width",
     21,
     {{11, "A CITY NAME OF MORE THAN THIRTY LETTERS"},
      {12, "+1 217 555 1111"},
      {13, "+1 217 555 2222"},
      {14, "A-LONG-PASSWORD"},
      {15, "1234567"},
      {19, "123456"},
      {20, "GRAPHICS"},
      {21, "100"}},
     {{&CallerRecord::city, "A CITY NAME OF MORE THAN THIRT"},
      {&CallerRecord::homePhone, "+1 217 555 1"},
      {&CallerRecord::dataPhone, "+1 217 555 2"},
      {&CallerRecord::password, "A-LONG-PASSW"},
      {&CallerRecord::securityLevel, "12345"},
      {&CallerRecord::minutesLeft, "1234"},
      {&CallerRecord::graphicsMode, "GR"},
      {&CallerRecord::pageLength, "10"}}},
    {"a file of five lines",
     5,
     {{1, "COM3:"}, {2, "9600"}},
     {{&CallerRecord::comPort, "COM3"},
      {&CallerRecord::baudText, "9600"},
      {&CallerRecord::lastName, ""},
      {&CallerRecord::minutesLeft, ""},
      {&CallerRecord::graphicsMode, ""},
      {&CallerRecord::logonTime, "08:05"}}},
    {"an empty file", 0, {}, {{&CallerRecord::comPort, ""}, {&CallerRecord::localRemote, "REMOT"}}},
};

class DoorSysReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(DoorSysReading, FillsTheCallerRecord) {
  ConverterTestRun run;
  run.dir.write("DOOR.SYS", dropFile(GetParam()));
  EXPECT_EQ(run.run([&] { readDoorSys(run.converter); }), -2);
  expectFields(run.converter.caller, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lines, DoorSysReading, ::testing::ValuesIn(kDoorSysCases));

TEST(DropFileReading, LinuxLineEndsReadAsLines) {
  ConverterTestRun run;
  run.dir.write("door.sys", "COM2:\n2400\n\n\n\n\n\n\n\nJOHN SMITH\nSPRINGFIELD\n");
  run.run([&] { readDoorSys(run.converter); });
  EXPECT_EQ(run.converter.caller.baudText, "2400");
  EXPECT_EQ(run.converter.caller.lastName, "SMITH");
  EXPECT_EQ(run.converter.caller.city, "SPRINGFIELD");
}

TEST(DropFileReading, AMissingFileStopsWithFileNotFound) {
  for (auto reader : {readCallinfo, readDoorSys}) {
    // Made inside the loop, so that each reader meets a directory without its drop file and a
    // screen without the other reader's message.
    ConverterTestRun run;
    EXPECT_EQ(run.run([&] { reader(run.converter); }), pc::kFileNotFound);
    // The returned code alone is not enough: the message must also reach the screen. The rest of
    // the row may hold other text.
    EXPECT_NE(run.test.console.screen().rowText(23).find("I/O error 2"), std::string::npos) << run.test.dump();
  }
}

}  // namespace
}  // namespace dropmend
