#pragma once
// Waiting for a test's child process with a guard: a child that has not
// ended by then is killed, so that no test waits for ever.

#include <sys/types.h>

namespace pc {

// Waits up to guardMs for `pid` to end and fills `status` as waitpid does.
// Returns false when the guard ran out: the child is then killed (SIGKILL)
// and reaped.
bool waitForChild(pid_t pid, int& status, int guardMs = 30000);

}  // namespace pc
