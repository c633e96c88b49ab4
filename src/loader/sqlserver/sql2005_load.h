#pragma once
// TSQL2005Load: the loader of one SQL Server 2005 to 2025 or Azure SQL database into the SQL
// Server schema model, reading the sys catalog views family by family through a
// TSQLPhysicalConnect. Children are attached to their parents by object id.

#include "core/base_list.h"
#include "core/trace_ids.h"
#include "loader/load.h"
#include "loader/sqlserver/sql2005_catalog_text.h"
#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_loaded_ids.h"
#include "model/translator_services.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class TSQLConnection;
class TSQLPhysicalConnect;
class TSQLSvrBaseSchema;
class TSQLSvrSchema;
class TSQLTable;
class TColumn;
class TSQLColumn;
class TSQLTrigger;
class TComplexDefinition;
class TSQLDefinition;
class TExtendedProperty;
class TSQL2005Permission;
class TSQL2005Login;
class TGeneralQuery;
class TUDT;
class TSQL2005UDT;
class TSQLRepSubs;
struct TKeyTarget;

/// Fills the definition texts of a loaded SQL Server schema (the SQL Server script manager's
/// task); false when it could not.
using TSQLServerDefinitionFill = bool (*)(TSchema& Schema, TOptions* LoadOptions,
                                         TMapList* MapList);
/// Installs the definition fill; without one, loaded schemas keep the server's texts only.
void SetSQLServerDefinitionFill(TSQLServerDefinitionFill Fill);

/// The definition text of a module created WITH ENCRYPTION.
std::string EncryptedDefinition(int32_t ObjectID);

/// A schema of the class of a SQL Server 2005 or later level, as a comparison load creates it
/// (a data load of 2022 and 2025 takes the 2019 class); nil for the levels before 2005.
std::unique_ptr<TSQLSvrSchema> NewSQLServerSchema(TSQLServerVersion Version, bool DataLoad);
/// Sorts the lists every SQL Server schema has (catalogs, diagrams, tables, views, modules,
/// types, users, roles) and their permissions and properties, columns by the load options.
void SortSQLServerLists(TSQLSvrBaseSchema& Schema, TOptions* LoadOptions);
/// Old's objects and alerts carried over into a schema of Level's class; nil when the level has
/// no class of its own or the conversion fails (Old is then unchanged).
std::unique_ptr<TSQLSvrSchema> CompatSQLServerSchema(TSQLSvrBaseSchema& Old, TSQLServerVersion Level);

/// The diagnostic id each family loader records in the loader's trace array on entry, so a
/// trace shows how far a load came. The storage, security and database-level families keep
/// the numbers their documentation gives (3160 on); the other object families number from
/// 7001, the tables' own families (tables, columns, keys, storage) from 7020. Security
/// policies and column keys record none; a partition function records one more id per
/// parameter row, a stoplist one per word list it reads.
enum class TSQL2005Trace : int32_t {
  trViews = 7001,
  trViewColumns = 7002,
  trProcedures = 7003,
  trNumberedProcedures = 7004,
  trFunctions = 7005,
  trCLRFunctions = 7006,
  trTriggers = 7007,
  trCLRTriggers = 7008,
  trUserDataTypes = 7009,
  trUsers = 7010,
  trRoles = 7011,
  trFullTextCatalogs = 7012,
  trDiagrams = 7013,
  trSqlDependencies = 7014,
  trExpressionDependencies = 7015,
  trExtendedProperties = 7016,
  trPermissions = 7017,
  trSynonyms = 7018,
  trReplication = 7019,
  trTables = 7020,
  trTableTypes = 7021,
  trSystemTables = 7022,
  trColumns = 7023,
  trDefaults = 7024,
  trRules = 7025,
  trIndexes = 7026,
  trStatistics = 7027,
  trCheckConstraints = 7028,
  trForeignKeys = 7029,
  trDataSpaces = 7030,
  trFileTables = 7031,
  trFullTextIndexes = 7032,
  trAssemblies = 3160,
  trXMLSchemaCollections = 3161,
  trSortSchema = 3162,
  trMessageTypes = 3163,
  trContracts = 3164,
  trQueues = 3165,
  trSearchPropertyLists = 3166,
  trSequences = 3167,
  trServices = 3168,
  trRoutes = 3169,
  trRemoteServiceBindings = 3170,
  trSchemas = 3171,
  trPartitionFunctionParam = 3172,
  trPartitionFunctions = 3173,
  trPartitionSchemes = 3174,
  trCertificates = 3175,
  trAsymmetricKeys = 3176,
  trSymmetricKeys = 3177,
  trEventNotifications = 3178,
  trStopwordList = 3179,
  trFullTextStoplists = 3180,
  trPlanGuides = 3181,
  trBrokerPriorities = 3182,
};

