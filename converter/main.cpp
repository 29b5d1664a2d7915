// dropmend: the drop-file converter.
#include <cstdio>
#include <string>
#include <vector>

#include "converter/run_converter.h"
#include "pc/host/host_pc.h"

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<pc::HostPc> host = pc::HostPc::start(error, "dropmend");
  if (!host) {
    std::fprintf(stderr, "dropmend: %s\n", error.c_str());
    return 1;
  }
  // The configuration, the drop file and every relative output directory
  // are found from the directory the converter was started in.
  host->pc().dos().setCurrentDirectory(pc::workingDirectory());
  const std::vector<std::string> params(argv + 1, argv + argc);
  dropmend::runConverter(host->pc(), params);
}
