// Stand-ins for the writers still being built; each is deleted when its
// writer lands.
#include "converter/writers.h"

namespace dropmend {

void writeRemoteAccessFiles(Converter&) {}
void writePcboard12(Converter&) {}
void writePcboard14(Converter&) {}
void writeGtUser(Converter&) {}

}  // namespace dropmend
