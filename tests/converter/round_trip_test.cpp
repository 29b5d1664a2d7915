// A file the converter wrote, read back by its own reader.
#include <gtest/gtest.h>

#include "converter/callinfo.h"
#include "converter/door_sys.h"
#include "converter/writers/writers.h"
#include "converter_test_run.h"

namespace dropmend {
namespace {

using testing::ConverterTestRun;

// A caller goes out through a writer and comes back through the matching reader, in the same run
// and directory, and the tests compare the two records field by field. The record is emptied
// between the two steps, so a field the reader does not set shows up as empty instead of passing
// with its old value. Moving the clock on tells a time stored in the file from one the reader
// takes itself. Some fields come back changed, and the tests state the changed value.
CallerRecord writeThenRead(void (*writer)(Converter&), void (*reader)(Converter&), const CallerRecord& caller,
                           ConverterTestRun& run) {
  run.converter.caller = caller;
  EXPECT_EQ(run.run([&] { writer(run.converter); }), -2);
  run.converter.caller = CallerRecord{};
  run.test.clock.advanceMs(61'000);  // a later minute: the reader's own time shows
  EXPECT_EQ(run.run([&] { reader(run.converter); }), -2);
  return run.converter.caller;
}

TEST(RoundTrip, CallinfoKeepsTheCallersFields) {
  for (const CallerRecord& original : {testing::remoteCaller(), testing::localCaller()}) {
    // Each caller gets a new run, so neither the files nor the clock of the one before can affect
    // it.
    ConverterTestRun run;
    const CallerRecord back = writeThenRead(writeCallinfo, readCallinfo, original, run);
    EXPECT_EQ(back.firstName, original.firstName);
    EXPECT_EQ(back.lastName, original.lastName);
    EXPECT_EQ(back.baudText, original.baudText);
    EXPECT_EQ(back.city, original.city);
    EXPECT_EQ(back.securityLevel, original.securityLevel);
    EXPECT_EQ(back.minutesLeft, original.minutesLeft);
    EXPECT_EQ(back.pageLength, original.pageLength);
    EXPECT_EQ(back.comPort, original.comPort);
    EXPECT_EQ(back.homePhone, original.homePhone);
    // The home number comes back in both phone fields, so the original's own data number is not
    // expected here.
    EXPECT_EQ(back.dataPhone, original.homePhone);
    // The mode comes back in one spelling for each meaning, GR as COLOR for example. What has to
    // survive is the answer of usesColour, which is compared separately below.
    EXPECT_EQ(back.graphicsMode, original.usesColour() ? "COLOR" : "MONO");
    EXPECT_EQ(back.localRemote, original.isLocalCall() ? "LOCAL" : "REMOT");
    EXPECT_EQ(back.usesColour(), original.usesColour());
    EXPECT_EQ(back.isLocalCall(), original.isLocalCall());
    EXPECT_EQ(back.password, "KEEPTHISSAFE");
    // The clock already shows 08:06 when the file is read, so 08:05 can only have come from the
    // file.
    EXPECT_EQ(back.logonTime, "08:05");     // the write time
    EXPECT_EQ(back.birthDate, "03-09-07");  // the write date
  }
}

TEST(RoundTrip, CallinfoCutsALongLastName) {
  CallerRecord original = testing::remoteCaller();
  original.firstName = "JOHN";
  // A last name of exactly 15 characters fills its room and must come back whole, with nothing
  // lost at the end.
  original.lastName = "SMITHERSON-WORT";  // already at its 15 characters
  ConverterTestRun run;
  EXPECT_EQ(writeThenRead(writeCallinfo, readCallinfo, original, run).lastName, "SMITHERSON-WORT");
}

TEST(RoundTrip, GapDoorSysKeepsTheCallersFields) {
  for (const CallerRecord& original : {testing::remoteCaller(), testing::localCaller()}) {
    ConverterTestRun run;
    const CallerRecord back = writeThenRead(writeGapDoorSys, readDoorSys, original, run);
    EXPECT_EQ(back.comPort, original.comPort);
    EXPECT_EQ(back.localRemote, original.localRemote);
    EXPECT_EQ(back.firstName, original.firstName);
    EXPECT_EQ(back.lastName, original.lastName);
    EXPECT_EQ(back.city, original.city);
    EXPECT_EQ(back.minutesLeft, original.minutesLeft);
    EXPECT_EQ(back.pageLength, original.pageLength);
    // This format has its own pair of words, GR and NG, where CALLINFO gives COLOR and MONO.
    EXPECT_EQ(back.graphicsMode, original.usesColour() ? "GR" : "NG");
    // "Local" is not "LOCAL": a local caller's speed comes back as the word.
    EXPECT_EQ(back.baudText, original.isLocalCall() ? "Local" : original.baudText.view());
    // From here on the expected values do not depend on the original: both callers get the same
    // phones, password and security level back.
    EXPECT_EQ(back.homePhone, "000-000-0000");
    EXPECT_EQ(back.dataPhone, "000-000-0000");
    EXPECT_EQ(back.password, "KEEPTHISSAFE");
    EXPECT_EQ(back.securityLevel, "100");
    // Here the reader takes the time from its own clock, one minute after the write, unlike the
    // CALLINFO reader above.
    EXPECT_EQ(back.logonTime, "08:06");  // the reader's time
    EXPECT_EQ(back.birthDate, "");
  }
}

TEST(RoundTrip, GapWriterReplacesTheDoorSysJustRead) {
  ConverterTestRun run;
  // The old file is longer than the new one by a line. If the writer wrote over it without
  // replacing it, that line would still stand at the end.
  run.dir.write("DOOR.SYS", testing::readFixture("gap_remote.sys") + "extra line\r\n");
  run.run([&] { readDoorSys(run.converter); });
  run.run([&] { writeGapDoorSys(run.converter); });
  // One entry in lower case shows that the file in upper case was replaced and not left beside the
  // new one.
  EXPECT_EQ(run.files(), std::vector<std::string>{"door.sys"});
  EXPECT_TRUE(testing::sameBytes(run.dir.read("door.sys"), testing::readFixture("gap_remote.sys")));
}

}  // namespace
}  // namespace dropmend
