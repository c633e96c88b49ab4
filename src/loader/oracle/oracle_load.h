#pragma once
// TOracleLoad: the loader of one Oracle database into the Oracle schema model. It checks the
// login's privileges, re-opens the connection, makes the schema of the server's version class
// and runs the chain of catalog steps, one family of objects each, honouring the stop request
// between them.

#include "loader/load.h"
#include "loader/oracle/oracle_version.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseList;
class TBaseLoadOptions;
class TBaseTable;
class TGeneralQuery;
class TOracleCatalogRow;
class TOraclePartition;
class TOracleTrigger;
class TOracleUser;
class TOracleConnection;
class TOraclePhysicalConnect;
class TOracleSchema;

/// Fills the definition texts of a loaded Oracle schema (the Oracle script manager's task).
using TOracleDefinitionFill = void (*)(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList);
/// Installs the definition fill; without one, loaded schemas keep the server's texts only.
void SetOracleDefinitionFill(TOracleDefinitionFill Fill);

/// The schema of the version's class (TOracle8Schema ... TOracle12Schema); nil for svoNA.
std::unique_ptr<TOracleSchema> NewOracleSchemaFor(TOracleVersion Version);

/// A stored name as the catalog spells it: without the double quotes that wrap it.
std::string RawOracleName(const std::string& Name);

/// Table and index subpartition entries of an older snapshot, kept flat beside their
/// partitions, moved into their partition's SubPartitions.
void NestOracleSubpartitions(TSchema& Schema);

/// Ddl with the credential of every IDENTIFIED BY clause replaced by Marker.
std::string WithoutLinkCredential(const std::string& Ddl, const std::string& Marker);

/// The storage-value rule: "DEFAULT" in any letter case becomes empty, other texts stay.
std::string OracleStorageValue(const std::string& Value);

class TOracleLoad : public TLoad {
  ORV_CLASS(TOracleLoad, TLoad)
public:
  /// A loader on APhysicalConnect (not owned); one that is not an Oracle connection loads nothing.
  TOracleLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings);
  ~TOracleLoad() override;

  void SetOpenConnection_Results(const std::string& Value) override;
  bool IsSupported() const override;
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  /// The whole schema; false with the failing step's alert last on any failure (a stop stays
  /// true with what was loaded until then).
  bool LoadSchema() override;
  /// The families a data comparison needs, with the same frame.
  bool LoadDataSchema() override;
  /// Hands the schema to the installed definition fill; true without one.
  static bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList);
  /// Sorts tables, views, routines, users and roles; always true.
  bool SortSchema();

  /// The schema names being loaded as quoted literals ('HR','SALES'), empty for all.
  const std::string& SchemaFilter() const { return FSchemaFilter; }
  /// A list of literals keeps its literals, each name with its blanks and quotes; a list
  /// without quotes loses its blanks and has each item quoted (HR, SALES gives 'HR','SALES').
  void SetSchemaFilter(const std::string& Value);
  /// The names of SchemaFilter, unquoted.
  const std::vector<std::string>& SchemaFilterNames() const { return FSchemaFilterNames; }
  bool IgnoreAll = false;
  bool IgnoreOwners = false;

  /// The default tablespace of user AUser (case ignored, the last match); empty when none.
  std::string GetUserTablespace(const std::string& AUser) const;
  /// True when the schema's queues hold AOwner.AName.
  bool IsQueueObject(const std::string& AOwner, const std::string& AName) const;
  static std::string StorageValue(const std::string& AValue) { return OracleStorageValue(AValue); }

  /// Working lists linking the steps of one load; cleared at its start.
  /// The foreign keys of the load (owned by their tables).
  std::vector<TObject*> ForeignKeys;
  /// Key constraints by name, dot, owner (owned by their tables).
  std::map<std::string, TObject*> Constraints;
  /// Key constraints of parents outside the schema filter, owned here.
  std::vector<std::unique_ptr<TObject>> ConstraintDependencies;
  /// Indexes by quoted owner, dot, quoted name (owned by their tables).
  std::map<std::string, TObject*> Indexes;
  std::string ForeignKeyConstraints;

  /// One step of a chain, named for tests and alerts.
  struct TStep {
    const char* Name;
    bool (TOracleLoad::*Run)();
    /// A False result ends the load as failed.
    bool Stops;
    /// StopLoad is tested after the step.
    bool TestStop;
  };
  /// The chains, in load order (sorting passes appear as steps of their own).
  static const std::vector<TStep>& SchemaChain();
  static const std::vector<TStep>& DataSchemaChain();
  /// Runs before each step with its name; tests use it to stop or to fail one step.
  std::function<void(const char* StepName)> OnStep;

  TOraclePhysicalConnect* OracleConnect() const { return FPhysicalConnect; }
  TOracleSchema& OraSchema() const;

  // Catalog steps.
  bool LoadUsers();
  /// The users readable without dictionary access, or the connected user alone.
  bool LoadUsersNoRoles();
  bool LoadCurrentUser();
  bool LoadRoles();
  bool LoadSchemas();
  bool LoadTablespaces();
  bool LoadQueues();
  bool LoadIndexTypes();
  bool LoadTransformations();
  bool LoadOperators();
  bool LoadTables();
  bool LoadClusters();
  bool MoveClusters();
  bool LoadColumns();
  bool LoadViews();
  bool LoadViewColumns();
  bool LoadConstraints();
  bool LoadIndexes();
  bool LoadForeignKeys();
  bool LoadUDTs();
  bool LoadProcedures();
  bool LoadSource();
  bool LoadTriggers();
  /// Hands Trigger to its table, view or the schema's DDL triggers; false (Trigger kept by
  /// the caller, to be freed) when its table or view was not loaded.
  bool MapTriggers(std::unique_ptr<TOracleTrigger>& Trigger);
  bool LoadSynonyms();
  bool LoadSequences();
  bool LoadPermissions();
  bool LoadMaterializedViews();
  bool LoadMaterializedViewLogs();
  bool LoadDBLinks();
  bool LoadPartitions();
  bool LoadLogGroups();
  bool LoadDependencies();
  bool SortTableList();

  /// The condition that adds the indexes of loaded key constraints whose index owner is
  /// outside the schema filter: "Or (owner = 'X' And name In ('A', 'B'))" per owner, values as
  /// escaped literals, at most 1000 names in one IN list. Empty when there are none.
  std::string GetExtraIndexList(const std::string& OwnerColumn, const std::string& NameColumn);
  /// Whether Owner (quoted or not) is one of the schema filter's names; true without a filter.
  bool InSchemaFilter(const std::string& Owner) const;

  /// A catalog name through the identifier rule; throws for one no quoting can write.
  static std::string Quoted(const std::string& Name);

  /// Moves every grant of Grants that names a loaded object, user or role onto it.
  void AttachPermissions(TBaseList& Grants);

  /// The Oracle load preferences of the load options, or nil.
  TBaseLoadOptions* LoadPreferences() const;