class TSQL2005Load : public TLoad {
  ORV_CLASS(TSQL2005Load, TLoad)
public:
  /// A loader on APhysicalConnect (not owned); one that is not a SQL Server connection loads
  /// nothing.
  TSQL2005Load(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings);
  ~TSQL2005Load() override;

  bool IsSupported() const override;
  /// False with a fatal alert naming the server when it cannot be reached.
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  /// The whole table side; false, with alerts and no schema, on any failure or cancel.
  bool LoadSchema() override;
  /// Tables, columns, keys and foreign keys for a data comparison.
  bool LoadDataSchema() override;
  /// The installed definition fill; false (never a throw) without options or when it fails.
  static bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList);
  /// Sorts the lists for display and comparison.
  virtual bool SortSchema();

  /// Owners are ignored by the comparison: set from SQL Server compare options at load.
  bool IgnoreOwners = false;

  TSQLPhysicalConnect* SQLConnect() const { return FConnect; }
  TSQLConnection* ConnectInfo() const { return FConnectInfo; }
  TSQLServerVersion Version() const { return FVersion; }
  TSQLSvrSchema& SqlSchema() const;
  /// The table loaded with that object id, or nil.
  TSQLTable* TableByID(int32_t ID) const;

  // Family loaders; each returns True to let the driver go on.
  bool LoadTables();
  /// User-defined table types into UDTs, each with its table part.
  bool LoadTableTypes();
  bool LoadColumns();
  bool LoadDefaults();
  bool LoadRules();
  bool LoadIndexes();
  /// User statistics of the loaded tables, as statistic indexes.
  bool LoadStatistics();
  bool LoadCheckConstraints();
  bool LoadForeignKeys();
  /// File groups and FILESTREAM data spaces; sets the schema's default file group.
  bool LoadDataSpaces();
  bool LoadFileTables();
  /// Full-text indexes of the loaded tables with their columns.
  bool LoadFullTextIndexes();
  void ResolveTemporalTables();

  // Programmable and principal families.
  bool LoadViews();
  /// The columns of the loaded views (a data comparison).
  bool LoadViewColumns();
  bool LoadProcedures();
  bool LoadNumberedProcedures();
  bool LoadFunctions();
  /// T-SQL DML triggers of tables and views, and database DDL triggers.
  bool LoadTriggers();
  bool LoadSynonyms();
  /// CLR procedures, functions and aggregates with their parameters and result columns.
  bool LoadCLRFunctions();
  bool LoadCLRTriggers();
  bool LoadFullTextCatalogs();
  /// The diagrams kept in dbo.sysdiagrams; a failure is an alert and the load goes on.
  bool LoadDiagrams();
  /// Object references of sys.sql_dependencies (2005) or sys.sql_expression_dependencies.
  bool LoadSqlDependencies();
  bool LoadExpressionDependencies();
  /// Publications with their articles and subscriptions, when the database is published.
  bool LoadReplication();
  /// Alias and CLR types, completing the table types; "{User Defined Type}" reads them for
  /// the column type names only.
  bool LoadUserDataTypes();
  /// Database users, with the server login each maps to (not on Azure).
  bool LoadUsers();
  /// Database and application roles with their member names.
  bool LoadRoles();
  /// Every extended property, hung on the loaded object it describes.
  bool LoadExtendedProperties();
  /// Every grant and deny, hung on its securable (database grants on the grantee).
  bool LoadPermissions();
  /// The system tables, when system objects are loaded.
  bool LoadSystemTables();

  // Database schemas, storage, Service Broker, security and database-level families.
  /// The database schemas with their owners; the schema names reach the name lists.
  bool LoadSchemas();
  /// Assemblies with their files, and whether the server lists each as trusted.
  bool LoadAssemblies();
  /// XML schema collections, then the collection names of the loaded XML columns.
  bool LoadXMLSchemaCollections();
  bool LoadPartitionFunctions();
  bool LoadPartitionSchemes();
  bool LoadMessageTypes();
  bool LoadContracts();
  bool LoadQueues();
  bool LoadServices();
  bool LoadRoutes();
  bool LoadRemoteServiceBindings();
  bool LoadSearchPropertyLists();
  bool LoadSecurityPolicies();
  bool LoadSequences();
  bool LoadCertificates();
  bool LoadAsymmetricKeys();
  bool LoadSymmetricKeys();
  /// Column master keys, then column encryption keys with their values.
  bool LoadColumnEncryptionKeys();
  bool LoadEventNotifications();
  bool LoadFullTextStoplists();
  bool LoadPlanGuides();
  bool LoadBrokerPriorities();

  /// Fills ID, name, owner and, for definitions, the module settings of columns 3 and 4 from
  /// the current row; false only when reading raised.
  bool ReadBaseObjectRow(TBaseObject& Object, const std::string& Kind, int SystemColumn);
  /// Hangs a trigger on its table or view (Index walks that id-ordered list forward) or on
  /// the database; false, the trigger kept in Trigger, when its parent is not loaded.
  bool AttachTriggerToParent(std::unique_ptr<TSQLTrigger>& Trigger, int& Index);
  /// Replaces the loaded schema by one of the class of a compatibility level; the schema
  /// stays as it was when the conversion fails or the level has no class of its own.
  void ConvertToCompatSchema(TSQLServerVersion Level);
  /// The system type name of a system type id, or empty.
  static std::string ExternalGetTypeName(int32_t TypeID);

  bool IsCheckConstraintLoadEnabled() const;
  bool IsKeyConstraintLoadEnabled() const;
  bool IsForeignKeyLoadEnabled() const;
  /// False only when the table options ignore every index and constraint.
  bool IsIndexLoadEnabled() const;
  /// The table option that keeps the primary keys alone; false without table options.
  bool IsIgnoreIndexes() const;
  /// True only when SQL Server table options ask to leave data compression out.
  bool IgnoreDataCompression() const;
  /// True only when SQL Server table options ask to leave file groups out.
  bool IgnoreFileGroups() const;

