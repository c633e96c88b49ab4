#pragma once
// TMySQLLoad: the loader of one MySQL or MariaDB database into the MySQL schema model, reading
// INFORMATION_SCHEMA and SHOW statements through a TMySQLPhysicalConnect.

#include "loader/load.h"
#include "model/mysql/mysql_schema.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class TBaseTable;
class TMySQLConnection;
class TMySQLPhysicalConnect;
class TMySQLTable;
class TMySQLTrigger;
class TMySQLView;
struct TMySQLForeignKeyRow;

/// Fills the definition texts of a loaded MySQL schema (the MySQL script manager's task).
using TMySQLDefinitionFill = void (*)(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList);
/// Installs the definition fill; without one, loaded schemas keep the server's texts only.
void SetMySQLDefinitionFill(TMySQLDefinitionFill Fill);

/// The column type without the display width of an integer or year type ("int(11)" gives
/// "int", "int(10) unsigned" gives "int unsigned"), as loads with IgnoreWidthAttribute keep it;
/// tinyint(1) (the boolean) and other types unchanged.
std::string MySQLTypeWithoutWidth(const std::string& DataType, const std::string& BaseType,
                                  bool IsUnsigned);
/// Every column type of the schema without its width when the options ignore widths: a
/// snapshot saved without the option compares as a live load with it.
void StripMySQLWidths(TSchema& Schema, const TOptions* Options);
/// The server's list of a table's create options without "partitioned", which the
/// PARTITION BY clause states: "row_format=DYNAMIC checksum=1 partitioned" gives
/// "row_format=DYNAMIC checksum=1"; nor, for an Aria table, the defaults page_checksum=1 and
/// transactional=1, which Aria states once the table was altered.
std::string MySQLTableCreateOptions(const std::string& Listed, const std::string& Engine);
/// The options of a create option list, as written: separated by blanks, a quoted value (an
/// engine's option) kept whole with its blanks.
std::vector<std::string> MySQLCreateOptionWords(const std::string& Listed);

class TMySQLReadAhead;

class TMySQLLoad : public TLoad {
  ORV_CLASS(TMySQLLoad, TLoad)
public:
  enum class TEngineType { etInno, etNDB, etOther };

  /// A loader on APhysicalConnect (not owned); one that is not a MySQL connection loads nothing.
  TMySQLLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings);
  ~TMySQLLoad() override;

  bool IsSupported() const override;
  /// False with a fatal alert when the server cannot be reached.
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  /// The whole database; false with alerts on any failure, cancel included.
  bool LoadSchema() override;
  /// Tables, columns, views, triggers, indexes and foreign keys for a data comparison.
  bool LoadDataSchema() override;
  /// Hands the schema to the installed definition fill; true without one.
  static bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList);
  /// Sorts the lists by name and owner; always true.
  bool SortSchema();

  TMySQLVersion ServerVersion() const;
  /// lower_case_table_names of the server, read once; 0 when it cannot be read.
  int GetLowercaseNames();
  TEngineType EngineType() const { return FEngineType; }
  void SetEngineType(TEngineType Value) { FEngineType = Value; }
  TMySQLConnection* ConnectInfo() const { return FConnectInfo; }

