/*
 * Test time moves in jumps: a wait calls the hook, serves the sources, then moves the clock to the
 * deadline. Ending the program through the exit chain throws, which unwinds to TestPc::run.
 * TempDir makes its directory at construction, and its destructor deletes it with its contents.
 */
#include "pc/testing/test_pc.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pc {

// A source added twice is still served once per pass.
void TestIdle::addSource(IdleSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TestIdle::removeSource(IdleSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void TestIdle::waitUntil(std::int64_t deadlineMs, bool wakeOnKey) {
  if (onWait) onWait(wakeOnKey);
  service();
  // Waiting for nothing but input: the test's sources were served, and the
  // clock stays where it is.
  if (deadlineMs == kNoDeadline) return;
  // Read after the sources ran, so time they moved counts: deadline 500 at 200 advances 300.
  const std::int64_t left = deadlineMs - clock_.monotonicMs();
  if (left > 0) clock_.advanceMs(left);
}

void TestIdle::service() {
  for (IdleSource* source : sources_) source->onReady(source->pollEvents());
}

TestPc::TestPc() {
  exits.setTerminator([](int code) { throw ProgramExit{code}; });
  pc.setMachine(machine);
  // Failure lines are kept for the test to read (pc.errors().reported()).
  pc.errors().setStderr([](std::string_view) {});
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/tumbla-test-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Receives a failed removal, which would otherwise throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pc
