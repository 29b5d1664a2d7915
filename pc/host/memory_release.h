#pragma once
// What a burst of work leaves behind once it is over: heap the program
// freed and stack pages below the frame that waits. A node that waits for
// its caller gives them back to the host, so that many waiting nodes hold
// only what they use.

namespace pc {

// Gives the free heap and the stack below the caller's frame back to the
// host; the next burst of work takes fresh pages as it touches them.
void releaseIdleMemory();

}  // namespace pc
