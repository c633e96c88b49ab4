// Fuzz target: the MySQL view layout over any text, both its layout and its keyword path.

#include "compare/pretty_view.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string script(reinterpret_cast<const char*>(Data), Size);
  orv::TPrettyView pretty;
  pretty.PrettyView(script);
  return 0;
}
