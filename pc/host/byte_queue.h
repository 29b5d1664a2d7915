#pragma once
// Bytes in the order they came, taken from the front: what a link and the
// keyboard hold until the program reads them. It holds no memory until its
// first byte (a std::deque takes a block of 512 up front, kept for good),
// and it starts from the beginning of its storage again whenever it is
// emptied, or once the bytes taken outnumber those waiting.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

class ByteQueue {
 public:
  bool empty() const { return head_ == bytes_.size(); }
  std::size_t size() const { return bytes_.size() - head_; }
  std::uint8_t front() const { return bytes_[head_]; }
  void push_back(std::uint8_t byte) { bytes_.push_back(byte); }
  void pop_front() {
    if (++head_ == bytes_.size()) {
      clear();
    } else if (head_ >= kCompactFrom && 2 * head_ >= bytes_.size()) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }
  void clear() {
    bytes_.clear();
    head_ = 0;
  }
  std::vector<std::uint8_t>::const_iterator begin() const {
    return bytes_.begin() + static_cast<std::ptrdiff_t>(head_);
  }
  std::vector<std::uint8_t>::const_iterator end() const { return bytes_.end(); }

 private:
  // Taken bytes are moved out of the way in runs of at least this many.
  static constexpr std::size_t kCompactFrom = 64;
  std::vector<std::uint8_t> bytes_;
  std::size_t head_ = 0;  // the first byte not yet taken
};

}  // namespace pc
