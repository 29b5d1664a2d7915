#pragma once
// Golden files for the writers: binary ones beside a hand-written annotated
// dump (NAME.hex: "offset: bytes | field" rows), text ones as they are.
// A comparison names the first differing offset and its field, or the
// first differing line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace golden {

struct Row {
  std::size_t offset;
  std::string field;
};

struct Dump {
  std::string bytes;
  std::vector<Row> rows;
  std::string error;  // a slip in the dump itself: row offset, unreadable token
  std::string fieldAt(std::size_t offset) const;
};

// Fixture file paths under tests/fixtures/converter.
std::string fixturePath(const std::string& name);
std::string readFixture(const std::string& name);
Dump readDump(const std::string& hexName);

// Compares `actual` with NAME.bin, naming fields from NAME.hex.
::testing::AssertionResult matchesBinary(const std::string& actual, const std::string& baseName);
// Compares `actual` with the text golden file, line by line.
::testing::AssertionResult matchesText(const std::string& actual, const std::string& fileName);

}  // namespace golden
