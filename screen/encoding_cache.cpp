/*
 * Picks the entry to fill, reusing the oldest once full.
 */
#include "screen/encoding_cache.h"

namespace screen {

EncodingCache::Entry& EncodingCache::slot() {
  if (entries_.size() < kEntries) {
    // Later growth then leaves returned references valid.
    if (entries_.empty()) entries_.reserve(kEntries);
    return entries_.emplace_back();
  }
  Entry& e = entries_[next_];
  // 3 wraps to 0.
  next_ = (next_ + 1) % kEntries;
  return e;
}

}  // namespace screen
