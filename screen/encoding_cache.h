#pragma once
// Remembers what drawing a screen over a known terminal came to, so the
// same screen drawn again over the same terminal costs a lookup instead of
// the encoder's search: a menu's box, an instruction page or a prompt is
// drawn over the same cells, cursor and colours every time it comes back.
// A request is the canvas to draw and how (its options); what it starts
// from is the terminal's state and the cells its screen is known to show.
// A hit is the same request over the same start in full, so the bytes are
// always those the encoder would write.
//
// The encoder reads and changes the cells of the screen only in the rows
// the canvas paints in, so that is all an entry keeps of the screen: the
// rows as they were and as they were left, not whole screens. A request
// that clears the screen first reads none of it and leaves the canvas over
// the cleared screen: its entry keeps no rows of the screen at all.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "screen/canvas.h"
#include "screen/encoder.h"

namespace screen {

struct EncodeRequest {
  const Canvas* target = nullptr;  // lives as long as the request
  // How the target is drawn: which sender, and its settings.
  std::array<int, 6> options{};
  // The order of writing the screen's layout gives, if any.
  encoding::Passes layers{};
  // The colours of the clear that comes first, when one does: then nothing
  // the screen showed before matters, and it shows the target over the
  // cleared screen after.
  std::optional<Attr> clearsTo{};
  bool operator==(const EncodeRequest& other) const {
    return *target == *other.target && options == other.options && layers == other.layers && clearsTo == other.clearsTo;
  }
};

class EncodingCache {
 public:
  // The bytes `encode(state, shown, out)` appends for `request`; `state`
  // and `shown` are left as the encoder leaves them.
  template <typename Encode>
  const std::string& encode(const EncodeRequest& request, TerminalState& state, Canvas& shown, Encode encode) {
    const Canvas& target = *request.target;
    for (const Entry& e : entries_)
      if (e.startState == state && e.options == request.options && e.layers == request.layers &&
          e.clearsTo == request.clearsTo && target.hasRows(e.target) &&
          (request.clearsTo || shown.hasRows(e.startShown))) {
        state = e.endState;
        if (request.clearsTo) {
          shown = clearedScreen(*request.clearsTo);
          shown.overlay(target);
        } else {
          shown.setRows(e.endShown);
        }
        return e.bytes;
      }
    Entry& e = slot();
    e.options = request.options;
    e.layers = request.layers;
    e.clearsTo = request.clearsTo;
    e.target = target.rows(target.top(), target.bottom());
    e.startState = state;
    e.startShown = request.clearsTo ? Canvas::Rows{} : shown.rows(target.top(), target.bottom());
    Bytes out;
    encode(state, shown, out);
    e.bytes = std::move(out.bytes);
    e.endState = state;
    e.endShown = request.clearsTo ? Canvas::Rows{} : shown.rows(target.top(), target.bottom());
    return e.bytes;
  }

 private:
  // What comes back is few: an instructions page and the top ten each
  // take one entry as the menu cycles through them, and a game's texts,
  // drawn over a screen that never repeats, do not come back at all; four
  // keep both cycles hitting with room for a page or two more.
  static constexpr std::size_t kEntries = 4;
  struct Entry {
    std::array<int, 6> options{};
    encoding::Passes layers{};
    std::optional<Attr> clearsTo;
    Canvas::Rows target;
    TerminalState startState;
    Canvas::Rows startShown;
    std::string bytes;
    TerminalState endState;
    Canvas::Rows endShown;
  };
  Entry& slot();

  std::vector<Entry> entries_;
  std::size_t next_ = 0;  // the oldest entry, replaced first once all are used
};

}  // namespace screen
