#pragma once
// The MySQL column classes (MySQL 5.x, MariaDB, MySQL 8) and their conversion from the
// columns of other dialects and between the MySQL families.

#include "model/column.h"
#include "model/data_map.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

class TMySQLColumn : public TColumn {
  ORV_CLASS(TMySQLColumn, TColumn)
public:
  TMySQLColumn() = default;

  std::string Comment;
  std::string CharSetName;
  /// auto_increment, an ON UPDATE clause and the like.
  std::string Extra;
  /// The column's type as the server states it (display width, unsigned, zerofill, values):
  /// scripts write it as it stands, even where the comparison ignores the display width.
  std::string ColumnType;
  bool HasDefault = false;
  bool IsStored = false;
  bool IsPersistent = false;
  /// Spatial reference system id; -1 for none.
  int32_t SRS_ID = -1;
  /// The data-type map row of the last base-type translation, if any; held apart, since only
  /// translated columns have one.
  std::unique_ptr<TDataItemMap> DataMapItem;

  void SetRawSize(int32_t Value) override;
  /// Converted from another family and left to take its table's character set and collation.
  bool LeavesCharSetToTable() const;
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

private:
  std::string TransBaseType(const std::string& Value, TDataMapList* FuncMapList);
  std::string TransDefault(const std::string& Value);
  std::string TransComputed(const std::string& Value, const TObject* ObjClass,
                            TDataMapList* FuncMapList);
  std::string TransCollation(const std::string& Value);
};

class TMySQLMariaColumn : public TMySQLColumn {
  ORV_CLASS(TMySQLMariaColumn, TMySQLColumn)
public:
  TMySQLMariaColumn() = default;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// As for MySQL 5.x, but a generated column stays generated.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
};

class TMySQL8Column : public TMySQLMariaColumn {
  ORV_CLASS(TMySQL8Column, TMySQLMariaColumn)
public:
  TMySQL8Column() = default;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

} // namespace orv
