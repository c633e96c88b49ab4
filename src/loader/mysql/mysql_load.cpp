/*
 * Drives the load of a MySQL or MariaDB schema over one physical connection. LoadSchema opens the
 * connection, creates the schema object, reads server-wide settings, then runs the family loaders
 * in a fixed order and finally sorts the schema and fills its definitions. The families share a
 * single query object: OpenLines starts a statement on it, and Field, IsNull, Str and Int read its
 * current row. Catalog statements may be run ahead on extra sessions, in which case OpenLines
 * serves their rows instead of asking the server. LoadDataSchema takes a shorter path for data
 * comparisons.
 */
#include "loader/mysql/mysql_load.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "loader/mysql/mysql_read_ahead.h"
#include "model/data_map.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql_connection.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <atomic>

namespace orv {

ORV_IMPLEMENT_CLASS(TMySQLLoad)
void TMySQLLoad::DeclareProperties(TClassBuilder<TMySQLLoad>&) {}

// Holds the function that FillSchemaDefs calls; atomic, so it can be installed while another
// thread loads.
static std::atomic<TMySQLDefinitionFill> DefinitionFill{nullptr};

void SetMySQLDefinitionFill(TMySQLDefinitionFill Fill) { DefinitionFill = Fill; }

static const char* kLoadObject = "MySQL Load Schema";

TMySQLLoad::TMySQLLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings)
    : TLoad(APhysicalConnect, ASystemSettings) {
  // A connect of another kind leaves FMyConnect null, which IsSupported, ServerVersion and
  // CloseConnection check for.
  FMyConnect = dynamic_cast<TMySQLPhysicalConnect*>(APhysicalConnect);
  if (FMyConnect)
    FConnectInfo = FMyConnect->LocalConnectInfo();
}

TMySQLLoad::~TMySQLLoad() = default;

bool TMySQLLoad::IsSupported() const { return FMyConnect && FMyConnect->IsSupported(); }

TMySQLVersion TMySQLLoad::ServerVersion() const {
  return FMyConnect ? FMyConnect->GetServerVersion() : TMySQLVersion::svMyNA;
}

// A null connection fails without an alert; a wrong type or a refused open sets the error message
// and adds it as a fatal alert.
bool TMySQLLoad::OpenConnection(TBaseConnection* AConnection) {
  if (!TLoad::OpenConnection(AConnection))
    return false;
  if (dynamic_cast<TMySQLConnection*>(AConnection)) {
    if (FMyConnect->OpenConnection(AConnection))
      return true;
    SetErrorMsg(FMyConnect->ErrorMsg());
  } else {
    SetErrorMsg("The connection is not a type that is expected. Following an error of this "
                "type we recommed either check for updates or reinstall.");
  }
  AddAlert(ErrorMsg(), TErrorState::esFatal, "");
  return false;
}

// An exception while closing becomes an alert and false, so closing on an error path does not hide
// the error that led there.
bool TMySQLLoad::CloseConnection() {
  if (!FMyConnect)
    return false;
  try {
    return FMyConnect->CloseConnection();
  } catch (const std::exception& e) {
    SetErrorMsg(fmt::format("Failure during Load Close|Error : {}", e.what()));
    AddAlert(ErrorMsg(), TErrorState::esInternal, "");
    return false;
  }
}

// The cast is unchecked: a schema must be set and it must be a TMySQLSchema. Both load methods see
// to the first before any family runs.
TMySQLSchema& TMySQLLoad::MySchema() const { return static_cast<TMySQLSchema&>(*Schema()); }

TMySQLVersion TMySQLLoad::Version() const { return MySchema().SchemaVersion; }

bool TMySQLLoad::UseOwner() const {
  return LoadOptions && LoadOptions->LoadOptions() && LoadOptions->LoadOptions()->UseMySQLOwner;
}

std::string TMySQLLoad::Database() const { return FConnectInfo->Database(); }

std::string TMySQLLoad::QuoteName(const std::string& Name) const {
  return FMyConnect->DB()->QuoteIdentifier(Name);
}

// The switch names the versions and has no default, so a compiler can warn when a new enumerator
// is not handled. Versions before 5.7 and an unknown one get the base schema.
static std::unique_ptr<TMySQLSchema> NewSchemaFor(TMySQLVersion Version) {
  switch (Version) {
  case TMySQLVersion::svMy57:
  case TMySQLVersion::svMy8:
    return std::make_unique<TMySQL8Schema>();
  case TMySQLVersion::svMaria:
    return std::make_unique<TMySQLMariaSchema>();
  case TMySQLVersion::svMyNA:
  case TMySQLVersion::svMy50:
  case TMySQLVersion::svMy51:
  case TMySQLVersion::svMy55:
  case TMySQLVersion::svMy56:
    break;
  }
  return std::make_unique<TMySQLSchema>();
}

