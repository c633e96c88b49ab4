#pragma once
// TOracleCatalogRow: typed reads of the current row of an Oracle catalog query by position,
// a Null giving the default and, when an alert text is named, an esBad alert "Value Assign".

#include "loader/general_query.h"
#include "loader/oracle/oracle_load.h"

#include <string>

namespace orv {

class TOracleCatalogRow {
public:
  TOracleCatalogRow(TOracleLoad& Load, TGeneralQuery& Query) : FLoad(Load), FQuery(Query) {}

  bool IsNull(int Index) const { return FQuery.FieldIsNull(Index); }
  /// The text as read (blanks kept).
  std::string Text(int Index, const std::string& Alert = {}, const std::string& Default = {}) const;
  /// The text with surrounding blanks removed.
  std::string Trimmed(int Index) const;
  /// The text through the identifier rule; Default (unquoted) when Null.
  std::string Quoted(int Index, const std::string& Alert = {}, const std::string& Default = {}) const;
  int32_t Int(int Index, int32_t Default, const std::string& Alert = {}) const;
  /// Whether the text equals Literal exactly.
  bool Is(int Index, const char* Literal) const { return !IsNull(Index) && Text(Index) == Literal; }

private:
  void NullAlert(int Index, const std::string& Alert) const;
  TOracleLoad& FLoad;
  TGeneralQuery& FQuery;
};

} // namespace orv
