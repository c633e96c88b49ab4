#pragma once
// TOracleSchema, the root of an Oracle schema with its object lists, post-load passes and the
// display texts of the Oracle enumerations, and its server version classes.

#include "model/base_schema.h"
#include "model/oracle/oracle_types.h"

#include <memory>
#include <string>

namespace orv {

class TOracleSchema : public TBaseSchema {
  ORV_CLASS(TOracleSchema, TBaseSchema)
public:
  TOracleSchema();
  ~TOracleSchema() override;

  const TBaseList& Packages() const { return *FPackages; }

  TBaseList& Packages() { return *FPackages; }
  const TBaseList& PackageBodies() const { return *FPackageBodies; }
  TBaseList& PackageBodies() { return *FPackageBodies; }
  const TBaseList& MaterializedViews() const { return *FMaterializedViews; }
  TBaseList& MaterializedViews() { return *FMaterializedViews; }
  const TBaseList& MaterializedViewLogs() const { return *FMaterializedViewLogs; }
  TBaseList& MaterializedViewLogs() { return *FMaterializedViewLogs; }
  const TBaseList& DBLinks() const { return *FDBLinks; }
  TBaseList& DBLinks() { return *FDBLinks; }
  const TBaseList& Clusters() const { return *FClusters; }
  TBaseList& Clusters() { return *FClusters; }
  /// Triggers owned by their tables and views.
  const TBaseViewList& Triggers() const { return *FTriggers; }
  TBaseViewList& Triggers() { return *FTriggers; }
  /// Nested-table columns owned by their tables.
  const TBaseViewList& NestedTables() const { return *FNestedTables; }
  TBaseViewList& NestedTables() { return *FNestedTables; }
  const TBaseList& Queues() const { return *FQueues; }
  TBaseList& Queues() { return *FQueues; }
  const TBaseList& Schemas() const { return *FSchemas; }
  TBaseList& Schemas() { return *FSchemas; }
  /// The tablespaces a snapshot holds; the tablespaces of a load are in Catalogs.
  const TBaseList& Tablespaces() const { return *FTablespaces; }
  TBaseList& Tablespaces() { return *FTablespaces; }

  // The connected user's privileges, set by the loader.
  bool SelectAnyTable = false;
  bool SelectAnyDictionary = false;
  bool CreateAnyTrigger = false;
  bool ExecuteAnyProcedure = false;
  bool ExecuteAnyType = false;
  bool SelectAnySequence = false;
  bool DBARole = false;
  bool SelectCatalogRole = false;
  bool MapPerms = false;

  TLoadType GetSchemaType() const override { return TLoadType::ltOracle; }
  std::string CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const override;
  int SchemaLevel() const override { return 800; }
  bool ObjectIDPartofSchema(int ID) const override;
  std::string OwnerNameList() const override;
  std::string BrackCalcList() const override;
  std::string ObjectNameList() const override;
  void SortTables() override;
  /// Registers every table under its display name, resolves each foreign key's referenced
  /// table by RefTableOwner.RefTableName (nil when none) and assigns object types. An exception
  /// stops it silently.
  void SetFK(TObject* SourceObject) override;
  bool ClearLists() override;
  int ListImageIndex(const std::string& ListName) const override;
  const TBaseList* TriggersForObject(const TBaseObject* Find) const override;
  /// Owner names in lower case: SchemasList split at commas, or else the user names.
  std::unique_ptr<TStringList> GetSchemaList() const override;
  /// Points each column with a UDTOwner at the first type of that owner and name. Always true.
  bool AssignUDTToObjects(bool KeepUDT) override;

  /// The server's release as major.minor from the first number in ServerVersion ("11.2.0.4.0"
  /// gives 11.2, "19c" 19); 8 when ServerVersion holds no number.
  double MainServerVersion() const;

  static std::string CvtBuildMode(TBuildMode Value);
  static std::string CvtCatalogType(TCatalogType Value);
  static std::string CvtCompressFor(TCompressFor Value);
  static std::string CvtIndexOwner(TIndexOwner Value);
  static std::string CvtIOTType(TIOTType Value);
  static std::string CvtLobCacheMode(TLobCacheMode Value);
  static std::string CvtLobCompression(TLobCompression Value);
  static std::string CvtLobDeduplication(TLobDeduplication Value);
  static std::string CvtLobEncrypt(TLobEncrypt Value);
  static std::string CvtLobFormat(TLobFormat Value);
  static std::string CvtLogGroupType(TLogGroupType Value);
  static std::string CvtMVIndexType(TMVIndexType Value);
  static std::string CvtMVState(TMVState Value);
  static std::string CvtNestType(TNestType Value);
  static std::string CvtPartitionType(TPartitionType Value);
  static std::string CvtRefreshMethod(TRefreshMethod Value);
  static std::string CvtRefreshMode(TRefreshMode Value);
  static std::string CvtRetention(TRetention Value);
  static std::string CvtTableDuration(TTableDuration Value);
  static std::string CvtUserStatus(TUserStatus Value);

private:
  std::unique_ptr<TBaseList> FPackages;
  std::unique_ptr<TBaseList> FPackageBodies;
  std::unique_ptr<TBaseList> FMaterializedViews;
  std::unique_ptr<TBaseList> FMaterializedViewLogs;
  std::unique_ptr<TBaseList> FDBLinks;
  std::unique_ptr<TBaseList> FClusters;
  std::unique_ptr<TBaseViewList> FTriggers;
  std::unique_ptr<TBaseViewList> FNestedTables;
  std::unique_ptr<TBaseList> FQueues;
  std::unique_ptr<TBaseList> FSchemas;
  std::unique_ptr<TBaseList> FTablespaces;
};

class TOracle8Schema : public TOracleSchema {
  ORV_CLASS(TOracle8Schema, TOracleSchema)
public:
  TOracle8Schema() = default;
};

class TOracle9Schema : public TOracle8Schema {
  ORV_CLASS(TOracle9Schema, TOracle8Schema)
public:
  TOracle9Schema() = default;
  int SchemaLevel() const override { return 900; }
};

class TOracle10Schema : public TOracle9Schema {
  ORV_CLASS(TOracle10Schema, TOracle9Schema)
public:
  TOracle10Schema() = default;
  int SchemaLevel() const override { return 1000; }
};

class TOracle11Schema : public TOracle10Schema {
  ORV_CLASS(TOracle11Schema, TOracle10Schema)
public:
  TOracle11Schema() = default;
  int SchemaLevel() const override { return 1100; }
};

class TOracle12Schema : public TOracle11Schema {
  ORV_CLASS(TOracle12Schema, TOracle11Schema)
public:
  TOracle12Schema() = default;
  int SchemaLevel() const override { return 1200; }
};

} // namespace orv
