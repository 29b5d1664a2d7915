// The league commands, run by the sysop or by cron in the door directory.
#include "game/shell/league_command.h"

#include <cstdio>

#include "game/league/league_keys.h"
#include "game/records/bulletin.h"
#include "game/records/records.h"
#include "game/screens/screens.h"
#include "game/shell/league_shell.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_codes.h"
#include "pc/dos/file_replace.h"
#include "pc/dos/host_path.h"
#include "pc/host/system_log.h"

namespace tumbla {

namespace {

// The door directory a command names, as the host spells it.
std::string doorDirectory(const std::string& given) {
  // With /srv/door as the working directory, "" and "." give /srv/door, "/bbs/t" stays as it is
  // and "t" gives /srv/door/t. The path is not tidied, so "../t" becomes /srv/door/../t, and
  // whether it exists is left to the caller's next step.
  const std::string here = pc::workingDirectory();
  if (given.empty() || given == ".") return here;
  if (given[0] == '/') return given;
  return here + "/" + given;
}

// The league of a door directory; prints why there is none.
int readLeague(const std::string& door, LeagueConfig& config) {
  std::string failure;
  // An absent league file is an error for these commands, though loadLeague takes it as the normal
  // case of a board on its own. The caller may use `config` only after kExitOk.
  switch (readLeagueFile(door, config, failure)) {
    case LeagueFileState::absent:
      std::fprintf(stderr, "tumbla: no league file %s/%s: this board is in no league\n", door.c_str(),
                   std::string(kLeagueFile).c_str());
      return pc::kExitNoInput;
    case LeagueFileState::bad:
      std::fprintf(stderr, "tumbla: bad league file %s\n", failure.c_str());
      return pc::kExitBadSetting;
    case LeagueFileState::read:
      break;
  }
  return pc::kExitOk;
}

int keygen(const std::vector<std::string>& params) {
  // params[0] is the command itself, so two entries mean that DIR was given and one means the
  // current directory.
  if (params.size() > 2) {
    std::fprintf(stderr, "usage: tumbla --league-keygen [DIR]\n");
    return pc::kExitUsage;
  }
  const std::string door = doorDirectory(params.size() == 2 ? params[1] : "");
  std::string failure;
  // An empty public key is the sign of failure, and `failure` then holds the reason. No league
  // file is read on this path, so keys can be made before the board has one.
  const std::string publicKey = makeLeagueKeys(door, failure);
  if (publicKey.empty()) {
    std::fprintf(stderr, "tumbla: %s\n", failure.c_str());
    return pc::kExitCannotWrite;
  }
  // Of the secret key only the path is printed. The last line is a pattern for the league file, in
  // which ID and NAME are still to be filled in.
  std::printf(
      "The secret key is in %s/%s (for this user only: keep it, never send it).\n"
      "The public key, also in %s/%s, goes to every board of the league:\n"
      "member ID %s NAME\n",
      door.c_str(), std::string(kSecretKeyFile).c_str(), door.c_str(), std::string(kPublicKeyFile).c_str(),
      publicKey.c_str());
  return pc::kExitOk;
}

int sync(const std::vector<std::string>& params) {
  if (params.size() != 2) {
    std::fprintf(stderr,
                 "usage: tumbla --league-sync DIR\n"
                 "  takes in the league's packets for the door directory DIR and sends its standings\n");
    return pc::kExitUsage;
  }
  const std::string door = doorDirectory(params[1]);
  LeagueConfig config;
  // Any code but zero ends the command before a log or a packet is touched.
  if (const int code = readLeague(door, config)) return code;
  pc::Dos dos;
  // The player file and tumbla-error.log are relative names. Cron may start the command from
  // another directory, so the door directory is set before anything looks them up.
  dos.setCurrentDirectory(door);
  pc::HostClock clock;
  pc::ErrorReport errors(clock, dos);
  errors.setProgram("tumbla");
  errors.setLog("tumbla-error.log");
  errors.setSystemLog(pc::systemLogSink("tumbla"));  // a sync from cron has no terminal
  // The temporary Records serves only to give the player file's usual name. The final `true` makes
  // this run send standings as well as take packets in.
  const SyncResult result = syncLeague(dos, clock, errors, config, Records{}.playerFile, true);
  for (const std::string& name : result.taken) std::printf("taken %s\n", name.c_str());
  for (const RejectedPacket& r : result.rejected) std::printf("rejected %s: %s\n", r.packet.c_str(), r.reason.c_str());
  for (const std::string& line : result.relayed) std::printf("relayed %s\n", line.c_str());
  if (!result.written.empty()) std::printf("sent %s (%zu bytes)\n", result.written.c_str(), result.writtenBytes);
  // A rejected packet does not fail the command: two rejections and no failures still give
  // kExitOk. syncLeague has already logged both kinds, and the lines above are for whoever reads
  // stdout.
  return result.failures.empty() ? pc::kExitOk : pc::kExitCannotWrite;
}

int leagueBulletinCommand(const std::vector<std::string>& params) {
  // The size is tested before params[1] is read. A wrong count and an unknown form both leave
  // `form` empty and end in the same usage line.
  const auto form = params.size() == 4 ? bulletinForm(params[1]) : std::nullopt;
  if (!form) {
    std::fprintf(stderr, "usage: tumbla --bulletin ans|txt|html FILE --league\n");
    return pc::kExitUsage;
  }
  const std::string door = pc::workingDirectory();
  LeagueConfig config;
  if (const int code = readLeague(door, config)) return code;
  pc::Dos dos;
  dos.setCurrentDirectory(door);
  pc::HostClock clock;
  pc::ErrorReport errors(clock, dos);
  errors.setProgram("tumbla");
  errors.setLog("tumbla-error.log");
  errors.setSystemLog(pc::systemLogSink("tumbla"));  // a sync from cron has no terminal
  // The whole bulletin is made in memory before the output is touched. Making it also takes in
  // waiting packets, but sends none.
  const std::string bytes = leagueBulletin(*form, leagueTopTenNow(dos, clock, errors, config, Records{}.playerFile));
  const std::string& out = params[2];
  if (out == "-") {
    // Both results count: buffered bytes may be refused only when they are flushed, as on a full
    // disk, and the command must not report success then.
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0
               ? pc::kExitOk
               : pc::kExitCannotWrite;
  }
  // The output name gets a Dos of its own, so its name rule does not touch the door's files. A
  // failure's reason has to be asked of this same object.
  pc::Dos named(pc::NameCase::asis);
  named.setCurrentDirectory(door);
  if (pc::replaceFile(named, out, bytes) != pc::kDosOk) {
    std::fprintf(stderr, "tumbla: cannot write the bulletin %s: %s\n", pc::absoluteHostPath(out).c_str(),
                 named.lastReason().c_str());
    return pc::kExitCannotWrite;
  }
  return pc::kExitOk;
}

}  // namespace

bool isLeagueCommand(const std::vector<std::string>& params) {
  if (params.empty()) return false;
  // These two match with any number of parameters, so that a wrong count reaches their own usage
  // message.
  if (params[0] == "--league-keygen" || params[0] == "--league-sync") return true;
  // main asks this before it looks for a plain --bulletin. "--bulletin txt out.txt" has three
  // entries and is left to runBulletin; with --league as the fourth it belongs here.
  return params[0] == "--bulletin" && params.size() == 4 && params[3] == "--league";
}

int runLeagueCommand(const std::vector<std::string>& params) {
  // isLeagueCommand must have returned true first: params[0] is read unchecked, and whatever is
  // not one of the two names below is run as the bulletin.
  if (params[0] == "--league-keygen") return keygen(params);
  if (params[0] == "--league-sync") return sync(params);
  return leagueBulletinCommand(params);
}

}  // namespace tumbla
