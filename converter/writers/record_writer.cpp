/*
 * Cuts text to the width before padding, so the result has exactly width characters.
 */
#include "converter/writers/record_writer.h"

#include <string>

namespace dropmend {

std::string fitText(std::string_view text, std::size_t width, char fill) {
  std::string field(text.substr(0, width));
  field.resize(width, fill);
  return field;
}

}  // namespace dropmend
