/*
 * Bytes pass through two queues, callerSends to receive and send or offer to takeSent, while a
 * count of bytes sent fills the window until an idle service clears it.
 */
#include "pc/testing/link_memory.h"

namespace pc {

void MemoryLink::callerSends(std::string_view bytes) {
  for (char c : bytes) fromCaller_.push_back(static_cast<std::uint8_t>(c));
  changed();
}

std::string MemoryLink::takeSent() {
  std::string out;
  out.swap(sent_);
  return out;
}

// CTS keeps its state, and bytes already queued stay readable.
void MemoryLink::hangUp() { setLines({false, false, lines_.cts, false}); }

void MemoryLink::connect() { setLines({true, true, true, false}); }

void MemoryLink::setLines(ModemLines lines) {
  lines_ = lines;
  changed();
}

bool MemoryLink::receive(std::uint8_t& byte) {
  if (fromCaller_.empty()) return false;
  byte = fromCaller_.front();
  fromCaller_.pop_front();
  return true;
}

bool MemoryLink::canSend() { return !lines_.dcd || window_ == 0 || taken_ < window_; }

// Ignores the window, so a full line still takes the byte; offer refuses it instead.
void MemoryLink::send(std::uint8_t byte) {
  if (!lines_.dcd) return;  // nobody on the line
  sent_.push_back(static_cast<char>(byte));
  ++taken_;
}

bool MemoryLink::offer(std::uint8_t byte) {
  if (!lines_.dcd) return true;  // nobody on the line: the byte goes nowhere
  if (window_ != 0 && taken_ >= window_) return false;
  sent_.push_back(static_cast<char>(byte));
  ++taken_;
  return true;
}

void MemoryLink::configure(const LineSettings& settings) {
  settings_ = settings;
  ++configureCount_;
}

// With a window of 4, a fifth offer fails until this resets the count.
void MemoryLink::onReady(short) {
  if (taken_ == 0) return;
  taken_ = 0;
  changed();
}

}  // namespace pc