private:
  friend class TSQL2005LoadTest;

  bool Prepare();
  /// The preparation both drivers share: whether extended properties can be read, and the
  /// database's primary file name.
  void ProbeExtendedProperties(TSQLSvrSchema& Schema);
  void ReadDatabaseFilename(TSQLSvrSchema& Schema);
  void TraceFamily(TSQL2005Trace Id) { AddTraceTo(static_cast<int32_t>(Id), THLog); }
  bool RunSteps(bool DataLoad);
  bool Fail();
  TSQLCatalogContext Context(const std::string& NameColumn, const std::string& OwnerColumn,
                             const std::string& Kind) const;
  void OpenLines(const std::vector<std::string>& Lines);
  /// Alerts with the family name, closes the query and gives False.
  bool FailFamily(const std::exception& E, const std::string& Family);
  bool IsNull(int Index) const;
  std::string Str(int Index, TErrorState Severity = TErrorState::esIgnore,
                  const std::string& Message = {}, const std::string& Default = {});
  int32_t Int(int Index, int32_t Default, TErrorState Severity = TErrorState::esIgnore,
              const std::string& Message = {});
  bool Bool(int Index, bool Default = false);
  /// As Bool; a Null also raises Message through NullCheck at Severity.
  bool Bool(int Index, bool Default, TErrorState Severity, const std::string& Message);
  bool RowProgress(const std::string& Text, uint32_t& Counter);
  void ReadTableRow();
  void LoadLedgerTables();
  /// The ledger view and column names of one ledger table, on an extra query.
  void LoadLedgerInfo(int32_t LedgerViewID, class TSQL2008Table& Table);
  void ReadColumnRow(TSQLTable& Table);
  /// A stand-alone default or rule from the current row: id, name, owner, modified date and
  /// its CREATE text.
  void ReadBoundObject(TSQLDefinition& Item);
  /// The partition of the current index or key row, with its compression, into Partitions of
  /// the object named Name. Without file groups only the first compressed partition is kept
  /// (Taken marks it), and none when data compression is ignored too.
  void AddIndexPartition(TBaseList& Partitions, const std::string& Name, bool& Taken);
  /// The file group of the current index or key row (column Column): "primary" on Azure, the
  /// schema's default where the catalog names none, empty when file groups are ignored.
  std::string StorageGroup(int Column);
  void AttachIndexColumns(const std::unordered_map<int64_t, class TSQLIndex*>& Indexes);
  /// Kinds, namespaces and paths of the selective XML indexes among Targets (by table and
  /// index id); a secondary one gets a copy of the path it promotes.
  void LoadSelectiveXmlDetails(const std::unordered_map<int64_t, TKeyTarget>& Targets);
  TColumn* ColumnByID(int32_t TableID, int32_t ColumnID) const;
  TSQLModuleStatementOptions ModuleOptions() const;
  /// The module text of Column into Object; false when the row is not to be loaded (text not
  /// readable under IgnoreEncryption).
  bool ReadModuleDefinition(TComplexDefinition& Object, int Column, TObjStyle Style,
                            bool FixName);
  /// Principal (3), modification date, quoted and ANSI nulls (the two columns after it).
  void ReadModuleHeader(TComplexDefinition& Object, int DateColumn);
  std::unique_ptr<TSQLColumn> ReadViewColumn();
  void ReadTriggerEvent(TSQLTrigger& Trigger);
  std::unique_ptr<TSQLTrigger> NewTrigger() const;
  bool LoadArticles(int32_t Total);
  bool LoadSubscriptions(int32_t Total);
  void LoadSubscriberInfo(TGeneralQuery& Query, TSQLRepSubs& Subscription);
  /// Appends the references of one dependency statement; True also after a failure.
  bool ReadDependencies(const std::vector<std::string>& Lines);
  /// ID, name, owner, principal, date and system flag of a CLR routine row.
  void ReadCLRModuleRow(TComplexDefinition& Routine);
  std::unique_ptr<TSQL2005UDT> NewType() const;
  /// Whether the server lists assembly AssemblyID as trusted (sv17 and later), on Probe.
  bool IsAssemblyTrusted(int32_t AssemblyID, std::unique_ptr<TGeneralQuery>& Probe);
  /// Sorts the lists only the SQL Server 2005+ model has; false after an alert.
  bool SortSQL2005Lists();
  /// The object filter condition of a family, or empty.
  std::string ObjFilter(const std::string& NameColumn, const std::string& OwnerColumn,
                        const std::string& Kind) const;
  /// The count of a "Select Count(*)" probe; 0 for no row or a Null, which Message names with
  /// Severity.
  int32_t CountProbe(const std::string& Statement, TErrorState Severity = TErrorState::esIgnore,
                     const std::string& Message = {});

  /// ID, name, owner and principal of a type row.
  void ReadTypeName(TUDT& Type);
  /// Moves the id-ordered login query forward to LoginID and fills Login from that row.
  void ReadLogin(TGeneralQuery& Logins, int32_t LoginID, TSQL2005Login& Login);
  TBaseObject* FindByID(const TBaseList& List, int32_t ID) { return FLoaded.FindByID(List, ID); }
  void PlaceExtendedProperty(std::unique_ptr<TExtendedProperty>& Property, int32_t Class,
                             int32_t ID);
  bool AttachExtendedProperty(const TBaseList& List, int32_t ID,
                              std::unique_ptr<TExtendedProperty>& Property,
                              const std::string& OwnerType, const std::string& TypeDesc,
                              const std::string& OwnerName);
  void PlacePermission(std::unique_ptr<TSQL2005Permission>& Permission, int32_t Class);
  bool AttachPermission(const TBaseList& List, std::unique_ptr<TSQL2005Permission>& Permission,
                        const std::string& OwnerClass, bool IncludeOwner);

  TSQLPhysicalConnect* FConnect = nullptr;
  TSQLConnection* FConnectInfo = nullptr;
  TSQLServerVersion FVersion = TSQLServerVersion::svNA;
  int FTotalFileGroups = 0;
  int FTotalUTT = 0;
  /// How far the column load got, for its failure alert.
  int FColumnStage = 0;
  /// The objects loaded so far by their server ids, which the later families hang items on.
  TSQLLoadedIDs FLoaded;
};

} // namespace orv
