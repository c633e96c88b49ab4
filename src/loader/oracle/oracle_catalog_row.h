#pragma once
// TOracleCatalogRow: typed reads of the current row of an Oracle catalog query by position,
// a Null giving the default and, when an alert text is named, an esBad alert "Value Assign".

#include "loader/general_query.h"
#include "core/base_object.h"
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
  /// "owner.name" of two Quoted columns, read owner first so that their Null alerts come in the
  /// row's order.
  std::string QualifiedName(int OwnerIndex, const std::string& OwnerAlert, int NameIndex,
                            const std::string& NameAlert) const;
  int32_t Int(int Index, int32_t Default, const std::string& Alert = {}) const;
  int64_t Int64(int Index, int64_t Default, const std::string& Alert = {}) const;
  /// The date and time into Value; a Null or unreadable value keeps it.
  void DateTime(int Index, TDateTime& Value) const;
  /// DateTime into Object's Modified.
  void ModifiedInto(int Index, TBaseObject& Object) const {
    TDateTime value = Object.Modified();
    DateTime(Index, value);
    Object.SetModified(value);
  }
  /// Whether the text equals Literal exactly.
  bool Is(int Index, const char* Literal) const { return !IsNull(Index) && Text(Index) == Literal; }

private:
  void NullAlert(int Index, const std::string& Alert) const;
  TOracleLoad& FLoad;
  TGeneralQuery& FQuery;
};

/// Counts rows and asks for a cancel every tenth; false once cancelled.
class TOracleRowTicker {
public:
  TOracleRowTicker(TOracleLoad& Load, const char* Text) : FLoad(Load), FText(Text) {}
  bool Tick() {
    if (FCounter % 10 == 0 && FLoad.CancelProcess(FText, FCounter, 500)) {
      FCancelled = true;
      return false;
    }
    ++FCounter;
    return true;
  }
  /// The result of a step whose loop ended: the final report unless cancelled.
  bool Finish(const char* Text = nullptr) {
    return !FCancelled && !FLoad.CancelProcess(Text ? Text : FText, 100, 100);
  }
  bool Cancelled() const { return FCancelled; }

private:
  TOracleLoad& FLoad;
  const char* FText;
  uint32_t FCounter = 1;
  bool FCancelled = false;
};

} // namespace orv
