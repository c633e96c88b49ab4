#pragma once
// TOracleColumn: a column of an Oracle table or view, with its length semantics, object-type
// details, virtual and hidden flags, nested-table, VARRAY and LOB storage, and its conversion
// from SQL Server and MySQL columns.

#include "model/column.h"
#include "model/data_map.h"
#include "model/oracle/oracle_storage.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

class TOracleColumn : public TColumn {
  ORV_CLASS(TOracleColumn, TColumn)
public:
  TOracleColumn() = default;
  ~TOracleColumn() override;

  std::string DataTypeMod;
  bool VirtualColumn = false;
  std::string NestTable;
  std::string NestReturnType;
  bool Substitutable = false;
  /// The catalog's substitutable flag of an object column: "Y", "N" or empty.
  std::string SubsValue;
  std::string ConsTypeOwner;
  std::string ConsTypeName;
  bool ConsTypeOnly = false;
  bool RowID = false;
  bool Scoped = false;
  std::string ScopedOwner;
  std::string ScopedName;
  /// The byte length of a RAW column as the conversion from SQL Server found it; 0 otherwise.
  int32_t Raw = 0;
  /// The data-type map row the conversion used, if any.
  std::optional<TDataItemMap> DataMapItem;

  TOracleLob* Lob() const { return FLob.get(); }
  void SetLob(std::unique_ptr<TOracleLob> Value) { FLob = std::move(Value); }
  TOracleVArray* VArray() const { return FVArray.get(); }
  void SetVArray(std::unique_ptr<TOracleVArray> Value) { FVArray = std::move(Value); }

  /// Stores the raw size and derives the size text from the data type.
  void SetRawSize(int32_t Value) override;
  bool ColIsDataScriptable() const override;
  /// False for hidden columns and for object columns that are not substitutable ("N").
  bool AvailForDC() const override;
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

  /// Visible columns by position first, then hidden columns by name (case ignored).
  static int SortColumn(const TObject* Item1, const TObject* Item2);

private:
  std::string TransFromMySQL(const std::string& Value, const std::string& PropName,
                             TDataMapList* FuncMapList);
  std::string TransFromSQLServer(const std::string& Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList);
  int32_t RawSizeFromMySQL(int32_t Value, const TObject* ObjClass, TDataMapList* FuncMapList);
  int32_t RawSizeFromSQLServer(int32_t Value, const TObject* ObjClass);
  std::string TransCollation(const std::string& Value);

  std::unique_ptr<TOracleLob> FLob;
  std::unique_ptr<TOracleVArray> FVArray;
};

} // namespace orv
