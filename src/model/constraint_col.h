#pragma once
// TConstraintCol: one column (or expression) of a key, constraint or index.

#include "model/column.h"
#include "model/model_types.h"

#include <string>

namespace orv {

class TConstraintCol : public TBaseColumn {
  ORV_CLASS(TConstraintCol, TBaseColumn)
public:
  TConstraintCol() = default;

  TSortDirection SortDir = TSortDirection::sdAsc;
  /// The expression of an expression key part.
  std::string Expression;
  /// An index key part's operator class when it is not its type's default (PostgreSQL), else
  /// empty.
  std::string OperatorClass;

  /// Compared with an Oracle key column, a quoted name becomes the bare name (an expression
  /// key part gives its unquoted expression, or nothing when it holds a call).
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

  /// By ColName under the locale, case ignored; 0 when either item is no TConstraintCol.
  static int SortColumnName(const TObject* Item1, const TObject* Item2);
};

} // namespace orv
