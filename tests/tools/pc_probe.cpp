// A program that sits at an empty keyboard, as a door at its menu does, so
// that tests can end it from outside. Its exit procedure leaves a mark in
// the file named by its first argument. The key c makes it raise SIGSEGV,
// s makes it really write through a null pointer, t makes it throw an
// exception nobody catches; q ends it.
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "pc/host/host_pc.h"

// A real fault, not one the undefined-behaviour sanitizer stops first: the
// probe must die by SIGSEGV in the sanitizer build as well.
__attribute__((no_sanitize("undefined"), noinline)) static void storeThroughNull() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

int main(int argc, char** argv) {
  std::string error;
  auto host = pc::HostPc::start(error, "pc_probe");
  if (!host) {
    std::fprintf(stderr, "pc_probe: %s\n", error.c_str());
    return 2;
  }
  pc::Pc& pc = host->pc();
  const std::string mark = argc > 1 ? argv[1] : "";
  pc.exits().add([mark] {
    if (std::FILE* f = std::fopen(mark.c_str(), "w")) {
      std::fputs("exit procedures ran\n", f);
      std::fclose(f);
    }
  });
  pc.console().write("\x1b[2J\x1b[1;1Hprobe ready");
  pc.console().flush();
  std::printf("%s", "");
  for (;;) {
    if (!pc.keyboard().keyWaiting()) continue;
    switch (pc.keyboard().readKey()) {
      case 'q':
        pc.exit(0);
      case 'c':
        std::raise(SIGSEGV);
        break;
      case 's':
        storeThroughNull();
        break;
      case 't':
        throw std::runtime_error("nobody catches this");
      default:
        break;
    }
  }
}
