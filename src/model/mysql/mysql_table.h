#pragma once
// The MySQL table classes, one per server family, and TMySQLTablePartition, one partition of
// a partitioned table.

#include "model/table.h"

#include <memory>
#include <string>

namespace orv {

class TMySQLTablePartition : public TBaseObject {
  ORV_CLASS(TMySQLTablePartition, TBaseObject)
public:
  TMySQLTablePartition() = default;

  /// A partition never has an owner: writing one clears it.
  void SetOwner(const std::string& Value) override;

  std::string SubName;
  int32_t Partition = 0;
  std::string PMethod;
  std::string Expression;
  /// The partition's value description.
  std::string Description;
  int32_t SubPartition = 0;
  std::string SubPMethod;
  std::string SubExpression;
  std::string Comment;
  std::string Tablespace;

  std::string Get_SortValue() const override { return GetName(); }
};

class TMySQLTable : public TBaseTable {
  ORV_CLASS(TMySQLTable, TBaseTable)
public:
  TMySQLTable();
  ~TMySQLTable() override;

  std::string TableComment;
  std::string Engine;
  std::string BaseCollation;
  std::string BaseCharSet;
  std::string Compression;
  /// The table options the server lists for the table (row format, checksum, key block size,
  /// statistics, engine options), as it lists them, without "partitioned": written back as
  /// they stand, since a default the server fills in is not among them.
  std::string CreateOptions;
  /// The table's next AUTO_INCREMENT value, unsigned as the server keeps it (a full BIGINT
  /// UNSIGNED counter is 18446744073709551615); 0 when not known.
  uint64_t AutoInc = 0;
  /// The table was converted from another dialect.
  bool Converted = false;
  bool CheckSum = false;
  bool HasPartitions = false;
  /// A MariaDB table WITH SYSTEM VERSIONING (loaded for data comparisons only): its history and
  /// its period columns are the server's. Not stored in files.
  bool SystemVersioned = false;
  const TBaseList& Partitions() const { return *FPartitions; }
  TBaseList& Partitions() { return *FPartitions; }
  /// Foreign keys the server holds whose referenced table the load did not find (made under
  /// foreign_key_checks=0 to a table since dropped, or in another database). They are not
  /// compared, but their names stay taken: a script that adds a key of such a name drops this
  /// one first. Not stored in files.
  const TBaseList& DanglingForeignKeys() const { return *FDanglingForeignKeys; }
  TBaseList& DanglingForeignKeys() { return *FDanglingForeignKeys; }

  /// True when an index is the primary key.
  bool HasPK() const override;
  /// The position in Columns of the first identity column; -1 when none.
  int AutoIncCol() const;
  std::string ScriptClass() const override { return "TMySQLTableScript"; }
  /// Adapts a table copied from SQL Server or Oracle (engine, auto-increment key, character
  /// sets, computed columns) and fills implicit defaults copied from another MySQL table.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

private:
  void ConvertFromSQLServer(const TBaseTable& Source);
  void ConvertComputedColumns(const TBaseTable& Source);
  void CopyMySQLDefaults(const TBaseTable& Source);
  void FillTimestampDefaults(const TBaseTable& Source, bool MariaForms);

  std::unique_ptr<TBaseList> FPartitions;
  std::unique_ptr<TBaseList> FDanglingForeignKeys;
};

class TMySQLMariaTable : public TMySQLTable {
  ORV_CLASS(TMySQLMariaTable, TMySQLTable)
public:
  TMySQLMariaTable();
};

class TMySQL8Table : public TMySQLMariaTable {
  ORV_CLASS(TMySQL8Table, TMySQLMariaTable)
public:
  TMySQL8Table();
};

} // namespace orv
