// dropmend: the drop-file converter.
#include <cstdio>
#include <string>
#include <vector>

#include "converter/help_text.h"
#include "converter/run_converter.h"
#include "pc/host/build_info.h"
#include "pc/host/host_pc.h"

int main(int argc, char** argv) {
  const std::vector<std::string> params(argv + 1, argv + argc);
  if (params.size() == 1 && (params[0] == "--help" || params[0] == "--version")) {
    const std::string text = params[0] == "--help" ? dropmend::helpText() : pc::versionText("dropmend");
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::string error;
  std::unique_ptr<pc::HostPc> host = pc::HostPc::start(error, "dropmend");
  if (!host) return pc::reportFailedStart("dropmend", "dropmend-error.log", error);
  // The configuration, the drop file and every relative output directory
  // are found from the directory the converter was started in.
  host->pc().dos().setCurrentDirectory(pc::workingDirectory());
  dropmend::runConverter(host->pc(), params);
}
