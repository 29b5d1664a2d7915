#include "pc/host/memory_release.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pc {

namespace {

// The stack's lowest address, found once; 0 when the host does not say.
std::uintptr_t stackLimit() {
  static const std::uintptr_t limit = [] {
    pthread_attr_t attr;
    if (::pthread_getattr_np(::pthread_self(), &attr) != 0) return std::uintptr_t{0};
    void* address = nullptr;
    std::size_t size = 0;
    const bool known = ::pthread_attr_getstack(&attr, &address, &size) == 0;
    ::pthread_attr_destroy(&attr);
    return known ? reinterpret_cast<std::uintptr_t>(address) : std::uintptr_t{0};
  }();
  return limit;
}

// What is left alone below the caller's frame: its own few locals and the
// return address of the madvise call. A signal handler that runs later
// builds its frame below the stack pointer then, on pages the kernel maps
// afresh, so it needs no room kept for it.
constexpr std::uintptr_t kStackKept = 2048;

}  // namespace

void shapeHeapForWaiting() {
  // Below this, the answer's own buffers (an encoded screen is up to about
  // 18 KB) stay on the heap and cost no system calls.
  constexpr int kOwnPagesFrom = 32 * 1024;
  ::mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
}

void releaseIdleMemory() {
  ::malloc_trim(0);
  const std::uintptr_t low = stackLimit();
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (low == 0 || page == 0 || frame < low + kStackKept + page) return;
  const std::uintptr_t high = (frame - kStackKept) & ~(page - 1);
  // Unchecked: advice only. Pages of the range the stack never reached
  // are not mapped, which madvise reports and skips.
  ::madvise(reinterpret_cast<void*>(low), high - low, MADV_DONTNEED);
}

}  // namespace pc
