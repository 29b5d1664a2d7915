#pragma once
// The converter on the test PC: a temporary directory taken as the current
// directory, the clock fixed at 9 March 2007, 08:05, and the two sample
// callers the golden files were written for.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converter/converter.h"
#include "pc/testing/test_pc.h"

namespace dropmend::testing {

struct ConverterTestRun {
  ConverterTestRun() {
    test.clock.set(2007, 3, 9, 8, 5, 30);
    test.dos.setCurrentDirectory(dir.path());
    converter.commandLine.outputDir = dir.path();
  }

  // Runs a reader, a writer or the whole program until it ends or returns;
  // the exit code, or -2 when it returned. A writer that returns has its
  // files put in place, as the whole program does after the writer.
  template <typename Step>
  int run(Step&& step) {
    const int code = test.run(std::forward<Step>(step));
    if (code == -2) converter.outputs.commit();
    return code;
  }

  // The names in the directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string screenText(int col, int row, int length) const { return test.console.screen().text(col, row, length); }

  pc::TestPc test;
  pc::TempDir dir;
  Converter converter{test.pc};
};

// Text lines, each ended by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURES) + "/converter/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Byte for byte; on a difference names the first differing offset and line.
inline ::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t offset = 0;
  while (offset < actual.size() && offset < expected.size() && actual[offset] == expected[offset]) ++offset;
  const std::size_t lineStart = expected.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t from = lineStart == std::string::npos || offset == 0 ? 0 : lineStart + 1;
  const auto lineAt = [from](const std::string& text) {
    if (from >= text.size()) return std::string("(end of file)");
    return text.substr(from, text.find('\r', from) - from);
  };
  const auto line = 1 + std::count(expected.begin(), expected.begin() + static_cast<long>(from), '\n');
  return ::testing::AssertionFailure() << "first difference at offset " << offset << ", line " << line
                                       << ": expected \"" << lineAt(expected) << "\", got \"" << lineAt(actual)
                                       << "\" (sizes " << expected.size() << " and " << actual.size() << ")";
}

// The callers of the golden files.
inline CallerRecord remoteCaller() {
  CallerRecord caller;
  caller.firstName = "JOHN";
  caller.lastName = "Q PUBLIC";
  caller.baudText = "19200";
  caller.city = "SPRINGFIELD, IL";
  caller.securityLevel = "50";
  caller.minutesLeft = "45";
  caller.graphicsMode = "GR";
  caller.password = "SECRET";
  caller.logonTime = "07:59";
  caller.dataPhone = "217-555-2222";
  caller.homePhone = "217-555-1111";
  caller.pageLength = "24";
  caller.localRemote = "REMOT";
  caller.comPort = "COM2";
  return caller;
}

inline CallerRecord localCaller() {
  CallerRecord caller;
  caller.firstName = "MARY";
  caller.lastName = "ANN SMITH-JONES";
  caller.baudText = "38400";
  caller.city = "Anytown";
  caller.securityLevel = "100";
  caller.minutesLeft = "60";
  caller.graphicsMode = "NG";
  caller.password = "LETMEIN";
  caller.dataPhone = "555-0199";
  caller.homePhone = "555-0100";
  caller.pageLength = "23";
  caller.localRemote = "LOCAL";
  caller.comPort = "COM0";
  return caller;
}

}  // namespace dropmend::testing
