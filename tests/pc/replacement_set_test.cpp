// A set of files replaced together: the whole old set, the whole new set,
// or none of it, also when the program stops half-way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "pc/dos/replacement_set.h"
#include "pc/testing/child_wait.h"
#include "pc/testing/test_pc.h"

namespace pc {
namespace {

constexpr const char* kJournal = "set.jnl";

std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

TEST(ReplacementSet, AFailureWhileWritingLeavesTheWholeOldSet) {
  for (const Dos::Op op : {Dos::Op::create, Dos::Op::write}) {
    TempDir dir;
    Dos dos;
    dir.write("one.def", "old one");
    dir.write("two.bbs", "old two");
    ReplacementSet set(dos, kJournal);
    EXPECT_EQ(set.add(dir.path() + "\\one.def", "new one"), kDosOk);
    dos.failNext(op, kWriteFailed, ENOSPC);
    EXPECT_EQ(set.add(dir.path() + "\\two.bbs", "new two"), kWriteFailed);
    EXPECT_EQ(set.commit(), kWriteFailed);
    EXPECT_EQ(dir.read("one.def"), "old one");
    EXPECT_EQ(dir.read("two.bbs"), "old two");
    EXPECT_EQ(namesIn(dir), (Names{"one.def", "two.bbs"}));
  }
}

TEST(ReplacementSet, PutsEveryFileInPlaceAndDropsTheFilesItDoesNotWrite) {
  TempDir dir;
  Dos dos;
  dir.write("ONE.DEF", "old one");
  dir.write("Three.bbs", "old three");
  ReplacementSet set(dos, kJournal);
  ASSERT_EQ(set.add(dir.path() + "\\One.def", "new one"), kDosOk);
  ASSERT_EQ(set.add(dir.path() + "\\Two.bbs", "new two"), kDosOk);
  set.drop(dir.path() + "\\THREE.BBS");
  EXPECT_EQ(dir.read("ONE.DEF"), "old one") << "nothing is in place before the commit";
  ASSERT_EQ(set.commit(), kDosOk);
  EXPECT_EQ(dir.read("one.def"), "new one");
  EXPECT_EQ(dir.read("two.bbs"), "new two");
  EXPECT_EQ(namesIn(dir), (Names{"one.def", "two.bbs"})) << "no old spelling, no journal";
}

// The journal is created and written first, then the set's files go in,
// the first one added last. Whichever step fails, no old file stands
// beside a new one.
TEST(ReplacementSet, AFailureWhileTheSetGoesInLeavesTheOldSetOrNoneOfIt) {
  struct Case {
    Dos::Op op;
    int before;
    Names left;
  } cases[] = {
      {Dos::Op::create, 0, {"TWO.BBS", "one.def"}},  // the journal: the old set is untouched
      {Dos::Op::write, 0, {"TWO.BBS", "one.def"}},
      {Dos::Op::rename, 0, {}},  // two.bbs: the old files are gone already
      {Dos::Op::rename, 1, {}},  // one.def: two.bbs was in and is taken out again
  };
  for (const Case& c : cases) {
    TempDir dir;
    Dos dos;
    dir.write("one.def", "old one");
    dir.write("TWO.BBS", "old two");
    ReplacementSet set(dos, kJournal);
    ASSERT_EQ(set.add(dir.path() + "\\one.def", "new one"), kDosOk);
    ASSERT_EQ(set.add(dir.path() + "\\two.bbs", "new two"), kDosOk);
    dos.failNext(c.op, kAccessDenied, EACCES, c.before);
    EXPECT_EQ(set.commit(), kAccessDenied) << c.before;
    EXPECT_EQ(dos.lastReason(), "Permission denied");
    EXPECT_EQ(namesIn(dir), c.left) << c.before;
  }
}

// A set of one file goes in by renames alone: over an old spelling of its
// name first, so that one whole file stands under the name throughout,
// and no other spelling is left.
TEST(ReplacementSet, ASetOfOneFileTakesTheOldFilesPlace) {
  struct Case {
    Names before;
    bool renameFails;
    Names after;
  } cases[] = {
      {{}, false, {"door.sys"}},
      {{"DOOR.SYS"}, false, {"door.sys"}},
      {{"DOOR.SYS", "Door.Sys"}, false, {"door.sys"}},
      {{"DOOR.SYS", "door.sys"}, false, {"door.sys"}},
      {{"DOOR.SYS"}, true, {"DOOR.SYS"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Dos dos;
    for (const std::string& name : c.before) dir.write(name, "old " + name);
    ReplacementSet set(dos, kJournal);
    ASSERT_EQ(set.recover(dir.path() + "\\"), kDosOk);
    ASSERT_EQ(set.add(dir.path() + "\\Door.sys", "new door.sys"), kDosOk);
    if (c.renameFails) dos.failNext(Dos::Op::rename, kAccessDenied, EACCES);
    EXPECT_EQ(set.commit(), c.renameFails ? kAccessDenied : kDosOk) << c.before.size();
    EXPECT_EQ(namesIn(dir), c.after) << c.before.size();
    EXPECT_EQ(dir.read(c.after.front()), c.renameFails ? "old DOOR.SYS" : "new door.sys") << c.before.size();
  }
}

// The journal's name taken after the lock's recovery (a link to another
// file): the set does not go in, nothing is written through the link, and
// the old set stays.
TEST(ReplacementSet, AJournalNameTakenByALinkIsNotFollowed) {
  TempDir dir;
  Dos dos;
  dir.write("one.def", "old one");
  dir.write("two.bbs", "old two");
  dir.write("elsewhere.txt", "a sysop's file");
  ReplacementSet set(dos, kJournal);
  ASSERT_EQ(set.recover(dir.path() + "\\"), kDosOk);
  ASSERT_EQ(::symlink(dir.file("elsewhere.txt").c_str(), dir.file(kJournal).c_str()), 0);
  ASSERT_EQ(set.add(dir.path() + "\\one.def", "new one"), kDosOk);
  ASSERT_EQ(set.add(dir.path() + "\\two.bbs", "new two"), kDosOk);
  EXPECT_NE(set.commit(), kDosOk);
  EXPECT_EQ(dir.read("elsewhere.txt"), "a sysop's file");
  EXPECT_EQ(dir.read("one.def"), "old one");
  EXPECT_EQ(dir.read("two.bbs"), "old two");
  EXPECT_EQ(namesIn(dir), (Names{"elsewhere.txt", "one.def", kJournal, "two.bbs"}));
}

// What a program stopped after its journal stood left: the next one to
// take the lock puts the rest of the set in place, whatever step the
// stopped one had reached. (A journal without checks of its new files, as
// a writer that flushed them before its journal wrote it.)
TEST(ReplacementSet, TheNextProgramFinishesAStoppedSet) {
  struct Case {
    const char* name;
    Names before;  // beside the journal and what it names
  } cases[] = {
      {"no old file gone yet", {"one.def", "two.bbs"}},
      {"the first one gone", {"two.bbs"}},
      {"every old file gone", {}},
      {"the second new one in", {"two.bbs=new"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Dos dos;
    for (const std::string& name : c.before) {
      const bool fresh = name.ends_with("=new");
      const std::string file = name.substr(0, name.find('='));
      dir.write(file, fresh ? "new " + file : "old " + file);
    }
    if (std::find(c.before.begin(), c.before.end(), "two.bbs=new") == c.before.end()) {
      dir.write("two.bbs.new-99999999-0", "new two.bbs");
    }
    dir.write("one.def.new-99999999-0", "new one.def");
    dir.write("THREE.BBS", "old three");
    dir.write(kJournal,
              "replacement set\none.def.new-99999999-0\tone.def\ntwo.bbs.new-99999999-0\ttwo.bbs\n-\tthree.bbs\nend\n");
    ReplacementSet set(dos, kJournal);
    bool finished = false;
    ASSERT_EQ(set.recover(dir.path() + "\\", &finished), kDosOk) << c.name;
    EXPECT_TRUE(finished) << c.name;
    EXPECT_EQ(namesIn(dir), (Names{"one.def", "two.bbs"})) << c.name;
    EXPECT_EQ(dir.read("one.def"), "new one.def") << c.name;
    EXPECT_EQ(dir.read("two.bbs"), "new two.bbs") << c.name;
  }
}

// The journal's check of a new file: its size and the 64-bit FNV-1a sum
// of its bytes, in hex.
std::string checkOf(std::string_view bytes) {
  std::uint64_t sum = 14695981039346656037u;
  for (const unsigned char c : bytes) sum = (sum ^ c) * 1099511628211u;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
  return std::to_string(bytes.size()) + "\t" + hex;
}

// A journal whose new files do not all hold what it says, beside their
// old ones or in their places, was caught by a power cut before its flush
// was over: it never stood, and the old set stays whole.
TEST(ReplacementSet, TheNextProgramFinishesOnlyASetWhoseNewFilesAreWhole) {
  struct Case {
    const char* name;
    Names before;  // beside the journal: "=new" the new bytes, "=short" fewer
    bool finishes;
  } cases[] = {
      {"both new files beside the old ones", {"one.def", "two.bbs", "one.def.new", "two.bbs.new"}, true},
      {"the second one in its place", {"one.def", "two.bbs=new", "one.def.new"}, true},
      {"the whole set in place: a journal a power cut brought back", {"one.def=new", "two.bbs=new"}, true},
      {"the first new file short", {"one.def", "two.bbs", "one.def.new=short", "two.bbs.new"}, false},
      {"the second new file missing", {"one.def", "two.bbs", "one.def.new"}, false},
      {"the second one's place holding another file", {"one.def", "two.bbs=short", "one.def.new"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Dos dos;
    for (const std::string& entry : c.before) {
      const std::string name = entry.substr(0, entry.find('='));
      const std::string target = name.substr(0, name.find(".new"));
      const std::string mark = entry.find('=') == std::string::npos ? "" : entry.substr(entry.find('=') + 1);
      const bool fresh = name.ends_with(".new") ? mark != "short" : mark == "new";
      std::string bytes = fresh ? "new " + target : "old " + target;
      if (mark == "short") bytes.pop_back();
      dir.write(name.ends_with(".new") ? name + "-99999999-0" : name, bytes);
    }
    dir.write("THREE.BBS", "old three");
    dir.write(kJournal, "replacement set\none.def.new-99999999-0\tone.def\t" + checkOf("new one.def") +
                            "\ntwo.bbs.new-99999999-0\ttwo.bbs\t" + checkOf("new two.bbs") + "\n-\tthree.bbs\nend\n");
    ReplacementSet set(dos, kJournal);
    bool finished = !c.finishes;
    ASSERT_EQ(set.recover(dir.path() + "\\", &finished), kDosOk) << c.name;
    EXPECT_EQ(finished, c.finishes) << c.name;
    if (c.finishes) {
      EXPECT_EQ(namesIn(dir), (Names{"one.def", "two.bbs"})) << c.name;
      EXPECT_EQ(dir.read("one.def"), "new one.def") << c.name;
      EXPECT_EQ(dir.read("two.bbs"), "new two.bbs") << c.name;
    } else {
      EXPECT_EQ(namesIn(dir), (Names{"THREE.BBS", "one.def", "two.bbs"})) << c.name << ": the old set, and no leftover";
      EXPECT_EQ(dir.read("one.def"), "old one.def") << c.name;
      EXPECT_EQ(dir.read("THREE.BBS"), "old three") << c.name;
    }
  }
}

// A journal this code did not write names nothing it may touch: it goes,
// and every file stays.
TEST(ReplacementSet, AStrangeJournalTouchesNothing) {
  const char* journals[] = {
      "replacement set\n../one.def.new-1-0\tone.def\nend\n",
      "replacement set\nkeep.txt\tone.def\nend\n",
      "replacement set\none.def.new-1-0\t../one.def\nend\n",
      "replacement set\n-\tkeep.txt\n",  // no end: never written whole by us
      "something else\n-\tkeep.txt\nend\n",
      "",
  };
  for (const char* journal : journals) {
    TempDir dir;
    Dos dos;
    dir.write("one.def", "old one");
    dir.write("keep.txt", "a sysop's file");
    dir.write("one.def.new-1-0", "stray");
    dir.write(kJournal, journal);
    ReplacementSet set(dos, kJournal);
    bool finished = true;
    EXPECT_EQ(set.recover(dir.path() + "\\", &finished), kDosOk) << journal;
    EXPECT_FALSE(finished);
    EXPECT_EQ(namesIn(dir), (Names{"keep.txt", "one.def", "one.def.new-1-0"})) << journal;
    EXPECT_EQ(dir.read("one.def"), "old one");
  }
}

// Two programs writing sets into one directory at once take turns: the
// directory ends with one program's whole set.
TEST(ReplacementSet, TwoProgramsAtOnceLeaveOneWholeSet) {
  TempDir dir;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < 8; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }
      Dos dos;
      ReplacementSet set(dos, kJournal);
      int error = set.recover(dir.path() + "\\");
      const std::string mine = "writer " + std::to_string(w);
      for (const char* name : {"one.def", "two.bbs", "three.dat"}) {
        if (error == kDosOk) error = set.add(dir.path() + "\\" + name, mine);
      }
      if (error == kDosOk) error = set.commit();
      ::_exit(error == kDosOk ? 0 : 1);
    }
    writers.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_TRUE(waitForChild(pid, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(namesIn(dir), (Names{"one.def", "three.dat", "two.bbs"}));
  EXPECT_EQ(dir.read("two.bbs"), dir.read("one.def"));
  EXPECT_EQ(dir.read("three.dat"), dir.read("one.def"));
}

}  // namespace
}  // namespace pc