// Called before the try blocks of the load methods, so a missing connection reaches the caller as
// an exception and not as an alert.
static void RequireConnection(const TMySQLPhysicalConnect* Connect, const TMySQLConnection* Info) {
  if (!Connect)
    throw std::logic_error("MySQL Load no Physical Connect Info");
  if (!Info)
    throw std::logic_error("MySQL Load no Connect Info");
}

bool TMySQLLoad::CheckSSL() {
  if (!FConnectInfo->UseSSL || FMyConnect->IsSSLActive())
    return true;
  AddAlert(FMyConnect->SSLDisabled
               ? "You requested an SSL connection and the server has returned DISABLED. To "
                 "continue disable SSL."
               : "You requested an SSL connection and the server has returned an empty Cipher "
                 "value. To continue disable SSL.",
           TErrorState::esBad, kLoadObject);
  return false;
}

// A failure here does not stop the load: the collation is set empty and the query closed. Without
// a row, or with null columns, the schema keeps the values it had.
void TMySQLLoad::LoadCharacterSet() {
  try {
    OpenLines({"select DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
               "INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?"},
              {Database()});
    const int f_charset = Field("DEFAULT_CHARACTER_SET_NAME"),
              f_collation = Field("DEFAULT_COLLATION_NAME");
    if (!FMyConnect->FQ()->Eof()) {
      if (!IsNull(f_charset))
        MySchema().DefaultCharSet = Str(f_charset);
      if (!IsNull(f_collation))
        MySchema().SetDatabaseCollation(Str(f_collation));
    }
  } catch (const std::exception&) {
    MySchema().SetDatabaseCollation("");
  }
  FMyConnect->FQ()->Close();
}

void TMySQLLoad::LoadEngines() {
  TMySQLSchema& schema = MySchema();
  schema.DefaultEngine.clear();
  try {
    OpenLines({"select ENGINE, SUPPORT, TRANSACTIONS FROM INFORMATION_SCHEMA.ENGINES"});
    const int f_engine = Field("ENGINE"), f_support = Field("SUPPORT"),
              f_transactions = Field("TRANSACTIONS");
    for (; !FMyConnect->FQ()->Eof(); FMyConnect->FQ()->Next()) {
      // Rows with null support are skipped, as are engines the server knows but cannot use; only
      // YES and DEFAULT count as usable.
      if (IsNull(f_support))
        continue;
      const std::string support = Str(f_support);
      if (support != "YES" && support != "DEFAULT")
        continue;
      auto engine = std::make_unique<TMySQLEngines>();
      engine->EngineName = Str(f_engine);
      // A null in TRANSACTIONS counts as no transaction support.
      engine->HasTransactions = !IsNull(f_transactions) && Str(f_transactions) != "NO";
      engine->IsDefault = support == "DEFAULT";
      if (engine->IsDefault)
        schema.DefaultEngine = engine->EngineName;
      schema.Engines().Add(std::move(engine));
    }
  } catch (const std::exception&) {
    // A server without the engines view loads with what was read.
    AddCaughtDiagnostic("load", "The MySQL engines could not all be read");
  }
  FMyConnect->FQ()->Close();
}

static TMySQLLoad::TEngineType EngineTypeOf(const std::string& DefaultEngine) {
  if (SameText(DefaultEngine, "innodb"))
    return TMySQLLoad::TEngineType::etInno;
  if (SameText(DefaultEngine, "ndb"))
    return TMySQLLoad::TEngineType::etNDB;
  return TMySQLLoad::TEngineType::etOther;
}

// -1 stands for "not asked yet". Only a value really read is cached; after a failure the method
// returns 0 and a later call asks again.
int TMySQLLoad::GetLowercaseNames() {
  if (FLowerCaseResult != -1)
    return FLowerCaseResult;
  if (!FConnectInfo)
    return 0;
  // The load keeps its own session open: only a connection opened here is closed again.
  const bool was_open = FMyConnect->DB()->Connected();
  if (!was_open && !FMyConnect->OpenConnection(FConnectInfo))
    return 0;
  int result = 0;
  try {
    OpenLines({"SHOW VARIABLES LIKE 'lower_case_table_names'"});
    // Field gives a negative index for a column the result lacks, and Eof covers a server that
    // returns no row.
    if (const int f_value = Field("Value"); !FMyConnect->FQ()->Eof() && f_value >= 0) {
      result = static_cast<int>(Int(f_value, 0));
      FLowerCaseResult = result;
    }
    FMyConnect->FQ()->Close();
  } catch (const std::exception&) {
    result = 0;
  }
  if (!was_open)
    FMyConnect->CloseConnection();
  return result;
}

