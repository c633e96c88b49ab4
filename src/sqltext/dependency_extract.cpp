/*
 * Manages the reserved-word table and result lists that derived parsers fill.
 */
#include "sqltext/dependency_extract.h"

#include "sqltext/parser_assertion.h"

namespace orv {

TBaseDependencyExtract::TBaseDependencyExtract() = default;

TBaseDependencyExtract::~TBaseDependencyExtract() { ClearReservedWords(); }

bool TBaseDependencyExtract::LoadReservedWords() {
  // A derived class can fill the table only when this returns true and so avoid adding its words
  // twice.
  if (FReserved)
    return false;
  FReserved = std::make_unique<TStringListEx>();
  return true;
}

bool TBaseDependencyExtract::ProcessObject(TQuoteIdentifier /*QuoteIdentifier*/,
                                           std::string_view /*Script*/) {
  throw EParserAssertion("ProcessObject has no code");
}

void TBaseDependencyExtract::ClearReservedWords() {
  if (FReserved)
    FReserved->Clear();
  // Pointers obtained from Reserved() dangle from here on; LoadReservedWords can then create a new
  // table.
  FReserved.reset();
}

void TBaseDependencyExtract::ClearLists() {
  FTables.Clear();
  FFunctions.Clear();
  FColumns.Clear();
  FDataTypes.Clear();
  FIndexes.Clear();
}

} // namespace orv
