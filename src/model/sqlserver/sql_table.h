#pragma once
// The SQL Server table classes by server generation, FileTables and the table of a table type:
// which item classes their lists hold, the settings each generation publishes, and the
// questions the script writers ask of a table.

#include "model/sqlserver/sql_types.h"
#include "model/table.h"

#include <memory>
#include <string>

namespace orv {

class TSQLTable : public TBaseTable {
  ORV_CLASS(TSQLTable, TBaseTable)
public:
  TSQLTable();
  ~TSQLTable() override;

  bool ChangesTrackColumn = false;
  std::string Filestream;
  bool ChangesTrack = false;
  std::string PartitionCol;
  const TBaseList& Partitions() const { return *FPartitions; }
  TBaseList& Partitions() { return *FPartitions; }
  TLockEscalation LockEscalation = TLockEscalation::leTable;

  void SetFileGroupField(const std::string& Value) { FileGroup = Value; }
  void SetTextFileGroupField(const std::string& Value) { TextFileGroup = Value; }

  std::string ScriptClass() const override { return "TSQLSvrTableScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// A table converted from Oracle turns the source's primary-key constraints into clustered
  /// primary-key indexes.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// The first uniqueidentifier column as a bracketed name, or an empty text.
  virtual std::string FindUniqIdentInCols() const;

  /// The name of the last primary-key index, or an empty text.
  std::string FindPKName() const;
  bool HasFullTextIndex() const { return !FFullTextIndexes->Empty(); }
  bool HasSparseCols() const;

protected:
  std::unique_ptr<TBaseList> FPartitions;

private:
  std::unique_ptr<TIndex> NewPrimaryKeyIndex() const;
};

class TSQL2000Table : public TSQLTable {
  ORV_CLASS(TSQL2000Table, TSQLTable)
public:
  TSQL2000Table();

  /// Values unchanged; a file group from SQL Server 2005 or later is dropped.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQL2005Table : public TSQLTable {
  ORV_CLASS(TSQL2005Table, TSQLTable)
public:
  TSQL2005Table();

  std::string ScriptClass() const override { return "TSQLSvr2005TableScript"; }
  /// Whether some column holds data that a TEXTIMAGE_ON clause places.
  bool CanHaveTextImage() const;
};

class TSQLAzureTable : public TSQLTable {
  ORV_CLASS(TSQLAzureTable, TSQLTable)
public:
  TSQLAzureTable();

  std::string ScriptClass() const override { return "TSQLSvr2005TableScript"; }
};

class TSQL2008Table : public TSQL2005Table {
  ORV_CLASS(TSQL2008Table, TSQL2005Table)
public:
  TSQL2008Table();

  std::string DuraDesc;
  int32_t Durability = 0;
  bool IsMemoryOpt = false;
  int32_t MigrationDir = 0;
  bool MigrationState = false;
  std::string RDTableName;
  int32_t PeriodType = 0;
  std::string HistoryTableName;
  std::string PerColumnStart;
  int32_t TemporalType = 0;
  bool IsExternal = false;
  std::string HistoryTableOwner;
  std::string PeriodName;
  bool Is_RDA_Enabled = false;
  std::string PerColumnEnd;
  std::string FilterPredicate;
  int32_t PerColStart = -1;
  int32_t HistoryTable_ID = 0;
  int32_t PerColEnd = -1;
  bool IsGraphNode = false;
  int32_t HistoryRetentionPeriod = 0;
  bool IsGraphEdge = false;
  std::string HistoryRetentionUnit;
  int32_t LedgerType = 0;
  int32_t LedgerViewID = 0;
  bool IsDroppedLedger = false;
  std::string TransactionName;
  std::string SeqName;
  std::string OperationName;
  std::string OperationDescName;
  std::string LedgerViewName;

  std::string ScriptClass() const override { return "TSQLSvr2008TableScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// A table of a SQL Server 2008 or later schema has at least its first partition.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// False for a graph table whose columns are all internal graph columns.
  bool HasColumns() const override;

  /// The display name of the period's start or end column; empty when unknown.
  std::string GetPeriodCol(bool IsEnd) const;
  bool HasFileStream() const;
};

class TSQL2012Table : public TSQL2008Table {
  ORV_CLASS(TSQL2012Table, TSQL2008Table)
public:
  TSQL2012Table();

  std::string ScriptClass() const override { return "TSQLSvr2012TableScript"; }
};

class TSQL2014Table : public TSQL2012Table {
  ORV_CLASS(TSQL2014Table, TSQL2012Table)
public:
  TSQL2014Table();
};

class TSQL2016Table : public TSQL2014Table {
  ORV_CLASS(TSQL2016Table, TSQL2014Table)
public:
  TSQL2016Table();
};

class TSQL2017Table : public TSQL2016Table {
  ORV_CLASS(TSQL2017Table, TSQL2016Table)
public:
  TSQL2017Table();
};

class TSQL2022Table : public TSQL2017Table {
  ORV_CLASS(TSQL2022Table, TSQL2017Table)
public:
  TSQL2022Table();
};

class TSQL2025Table : public TSQL2022Table {
  ORV_CLASS(TSQL2025Table, TSQL2022Table)
public:
  TSQL2025Table();
};

class TSQLAzure12Table : public TSQL2008Table {
  ORV_CLASS(TSQLAzure12Table, TSQL2008Table)
public:
  TSQLAzure12Table();

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

/// The table class of Azure version 12 databases that may hold memory-optimized tables.
class TSQLAzure12MTable : public TSQLAzure12Table {
  ORV_CLASS(TSQLAzure12MTable, TSQLAzure12Table)
public:
  TSQLAzure12MTable();

  std::string ScriptClass() const override { return "TSQLSvr2012TableScript"; }
};

class TSQLFileTable : public TSQL2008Table {
  ORV_CLASS(TSQLFileTable, TSQL2008Table)
public:
  TSQLFileTable();

  std::string StreamIDConstraintName;
  std::string Directory;
  std::string PrimaryKey;
  std::string FullPathConstraintName;
  std::string FTCollation;
  bool IsEnabled = true;

  std::string ScriptClass() const override { return "TSQLSvrFileTableScript"; }
};

/// The columns, indexes and constraints of a table type.
class TUDTTable : public TSQL2005Table {
  ORV_CLASS(TUDTTable, TSQL2005Table)
public:
  TUDTTable();

  bool IsMemoryOpt = false;
};

} // namespace orv
