#pragma once
// A call of the game with its player file in a temporary directory, for the
// tests of the player file and the top ten.

#include <string>

#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace tumbla::testing {

// A player file line built from the layout: name to column 24, date,
// five blanks, best game in three columns, two blanks, total, CR LF.
inline std::string playerLine(std::string name, const std::string& date, std::string best, const std::string& total) {
  name.resize(24, ' ');
  best.resize(3, ' ');
  return name + date + "     " + best + "  " + total + "\r\n";
}

struct RecordsFixture {
  RecordsFixture() {
    t.dos.setCurrentDirectory(dir.path());  // where tumbla.dat is
    call.term.info().speedText = "0 BA";
    callerIs("Ann", "Lee");
    todayIs(12, 22, 2026);
  }
  void callerIs(const std::string& first, const std::string& last) {
    call.term.info().callerFirstName = first;
    call.term.info().callerLastName = last;
  }
  void todayIs(int month, int day, int year) {
    t.clock.set(year, month, day, 14, 30);
    call.term.currentDateText();
  }
  void fileHolds(const std::string& bytes) const { dir.write("tumbla.dat", bytes); }
  std::string file() const { return dir.read("tumbla.dat"); }
  std::string text(int col, int row, int length) const { return t.console.screen().text(col, row, length); }
  std::uint8_t attr(int col, int row) const { return t.console.screen().at(row, col).attr; }

  pc::TempDir dir;
  std::string path = dir.file("tumbla.dat");
  pc::TestPc t;
  NoLink link;
  Call call{t.pc, link};
  Game game;
  Records records;
};

}  // namespace tumbla::testing
