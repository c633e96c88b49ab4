/*
 * Reads columns of the query's current row by position and gives a fallback for Null. The readers
 * that take an Alert call NullAlert before they fetch, so a Null is reported to the load even
 * though a default is then returned; Trimmed and DateTime report no Null.
 */
#include "loader/oracle/oracle_catalog_row.h"

#include "core/core_types.h"
#include "core/diagnostics.h"

namespace orv {

// An empty Alert, the default argument, marks a column that may be Null without notice.
void TOracleCatalogRow::NullAlert(int Index, const std::string& Alert) const {
  if (!Alert.empty() && IsNull(Index))
    FLoad.AddAlert(Alert, TErrorState::esBad, "Value Assign");
}

std::string TOracleCatalogRow::Text(int Index, const std::string& Alert,
                                    const std::string& Default) const {
  NullAlert(Index, Alert);
  return FQuery.FieldAsString(Index, Default, false);
}

std::string TOracleCatalogRow::Trimmed(int Index) const { return FQuery.FieldAsString(Index, "", true); }

std::string TOracleCatalogRow::Quoted(int Index, const std::string& Alert,
                                      const std::string& Default) const {
  NullAlert(Index, Alert);
  if (IsNull(Index))
    return Default;
  return TOracleLoad::Quoted(FQuery.FieldAsString(Index, "", false));
}

std::string TOracleCatalogRow::QualifiedName(int OwnerIndex, const std::string& OwnerAlert, int NameIndex,
                                             const std::string& NameAlert) const {
  // The owner gets a statement of its own because C++ leaves the order of calls within one +
  // expression open, and the two alerts could swap.
  std::string owner = Quoted(OwnerIndex, OwnerAlert);
  return owner + "." + Quoted(NameIndex, NameAlert);
}

int32_t TOracleCatalogRow::Int(int Index, int32_t Default, const std::string& Alert) const {
  NullAlert(Index, Alert);
  return FQuery.FieldAsInt(Index, Default);
}

int64_t TOracleCatalogRow::Int64(int Index, int64_t Default, const std::string& Alert) const {
  NullAlert(Index, Alert);
  if (IsNull(Index))
    return Default;
  return FQuery.FieldAsInt64(Index, 0);
}

void TOracleCatalogRow::DateTime(int Index, TDateTime& Value) const {
  if (IsNull(Index))
    return;
  try {
    // The assignment happens after the read has returned, so an exception leaves Value as it was.
    Value = FQuery.FieldAsDateTime(Index, Value);
  } catch (const std::exception&) {
    // An unreadable time keeps the object's own.
    AddCaughtDiagnostic("load", "An Oracle time could not be read");
  }
}

} // namespace orv
