#pragma once
// What the start-up's look into the player file found, kept for the run.

#include "pc/dos/counted_string.h"

namespace tumbla {

struct PlayerLookup {
  bool playedThisMonth = false;
  pc::CountedString lastPlayedDate;  // as read, before anything is written
  pc::CountedString yourBestText;    // "-0-" without a record this month
  pc::CountedString monthBestText;   // empty when the file holds no record
};

}  // namespace tumbla
