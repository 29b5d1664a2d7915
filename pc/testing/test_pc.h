#pragma once
// The PC for tests: a settable clock that delays move instead of waiting,
// scripted keys, a screen to read cell by cell, recorded tones, an exit
// chain whose end throws ProgramExit, and files in a temporary directory.

#include <functional>
#include <string>

#include "pc/machine/machine.h"
#include "pc/pc.h"
#include "pc/testing/scripted_keyboard.h"

namespace pc {

// Waiting on the test PC moves the test clock to the deadline at once.
class TestIdle final : public Idle {
 public:
  explicit TestIdle(TestClock& clock) : clock_(clock) {}
  void addSource(IdleSource* source) override;
  void removeSource(IdleSource* source) override;
  void waitUntil(std::int64_t deadlineMs, bool wakeOnKey = true) override;
  void service() override;

  // Called at each wait, before the clock moves: a test can look at the
  // screen in the middle of a pause (a warning shown for two seconds).
  std::function<void(bool wakeOnKey)> onWait;

 private:
  TestClock& clock_;
  std::vector<IdleSource*> sources_;
};

struct TestPc {
  TestPc();
  TestClock clock;
  TestIdle idle{clock};
  ScriptedKeyboard keys{clock, idle};
  Console console;
  Dos dos;
  RecordingSpeaker speaker;
  ExitChain exits;
  Pc pc{clock, keys, console, dos, speaker, exits, idle};
  Machine machine{clock, idle};  // COM ports with nothing on the line until a test attaches a link

  // Runs `program` until it ends through the exit chain; returns the exit
  // code, or -1 when the key script ran out first.
  template <typename Program>
  int run(Program&& program) {
    try {
      program();
    } catch (const ProgramExit& e) {
      return e.code;
    } catch (const ScriptEnded&) {
      return -1;
    }
    return -2;  // the program returned without ending
  }

  // The screen as text, for a failing test's message.
  std::string dump() const { return console.screen().dump(); }
};

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;  // empty when missing

 private:
  std::string path_;
};

}  // namespace pc