bool TMySQLLoad::LoadSchema() {
  RequireConnection(FMyConnect, FConnectInfo);
  if (!OpenConnection(FConnectInfo))
    return false;
  // Every failure after the open goes through here, so the extra sessions are dropped and the
  // connection is closed before false is returned.
  auto fail = [&] {
    FReadAhead.reset();
    CloseConnection();
    return false;
  };
  try {
    const TMySQLVersion version = FMyConnect->GetServerVersion();
    // A schema set by the owner beforehand is filled as it is; only its version and the values
    // read below are replaced.
    if (!Schema()) {
      auto schema = NewSchemaFor(version);
      schema->ServerName = FConnectInfo->ServerName();
      schema->DatabaseName = FConnectInfo->Database();
      SetSchema(std::move(schema));
    }
    TMySQLSchema& schema = MySchema();
    schema.SchemaVersion = version;
    if (!FMyConnect->FQ()) {
      AddAlert("Cannot connect to server at this time.", TErrorState::esBad, kLoadObject);
      return fail();
    }
    schema.ServerVersion = FMyConnect->ServerVerAsTxt(TSQLServerVersion::svNA);
    schema.SchemasList = FMyConnect->SchemaList();
    // Checked before any catalog data is read, so a load that asked for SSL does not go on without
    // it.
    if (!CheckSSL())
      return fail();
    LoadCharacterSet();
    if (version >= TMySQLVersion::svMy51)
      LoadEngines();
    FEngineType = EngineTypeOf(schema.DefaultEngine);
    // This also fills FLowerCaseResult, which NamesFoldCase depends on, so it has to come before
    // the families look up tables by name.
    schema.LowercaseNames = GetLowercaseNames();
    GID = 1;
    // The statements are chosen by Version(), which reads the schema, so SchemaVersion must be set
    // by now.
    StartReadAhead();
    // The chain stops at the first family that returns false. Tables come first because columns,
    // indexes, foreign keys and triggers attach to them; columns are skipped when there are no
    // tables. Sorting comes last, when the lists are complete.
    const bool loaded = LoadTables() && (MySchema().Tables().Count() == 0 || LoadColumns()) &&
                        LoadIndexes() && LoadCheckConstraints() && LoadForeignKeys() &&
                        LoadViews() && LoadRoutines(/*Procedures=*/true) &&
                        LoadRoutines(/*Procedures=*/false) && LoadTriggers() && SortSchema();
    // Releases the sessions read ahead whether or not the families succeeded, before definitions
    // are filled.
    FReadAhead.reset();
    if (!loaded)
      return fail();
    // The function map gets its names before the definitions are filled.
    HandNamesToMap();
    FillSchemaDefs(Schema(), LoadOptions, MapList());
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, kLoadObject);
    return fail();
  }
  CloseConnection();
  return true;
}

// Unlike LoadSchema, this uses the base schema class for every version, starts no read-ahead and
// leaves out character set, engines, check constraints and routines. FDataLoad stays set
// afterwards, so the loader remains in data mode.
bool TMySQLLoad::LoadDataSchema() {
  RequireConnection(FMyConnect, FConnectInfo);
  FDataLoad = true;
  if (!Schema()) {
    auto schema = std::make_unique<TMySQLSchema>();
    schema->ServerName = FConnectInfo->ServerName();
    schema->DatabaseName = FConnectInfo->Database();
    SetSchema(std::move(schema));
  }
  // A failed open is already a fatal alert; the first family then fails with its own.
  OpenConnection(FConnectInfo);
  try {
    MySchema().SchemaVersion = FMyConnect->GetServerVersion();
    const bool loaded = LoadTables() && (MySchema().Tables().Count() == 0 || LoadColumns()) &&
                        LoadViews() && LoadTriggers() && LoadIndexes() && LoadForeignKeys() &&
                        SortSchema();
    if (!loaded) {
      CloseConnection();
      return false;
    }
    HandNamesToMap();
    FillSchemaDefs(Schema(), LoadOptions, MapList());
  } catch (const std::exception& e) {
    CloseConnection();
    AddAlert(e.what(), TErrorState::esBad, "My SQL Data Schema");
    return false;
  }
  CloseConnection();
  return true;
}

void TMySQLLoad::HandNamesToMap() {
  // The function map translates definitions for the other side: it renames through the same
  // pairs as the load, within this database.
  HandNamesToFunctionMap(MySchema().DatabaseName);
}