private:
  friend class TMySQLLoadTest;

  TMySQLSchema& MySchema() const;
  TMySQLVersion Version() const;
  bool UseOwner() const;
  std::string Database() const;
  std::string QuoteName(const std::string& Name) const;
  /// Replaces the shared query's statement with Lines joined and opens it, each "?" bound to
  /// the next of Params; a statement read ahead is read from the rows kept for it.
  void OpenLines(const std::vector<std::string>& Lines,
                 const std::vector<std::string>& Params = {});
  /// A catalog statement of a family: its lines and the values of its "?".
  struct TCatalogStatement {
    std::vector<std::string> Lines;
    std::vector<std::string> Params;
  };
  void OpenStatement(const TCatalogStatement& Statement) { OpenLines(Statement.Lines, Statement.Params); }
  // The families' catalog statements, made where they are read and where they are read ahead.
  TCatalogStatement TablesStatement() const;
  /// Names each system-versioned table a MariaDB schema load leaves out, as a warning.
  void TellSystemVersionedTablesLeftOut();
  TCatalogStatement ColumnsStatement() const;
  TCatalogStatement IndexPositionsStatement() const;
  TCatalogStatement IndexesStatement() const;
  TCatalogStatement CheckClausesStatement() const;
  TCatalogStatement CheckConstraintsStatement() const;
  TCatalogStatement KeyColumnsStatement() const;
  TCatalogStatement ReferencesStatement() const;
  TCatalogStatement ViewsStatement() const;
  TCatalogStatement TriggersStatement() const;
  /// Starts reading the families' large catalog statements ahead, in the order the load reads
  /// them, when the connection is the program's own session to a server (not a recorded one).
  void StartReadAhead();
  /// The position of the current result's column Name (case ignored), -1 when the server's
  /// select list has none: columns are read by name, since the lists differ per version.
  int Field(std::string_view Name) const;
  /// " AND <filter>" for the family, or nothing.
  void AddObjFilter(std::vector<std::string>& Lines, const std::string& NameColumn,
                    const std::string& Kind) const;
  /// Column Index of the current row as text; a null alerts (for esBad) and gives Default.
  std::string Str(int Index, TErrorState Severity = TErrorState::esIgnore,
                  const std::string& Message = {}, const std::string& Default = {});
  int64_t Int(int Index, int64_t Default, TErrorState Severity = TErrorState::esIgnore,
              const std::string& Message = {});
  bool IsNull(int Index) const;
  bool FailFamily(const std::exception& E, const std::string& ObjectName);

  bool CheckSSL();
  void HandNamesToMap();
  void LoadCharacterSet();
  void LoadEngines();
  bool LoadTables();
  /// The partitions of the tables created partitioned, in one statement.
  bool LoadPartitions(const std::vector<TMySQLTable*>& Tables);
  bool LoadColumns();
  void ReadDefault(class TMySQLColumn& Column, int Index);
  bool LoadIndexes();
  bool LoadCheckConstraints();
  bool LoadForeignKeys();
  /// Reads the rows of the foreign-key step: each key's columns after it, keys by table and
  /// name, columns by position.
  std::vector<TMySQLForeignKeyRow> ReadForeignKeyRows();
  bool LoadViews();
  void ReadViewColumnList(TMySQLView& View, const std::string& CreateText);
  bool LoadRoutines(bool Procedures);
  bool LoadTriggers();
  /// The trigger's body and whole statement as its CREATE statement holds them (SHOW CREATE TRIGGER).
  void ReadOriginalTriggerBody(TMySQLTrigger& Trigger);
  bool MapTriggers(TMySQLTrigger& Trigger, std::unique_ptr<TMySQLTrigger>& Owned);
  /// The first loaded table named Name; with lower_case_table_names 1 or 2, a table whose name
  /// differs only in case when none matches exactly.
  TMySQLTable* FindTableByName(const std::string& Name) const;
  /// The table registered under Name (with the owner when owners are in use), with the same
  /// case rule.
  TMySQLTable* TableByKey(const std::string& Name) const;
  /// The key a table, view or routine named Name is filed under: the name as the server
  /// spells it, blanks and all, after the owner when owners are in use.
  std::string ObjectKey(const std::string& Name) const;
  /// The server compares table names without case (lower_case_table_names 1 or 2).
  bool NamesFoldCase() const;
  /// Name as a key of a table-name map: lower-cased when the server folds case.
  std::string TableNameKey(const std::string& Name) const;

  int GID = 1;
  int FLowerCaseResult = -1;
  /// Loading for a data comparison: system-versioned tables are loaded with the others (their
  /// current rows are data like any table's), which a schema comparison does not yet know.
  bool FDataLoad = false;
  TMySQLConnection* FConnectInfo = nullptr;
  TMySQLPhysicalConnect* FMyConnect = nullptr;
  TEngineType FEngineType = TEngineType::etInno;
  std::unique_ptr<TMySQLReadAhead> FReadAhead;
};

/// Makes the view's column list from its CREATE VIEW text: "(`x`,`y`)" for a view created
/// with one, else empty.
std::string ViewColumnList(const std::string& CreateText);

} // namespace orv
