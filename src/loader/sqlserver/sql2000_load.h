#pragma once
// TSQLLoad: the loader of one SQL Server 7 or 2000 database (or of a server whose version is
// not recognised) into the SQL Server 2000 schema model, reading the system tables family by
// family through the connection's shared query. Objects come in object-id order and children
// are attached by merging id-ordered rows with the id-ordered object lists; the lists are
// sorted by name only at the end of the load.

#include "loader/load.h"
#include "loader/sqlserver/sql2000_catalog_text.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseList;
class TBaseObject;
class TComplexDefinition;
class TGeneralQuery;
class TSQL2000Schema;
class TSQL2000Table;
class TSQLConnection;
class TSQLIndex;
class TSQL2000Constraint;
class TSQLPhysicalConnect;
class TSQLSvrBaseSchema;
class TSQLTrigger;
class TExtendedProperty;

/// The definition text of a module created WITH ENCRYPTION on SQL Server 7 and 2000.
inline constexpr const char* kSql2000EncryptedDefinition =
    "/****** Encrypted object is not transferable, and script can not be generated. ******/";

/// The diagnostic id each family loader of SQL Server 7 and 2000 records in the loader's trace
/// array on entry, so a trace shows how far a load came; the block is apart from the later
/// servers' loader, whose families these mirror.
enum class TSQL2000Trace : int32_t {
  trFullTextCatalogs = 7101,
  trTables = 7102,
  trColumns = 7103,
  trFullTextIndexes = 7104,
  trConstraintsAndDefaults = 7105,
  trViews = 7106,
  trProcedures = 7107,
  trFunctions = 7108,
  trTriggers = 7109,
  trUserDataTypes = 7110,
  trUsers = 7111,
  trRoles = 7112,
  trIndexes = 7113,
  trForeignKeys = 7114,
  trDependencies = 7115,
  trExtendedProperties = 7116,
  trPermissions = 7117,
  trDiagrams = 7118,
  trSortSchema = 7119,
};

class TSQLLoad : public TLoad {
  ORV_CLASS(TSQLLoad, TLoad)
public:
  /// A loader on APhysicalConnect (not owned); one that is not a SQL Server connection loads
  /// nothing.
  TSQLLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings);
  ~TSQLLoad() override;

  bool IsSupported() const override;
  /// False with a fatal alert (the connection's own text) when the server cannot be reached.
  bool OpenConnection(TBaseConnection* AConnection) override;
  /// False with an internal alert when closing failed.
  bool CloseConnection() override;
  /// The whole schema; false, with alerts and no schema, on any failure or cancel.
  bool LoadSchema() override;
  /// Tables with columns, keys and indexes, views, triggers, types, users, roles and
  /// dependencies for a data comparison.
  bool LoadDataSchema() override;
  /// The installed definition fill; throws without options or when the fill fails.
  static bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList);

  bool IgnoreCollationOrder = false;
  bool IgnoreOwners = false;
  bool IgnoreAll = true;

  TSQLPhysicalConnect* SQLConnect() const { return FConnect; }
  TSQLServerVersion Version() const { return FVersion; }
  TSQLSvrBaseSchema& SqlSchema() const;

  // Family loaders, in the order the schema driver calls them; each returns True to let the
  // driver go on.
  bool LoadFullTextCatalogs();
  bool LoadTables();
  bool LoadColumns();
  /// Full-text indexed columns, joining each table's one full-text index.
  bool LoadFullTextIndexes();
  /// Computed-column texts, check and default constraints, stand-alone defaults and rules.
  bool LoadConstraintsAndDefaults();
  bool LoadViews();
  bool LoadProcedures();
  bool LoadFunctions();
  bool LoadTriggers();
  bool LoadUserDataTypes();
  bool LoadUsers();
  bool LoadRoles();
  bool LoadIndexes();
  bool LoadForeignKeys();
  /// The sysdepends rows of the loaded modules, kept in the schema's dependency list.
  bool LoadDependencies();
  bool LoadExtendedProperties();
  bool LoadPermissions();
  /// The diagrams kept in dtproperties; a failure is an alert and the load goes on.
  bool LoadDiagrams();
  /// Sorts the lists for display and comparison.
  bool SortSchema();

  /// Fills ID, name, owner and, for definitions, the module settings of columns 3 and 4 from
  /// the current row; false only when reading raised.
  bool ReadBaseObjectRow(TBaseObject& Object, const std::string& Kind, int SystemColumn);
  /// True (with an alert for a missing id; name and owner alert when read) when the current
  /// row has no id, name or owner: such a row is passed over.
  bool RowKeyMissing(const std::string& Kind);
  /// Hangs a trigger on its table or view (Index walks that id-ordered list forward) or on
  /// the database; false, the trigger kept in Trigger, when its parent is not loaded.
  bool AttachTriggerToParent(std::unique_ptr<TSQLTrigger>& Trigger, int& Index);
  /// Replaces the loaded schema by one of the class of a compatibility level from SQL Server
  /// 2005 on; 7 and 2000 levels, and a failed conversion, leave the schema as it is.
  void ConvertToCompatSchema(TSQLServerVersion Level);
  /// Joins the syscomments rows of each object of List (id order) on the open query.
  bool ReadDefinitions(const TBaseList& List, const std::string& ProgressText);

private:
  void TraceFamily(TSQL2000Trace Id) { AddTraceTo(static_cast<int32_t>(Id), THLog); }
  bool CheckConnect();
  bool FailLoad();
  bool RunSteps(const std::vector<bool (TSQLLoad::*)()>& Steps);
  void ReadDatabaseFile();
  TSQL2000CatalogContext Context(const std::string& NameColumn, const std::string& OwnerColumn,
                                 const std::string& Kind) const;
  TGeneralQuery& Q() const;
  void OpenLines(const std::vector<std::string>& Lines);
  /// The first column of a count statement as an integer (NULL gives 0).
  int32_t Count(const std::string& Sql);
  /// Alerts with the family name, closes the query and gives False.
  bool FailFamily(const std::exception& E, const std::string& Family);
  bool IsNull(int Index) const;
  std::string Str(int Index, TErrorState Severity = TErrorState::esIgnore,
                  const std::string& Message = {}, const std::string& Default = {});
  /// The integer accessor: NULL reads as Default without an alert.
  int32_t Int(int Index, int32_t Default = 0) const;
  /// Progress every tenth counter value; true when the load must stop.
  bool Progress(const std::string& Text, uint32_t Counter, int Total);
  bool LoadModules(TSQL2000ModuleKind Kind);
  void ReadColumnRow(TSQL2000Table& Table, bool& HasTextOrImage);
  void ReadIndexColumns(class TConstraintObject& Key, const std::string& Name, int32_t ID,
                        const std::string& NullAlert);
  std::unique_ptr<TSQLIndex> ReadIndex(TBaseObject& Owner);
  std::unique_ptr<TSQL2000Constraint> ReadUniqueConstraint(TSQL2000Table& Table);
  void PlaceExtendedProperty(std::unique_ptr<TExtendedProperty>& Property);
  /// The joined syscomments text of the rows of the current object (same id and number).
  std::string JoinedText(int IDColumn, int NumberColumn, int TextColumn, bool& WasNull);

  TSQLPhysicalConnect* FConnect = nullptr;
  TSQLConnection* FConnectInfo = nullptr;
  TSQLServerVersion FVersion = TSQLServerVersion::svNA;
  TSQLServerVersion FCompatLevel = TSQLServerVersion::svNA;
};

} // namespace orv
