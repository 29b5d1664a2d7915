// Door type 5: the one GTUSER.BBS line, against the golden files and for
// the fields that change its pieces.
#include <gtest/gtest.h>

#include "converter/writers/gtuser.h"
#include "converter/writers/writers.h"
#include "golden_file.h"
#include "writer_callers.h"

namespace dropmend {
namespace {

using testing::goldenLocalCaller;
using testing::goldenRemoteCaller;
using testing::WriterRun;

// Each test builds a caller record and either runs the writer through WriterRun and reads
// gtuser.bbs back, or asks gtUserLine for the line alone. The direct route suits checks of single
// pieces. The full run is needed for the golden bytes, the return code and the change the writer
// makes to the converter's own caller record. A run that comes to its end gives -2, and one that
// stops gives the DOS error.
TEST(GtUserGolden, RemoteAndLocalCallers) {
  struct Case {
    CallerRecord caller;
    const char* golden;
  };
  for (const Case& c :
       {Case{goldenRemoteCaller(), "gtuser_remote.bbs"}, Case{goldenLocalCaller(), "gtuser_local.bbs"}}) {
    WriterRun run(c.caller, "5");
    ASSERT_EQ(run.run([&] { writeGtUser(run.converter); }), -2);
    // No line end: the file is exactly the line.
    EXPECT_TRUE(golden::matchesText(run.output("gtuser.bbs"), c.golden)) << c.golden;
  }
}

TEST(GtUser, SecurityLevelKeepsItsFirstCharacterForTheRestOfTheRun) {
  struct Case {
    const char* level;
    const char* lineStart;
  };
  // Levels 20 and 255 both shrink to 2. An empty level leaves the line starting with the
  // separating space, so the pieces after it keep their places.
  for (const Case& c :
       {Case{"20", "2 JOHN DOE "}, Case{"255", "2 JOHN DOE "}, Case{"", " JOHN DOE "}, Case{"9", "9 JOHN DOE "}}) {
    CallerRecord caller = goldenRemoteCaller();
    caller.securityLevel = c.level;
    WriterRun run(caller, "5");
    run.run([&] { writeGtUser(run.converter); });
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with this text.
    EXPECT_EQ(run.output("gtuser.bbs").rfind(c.lineStart, 0), 0u) << c.level << ": " << run.output("gtuser.bbs");
    // The writer shortens the level in the converter's record itself, so code that runs after it
    // sees one character. Taking substr(0, 1) of an empty level is valid and stays empty.
    EXPECT_EQ(run.converter.caller.securityLevel, std::string(c.level).substr(0, 1));
  }
}

TEST(GtUser, ConnectionAndGraphicsPieces) {
  struct Case {
    const char* localRemote;
    const char* baudText;
    const char* graphicsMode;
    const char* middle;  // from the fixed text to the date
  };
  // A remote call writes the speed twice with a comma, and the comma stays when the speed is
  // empty. A local call has the word LOCAL in place of the pair, whatever the speed. The graphics
  // mode is compared with its case, so "color" gives NOANSI.
  for (const Case& c : {Case{"REMOT", "19200", "GR", " DR,DN,UP,PR,MS 19200,19200 ANSI  03-09-07"},
                        Case{"REMOT", "300", "NG", " DR,DN,UP,PR,MS 300,300 NOANSI  03-09-07"},
                        Case{"REMOT", "", "MONO", " DR,DN,UP,PR,MS , NOANSI  03-09-07"},
                        Case{"LOCAL", "38400", "COLOR", " DR,DN,UP,PR,MS LOCAL ANSI  03-09-07"},
                        Case{"REMOT", "2400", "color", " DR,DN,UP,PR,MS 2400,2400 NOANSI  03-09-07"}}) {
    CallerRecord caller = goldenRemoteCaller();
    caller.localRemote = c.localRemote;
    caller.baudText = c.baudText;
    caller.graphicsMode = c.graphicsMode;
    caller.todayMMDDYY = "03-09-07";
    EXPECT_NE(gtUserLine(caller).find(c.middle), std::string::npos) << gtUserLine(caller);
  }
}

TEST(GtUser, EmptyMinutesAndTimeAreEmptyPieces) {
  CallerRecord caller = goldenRemoteCaller();
  caller.minutesLeft = "";
  caller.logonTime = "";
  caller.todayMMDDYY = "03-09-07";
  const std::string line = gtUserLine(caller);
  // The tail is 8 + 2 + 4 + 1 = 15 characters. One empty piece leaves two spaces together after
  // the date, the other leaves the line ending in a space.
  EXPECT_EQ(line.substr(line.size() - 15), "03-09-07  3600 ");
}

TEST(GtUser, MissingOutputDirectoryStopsWithPathNotFound) {
  WriterRun run(goldenRemoteCaller(), "5");
  run.converter.commandLine.outputDir = "NOWHERE";
  EXPECT_EQ(run.run([&] { writeGtUser(run.converter); }), pc::kPathNotFound);
}

}  // namespace
}  // namespace dropmend
