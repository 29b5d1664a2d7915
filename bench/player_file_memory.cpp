// The player file's cost for a month of a million players: a child process
// runs the call's steps that touch the file (the start-up lookup, the
// top-ten screen, a finished game recorded), and its peak memory is set
// against the file's size. The target: under three times the file.
//
//   player_file_memory [players]     (1000000 by default)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/records/player_file.h"
#include "game/screens/screens.h"
#include "game/shell/shell.h"
#include "pc/testing/test_pc.h"

namespace {

void writeMonth(const std::string& path, long players) {
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  for (long i = 0; i < players; ++i) {
    tumbla::writeRecord(
        chunk, tumbla::makeRecord("Player " + std::to_string(i), "12-20-2026", 100 + i % 200, 999999 - i % 999999));
    if (chunk.size() > (1 << 20)) {
      out << chunk;
      chunk.clear();
    }
  }
  out << chunk;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The call's steps on the file, in a process of their own; returns its
// peak resident size in kilobytes.
long playInChild(const std::string& dir, bool report) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    pc::TestPc t;
    t.dos.setCurrentDirectory(dir);
    t.clock.set(2026, 12, 22, 12, 0);
    tumbla::NoLink link;
    tumbla::Call call(t.pc, link);
    call.term.info().speedText = "0 BA";
    call.term.info().callerFirstName = "Player";
    call.term.info().callerLastName = "500000";
    tumbla::Game game;
    tumbla::Records records;
    auto start = std::chrono::steady_clock::now();
    const std::string lookup = tumbla::lookUpPlayer(call.term, records);
    const double lookupSeconds = secondsSince(start);
    start = std::chrono::steady_clock::now();
    t.keys.type("\r");
    tumbla::showTopTen(call.term, records);
    const double topTenSeconds = secondsSince(start);
    game.card.grandTotal = 250;
    start = std::chrono::steady_clock::now();
    const std::string recorded = tumbla::recordGame(call.term, game.card, records);
    const double recordSeconds = secondsSince(start);
    if (report) {
      std::printf("  lookup %.3f s, top ten %.3f s, record %.3f s%s%s\n", lookupSeconds, topTenSeconds, recordSeconds,
                  lookup.empty() ? "" : ", lookup failed: ", lookup.c_str());
      if (!recorded.empty()) std::printf("  not recorded: %s\n", recorded.c_str());
    }
    std::fflush(stdout);
    ::_exit(lookup.empty() && recorded.empty() ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const long players = argc > 1 ? std::atol(argv[1]) : 1000000;
  pc::TempDir dir;
  const long emptyKb = playInChild(dir.path(), false);  // the process itself, no player file
  writeMonth(dir.file("tumbla.dat"), players);
  const auto bytes = static_cast<double>(std::filesystem::file_size(dir.file("tumbla.dat")));
  std::printf("player file: %ld records, %.1f MB\n", players, bytes / 1e6);
  const long peakKb = playInChild(dir.path(), true);
  const double ratio = peakKb * 1024.0 / bytes;
  std::printf("peak memory: %.1f MB (%.1f MB without a player file): %.2f times the file (target: under 3)\n",
              peakKb / 1024.0, emptyKb / 1024.0, ratio);
  return ratio < 3.0 ? 0 : 1;
}