// Views and routines are sorted by name and owner, users and roles by name alone. The result is
// always true, which lets the call stand at the end of the load chains.
bool TMySQLLoad::SortSchema() {
  TMySQLSchema& schema = MySchema();
  schema.Tables().SortNameOwnerList();
  schema.SortTables();
  for (TBaseList* list : {&schema.Views(), &schema.Procedures(), &schema.Functions()}) {
    list->SortNameOwnerList();
    schema.SortPermsAndProps(*list);
  }
  for (TBaseList* list : {&schema.Users(), &schema.Roles()}) {
    list->SortNameList();
    schema.SortPermsAndProps(*list);
  }
  return true;
}

bool TMySQLLoad::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
  // The pointer is loaded once into a local, so the function tested is the function called even if
  // another is installed meanwhile. With none installed, the definitions are left as they are and
  // the result is still true.
  if (TMySQLDefinitionFill fill = DefinitionFill; fill && ASchema)
    fill(*ASchema, ALoadOptions, AMapList);
  return true;
}

// ---- shared helpers of the family loaders ----

void TMySQLLoad::OpenLines(const std::vector<std::string>& Lines,
                           const std::vector<std::string>& Params) {
  TGeneralQuery& query = *FMyConnect->FQ();
  // Ends the previous statement first, and with it rows served from the read-ahead together with
  // their session.
  query.Close();
  std::string sql;
  for (const std::string& line : Lines) {
    // Lines are joined exactly as StartReadAhead joins them, {"select a", "from t"} giving "select
    // a\nfrom t", so that the text passed to Take equals the text that was queued. A change to one
    // join must be made in the other.
    if (!sql.empty())
      sql += "\n";
    sql += line;
  }
  if (FReadAhead) {
    // An empty Query in the result means there are no rows to serve, and the statement then runs
    // on the load's own session below.
    if (TMySQLReadAhead::TRows rows = FReadAhead->Take(sql, Params); rows.Query) {
      query.Serve(std::move(rows.Query), std::move(rows.Session));
      return;
    }
  }
  // The query object is reused, so parameters of the last statement must go before the new ones
  // are bound, in the order of their "?" marks.
  query.ClearParams();
  for (const std::string& param : Params)
    query.AddParam(db::TDbValue(param));
  query.SetSQL(sql);
  query.Open();
}

void TMySQLLoad::StartReadAhead() {
  FReadAhead.reset();
  // Without a session of its own the load reads everything one statement at a time.
  if (!FMyConnect->OwnsSession())
    return;
  // Three sessions beside the load's own: the catalog views of a large database each take the
  // server a good part of a second, and it reads several at once nearly as fast as one.
  constexpr size_t kSessions = 3;
  try {
    std::vector<TCatalogStatement> statements;
    // A family excluded from the load is not queued, which spares the server a statement nobody
    // would read.
    const auto skipped = [&](const char* Family) { return FMyConnect->IsStopLoad(Family); };
    const TMySQLVersion version = Version();
    if (!skipped("Table")) {
      statements.push_back(TablesStatement());
      statements.push_back(ColumnsStatement());
    }
    if (version == TMySQLVersion::svMaria)
      statements.push_back(IndexPositionsStatement());
    statements.push_back(IndexesStatement());
    // Check constraints are queued only for MySQL 8 and MariaDB.
    if (version == TMySQLVersion::svMy8 || version == TMySQLVersion::svMaria) {
      statements.push_back(CheckClausesStatement());
      statements.push_back(CheckConstraintsStatement());
    }
    statements.push_back(KeyColumnsStatement());
    statements.push_back(ReferencesStatement());
    if (!skipped("View"))
      statements.push_back(ViewsStatement());
    if (!skipped("Trigger"))
      statements.push_back(TriggersStatement());
    auto ahead = std::make_unique<TMySQLReadAhead>(FMyConnect->ConnectParams(), kSessions);
    for (TCatalogStatement& statement : statements) {
      std::string sql;
      for (const std::string& line : statement.Lines)
        sql += (sql.empty() ? "" : "\n") + line;
      ahead->Queue(std::move(sql), std::move(statement.Params));
    }
    // Assigned only once every statement is queued. If something throws earlier, FReadAhead stays
    // null and OpenLines runs each statement itself.
    FReadAhead = std::move(ahead);
  } catch (const std::exception&) {
    // The statements are then read one after the other, as the families come.
    AddCaughtDiagnostic("mysql load", "The catalog statements could not be read ahead");
  }
}

