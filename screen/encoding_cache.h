#pragma once
// Remembers what drawing a screen over a known terminal came to, so the
// same screen drawn again over the same terminal costs a lookup instead of
// the encoder's search: a menu's box, an instruction page or a prompt is
// drawn over the same cells, cursor and colours every time it comes back.
// A request is the canvas to draw and how (its options); what it starts
// from is the terminal's state and the cells its screen is known to show.
// A hit is the same request over the same start in full, so the bytes are
// always those the encoder would write.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "screen/canvas.h"
#include "screen/encoder.h"

namespace screen {

struct EncodeRequest {
  Canvas target;
  // How the target is drawn: which sender, and its settings.
  std::array<int, 6> options{};
  // The order of writing the screen's layout gives, if any.
  encoding::Passes layers{};
  bool operator==(const EncodeRequest&) const = default;
};

class EncodingCache {
 public:
  // The bytes `encode(state, shown, out)` appends for `request`; `state`
  // and `shown` are left as the encoder leaves them.
  template <typename Encode>
  const std::string& encode(const EncodeRequest& request, TerminalState& state, Canvas& shown, Encode encode) {
    // A canvas compares as one block of bytes: cheaper than hashing it.
    for (const Entry& e : entries_)
      if (e.startState == state && e.request == request && e.startShown == shown) {
        state = e.endState;
        shown = e.endShown;
        return e.bytes;
      }
    Entry& e = slot();
    e.request = request;
    e.startState = state;
    e.startShown = shown;
    Bytes out;
    encode(state, shown, out);
    e.bytes = std::move(out.bytes);
    e.endState = state;
    e.endShown = shown;
    return e.bytes;
  }

 private:
  // Each entry holds three canvases (about 18 KB), kept for the life of
  // the call. What comes back is few: an instructions page and the top ten
  // each take one entry as the menu cycles through them, and a game's texts,
  // drawn over a screen that never repeats, do not come back at all; four
  // keep both cycles hitting with room for a page or two more.
  static constexpr std::size_t kEntries = 4;
  struct Entry {
    EncodeRequest request;
    TerminalState startState;
    Canvas startShown;
    std::string bytes;
    TerminalState endState;
    Canvas endShown;
  };
  Entry& slot();

  std::vector<Entry> entries_;
  std::size_t next_ = 0;  // the oldest entry, replaced first once all are used
};

}  // namespace screen
