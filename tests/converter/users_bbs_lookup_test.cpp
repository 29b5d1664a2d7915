// Looking the caller up in USERS.BBS: which record is the caller, what a
// new caller gets, and how a missing, unreadable or cut file ends the run.
#include <cctype>
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "converter/writers/remote_access_users.h"
#include "converter/writers/writers.h"
#include "golden_file.h"
#include "pc/dos/exit_codes.h"
#include "user_file_records.h"
#include "writer_callers.h"

namespace dropmend {
namespace {

using testing::strangers;
using testing::UserFields;
using testing::userRecord;

// Writes no users.bbs of its own, so a test that skips userFile() runs the lookup against a
// missing file. The directory is "ra" on disk but "RA" in the configuration, so the lookup also
// depends on names being matched without regard to case.
struct LookupRun : testing::WriterRun {
  LookupRun() : WriterRun(testing::goldenRemoteCaller()) {
    std::filesystem::create_directory(dir.path() + "/ra");
    converter.config.userFilePath = "RA";
  }
  void userFile(const std::string& bytes) const { dir.write("ra/users.bbs", bytes); }
  // The lookup alone; the exit code when it ended the run.
  int lookUp(std::string_view fullName, UserLookupResult& result) {
    // The lambda assigns `result` when the lookup returns, and run() then gives -2. If the lookup
    // ends the run, `result` keeps what it held before, so the tests assert -2 before they look at
    // it.
    return run([&] { result = lookUpUser(converter, "RA", fullName); });
  }
};

TEST(UsersBbsLookup, FoundAsTheThirdRecordWith41Calls) {
  LookupRun run;
  run.userFile(golden::readFixture("users_three.bin"));
  UserLookupResult result;
  ASSERT_EQ(run.lookUp("JOHN DOE", result), -2);
  UserLookupResult expected;
  expected.credit = 500;
  expected.pending = 20;
  expected.messagesPosted = 7;
  expected.lastMessageRead = 123;
  // The 41 calls stored in the record plus the one now being made.
  expected.callCount = 42;
  expected.flags = {0x81, 0x02, 0x00, 0x40};
  expected.extendedRecord = 2;
  EXPECT_EQ(result, expected);
}

TEST(UsersBbsLookup, NotFoundInTwelveRecordsIsANewCaller) {
  LookupRun run;
  run.userFile(strangers(12));
  UserLookupResult result;
  ASSERT_EQ(run.lookUp("JOHN DOE", result), -2);
  // The other fields stay at their defaults. The strangers carry 7 calls, credit 99 and flags 1 to
  // 4, so anything left over from the last record read would break the comparison.
  UserLookupResult expected;
  expected.extendedRecord = 12;  // after the last record's 11
  EXPECT_EQ(result, expected);
}

TEST(UsersBbsLookup, FirstMatchWinsAndNamesAreCaseDistinct) {
  // Each record would leave its own trace: matching without regard to case would give 2 calls and
  // record 5, taking the last match 21 calls and record 7. The first exact match gives 10 + 1 = 11
  // calls and record 6.
  UserFields lower{.name = "john doe", .calls = 1, .extendedRecord = 5};
  UserFields first{.name = "JOHN DOE", .calls = 10, .credit = 1, .extendedRecord = 6};
  UserFields second{.name = "JOHN DOE", .calls = 20, .credit = 2, .extendedRecord = 7};
  LookupRun run;
  run.userFile(userRecord(lower) + userRecord(first) + userRecord(second));
  UserLookupResult result;
  ASSERT_EQ(run.lookUp("JOHN DOE", result), -2);
  EXPECT_EQ(result.callCount, 11);
  EXPECT_EQ(result.credit, 1);
  EXPECT_EQ(result.extendedRecord, 6);
}

TEST(UsersBbsLookup, CountersWrapAtSixteenBits) {
  LookupRun run;
  // One file serves both lookups. JOHN DOE's 0xFFFF calls plus one is 0x10000, which leaves 0 in
  // sixteen bits; NOBODY gets the last record's 0xFFFF plus one, which wraps to 0 in the same way.
  run.userFile(userRecord({.name = "JOHN DOE", .calls = 0xFFFF}) +
               userRecord({.name = "LAST", .extendedRecord = 0xFFFF}));
  UserLookupResult found;
  ASSERT_EQ(run.lookUp("JOHN DOE", found), -2);
  EXPECT_EQ(found.callCount, 0);
  UserLookupResult fresh;
  ASSERT_EQ(run.lookUp("NOBODY", fresh), -2);
  EXPECT_EQ(fresh.extendedRecord, 0);
}

TEST(UsersBbsLookup, LastNameCutByTheReaderIsNotFound) {
  // The BBS stores the whole name; the drop file's last name is cut to 15.
  LookupRun run;
  // The name looked up is a prefix of the stored one, and a prefix is no match. The caller is
  // therefore new: 0 calls rather than 3 + 1, and extended record 0 + 1 = 1.
  run.userFile(userRecord({.name = "JOHN SMITHERSON-WORTHINGTON", .calls = 3, .extendedRecord = 0}));
  UserLookupResult result;
  ASSERT_EQ(run.lookUp("JOHN SMITHERSON-WORT", result), -2);
  EXPECT_EQ(result.callCount, 0);
  EXPECT_EQ(result.extendedRecord, 1);
}

TEST(UsersBbsLookup, DamagedNameLengthReadsNoFurtherThanTheField) {
  const std::string name35 = "ABCDEFGHIJ KLMNOPQRSTUVWXYZ ABCDEFG";  // exactly 35
  ASSERT_EQ(name35.size(), 35u);
  UserRecordBytes record{};
  // The length byte claims 255 characters, but the name field holds 35, at offsets 1 to 35.
  // Trusting the byte would bring in the X at offset 36.
  record[0] = 0xFF;
  for (std::size_t i = 0; i < name35.size(); ++i) record[1 + i] = static_cast<std::uint8_t>(name35[i]);
  record[36] = 'X';  // the city's length byte: not part of the name
  EXPECT_EQ(userRecordName(record), name35);

  UserFileSearch search(name35);
  EXPECT_TRUE(search.take(record));

  LookupRun run;
  // A length of 200 is cut to 35, so the name read is JOHN DOE followed by 27 zero bytes. That
  // differs from the eight characters looked up, and the caller counts as new, with 0 calls
  // instead of 6.
  run.userFile(userRecord({.name = "JOHN DOE", .calls = 5, .nameLength = 200}));
  UserLookupResult result;
  ASSERT_EQ(run.lookUp("JOHN DOE", result), -2);
  EXPECT_EQ(result.callCount, 0) << "the 35 bytes of the field are the name, zeros included";
}

TEST(UsersBbsLookup, AnOpenThatFailsOnceIsTriedAgain) {
  LookupRun run;
  run.userFile(golden::readFixture("users_three.bin"));
  // Set after the file is in place, so that the lookup's own first open takes the failure. The 42
  // calls below can come only from a later open that succeeded.
  run.test.dos.failNext(pc::Dos::Op::open, pc::kAccessDenied);  // the BBS holds the file for a moment
  UserLookupResult result;
  ASSERT_EQ(run.lookUp("JOHN DOE", result), -2);
  EXPECT_EQ(result.callCount, 42);
}

struct StopCase {
  const char* what;
  std::string userFile;  // empty: not written
  bool asDirectory;      // users.bbs is a directory: it exists but cannot be read
  int exitCode;
};

class UsersBbsStop : public ::testing::TestWithParam<StopCase> {};

// DORINFO1.DEF is written for this caller; the EXITINFO.BBS of an earlier
// caller must not stay beside it (a door would take that caller's
// password, alias and flags).
TEST_P(UsersBbsStop, DorinfoWrittenButNoExitInfo) {
  const StopCase& c = GetParam();
  LookupRun run;
  run.dir.write("doors/DORINFO1.DEF", "the earlier caller's");
  run.dir.write("doors/EXITINFO.BBS", "the earlier caller's");
  if (c.asDirectory) std::filesystem::create_directory(run.dir.path() + "/ra/USERS.BBS");
  // An empty string already means that no file is written, so the word "empty" stands for a file
  // of zero bytes.
  if (!c.userFile.empty()) run.userFile(c.userFile == "empty" ? "" : c.userFile);
  EXPECT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), c.exitCode) << c.what;
  EXPECT_TRUE(run.hasOutput("dorinfo1.def")) << c.what;
  EXPECT_NE(run.output("dorinfo1.def"), "the earlier caller's") << c.what;
  EXPECT_FALSE(run.hasOutput("exitinfo.bbs")) << c.what;
  std::string reported = run.test.pc.errors().reported();
  // The path may be reported in a different case from the one on disk, and the temporary directory
  // may contain capitals, so both texts are lowered before the search.
  std::string named = run.dir.path() + "/ra/users.bbs";
  for (std::string* text : {&reported, &named}) {
    for (char& ch : *text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  EXPECT_NE(reported.find(named), std::string::npos) << reported;
}

// The caller JOHN DOE is not among the strangers, so the search goes on until it meets the damage.
// The cut file has 3 * 158 - 1 = 473 bytes: two whole records and 157 bytes of the third. An empty
// file also ends the run, rather than making the caller a new one.
INSTANTIATE_TEST_SUITE_P(Files, UsersBbsStop,
                         ::testing::Values(StopCase{"missing", "", false, pc::kExitNoInput},
                                           StopCase{"unreadable", "", true, pc::kExitNoInput},
                                           StopCase{"cut inside its last record", strangers(3).substr(0, 3 * 158 - 1),
                                                    false, pc::kReadPastEnd},
                                           StopCase{"shorter than one record", std::string(100, 'x'), false,
                                                    pc::kReadPastEnd},
                                           StopCase{"empty", "empty", false, pc::kReadPastEnd}));

// A read error in the third record: the line names the byte where reading
// stopped, and the earlier caller's EXITINFO.BBS goes as above.
TEST(UsersBbsStop, AReadErrorNamesTheByteWhereReadingStopped) {
  LookupRun run;
  run.dir.write("doors/EXITINFO.BBS", "the earlier caller's");
  run.userFile(strangers(5));
  // Two reads pass and the third fails after 50 bytes. With one 158-byte record to a read, that is
  // byte 2 * 158 + 50 = 366, the offset expected in the report.
  run.test.dos.failReadPartWay(50, pc::kReadFault, EIO, 2);
  EXPECT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), pc::kReadFault);
  EXPECT_FALSE(run.hasOutput("exitinfo.bbs"));
  const std::string reported = run.test.pc.errors().reported();
  EXPECT_NE(reported.find("users.bbs at byte " + std::to_string(2 * 158 + 50) + ": Input/output error"),
            std::string::npos)
      << reported;
}

