#pragma once
// TConstraintObject: a key, constraint, index or foreign key with its list of key columns.

#include "core/base_list.h"
#include "core/base_object.h"
#include "db/connect_params.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

class TConstraintObject : public TBasicObject {
  ORV_CLASS(TConstraintObject, TBasicObject)
public:
  TConstraintObject();
  ~TConstraintObject() override;

  const TBaseList& Columns() const { return *FColumns; }

  TBaseList& Columns() { return *FColumns; }
  /// The dialect whose identifier quotes go around column names in a displayed column list;
  /// none: the names stay bare.
  std::optional<db::TDbProvider> ColumnQuoting = db::TDbProvider::dpSQLServer;
  /// Name quoted by ColumnQuoting's dialect row (its closing quote doubled inside), or bare
  /// without one. Throws EDbError, showing the name, for a name holding a NUL character.
  std::string QuoteColumn(const std::string& Name) const;

  /// The key columns of AList (nil: the object's own) joined by ", ": names in brackets when
  /// UseBrackets (never an expression holding "("), " DESC" after descending ones unless
  /// IgnoreSort. Empty for an empty list.
  virtual std::string DisplayColumns(const TBaseList* AList, bool UseBrackets,
                                     bool IgnoreSort) const;
  virtual bool IsPK() const { return false; }
  virtual bool IsIdxUnique() const { return false; }
  /// A partial (filtered) index: it holds only the rows its predicate selects.
  virtual bool IsPartial() const { return false; }
  /// Whether the server keeps the rows unique by the object's key columns themselves: a primary
  /// key, or an enforced unique key or index without a predicate whose parts are all plain
  /// columns. False for an empty column list.
  bool IsRowKey() const;
  /// The name under which the comparison engine pairs the object; empty here.
  virtual std::string GetCompareName() const { return {}; }
  virtual bool IsActive() const { return true; }

protected:
  std::unique_ptr<TBaseList> FColumns;
};

/// Compares the keys that the model's list comparers build: locale order, case ignored.
int CompareSortKeys(const std::string& A, const std::string& B);

} // namespace orv
