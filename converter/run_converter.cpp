#include "converter/run_converter.h"

namespace dropmend {

int runConverter(pc::Pc&, const std::vector<std::string>&) { return 0; }

}  // namespace dropmend