void TMySQLLoad::AddObjFilter(std::vector<std::string>& Lines, const std::string& NameColumn,
                              const std::string& Kind) const {
  // The filter is appended with AND, so Lines must already hold a WHERE clause.
  const std::string filter = FMyConnect->GetObjFilterQuery(NameColumn, "", Kind);
  if (!filter.empty())
    Lines.push_back(" AND " + filter);
}

// The index belongs to the statement now open and must be looked up again after each OpenLines. An
// absent column does not throw: its index counts as null, so Str and Int give their defaults.
int TMySQLLoad::Field(std::string_view Name) const {
  return FMyConnect->FQ()->Query().FindField(Name);
}

bool TMySQLLoad::IsNull(int Index) const { return FMyConnect->FQ()->FieldIsNull(Index); }

std::string TMySQLLoad::Str(int Index, TErrorState Severity, const std::string& Message,
                            const std::string& Default) {
  if (!IsNull(Index))
    return FMyConnect->FQ()->FieldAsString(Index, Default, false);
  // Called only for the alert it may add; its result is not used.
  NullCheck(TVariant(TVarNull{}), TVariant(Default), Severity, Message);
  return Default;
}

int64_t TMySQLLoad::Int(int Index, int64_t Default, TErrorState Severity,
                        const std::string& Message) {
  // The default is narrowed to 32 bits here, but this line is reached only for a value that is not
  // null; a null returns the full 64-bit Default below.
  if (!IsNull(Index))
    return FMyConnect->FQ()->FieldAsInt64(Index, static_cast<int32_t>(Default));
  NullCheck(TVariant(TVarNull{}), TVariant(Default), Severity, Message);
  return Default;
}

// Returns false so that a family loader can return this call directly from its handler, which ends
// the load chain. The shared query is closed as well.
bool TMySQLLoad::FailFamily(const std::exception& E, const std::string& ObjectName) {
  AddAlert(E.what(), TErrorState::esBad, ObjectName);
  FMyConnect->FQ()->Close();
  return false;
}

// True for the settings 1 and 2; both 0 and the unread -1 compare names exactly.
bool TMySQLLoad::NamesFoldCase() const { return FLowerCaseResult > 0; }

// Gives names that the server treats as equal the same key: with folding on, "Orders" and "orders"
// both become "orders".
std::string TMySQLLoad::TableNameKey(const std::string& Name) const {
  return NamesFoldCase() ? LowerCaseAscii(Name) : Name;
}

// Tries the exact spelling first, through the index and then by a walk, and ignores case only
// after both fail. So an exact match wins over one that differs in case; with folding on, a
// reference to "orders" still finds the table "Orders".
TMySQLTable* TMySQLLoad::FindTableByName(const std::string& Name) const {
  if (Name.empty())
    return nullptr;
  // The name index first: a walk of every table for each foreign key and trigger stood out in
  // the profile of a 5,000-table load.
  if (auto* table = dynamic_cast<TMySQLTable*>(MySchema().Tables().GetDict(ObjectKey(Name)));
      table && table->GetName() == Name)
    return table;
  for (TObject* item : MySchema().Tables())
    if (auto* table = dynamic_cast<TMySQLTable*>(item); table && table->GetName() == Name)
      return table;
  // With lower_case_table_names 2 the server keeps a table's own spelling in TABLES but may
  // report references to it in lower case; it compares names without case, so may we.
  if (NamesFoldCase())
    for (TObject* item : MySchema().Tables())
      if (auto* table = dynamic_cast<TMySQLTable*>(item); table && SameText(table->GetName(), Name))
        return table;
  return nullptr;
}

// Builds the key under which the name index is searched: for table "orders" in database "shop" it
// is "shop.orders" with owners in use and "orders" without. Tables have to be entered under the
// same form to be found.
std::string TMySQLLoad::ObjectKey(const std::string& Name) const {
  return UseOwner() ? Database() + "." + Name : Name;
}

// Unlike FindTableByName, this accepts the index entry without comparing its name again, and its
// case-blind walk also requires the owner to match when owners are in use.
TMySQLTable* TMySQLLoad::TableByKey(const std::string& Name) const {
  if (auto* table = dynamic_cast<TMySQLTable*>(MySchema().Tables().GetDict(ObjectKey(Name))))
    return table;
  if (!NamesFoldCase())
    return nullptr;
  for (TObject* item : MySchema().Tables())
    if (auto* table = dynamic_cast<TMySQLTable*>(item);
        table && SameText(table->GetName(), Name) && (!UseOwner() || table->GetOwner() == Database()))
      return table;
  return nullptr;
}

} // namespace orv