private:
  friend class TOracleCatalogRow;
  /// The password to keep for the catalog text at Index: the placeholder for a Null (or empty
  /// with NullIsEmpty) and, unless hashes are asked for, for anything but EXTERNAL and GLOBAL.
  std::string StoredPassword(const TOracleCatalogRow& Row, int Index, bool NullIsEmpty) const;
  std::unique_ptr<TOracleUser> ReadUser(const TOracleCatalogRow& Row, bool Full);
  bool ReadReducedUsers(bool CurrentOnly);
  /// The table Owner.Name taken out of the schema's tables; nil when not loaded.
  std::unique_ptr<TBaseTable> TakeStorageTable(const std::string& Owner, const std::string& Name);
  // Each fills Entry from the current row; a failure adds its alert and throws.
  void ReadIndexPartition(const TOracleCatalogRow& Row, TOraclePartition& Entry);
  void ReadTablePartition(const TOracleCatalogRow& Row, TOraclePartition& Entry);
  void ReadLobPartition(const TOracleCatalogRow& Row, TOraclePartition& Entry);
  bool RunLoad(bool DataSchema);
  /// The shared query, closed and given Lines joined by line feeds, opened.
  TGeneralQuery& OpenLines(const std::vector<std::string>& Lines);
  /// The object filter text for a family (empty when none applies).
  std::string ObjFilter(const std::string& NameColumn, const std::string& OwnerColumn,
                        const std::string& Kind) const;
  /// Adds the step's alert for E; always False.
  bool FailStep(const std::exception& E, const std::string& ObjectName);
  bool RunChain(const std::vector<TStep>& Chain);
  void ClearWorkingLists();

  TOraclePhysicalConnect* FPhysicalConnect = nullptr;
  std::string FSchemaFilter;
  std::vector<std::string> FSchemaFilterNames;
  /// A step has failed: the chain ends and the load reports False.
  bool FStepFailed = false;
};

} // namespace orv
