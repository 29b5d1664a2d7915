// Stand-ins for steps whose own files have not landed yet. Whoever builds a
// step deletes its block here in the same commit.
#include "game/door.h"

namespace tumbla {

}  // namespace tumbla
