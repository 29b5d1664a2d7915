// DOOR32.SYS ("/3"): the caller it gives, and every door type written from
// the files BBS hosts leave, checked field by field.
#include <gtest/gtest.h>

#include <strings.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "converter/door32_sys.h"
#include "converter/run_converter.h"
#include "converter_test_run.h"

namespace dropmend {
namespace {

using testing::ConverterTestRun;
using Field = CountedString CallerRecord::*;

// Binary mode keeps the line ends as the host wrote them, CR LF or bare LF, since the reader has
// to cope with both. A file that cannot be opened gives an empty string, which the reader takes
// for a local call with empty fields, so a mistyped name shows up as wrong field values.
std::string hostFixture(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURES) + "/hosts/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the fields listed in expected are compared. A case names what it is about and leaves the
// others unchecked.
struct ReadingCase {
  const char* what;
  std::string file;
  std::vector<std::pair<Field, std::string>> expected;
};

// A telnet caller's file, LF line ends, with the given emulation line.
std::string withEmulation(const std::string& emulation) {
  return "2\n5\n38400\nHost\n1\nAnn Lee\nann\n20\n45\n" + emulation + "\n1\n";
}

// A call is local only if the comm type is 0 and both handle and speed are zero or empty. So 0/0/0
// is LOCAL on COM0, while 0/5/0 and 0/6/38400 are REMOT on COM1. The handle itself never becomes a
// port number: 1, 5, 6 and 7 are all expected to give COM1 where the port is checked. A speed of 0
// becomes 38400. City, phones, password and page length have no line in this file and stay empty,
// and the logon time is taken from the clock, fixed at 08:05.
const ReadingCase kReadingCases[] = {
    {"telnet caller",
     "2\r\n6\r\n38400\r\nHost 1.0\r\n1\r\nTest Caller\r\ntester\r\n100\r\n256\r\n1\r\n1\r\n",
     {{&CallerRecord::localRemote, "REMOT"},
      {&CallerRecord::comPort, "COM1"},
      {&CallerRecord::baudText, "38400"},
      {&CallerRecord::firstName, "Test"},
      {&CallerRecord::lastName, "Caller"},
      {&CallerRecord::securityLevel, "100"},
      {&CallerRecord::minutesLeft, "256"},
      {&CallerRecord::graphicsMode, "GR"},
      {&CallerRecord::city, ""},
      {&CallerRecord::homePhone, ""},
      {&CallerRecord::dataPhone, ""},
      {&CallerRecord::password, ""},
      {&CallerRecord::pageLength, ""},
      {&CallerRecord::logonTime, "08:05"},
      {&CallerRecord::birthDate, ""}}},
    {"comm type 0 with a socket handle and a speed is remote",
     "0\n6\n38400\nHost\n1\nJoan Random\njoan\n20\n45\n1\n2\n",
     {{&CallerRecord::localRemote, "REMOT"}, {&CallerRecord::comPort, "COM1"}, {&CallerRecord::baudText, "38400"}}},
    {"comm type 0, no handle, no speed: local",
     "0\r\n0\r\n0\r\n",
     {{&CallerRecord::localRemote, "LOCAL"}, {&CallerRecord::comPort, "COM0"}, {&CallerRecord::baudText, "38400"}}},
    {"empty handle and speed lines are none", "0\r\n\r\n\r\n", {{&CallerRecord::localRemote, "LOCAL"}}},
    {"comm type 0 with a handle only is remote", "0\r\n5\r\n0\r\n", {{&CallerRecord::localRemote, "REMOT"}}},
    {"serial caller", "1\r\n1\r\n2400\r\n", {{&CallerRecord::localRemote, "REMOT"}, {&CallerRecord::baudText, "2400"}}},
    {"remote without a speed is not 0 baud",
     "2\r\n7\r\n0\r\n",
     {{&CallerRecord::localRemote, "REMOT"}, {&CallerRecord::baudText, "38400"}}},
    {"115200 whole", "2\r\n7\r\n115200\r\n", {{&CallerRecord::baudText, "115200"}}},
    {"one-word name",
     "2\r\n7\r\n9600\r\nX\r\n1\r\nMadonna\r\n",
     {{&CallerRecord::firstName, "Madonna"}, {&CallerRecord::lastName, ""}}},
    {"no real name: the alias", "2\r\n7\r\n9600\r\nX\r\n1\r\n\r\nsk8r\r\n", {{&CallerRecord::firstName, "sk8r"}}},
    {"mixed line ends",
     "2\r\n5\n57600\r\nX\n3\r\nAnn Lee\n\r\n10\n30\r\n0\n3\r\n",
     {{&CallerRecord::baudText, "57600"},
      {&CallerRecord::firstName, "Ann"},
      {&CallerRecord::lastName, "Lee"},
      {&CallerRecord::securityLevel, "10"},
      {&CallerRecord::minutesLeft, "30"},
      {&CallerRecord::graphicsMode, "NG"}}},
    // Line 10 as a number or as the word for it, in any case; anything
    // else is a caller without colour.
    {"emulation 4", withEmulation("4"), {{&CallerRecord::graphicsMode, "GR"}}},
    {"emulation ANSI", withEmulation("ANSI"), {{&CallerRecord::graphicsMode, "GR"}}},
    {"emulation ansi", withEmulation("ansi"), {{&CallerRecord::graphicsMode, "GR"}}},
    {"emulation Avatar", withEmulation("Avatar"), {{&CallerRecord::graphicsMode, "GR"}}},
    {"emulation RIP", withEmulation("RIP"), {{&CallerRecord::graphicsMode, "GR"}}},
    {"emulation ASCII", withEmulation("ASCII"), {{&CallerRecord::graphicsMode, "NG"}}},
    {"emulation ascii", withEmulation("ascii"), {{&CallerRecord::graphicsMode, "NG"}}},
    {"emulation 5", withEmulation("5"), {{&CallerRecord::graphicsMode, "NG"}}},
    {"emulation VT100", withEmulation("VT100"), {{&CallerRecord::graphicsMode, "NG"}}},
    {"emulation ANS", withEmulation("ANS"), {{&CallerRecord::graphicsMode, "NG"}}},
    {"emulation ANSIX", withEmulation("ANSIX"), {{&CallerRecord::graphicsMode, "NG"}}},
    {"an empty file is a local call with empty fields",
     "",
     {{&CallerRecord::localRemote, "LOCAL"},
      {&CallerRecord::firstName, ""},
      {&CallerRecord::minutesLeft, ""},
      {&CallerRecord::graphicsMode, ""}}},
    {"each line cut to its field's width",
     "2\r\n5\r\n38400\r\n\r\n\r\nA B\r\n\r\n1234567\r\n123456\r\n",
     {{&CallerRecord::securityLevel, "12345"}, {&CallerRecord::minutesLeft, "1234"}}},
};

class Door32Reading : public ::testing::TestWithParam<ReadingCase> {};

// Runs the reader alone, without the command line, the screen or a writer, so a failure here lies
// in how the lines are understood and not in how a door type is written.
TEST_P(Door32Reading, FillsTheCallerRecord) {
  ConverterTestRun run;
  // The name is in capitals here and in small letters in HostRun below; the reader must find both.
  run.dir.write("DOOR32.SYS", GetParam().file);
  // -2 says the reader returned. Even the empty file and the three-line files must get this far,
  // because lines that are not there read as empty and are no error.
  EXPECT_EQ(run.run([&] { readDoor32Sys(run.converter); }), -2);
  // Each field is a pointer to a member of CallerRecord, which lets one loop compare any of them.
  // The record holds the text already cut, so "1234567" on the security line is seen as "12345"
  // and "123456" minutes as "1234".
  for (const auto& [field, value] : GetParam().expected)
    EXPECT_EQ((run.converter.caller.*field).view(), value) << GetParam().what;
}

// Every row of the table becomes a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Lines, Door32Reading, ::testing::ValuesIn(kReadingCases));

// --- The whole program on the hosts' files ---

// One run of dropmend with "/3" and the door type, the fixture as
// door32.sys in the current directory.
struct HostRun {
  // The whole run happens in the constructor, and the object is then only read. Configuration,
  // drop file and output directory must all exist before runConverter starts, since the lack of
  // any one ends the run with an error code.
  HostRun(const std::string& fixture, const std::string& doorType) {
    run.dir.write("dropmend.cfg", testing::crlfLines({"The Sample BBS", "Jane", "Sysop", "", "", "", "", ""}));
    run.dir.write("door32.sys", hostFixture(fixture));
    // Output is kept apart from the input, so that file() can find nothing but what the writer
    // made.
    out = run.dir.path() + "/out";
    std::filesystem::create_directory(out);
    // The exit code is the program's own, or -2 if it returned without ending. HostRun does not
    // judge it; the tests do.
    exitCode = run.run([&] { runConverter(run.test.pc, {doorType, out, "/3"}); });
  }
  // An output file's bytes, its name matched without regard to case.
  std::string file(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      // The converter decides the case of its output names, and the tables below should not depend
      // on it.
      if (::strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) {
        std::ifstream in(entry.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    return "(missing)";
  }
  // Line n (1-based) of a CR LF text file.
  std::string line(const std::string& name, int n) const {
    const std::string text = file(name);
    std::size_t from = 0;
    // Steps over n - 1 line ends. With "a\r\nbc" and n = 2, the end is found at 1 and from becomes
    // 3. No further CR LF follows, so the count is huge and substr stops at the end of the text,
    // giving "bc". Asking for the line just after a final CR LF gives an empty string, not "(past
    // the end)".
    for (int i = 1; i < n; ++i) {
      from = text.find("\r\n", from);
      if (from == std::string::npos) return "(past the end)";
      from += 2;
    }
    return text.substr(from, text.find("\r\n", from) - from);
  }
  std::string bytes(const std::string& name, std::size_t offset, std::size_t count) const {
    // The offset must not lie beyond the end of the file, or substr throws std::out_of_range. A
    // range that starts inside the file and runs over its end comes back shorter and then differs
    // from the expected text.
    return file(name).substr(offset, count);
  }
  ConverterTestRun run;
  std::string out;
  int exitCode = -1;
};

// The width must be at least the length of the text, because the subtraction is unsigned and would
// wrap to an enormous count. "Test" at width 15 gets 11 blanks.
std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// What a door type's files must hold for a caller: file, line (or byte
// offset and width for a binary record), text.
struct Expect {
  // The text is compared whole, blanks included. For a fixed-width field it must therefore be as
  // long as width, which is what padded() is for.
  std::string file;
  int line;  // 0: a byte range
  std::size_t offset, width;
  std::string text;
};

// The two builders keep line and offset from being mixed up: textLine needs a line of 1 or more,
// because 0 is what marks a byte range.
Expect textLine(std::string file, int line, std::string text) { return {std::move(file), line, 0, 0, std::move(text)}; }
// The text may hold raw bytes. In exitinfo.bbs a name is preceded by its length, so "\x0bTest
// Caller" is 11 and then 11 characters, 12 bytes in all. The security level 100 is the two bytes
// 64 00, low byte first; its string needs an explicit length of 2, or it would end at the zero
// byte.
Expect field(std::string file, std::size_t offset, std::size_t width, std::string text) {
  return {std::move(file), 0, offset, width, std::move(text)};
}

// Not every caller lists all seven door types. Those that differ only in how the drop file is
// written are checked with types 0 and 4.
struct HostCaller {
  const char* fixture;
  std::map<std::string, std::vector<Expect>> byDoorType;
};

const HostCaller kHostCallers[] = {
    {"door32/telnet.sys",
     {{"0",
       {textLine("dorinfo1.def", 1, "The Sample BBS"), textLine("dorinfo1.def", 4, "COM1"),
        textLine("dorinfo1.def", 5, "38400 BAUD,N,8,1"), textLine("dorinfo1.def", 7, "Test"),
        textLine("dorinfo1.def", 8, "Caller"), textLine("dorinfo1.def", 9, ""), textLine("dorinfo1.def", 10, "1"),
        textLine("dorinfo1.def", 11, "100"), textLine("dorinfo1.def", 12, "256"),
        field("exitinfo.bbs", 241, 12, "\x0bTest Caller"), field("exitinfo.bbs", 373, 2, std::string("\x64\x00", 2))}},
      {"1",
       {field("pcboard.sys", 10, 4, "3840"), field("pcboard.sys", 14, 27, padded("Test Caller", 27)),
        field("pcboard.sys", 41, 15, padded("Test", 15)), field("pcboard.sys", 56, 2, "-1")}},
      {"2",
       {field("pcboard.sys", 11, 1, "Y"), field("pcboard.sys", 13, 5, "38400"),
        field("pcboard.sys", 25, 15, padded("Test", 15)), field("pcboard.sys", 84, 25, padded("Test Caller", 25)),
        field("pcboard.sys", 125, 1, "1"), textLine("pcboard.dat", 52, "COM1:"), textLine("pcboard.dat", 53, "38400")}},
      {"3",
       {textLine("door.sys", 1, "Test Caller"), textLine("door.sys", 2, "1"), textLine("door.sys", 3, "38400"),
        textLine("door.sys", 4, "256"), textLine("door.sys", 5, "G"), textLine("door.sys", 6, "A")}},
      {"4",
       {textLine("door.sys", 1, "COM1:"), textLine("door.sys", 2, "38400"), textLine("door.sys", 10, "Test Caller"),
        textLine("door.sys", 11, ""), textLine("door.sys", 19, "256"), textLine("door.sys", 20, "GR"),
        textLine("door.sys", 21, "")}},
      {"5", {textLine("gtuser.bbs", 1, "1 Test Caller DR,DN,UP,PR,MS 38400,38400 ANSI  03-09-07 256 3600 08:05")}},
      {"6",
       {textLine("callinfo.bbs", 1, "Test Caller"), textLine("callinfo.bbs", 2, "5"),
        textLine("callinfo.bbs", 4, "100"), textLine("callinfo.bbs", 5, "256"), textLine("callinfo.bbs", 6, "COLOR"),
        textLine("callinfo.bbs", 28, "REMOTE"), textLine("callinfo.bbs", 29, "COM1"),
        textLine("callinfo.bbs", 31, "38400")}}}},
    {"door32/local.sys",
     {{"0",
       {textLine("dorinfo1.def", 4, "COM0"), textLine("dorinfo1.def", 5, "0 BAUD,N,8,1"),
        textLine("dorinfo1.def", 7, "The"), textLine("dorinfo1.def", 8, "Sysop"), textLine("dorinfo1.def", 10, "1"),
        textLine("dorinfo1.def", 11, "255"), textLine("dorinfo1.def", 12, "60"),
        field("exitinfo.bbs", 241, 10, "\x09The Sysop")}},
      {"1",
       {field("pcboard.sys", 10, 4, "Loca"), field("pcboard.sys", 14, 27, padded("The Sysop", 27)),
        field("pcboard.sys", 41, 15, padded("The", 15))}},
      {"2",
       {field("pcboard.sys", 13, 5, "Local"), field("pcboard.sys", 18, 5, "Local"),
        field("pcboard.sys", 84, 25, padded("The Sysop", 25)), field("pcboard.sys", 125, 1, "0"),
        textLine("pcboard.dat", 52, "COM0:"), textLine("pcboard.dat", 53, "Local")}},
      {"3",
       {textLine("door.sys", 1, "The Sysop"), textLine("door.sys", 2, "0"), textLine("door.sys", 3, "Local"),
        textLine("door.sys", 4, "60"), textLine("door.sys", 5, "G")}},
      {"4",
       {textLine("door.sys", 1, "COM0:"), textLine("door.sys", 2, "Local"), textLine("door.sys", 10, "The Sysop"),
        textLine("door.sys", 19, "60"), textLine("door.sys", 20, "GR")}},
      {"5", {textLine("gtuser.bbs", 1, "2 The Sysop DR,DN,UP,PR,MS LOCAL ANSI  03-09-07 60 3600 08:05")}},
      {"6",
       {textLine("callinfo.bbs", 1, "The Sysop"), textLine("callinfo.bbs", 4, "255"), textLine("callinfo.bbs", 5, "60"),
        textLine("callinfo.bbs", 28, "LOCAL"), textLine("callinfo.bbs", 29, "COM0"),
        textLine("callinfo.bbs", 31, "0")}}}},
    {"door32/telnet_comm0_lf.sys",
     {{"0",
       {textLine("dorinfo1.def", 4, "COM1"), textLine("dorinfo1.def", 5, "38400 BAUD,N,8,1"),
        textLine("dorinfo1.def", 7, "Joan"), textLine("dorinfo1.def", 8, "Random Caller"),
        textLine("dorinfo1.def", 12, "45")}},
      {"4", {textLine("door.sys", 1, "COM1:"), textLine("door.sys", 2, "38400"), textLine("door.sys", 19, "45")}}}},
    // ENiGMA½'s form: handle -1, 115200.
    {"enigma/door32.sys",
     {{"0",
       {textLine("dorinfo1.def", 4, "COM1"), textLine("dorinfo1.def", 5, "115200 BAUD,N,8,1"),
        textLine("dorinfo1.def", 7, "Test"), textLine("dorinfo1.def", 8, "Caller"),
        textLine("dorinfo1.def", 12, "546")}},
      {"4", {textLine("door.sys", 1, "COM1:"), textLine("door.sys", 2, "115200"), textLine("door.sys", 19, "546")}}}},
    // Maximus NG's own file: LF line ends, the emulation as the word ANSI.
    {"maximus/node01/door32.sys",
     {{"0",
       {textLine("dorinfo1.def", 4, "COM1"), textLine("dorinfo1.def", 5, "57600 BAUD,N,8,1"),
        textLine("dorinfo1.def", 7, "Test"), textLine("dorinfo1.def", 8, "Caller"), textLine("dorinfo1.def", 10, "1"),
        textLine("dorinfo1.def", 11, "20"), textLine("dorinfo1.def", 12, "60")}},
      {"4", {textLine("door.sys", 1, "COM1:"), textLine("door.sys", 19, "60"), textLine("door.sys", 20, "GR")}}}},
    // A caller with one name at 115200: both stay whole in every text file.
    {"door32/one_word_mixed.sys",
     {{"0",
       {textLine("dorinfo1.def", 5, "115200 BAUD,N,8,1"), textLine("dorinfo1.def", 7, "Madonna"),
        textLine("dorinfo1.def", 8, ""), textLine("dorinfo1.def", 10, "0"), textLine("dorinfo1.def", 12, "1440"),
        field("exitinfo.bbs", 241, 8, "\x07Madonna")}},
      {"1", {field("pcboard.sys", 14, 27, padded("Madonna", 27))}},
      {"2", {field("pcboard.sys", 84, 25, padded("Madonna", 25)), textLine("pcboard.dat", 53, "115200")}},
      {"3", {textLine("door.sys", 1, "Madonna"), textLine("door.sys", 3, "115200"), textLine("door.sys", 5, "M")}},
      {"4", {textLine("door.sys", 2, "115200"), textLine("door.sys", 10, "Madonna"), textLine("door.sys", 20, "NG")}},
      {"5", {textLine("gtuser.bbs", 1, "1 Madonna  DR,DN,UP,PR,MS 115200,115200 NOANSI  03-09-07 1440 3600 08:05")}},
      {"6", {textLine("callinfo.bbs", 1, "Madonna"), textLine("callinfo.bbs", 31, "115200")}}}},
};

TEST(Door32Conversion, EveryDoorTypeFromTheHostsFilesFieldByField) {
  for (const HostCaller& caller : kHostCallers) {
    for (const auto& [doorType, expects] : caller.byDoorType) {
      // A fresh directory and program for each pair of caller and door type. Several types write
      // files of the same name, such as door.sys for 3 and 4, and a shared directory could let one
      // type's output pass for another's.
      const HostRun run(caller.fixture, doorType);
      // A wrong exit code does not stop the loop. The screen is added to the message because the
      // program's error text appears there.
      EXPECT_EQ(run.exitCode, 0) << caller.fixture << " " << doorType << "\n" << run.run.test.dump();
      // Shows that "/3" picked DOOR32.SYS as its input; the text is exactly 21 characters long.
      EXPECT_EQ(run.run.screenText(51, 3, 21), "Reading: [Door32.sys]");
      for (const Expect& e : expects) {
        // The line number decides how the file is read: above 0 as CR LF text, otherwise as bytes
        // at an offset.
        const std::string got = e.line > 0 ? run.line(e.file, e.line) : run.bytes(e.file, e.offset, e.width);
        EXPECT_EQ(got, e.text) << caller.fixture << ", door type " << doorType << ", " << e.file << " "
                               << (e.line > 0 ? "line " + std::to_string(e.line) : "at " + std::to_string(e.offset));
      }
    }
  }
}

// The PCBoard 12 settings line carries the port and the whole speed among
// its fields.
TEST(Door32Conversion, PcboardTwelveSettingsCarryTheWholeSpeed) {
  const HostRun run("door32/one_word_mixed.sys", "1");
  // The commas on both sides are part of the search, so the speed has to fill its field exactly: a
  // value cut to "11520" would not match. Only this stretch is looked for, and the remaining
  // settings on the line may change without breaking the test.
  EXPECT_NE(run.line("pcboard.dat", 2).find(",COM1:,115200,-1,"), std::string::npos) << run.line("pcboard.dat", 2);
}

}  // namespace
}  // namespace dropmend
