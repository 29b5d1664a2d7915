// A caller's text with control characters in it (ESC sequences that clear
// a screen or retitle a terminal, backspaces, a bell, a NUL): whichever
// drop file brings it, no door type's file carries one of them on. Each
// comes out as a blank, the rest of the text as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/run_converter.h"
#include "converter_test_run.h"

namespace dropmend {
namespace {

using namespace std::string_literals;
using testing::ConverterTestRun;
using testing::crlfLines;

struct Hostile {
  const char* what;
  std::string name;  // FIRST LAST, the control characters inside
  std::string city;
};

const Hostile kHostile[] = {
    {"a screen clear", "EVE\x1b[2JHACK SMITH", "SPRING\x1b[2JFIELD"},
    {"a terminal title and a bell", "ADA\x1b]0;OWNED\x07X LOVE", "HILL\x07VALLEY"},
    {"a cursor move and a line erase", "BOB\x1b[1;1H\x1b[KZ LEE\x7fX", "OAK\x1b[KTOWN"},
    {"backspaces over the name", "CYD\x08\x08\x08ROOT DEE", "ELM\x08\x08\x08RIDGE"},
    {"C0 controls and a NUL", "DIX\x01\x02\x00Y ORR"s, "PINE\x00\x0e"s + "COVE"},
    {"a tab", "FAY\tTAB ONE", "BAY\tSIDE"},
};

struct Reader {
  const char* inputKind;
  const char* file;
  std::string (*lines)(const Hostile&);
};

std::string callinfo(const Hostile& h) {
  std::vector<std::string> lines(30);
  lines[0] = h.name;
  lines[1] = "4";
  lines[2] = h.city;
  lines[3] = "50";
  lines[4] = "45";
  lines[5] = "COLOR";
  lines[6] = "SECRET";
  lines[9] = "08:00";
  lines[22] = "24";
  lines[27] = "REMOTE";
  lines[28] = "COM1";
  return crlfLines(lines);
}

std::string doorSys(const Hostile& h) {
  return crlfLines({"COM1:",    "19200",    "Y",      "1",  "Y", "Y", "Y", "Y",  "Y",  h.name, h.city,
                    "555-1111", "555-2222", "SECRET", "50", "0", "0", "0", "45", "GR", "24"});
}

std::string door32Sys(const Hostile& h) {
  return crlfLines({"2", "6", "38400", "Mystic", "1", h.name, "ALIAS", "50", "45", "1", "1"});
}

// The name given as the alias, with no real name.
std::string door32Alias(const Hostile& h) {
  return crlfLines({"2", "6", "38400", "Mystic", "1", "", h.name, "50", "45", "1", "1"});
}

const Reader kReaders[] = {
    {"/C", "CALLINFO.BBS", callinfo},
    {"/D", "DOOR.SYS", doorSys},
    {"/3", "DOOR32.SYS", door32Sys},
    {"/3", "DOOR32.SYS", door32Alias},
};

// Each control character of `text` with the characters on either side:
// none of these may stand in a file written.
std::vector<std::string> controlWindows(const std::string& text) {
  std::vector<std::string> windows;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 32 || byte == 127) windows.push_back(text.substr(i - 1, 3));
  }
  return windows;
}

bool containsNoCase(const std::string& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         }) != haystack.end();
}

TEST(HostileCallerText, EveryReaderIntoEveryWriterWritesBlanksForControlCharacters) {
  for (const Reader& reader : kReaders) {
    for (const Hostile& hostile : kHostile) {
      for (const char* doorType : {"0", "1", "2", "3", "4", "5", "6"}) {
        const std::string where =
            std::string(reader.file) + " " + reader.inputKind + ", " + hostile.what + ", door type " + doorType;
        ConverterTestRun run;
        run.dir.write("dropmend.cfg", crlfLines({"The Sample BBS", "Jane", "Sysop", "", "", "", "", ""}));
        run.dir.write(reader.file, reader.lines(hostile));
        std::filesystem::create_directory(run.dir.path() + "/out");
        EXPECT_EQ(run.test.run([&] { runConverter(run.test.pc, {doorType, "OUT", reader.inputKind}); }), 0) << where;
        int written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(run.dir.path() + "/out")) {
          const std::string name = entry.path().filename();
          const std::string bytes = run.dir.read("out/" + name);
          ++written;
          for (const std::string& window : controlWindows(hostile.name + " " + hostile.city)) {
            EXPECT_EQ(bytes.find(window), std::string::npos) << where << ": " << name;
          }
        }
        EXPECT_GT(written, 0) << where;
        // The caller is still there, the control characters turned to blanks.
        const std::string first = hostile.name.substr(0, 3);
        bool named = false;
        for (const auto& entry : std::filesystem::directory_iterator(run.dir.path() + "/out")) {
          named = named || containsNoCase(run.dir.read("out/" + entry.path().filename().string()), first + " ");
        }
        EXPECT_TRUE(named) << where << ": " << first << " and a blank";
      }
    }
  }
}

}  // namespace
}  // namespace dropmend
