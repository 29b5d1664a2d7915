#include "screen/encoding_cache.h"

namespace screen {

namespace {

// FNV-1a, a cell at a time.
struct Hash {
  std::uint64_t value = 14695981039346656037ull;
  void add(std::uint64_t v) { value = (value ^ v) * 1099511628211ull; }
};

void addCanvas(Hash& h, const Canvas& c) {
  h.add(static_cast<std::uint64_t>(c.top()) << 24 | static_cast<std::uint64_t>(c.bottom()) << 16 |
        static_cast<std::uint64_t>(c.left()) << 8 | static_cast<std::uint64_t>(c.right()));
  for (int row = c.top(); row <= c.bottom(); ++row)
    for (int col = c.left(); col <= c.right(); ++col) {
      const Paint& p = c.at(row, col);
      h.add(p.painted ? (static_cast<std::uint64_t>(p.ch) << 8 | p.attr | 1u << 16) : 0);
    }
}

}  // namespace

std::uint64_t EncodingCache::hashOf(const EncodeRequest& request, const TerminalState& state, const Canvas& shown) {
  Hash h;
  addCanvas(h, request.target);
  for (int option : request.options) h.add(static_cast<std::uint64_t>(option));
  h.add(static_cast<std::uint64_t>(state.cursorKnown) | static_cast<std::uint64_t>(state.wrapPending) << 1 |
        static_cast<std::uint64_t>(state.attrKnown) << 2 | static_cast<std::uint64_t>(state.backgroundDefault) << 3 |
        static_cast<std::uint64_t>(state.attr) << 8 | static_cast<std::uint64_t>(state.row) << 16 |
        static_cast<std::uint64_t>(state.col) << 32);
  addCanvas(h, shown);
  return h.value;
}

EncodingCache::Entry& EncodingCache::slot() {
  if (entries_.size() < kEntries) {
    if (entries_.empty()) entries_.reserve(kEntries);
    return entries_.emplace_back();
  }
  Entry& e = entries_[next_];
  next_ = (next_ + 1) % kEntries;
  return e;
}

}  // namespace screen
