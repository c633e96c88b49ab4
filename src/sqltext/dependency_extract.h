#pragma once
// TBaseDependencyExtract: the base of the parsers that list what a definition refers to.

#include "core/string_list.h"
#include "sqltext/poplist_mgr.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// A foreign-key reference found in a definition.
struct TFKItem {
  std::string Table;     // the table that holds the foreign key
  std::string Reference; // the table it refers to
};

/// Whether ProcessObject puts the names it lists in the dialect's quotes.
enum class TQuoteIdentifier { qiOff, qiOn };

/// Holds the result lists and the reserved-word table; parses nothing itself. Derived
/// extractors call LoadReservedWords and fill the table in their constructor.
class TBaseDependencyExtract : public TPoplistMgr {
public:
  TBaseDependencyExtract();
  ~TBaseDependencyExtract() override;

  /// Creates an empty reserved-word table and returns true; false (table kept) when it exists.
  virtual bool LoadReservedWords();
  /// Parses Script and fills the lists. The base has no parser: it throws EParserAssertion
  /// "ProcessObject has no code".
  virtual bool ProcessObject(TQuoteIdentifier QuoteIdentifier, std::string_view Script);

  /// Empties and frees the reserved-word table.
  void ClearReservedWords();
  /// Empties Tables, Functions, Columns, DataTypes and Indexes; Others and FKs keep theirs.
  void ClearLists();

  TStringList& Tables() { return FTables; }
  TStringList& Functions() { return FFunctions; }
  TStringList& Columns() { return FColumns; }
  TStringList& DataTypes() { return FDataTypes; }
  TStringList& Indexes() { return FIndexes; }
  TStringList& Others() { return FOthers; }
  /// The reserved-word table; nullptr until LoadReservedWords.
  TStringListEx* Reserved() const { return FReserved.get(); }
  std::vector<TFKItem>& FKs() { return FFKs; }

private:
  TStringList FTables;
  TStringList FFunctions;
  TStringList FColumns;
  TStringList FDataTypes;
  TStringList FIndexes;
  TStringList FOthers;
  std::unique_ptr<TStringListEx> FReserved;
  std::vector<TFKItem> FFKs;
};

} // namespace orv
