#pragma once
// The SQL Server schema classes per server version: the class carries the version, so each
// constructor sets the version numbers and the item classes of its lists, and the published
// properties of each class are the content of its snapshots.

#include "model/sqlserver/sql_schema.h"

#include <string>
#include <vector>

namespace orv {

/// A dropped ledger table or view, or a ledger history table, of a SQL Server 2022 database.
struct TSQLLedgerHistory {
  std::string Name;
  std::string Owner;
  int32_t ObjectID = 0;
  bool IsHistory = false;
};

class TSQL2000Schema : public TSQLSvrBaseSchema {
  ORV_CLASS(TSQL2000Schema, TSQLSvrBaseSchema)
public:
  TSQL2000Schema();
};

class TSQL2005Schema : public TSQLSvrSchema {
  ORV_CLASS(TSQL2005Schema, TSQLSvrSchema)
public:
  TSQL2005Schema() = default;

  /// Orders each table's indexes by the SQL Server 2005 index order.
  void SortTables() override;
};

class TSQL2008Schema : public TSQL2005Schema {
  ORV_CLASS(TSQL2008Schema, TSQL2005Schema)
public:
  TSQL2008Schema();

  bool ChangeTrackDB = false;
  std::string Retention_Desc;
  bool CT_Auto_Cleanup = false;
  int32_t Retention_Period = -1;

  int SchemaLevel() const override { return 2008; }
  /// Also points the columns of table types at their user-defined types.
  bool AssignUDTToObjects(bool KeepUDT) override;

protected:
  TSet<TObjectType> ObjectKinds() const override;
};

class TSQL2012Schema : public TSQL2008Schema {
  ORV_CLASS(TSQL2012Schema, TSQL2008Schema)
public:
  TSQL2012Schema();
  ~TSQL2012Schema() override;

  const TBaseList& FileTables() const { return *FFileTables; }

  TBaseList& FileTables() { return *FFileTables; }
  /// The non-transacted access state and directory name of the FILESTREAM option.
  int32_t FileTablesState = 0;
  std::string FileTablesDIR;
  TBaseList* SequencesList() const { return FSequences.get(); }

  int SchemaLevel() const override { return 2012; }
  int ListImageIndex(const std::string& ListName) const override;

protected:
  TSet<TObjectType> ObjectKinds() const override;

private:
  std::unique_ptr<TBaseList> FFileTables;
};

class TSQL2014Schema : public TSQL2012Schema {
  ORV_CLASS(TSQL2014Schema, TSQL2012Schema)
public:
  TSQL2014Schema();

  int SchemaLevel() const override { return 2014; }
  /// By name, then owner, locale order, case ignored.
  void SortProcedures() override;
  static int SortNameOwner(const TObject* Item1, const TObject* Item2);
};

class TSQL2016Schema : public TSQL2014Schema {
  ORV_CLASS(TSQL2016Schema, TSQL2014Schema)
public:
  TSQL2016Schema();

  int SchemaLevel() const override { return 2016; }
  int ListImageIndex(const std::string& ListName) const override;

protected:
  TSet<TObjectType> ObjectKinds() const override;
};

class TSQL2017Schema : public TSQL2016Schema {
  ORV_CLASS(TSQL2017Schema, TSQL2016Schema)
public:
  TSQL2017Schema();

  int SchemaLevel() const override { return 2017; }
};

class TSQL2019Schema : public TSQL2017Schema {
  ORV_CLASS(TSQL2019Schema, TSQL2017Schema)
public:
  TSQL2019Schema();

  int SchemaLevel() const override { return 2019; }
};

class TSQL2022Schema : public TSQL2019Schema {
  ORV_CLASS(TSQL2022Schema, TSQL2019Schema)
public:
  TSQL2022Schema();

  std::vector<TSQLLedgerHistory> DroppedLedgers;

  int SchemaLevel() const override { return 2022; }
  /// A dropped ledger table or view.
  void AddDropped(const std::string& AName, const std::string& AOwner, int32_t AObjectID);
  /// A ledger history table.
  void AddHistory(const std::string& AName, const std::string& AOwner, int32_t AObjectID);
};

class TSQL2025Schema : public TSQL2022Schema {
  ORV_CLASS(TSQL2025Schema, TSQL2022Schema)
public:
  TSQL2025Schema();

  int SchemaLevel() const override { return 2025; }
};

class TSQLAzureSchema : public TSQLSvrSchema {
  ORV_CLASS(TSQLAzureSchema, TSQLSvrSchema)
public:
  TSQLAzureSchema();

  int SchemaLevel() const override { return 2006; }

protected:
  TSet<TObjectType> ObjectKinds() const override;
};

class TSQLAzure12Schema : public TSQLAzureSchema {
  ORV_CLASS(TSQLAzure12Schema, TSQLAzureSchema)
public:
  TSQLAzure12Schema();

  TBaseList* SequencesList() const { return FSequences.get(); }

  int SchemaLevel() const override { return 2013; }
  /// New tables are made memory-capable or not; tables already in the list keep their class.
  void SetAllowMemoryBased(bool Value) override;

protected:
  TSet<TObjectType> ObjectKinds() const override;
};

} // namespace orv
