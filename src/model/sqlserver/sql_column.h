#pragma once
// The SQL Server column classes by server generation, the parameter column of routines, the
// size texts the script writers print and which columns' data can be scripted. The conversion
// hooks that translate other generations' and dialects' columns are in sql_column_conversion.cpp.

#include "model/column.h"
#include "model/data_map.h"

#include <optional>
#include <string>

namespace orv {

/// Which size rules a column generation applies.
enum class TSizeRules {
  srBase,      // SQL Server base columns
  srWithTime,  // from SQL Server 2005: a time column's size is its fractional precision
  srLegacy2000 // SQL Server 7 and 2000: no maximum sizes
};

/// The size text of a SQL Server type: "-1" for a maximum size, characters for the national
/// types, bytes for the others with a length, "precision, scale" for decimal and numeric, and
/// an empty text for types without a size.
std::string SQLServerSizeText(const std::string& BaseType, int32_t Value, int32_t Precision,
                              int32_t Scale, TSizeRules Rules);

class TSQLBaseColumn : public TColumn {
  ORV_CLASS(TSQLBaseColumn, TColumn)
public:
  TSQLBaseColumn() = default;

  /// The data-type map row the last conversion used, or nullptr.
  const TDataItemMap* DataMapItem() const { return FDataMapItem ? &*FDataMapItem : nullptr; }

  void SetRawSize(int32_t Value) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  /// A MySQL enum's value list becomes a CHECK constraint of the new table.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// The data type for an older generation: Level 1 is SQL Server 2000, 2 SQL Server 2005.
  virtual std::string DowngradeDataType(const std::string& Value, int Level) const;
  /// The precision, scale or raw size that goes with a downgraded data type.
  virtual int32_t DowngradeSize(int32_t Value, const std::string& PropName) const;

protected:
  virtual TSizeRules SizeRules() const { return TSizeRules::srBase; }
  std::string MySQLTransStr(const std::string& Value, const std::string& PropName,
                            const TObject* ObjClass, TDataMapList* FuncMapList);
  std::string OracleTransStr(const std::string& Value, const std::string& PropName,
                             const TObject* ObjClass, TDataMapList* FuncMapList);
  int64_t MySQLTransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                        TDataMapList* FuncMapList);
  /// A MySQL or Oracle collation as a SQL Server one; may widen char and varchar to national.
  std::string ConvertCollation(const std::string& Value);
  /// The default text wrapped the way SQL Server writes it.
  std::string WrapDefault(std::string Result) const;
  /// The collation of the database the source column comes from, or Current.
  std::string SourceDatabaseCollation(const TObject* ObjClass, const std::string& Current) const;
  void Warn(TDataMapList* FuncMapList, const std::string& Message) const;

  std::optional<TDataItemMap> FDataMapItem;
  /// A raw size the conversion fixed before the source's raw size arrives (an Oracle column
  /// of a user-defined type becomes varchar(8000)); the source itself is never changed.
  std::optional<int32_t> FPendingRawSize;
};

class TSQL2000Column : public TSQLBaseColumn {
  ORV_CLASS(TSQL2000Column, TSQLBaseColumn)
public:
  TSQL2000Column() = default;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

protected:
  TSizeRules SizeRules() const override { return TSizeRules::srLegacy2000; }
};

class TSQLColumn : public TSQLBaseColumn {
  ORV_CLASS(TSQLColumn, TSQLBaseColumn)
public:
  TSQLColumn() = default;

  bool Persisted = false;
  bool IsXMLDocument = false;
  int32_t CollectionID = 0;
  bool DefaultNameIsSys = false;
  std::string CollectionName;
  std::string CollectionOwner;
  bool AnsiPadded = false;

  bool ColIsDataScriptable() const override { return !Computed; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  /// A computed column read from a snapshot has no size.
  void FixUpSnapshot() override;

protected:
  TSizeRules SizeRules() const override { return TSizeRules::srWithTime; }
};

class TSQLParamColumn : public TSQLColumn {
  ORV_CLASS(TSQLParamColumn, TSQLColumn)
public:
  TSQLParamColumn() = default;

  bool ReturnParam = false;
  bool IsReadOnly = false;
};

class TSQL2005Column : public TSQLColumn {
  ORV_CLASS(TSQL2005Column, TSQLColumn)
public:
  TSQL2005Column() = default;

  bool ColIsDataScriptable() const override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
};

class TSQL2008Column : public TSQL2005Column {
  ORV_CLASS(TSQL2008Column, TSQL2005Column)
public:
  TSQL2008Column() = default;

  bool IsSparse = false;
  bool IsFilestream = false;
  bool IsColumnSet = false;
  std::string MaskFunction;
  std::string ColKeyDB;
  bool IsHidden = false;
  std::string ColEncKey;
  int32_t EncType = 0;
  int32_t GenAlwaysType = 0;
  std::string EncName;
  bool IsMasked = false;
  int32_t ColEncKeyID = 0;
  int32_t GraphType = 0;
  int32_t VectorDims = 0;
  int32_t VectorBaseType = 0;
  int32_t LedgerViewColType = 0;

  bool ColIsDataScriptable() const override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQL2016Column : public TSQL2008Column {
  ORV_CLASS(TSQL2016Column, TSQL2008Column)
public:
  TSQL2016Column() = default;

  bool ColIsDataScriptable() const override;
};

class TSQL2017Column : public TSQL2016Column {
  ORV_CLASS(TSQL2017Column, TSQL2016Column)
public:
  TSQL2017Column() = default;
};

class TSQL2022Column : public TSQL2017Column {
  ORV_CLASS(TSQL2022Column, TSQL2017Column)
public:
  TSQL2022Column() = default;
};

class TSQL2025Column : public TSQL2022Column {
  ORV_CLASS(TSQL2025Column, TSQL2022Column)
public:
  TSQL2025Column() = default;
};

class TSQLAzureColumn : public TSQLColumn {
  ORV_CLASS(TSQLAzureColumn, TSQLColumn)
public:
  TSQLAzureColumn() = default;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQLAzure12Column : public TSQL2008Column {
  ORV_CLASS(TSQLAzure12Column, TSQL2008Column)
public:
  TSQLAzure12Column() = default;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
};

/// Whether the base type is one of the comma-separated names of List (exact, case-sensitive).
bool IsBaseTypeIn(const std::string& BaseType, const std::string& List);

} // namespace orv
