#pragma once
// TPostgreSQLModelColumn: a column of a PostgreSQL table or view with its type, default,
// identity, generation and collation as the catalog reports them.

#include "model/column.h"

#include <string>

namespace orv {

class TPostgreSQLModelColumn : public TColumn {
  ORV_CLASS(TPostgreSQLModelColumn, TColumn)
public:
  TPostgreSQLModelColumn() = default;

  std::string TypeSchema;
  std::string TypeName;
  std::string IdentityKind;
  std::string GeneratedKind;
  std::string RoleOwner;
  std::string CollationSchema;
  std::string CollationName;
  std::string TypeExtensionName;

  /// Keeps the raw size only: the size texts of a PostgreSQL column come from its formatted type.
  void SetRawSize(int32_t Value) override { FRawSize = Value; }
};

} // namespace orv
