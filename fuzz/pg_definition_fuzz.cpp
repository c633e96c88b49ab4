// Fuzz target: any bytes as the texts a PostgreSQL server reports (check clauses and other
// definitions, quoted names) and as the object filter lists of a PostgreSQL connection.

#include "compare/pg_array_normaliser.h"
#include "loader/postgres/pg_object_filter.h"
#include "model/postgres/pg_identifier.h"

#include "core/text_compare.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  try {
    const std::string normal = NormalizePostgreSQLDefinition(text);
    // Keywords match in any letter case, as the server reads them.
    if (!ContainsText(text, "array") && normal != text) {
      std::fprintf(stderr, "pg_definition: a text without an array was changed\n");
      std::abort();
    }
  } catch (const std::runtime_error&) {
    // A refusal is reported as such, never as equal text.
  }
  for (auto read : {&UnquoteIdentifier, &FoldUnquotedIdentifier}) {
    try {
      (void)read(text);
    } catch (const EPostgreSQLIdentifier&) {
    }
  }
  for (char quote : {'"', '\''})
    for (const std::string& item : PostgreSQL::Filter::SplitList(text, quote))
      (void)PostgreSQL::Filter::NormaliseKind(item);
  return 0;
}
