#pragma once
// TSQLPermission and TSQL2005Permission: a grant, revoke or deny on a SQL Server securable or
// one of its columns.

#include "model/permission.h"

#include <string>

namespace orv {

class TSQLPermission : public TPermission {
  ORV_CLASS(TSQLPermission, TPermission)
public:
  TSQLPermission() = default;

  bool DatabasePermission = false;
  std::string OwnerClass;
  bool IncludeOwner = false;

  std::string Get_SortValue() const override;
  int Get_ObjectScriptPosition() const override { return 99; }
  /// Drops permissions of dialects that are not SQL-based (Oracle), fills an empty action
  /// name from the action code, and never lets a column permission lose its column.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

  /// By "user action protect column", locale order, case ignored.
  static int SortPermission(const TObject* Item1, const TObject* Item2);
};

class TSQL2005Permission : public TSQLPermission {
  ORV_CLASS(TSQL2005Permission, TSQLPermission)
public:
  TSQL2005Permission() = default;

  /// Every value unchanged; a SQL Server 2005 permission is always copied.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

} // namespace orv
