// Fuzz target: the one-expression check of row filters and conversions, in every dialect. It
// must end on any bytes, and a text it passes has every literal closed: a ";" after it is
// refused, and the text inside brackets still passes.

#include "sqltext/sql_expression_check.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  for (TProcessStyle style : {TProcessStyle::psSQLServer, TProcessStyle::psMySQL, TProcessStyle::psOracle,
                              TProcessStyle::psPG}) {
    if (SqlExpressionFault(text, style))
      continue;
    if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
      continue;
    if (!SqlExpressionFault(text + " ;", style))
      std::abort();
    if (SqlExpressionFault("(" + text + "\n)", style))
      std::abort();
  }
  return 0;
}
