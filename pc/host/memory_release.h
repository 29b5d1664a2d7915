#pragma once
// What a burst of work leaves behind once it is over: heap the program
// freed and stack pages below the frame that waits. A node that waits for
// its caller gives them back to the host, so that many waiting nodes hold
// only what they use.

namespace pc {

// Sets the heap up for a program that mostly waits: an allocation as large
// as a link's output batch gets pages of its own, which hold only what is
// written into them and go back to the host when it is freed, instead of
// reusing heap pages earlier work left dirty. Called before the PC's parts
// are made.
void shapeHeapForWaiting();

// Gives the free heap and the stack below the caller's frame back to the
// host; the next burst of work takes fresh pages as it touches them.
void releaseIdleMemory();

}  // namespace pc
