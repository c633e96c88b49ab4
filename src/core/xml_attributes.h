#pragma once
// The attributes of a start tag as the XML parser hands them over, in the text form the readers
// keep: `name="value"` parts joined by one blank. Used by the tree reader and the one-pass reader.

#include <string>

namespace orv {

/// Attrs is the parser's list of names and values, ending in nil; a value holding a double
/// quote is written between single quotes.
std::string XMLAttributeText(const char* const* Attrs);

} // namespace orv