TEST(UsersBbsStop, ErrorFourNamesThePathAndIsShownOnAClearedScreen) {
  LookupRun run;
  ASSERT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), pc::kExitNoInput);
  // The message is 73 characters long and must start in the top left corner, which it does if the
  // screen was cleared first.
  EXPECT_EQ(run.test.console.screen().text(1, 1, 73),
            "Error #4 - RA\\users.bbs bad or missing. Please check path in dropmend.cfg");
  // The low four bits of the attribute are the foreground colour; the mask leaves the background
  // out of the check.
  EXPECT_EQ(run.test.console.screen().at(1, 1).attr & 0x0F, 15) << "in white";
  EXPECT_FALSE(run.test.speaker.tones.empty()) << "with a beep";
}

TEST(UsersBbsLookup, NoUserFilePathMeansNoLookup) {
  testing::WriterRun run(testing::goldenRemoteCaller());
  run.converter.config.userFilePath = "";
  ASSERT_EQ(run.run([&] { writeRemoteAccessFiles(run.converter); }), -2);
  const std::string exitInfo = run.output("exitinfo.bbs");
  ASSERT_EQ(exitInfo.size(), 1493u);
  // The user record starts at byte 241 of EXITINFO.BBS, so the offsets added here are those of
  // USERS.BBS. Twelve bytes from 120 cover the four flags and four two-byte words: credit,
  // pending, messages posted and last message read.
  EXPECT_EQ(exitInfo.substr(241 + 120, 12), std::string(12, '\0')) << "flags and counters";
  EXPECT_EQ(exitInfo.substr(241 + 134, 2), std::string(2, '\0')) << "calls";
  EXPECT_EQ(exitInfo.substr(241 + 153, 2), std::string(2, '\0')) << "extended record";
  EXPECT_EQ(exitInfo.substr(445, 2), std::string(2, '\0')) << "record number";
}

}  // namespace
}  // namespace dropmend
