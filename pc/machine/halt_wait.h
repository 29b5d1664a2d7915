#pragma once
// Where a halted CPU sleeps until something could interrupt it. The host
// fills it in with its idle wait; the machine knows nothing more of the host.

#include <cstdint>

namespace pc {

class HaltWait {
 public:
  virtual ~HaltWait() = default;
  // Sleeps until a link has news (bytes, room, a line change) or
  // `deadlineMs` on the monotonic clock has passed.
  virtual void sleepUntil(std::int64_t deadlineMs) = 0;
};

}  // namespace pc
