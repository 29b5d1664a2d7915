// The bulletin command: reads the month's table as the game does, writes
// the bulletin in one step (a web server never serves half a page).
#include "game/shell/bulletin_command.h"

#include <cstdio>

#include "game/records/bulletin.h"
#include "game/records/records.h"
#include "pc/dos/file_replace.h"
#include "pc/dos/host_path.h"
#include "pc/host/system_log.h"

namespace tumbla {

namespace {

// The exit codes of the door's scheme.
constexpr int kExitOk = 0, kExitUsage = 64, kExitNoInput = 66, kExitCannotCreate = 73;

const char* reasonOf(int dosError) {
  switch (dosError) {
    case pc::kFileNotFound:
      return "file not found";
    case pc::kPathNotFound:
      return "path not found";
    case pc::kAccessDenied:
      return "access denied";
    case pc::kReadPastEnd:
      return "read failed";
    default:
      return "write failed";
  }
}

std::string fullPath(const std::string& path) { return pc::absoluteHostPath(path); }

// A failure's line, on stderr and in the system log (a bulletin made from
// cron has no terminal to show it on).
void tell(const std::string& failure) {
  std::fprintf(stderr, "tumbla: %s\n", failure.c_str());
  pc::sendToSystemLog("tumbla", failure);
}

}  // namespace

int runBulletin(const std::vector<std::string>& params) {
  const auto form = params.size() == 3 ? bulletinForm(params[1]) : std::nullopt;
  if (!form) {
    std::fprintf(stderr,
                 "usage: tumbla --bulletin ans|txt|html FILE\n"
                 "  writes this month's top ten from tumbla.dat in the current directory into FILE"
                 " (- for standard output)\n");
    return kExitUsage;
  }
  const std::string playerFile = Records{}.playerFile;
  // Like the game, the command finds its files from where it was started.
  const std::string here = pc::workingDirectory();
  pc::Dos dos;
  dos.setCurrentDirectory(here);
  pc::HostClock clock;
  TopTenTable top;
  if (const int error = readTopTen(dos, clock, playerFile, top)) {
    tell("cannot read the player file " + fullPath(playerFile) + ": " + reasonOf(error));
    return kExitNoInput;
  }
  const std::string bytes = bulletin(*form, top);
  const std::string& out = params[2];
  if (out == "-") {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0
               ? kExitOk
               : kExitCannotCreate;
  }
  // The sysop names the bulletin's file: it is created exactly so named.
  pc::Dos named(pc::NameCase::asis);
  named.setCurrentDirectory(here);
  if (const int error = pc::replaceFile(named, out, bytes)) {
    tell("cannot write the bulletin " + fullPath(out) + ": " + reasonOf(error));
    return kExitCannotCreate;
  }
  return kExitOk;
}

}  // namespace tumbla
