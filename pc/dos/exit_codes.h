#pragma once
// What a program's exit code tells the door script, the same for both
// programs (the numbers of the BSD sysexits table):
//
//   code      meaning
//   0         the run did its job
//   64        wrong command line
//   66        an input file missing or unreadable
//   73        the player file cannot be written
//   78        a bad setting (a configuration file, a PC_* value)
//   2 to 101  the converter's I/O stop: the DOS error number
//   128 + n   ended by signal n (SIGTERM, SIGINT, SIGHUP, SIGQUIT)
//   a crash   the process dies by its signal, after the terminal and the
//             port are given back

namespace pc {

enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 64,
  kExitNoInput = 66,
  kExitCannotWrite = 73,
  kExitBadSetting = 78,
  kExitSignalBase = 128,
};

}  // namespace pc
