#pragma once
// What a crash gives back before the process dies: the saved modes of the
// terminals the PC put in raw mode, the flags of descriptors it made
// non-blocking, the receive timeout of a socket it waits on, and the modem
// lines of a serial device as the BBS left them. A fatal signal may strike anywhere, so this is a fixed table that
// the handler reads without allocating or locking; a slot is filled before
// it is marked in use.

#include <sys/time.h>
#include <termios.h>

namespace pc::crash {

// Each returns the slot it took, or -1 when the table is full (then a crash
// gives that descriptor back as it stands).
int keepTerminalMode(int fd, const termios& mode);
int keepDescriptorFlags(int fd, int flags);
// `modemBits` holds the TIOCM_DTR and TIOCM_RTS bits to put back.
int keepModemLines(int fd, int modemBits);
// A socket's receive timeout (SO_RCVTIMEO), shared with whoever passed it on.
int keepReceiveTimeout(int fd, const timeval& timeout);

// The normal end gave it back itself: the slot is free again.
void forget(int slot);

// Puts back everything kept, the last kept first. Async-signal-safe.
void restoreAll();

}  // namespace pc::crash
