// Stand-ins for the writers still being built; each is deleted when its
// writer lands.
#include "converter/writers.h"

namespace dropmend {


}  // namespace dropmend
