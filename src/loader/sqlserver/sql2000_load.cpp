/*
 * Reads one SQL Server database into a schema object by running a list of family steps over a
 * single shared query, then sorts the lists, converts the schema when the database runs at another
 * compatibility level, and fills in the definitions. LoadSchema and LoadDataSchema are the two
 * drivers; both set the versions first, because the statements are built from them. A step reports
 * failure by returning false after an alert, which stops the run, and FailLoad then closes the
 * connection and drops the partly loaded schema. The remaining methods are helpers that open
 * statements, read fields with NULL handling and attach rows to their parents.
 */
#include "loader/sqlserver/sql2000_load.h"
#include "loader/sqlserver/sql_trigger_attach.h"

#include "core/alert_list.h"
#include "core/object_copy.h"
#include "loader/general_query.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql2005_catalog_text.h"
#include "loader/sqlserver/sql_load_connect.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/catalog.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TSQLLoad)
void TSQLLoad::DeclareProperties(TClassBuilder<TSQLLoad>&) {}

using enum TSQLServerVersion;

TSQLLoad::TSQLLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings)
    : TLoad(APhysicalConnect, ASystemSettings) {
  // The cast gives null for any other kind of connection. IsSupported and CloseConnection test for
  // that, while Q and Context dereference FConnect directly, so they may run only after
  // CheckConnect has passed.
  FConnect = dynamic_cast<TSQLPhysicalConnect*>(APhysicalConnect);
  if (FConnect)
    FConnectInfo = FConnect->LocalConnectInfo();
}

TSQLLoad::~TSQLLoad() = default;

bool TSQLLoad::IsSupported() const { return FConnect && FConnect->IsSupported(); }

TSQLSvrBaseSchema& TSQLLoad::SqlSchema() const {
  // The cast is unchecked: a schema must exist and be of this class. Both drivers prove it with a
  // dynamic_cast before they call anything that comes through here.
  return static_cast<TSQLSvrBaseSchema&>(*Schema());
}

// There is one query for the whole loader, so opening a statement ends the result set before it.
// Finish reading a family's rows before running a count or another statement.
TGeneralQuery& TSQLLoad::Q() const { return *FConnect->FQ(); }

bool TSQLLoad::OpenConnection(TBaseConnection* AConnection) {
  if (!TLoad::OpenConnection(AConnection))
    return false;
  auto* info = dynamic_cast<TSQLConnection*>(AConnection);
  const TBaseLoadOptions* load = LoadOptions ? LoadOptions->LoadOptions() : nullptr;
  // The flag has to be on the connection info before the open call below, which receives that same
  // object.
  if (info && FConnect && load && load->SlowConnection)
    info->IsSlowConnect = true;
  return OpenSQLLoadConnect(*this, FConnect, AConnection);
}

bool TSQLLoad::CloseConnection() {
  if (!FConnect)
    return false;
  // A false return and an exception end the same way: the error text is set, then reported by the
  // one alert below.
  try {
    if (FConnect->CloseConnection())
      return true;
    SetErrorMsg(FConnect->ErrorMsg());
  } catch (const std::exception& e) {
    SetErrorMsg(fmt::format("Failure during Load Close|Error : {}", e.what()));
  }
  AddAlert(ErrorMsg(), TErrorState::esInternal, "");
  return false;
}

bool TSQLLoad::CheckConnect() { return CheckSQLLoadConnect(*this, FConnect, FConnectInfo); }

// Returns false in every case so that a driver can leave with a single return statement. The
// result of closing is not looked at, since the load has failed already.
bool TSQLLoad::FailLoad() {
  CloseConnection();
  SetSchema(nullptr);
  return false;
}

bool TSQLLoad::RunSteps(const std::vector<bool (TSQLLoad::*)()>& Steps) {
  // StopLoad is tested on both sides of the call. A step may break out of its row loop on a cancel
  // and still return true, as LoadTables does, and the second test keeps such a partial list from
  // passing as complete.
  for (auto step : Steps)
    if (StopLoad || !(this->*step)() || StopLoad)
      return false;
  return true;
}

void TSQLLoad::ReadDatabaseFile() {
  TSQLSvrBaseSchema& schema = SqlSchema();
  schema.DatabaseFilename.clear();
  if (FVersion != sv8)
    return;
  // The file name is informative, so a failed read does not stop the load; it leaves a placeholder
  // text. An empty result or a NULL leaves the name cleared.
  try {
    OpenLines({"Select filename From sysfiles WHERE fileid = 1"});
    if (!Q().Eof() && !IsNull(0))
      schema.DatabaseFilename = Q().FieldAsString(0, "", true);
  } catch (const std::exception&) {
    schema.DatabaseFilename = "Unknown filename";
  }
  Q().Close();
}

// A server without compatibility levels (SQL Server 7) runs its databases at its own. A level
// below 70 on SQL Server 2000 (65, 60) reads as a newer class by the level table; the database
// is older than the server, so it is taken as the oldest class there is.
static TSQLServerVersion CompatLevelOf(TSQLServerVersion Server, TSQLServerVersion Level) {
  if (Level == svNA)
    return Server;
  // Relies on the enumerators rising with the version. On an sv8 server, level sv7 does not rank
  // above the server and is returned as it is, while a level ranking above sv8 becomes sv7. On an
  // sv7 server, level sv8 also becomes sv7.
  if ((Server == sv7 || Server == sv8) && static_cast<int>(Level) > static_cast<int>(Server))
    return sv7;
  return Level;
}

static TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
  return Options ? Options->TableOptions() : nullptr;
}

bool TSQLLoad::LoadSchema() {
  if (!CheckConnect())
    return false;
  // A session that is already connected is reused; otherwise it is opened here.
  if (!(FConnect->DB() && FConnect->DB()->Connected()) && !OpenConnection(FConnectInfo)) {
    SetSchema(nullptr);
    return false;
  }
  try {
    // The option can only switch the flag on; a value of true set by the caller beforehand is
    // kept.
    if (const TBaseTableOptions* table_options = TableOptionsOf(LoadOptions))
      IgnoreCollationOrder = IgnoreCollationOrder || table_options->IgnoreCollation;
    // A schema supplied beforehand is filled as it stands; the server and database names are set
    // just on one created here.
    if (!Schema()) {
      auto schema = std::make_unique<TSQL2000Schema>();
      schema->ServerName = FConnectInfo->ServerName();
      schema->DatabaseName = FConnectInfo->Database();
      SetSchema(std::move(schema));
    }
    if (StopLoad)
      return FailLoad();
    // This test is what makes the unchecked cast in SqlSchema valid for all the steps that follow.
    if (!dynamic_cast<TSQLSvrBaseSchema*>(Schema())) {
      AddAlert(fmt::format("Database {} on {} is not supported", FConnectInfo->Database(),
                           FConnectInfo->ServerName()),
               TErrorState::esFatal, "Schema");
      return FailLoad();
    }
    TSQLSvrBaseSchema& schema = SqlSchema();
    FVersion = FConnect->ServerVersion();
    FCompatLevel = CompatLevelOf(FVersion, FConnect->DBCompatLevel());
    schema.ServerVersion = FConnect->ServerVerAsTxt(FVersion);
    if (FVersion != FCompatLevel) {
      AddAlert(fmt::format("{} is configured as a {} database instead of {} database",
                           schema.DatabaseName, FConnect->ServerVerAsTxt(FCompatLevel),
                           FConnect->ServerVerAsTxt(FVersion)),
               TErrorState::esWarning, "Schema");
      schema.InCompatMode = true;
    }
    if (FVersion == sv8) {
      // The count itself is not used. The statement is a probe: if it raises, the table cannot be
      // read and extended properties are switched off instead of failing the load.
      try {
        OpenLines({"Select Count(*) From sysproperties WITH (NOLOCK)"});
      } catch (const std::exception&) {
        schema.IgnoreExtendedProperties = true;
      }
      Q().Close();
    } else {
      schema.IgnoreExtendedProperties = true;
    }
    if (StopLoad)
      return FailLoad();
    if (auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(
            LoadOptions ? LoadOptions->CompareOptions() : nullptr);
        compare && compare->IgnoreOwners) {
      IgnoreOwners = true;
      AddAlert("Schema/Owners are ignored. Duplicate objects may occur and scripts may not "
               "deploy as expected.",
               TErrorState::esWarning, "Schema Generation");
    }
    ReadDatabaseFile();
    if (StopLoad)
      return FailLoad();
    schema.SchemaVersion = FVersion;
    schema.CompatSchemaVersion = FCompatLevel;
    using L = TSQLLoad;
    // The order matters. Catalogs precede tables because LoadTables resolves catalog ids to names,
    // and tables and views precede triggers because each trigger is hung on a parent already in
    // the lists.
    if (!RunSteps({&L::LoadFullTextCatalogs, &L::LoadTables, &L::LoadColumns,
                   &L::LoadFullTextIndexes, &L::LoadConstraintsAndDefaults, &L::LoadViews,
                   &L::LoadProcedures, &L::LoadFunctions, &L::LoadTriggers,
                   &L::LoadUserDataTypes, &L::LoadUsers, &L::LoadRoles, &L::LoadIndexes,
                   &L::LoadForeignKeys, &L::LoadDependencies, &L::LoadExtendedProperties,
                   &L::LoadPermissions, &L::LoadDiagrams}))
      return FailLoad();
    SortSchema();
    // Conversion may replace the schema object, so the local reference taken above must not be
    // used after this point; the code below goes through Schema() again.
    if (FVersion != FCompatLevel)
      ConvertToCompatSchema(FCompatLevel);
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Schema Loader (2000)");
    return FailLoad();
  }
  try {
    // The comparison renames definitions through the schema's function map.
    HandNamesToFunctionMap();
    // Missing options are tolerated up to here, but this call throws without them, so such a load
    // reads everything and then fails with the generation alert.
    FillSchemaDefs(Schema(), LoadOptions, MapList());
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Schema Generation (2000)");
    SetErrorMsg("Failure during schema processing for loader");
    return FailLoad();
  }
  if (StopLoad)
    return FailLoad();
  // A failure to close adds its own alert but does not turn a completed load into a failed one.
  CloseConnection();
  return true;
}

bool TSQLLoad::LoadDataSchema() {
  if (!CheckConnect())
    return false;
  // A connection that cannot be opened leaves its alert; the first step then fails too.
  if (!(FConnect->DB() && FConnect->DB()->Connected()))
    OpenConnection(FConnectInfo);
  try {
    if (!Schema()) {
      auto schema = std::make_unique<TSQL2000Schema>();
      schema->ServerName = FConnectInfo->ServerName();
      schema->DatabaseName = FConnectInfo->Database();
      SetSchema(std::move(schema));
    }
    auto* base = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    if (StopLoad || !base)
      return FailLoad();
    // The step that reads extended properties is not in this driver's list, so they are marked as
    // ignored without probing the server.
    base->IgnoreExtendedProperties = true;
    FVersion = FConnect->ServerVersion();
    FCompatLevel = CompatLevelOf(FVersion, FConnect->DBCompatLevel());
    ReadDatabaseFile();
    if (StopLoad)
      return FailLoad();
    base->SchemaVersion = FVersion;
    base->CompatSchemaVersion = FCompatLevel;
    if (StopLoad)
      return FailLoad();
    using L = TSQLLoad;
    // Leaves out full-text index columns, procedures, functions, extended properties, permissions
    // and diagrams. The steps that remain keep the relative order they have in LoadSchema, for the
    // same reasons.
    if (!RunSteps({&L::LoadFullTextCatalogs, &L::LoadTables, &L::LoadColumns,
                   &L::LoadConstraintsAndDefaults, &L::LoadViews, &L::LoadTriggers,
                   &L::LoadUserDataTypes, &L::LoadUsers, &L::LoadRoles, &L::LoadIndexes,
                   &L::LoadForeignKeys, &L::LoadDependencies}))
      return FailLoad();
    SortSchema();
    if (FVersion != FCompatLevel)
      ConvertToCompatSchema(FCompatLevel);
    // The inner try gives generation failures their own alert and error text; the outer one covers
    // reading, sorting and converting.
    try {
      if (!LoadOptions)
        throw std::runtime_error("No options set for 2000 loader");
      // The data comparison renames definitions through the schema's function map, as the
      // schema comparison does.
      HandNamesToFunctionMap();
      FillSchemaDefs(Schema(), LoadOptions, MapList());
    } catch (const std::exception& e) {
      AddAlert(e.what(), TErrorState::esBad, "Schema Generation for data (2000)");
      SetErrorMsg("Failure during schema processing for data loader");
      return FailLoad();
    }
    if (StopLoad)
      return FailLoad();
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Data Schema Loader");
    return FailLoad();
  }
  CloseConnection();
  return true;
}

bool TSQLLoad::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
  // Both kinds of failure are raised as exceptions, so the drivers handle them in their catch
  // blocks and need not test the result.
  if (!ALoadOptions)
    throw std::runtime_error("No options set for loader");
  // The same installed fill as for SQL Server 2005 and later; it reports failure as False.
  if (!TSQL2005Load::FillSchemaDefs(ASchema, ALoadOptions, AMapList))
    throw std::runtime_error("The definitions of the loaded objects could not be generated");
  return true;
}

bool TSQLLoad::SortSchema() {
  TraceFamily(TSQL2000Trace::trSortSchema);
  SortSQLServerLists(SqlSchema(), LoadOptions);
  return true;
}

void TSQLLoad::ConvertToCompatSchema(TSQLServerVersion Level) {
  if (!Schema())
    return;
  if (std::unique_ptr<TSQLSvrSchema> converted = CompatSQLServerSchema(SqlSchema(), Level))
    SetSchema(std::move(converted));
}

// ---- shared helpers of the family loaders ----

TSQL2000CatalogContext TSQLLoad::Context(const std::string& NameColumn,
                                         const std::string& OwnerColumn,
                                         const std::string& Kind) const {
  TSQL2000CatalogContext c;
  c.Version = FVersion;
  c.LoadSystemObjects = FConnectInfo->LoadSystemDatabases;
  c.IgnoreCollationOrder = IgnoreCollationOrder;
  // An empty Kind means no object filter. The column names passed in must be valid in the
  // statement that receives the filter, because the text is appended to its conditions: a filter
  // of name = 'A' becomes " AND name = 'A'".
  if (!Kind.empty()) {
    const std::string filter = FConnect->GetObjFilterQuery(NameColumn, OwnerColumn, Kind);
    if (!filter.empty())
      c.ObjectFilter = " AND " + filter;
  }
  return c;
}

void TSQLLoad::OpenLines(const std::vector<std::string>& Lines) {
  TGeneralQuery& query = Q();
  // The query still carries the state of the previous statement, so its result and parameters are
  // cleared before the new text is set.
  query.Close();
  query.ClearParams();
  query.SetSQL(JoinCatalogLines(Lines));
  query.Open();
}

int32_t TSQLLoad::Count(const std::string& Sql) {
  // This takes over the shared query, so call it before the family's rows are opened. Exceptions
  // pass through to the caller.
  OpenLines({Sql});
  const int32_t count = Q().Eof() ? 0 : Int(0, 0);
  Q().Close();
  return count;
}

bool TSQLLoad::FailFamily(const std::exception& E, const std::string& Family) {
  AddAlert(E.what(), TErrorState::esBad, Family);
  Q().Close();
  return false;
}

bool TSQLLoad::IsNull(int Index) const { return Q().FieldIsNull(Index); }

std::string TSQLLoad::Str(int Index, TErrorState Severity, const std::string& Message,
                          const std::string& Default) {
  // Only NULL counts as missing: an empty string is returned without a report. For NULL, the
  // severity and message go to NullCheck and the caller gets Default.
  if (!IsNull(Index))
    return Q().FieldAsString(Index, Default, false);
  NullCheck(TVariant(TVarNull{}), TVariant(Default), Severity, Message);
  return Default;
}

int32_t TSQLLoad::Int(int Index, int32_t Default) const {
  return IsNull(Index) ? Default : static_cast<int32_t>(Q().FieldAsInt64(Index, Default));
}

bool TSQLLoad::Progress(const std::string& Text, uint32_t Counter, int Total) {
  // With a counter starting at 1, rows 1 to 9 skip the call and row 10 makes it, so a cancel can
  // take effect up to nine rows late.
  return Counter % 10 == 0 && CancelProcess(Text, Counter, Total);
}

// ---- tables ----

bool TSQLLoad::LoadTables() {
  TraceFamily(TSQL2000Trace::trTables);
  // An excluded family is not an error: returning true lets the later steps run with the table
  // list left as it is.
  if (FConnect->IsStopLoad("Table"))
    return true;
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    OpenLines(Sql2000TablesStatement(
        Context("sysobjects.name", "User_Name(sysobjects.uid)", "table")));
    TGeneralQuery& query = Q();
    // Next stands in the loop header so that the continue for an unusable row still moves on to
    // the following one.
    for (uint32_t counter = 1; !query.Eof(); ++counter, query.Next()) {
      // No count query: the total only keeps the report a counted one.
      if (Progress("Loading Tables", counter, static_cast<int>(counter) + 10))
        break;
      auto table = std::make_unique<TSQL2000Table>();
      table->ParentSchema = &schema;
      if (IsNull(0))
        NullCheck(TVariant(TVarNull{}), TVariant(-1), TErrorState::esBad, "Table ID is Null");
      table->SetID(Int(0, -1));
      table->SetName(Str(1, TErrorState::esBad, "Table name is null"));
      table->SetOwner(Str(2, TErrorState::esBad,
                          fmt::format("Owner for Table {} is null", table->GetName())));
      table->FileGroup = Str(3);
      table->TextFileGroup = Str(4);
      table->SetSystemObject(Int(7) == 1 || Int(8) == 1);
      // A row without its id, name or owner cannot be matched or scripted.
      if (IsNull(0) || IsNull(1) || IsNull(2))
        continue;
      if (Int(5) == 1) {
        auto index = std::make_unique<TSQLFullTextIndex>();
        index->Active = true;
        index->UniqueIndex.clear();
        if (!IsNull(6)) {
          // The row holds the catalog's id, but the index refers to it by name. If no loaded
          // catalog has that id, the name is not assigned and the index is still added.
          const int32_t catalog_id = Int(6);
          for (TObject* item : schema.Catalogs())
            if (auto* catalog = dynamic_cast<TCatalog*>(item); catalog && catalog->ID() == catalog_id) {
              index->Catalog = catalog->GetName();
              break;
            }
        }
        table->FullTextIndexes().Add(std::move(index));
      }
      schema.Tables().Add(std::move(table));
    }
    // A cancel also arrives here through the break and returns true; RunSteps is what ends the
    // load.
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Tables");
  }
}

// ---- the row reader and the trigger merge ----

bool TSQLLoad::ReadBaseObjectRow(TBaseObject& Object, const std::string& Kind,
                                 int SystemColumn) {
  // Expects id, name and owner in columns 0, 1 and 2. A NULL name or owner raises an alert but
  // still gives true, so the caller has to use RowKeyMissing to pass over such a row.
  try {
    Object.SetID(Int(0, 0));
    Object.SetName(Str(1, TErrorState::esBad, fmt::format("Name is Null for a {}", Kind)));
    Object.SetOwner(Str(2, TErrorState::esBad,
                        fmt::format("Owner is Null for {} {}", Kind, Object.GetName())));
    if (auto* definition = dynamic_cast<TBaseDefinition*>(&Object))
      definition->SetDefinition({});
    // Zero or less means that the statement has no system-object column, and the object's flag is
    // left alone.
    if (SystemColumn > 0)
      Object.SetSystemObject(Int(SystemColumn, 0) == 1);
    // Columns 3 and 4 are read just for this class, so a statement that feeds such objects must
    // keep the two settings in those positions.
    if (auto* complex = dynamic_cast<TComplexDefinition*>(&Object)) {
      complex->Quoted = Int(3, 0) == 1;
      complex->AnsiNulls = Int(4, 0) == 1;
      complex->Encrypted = false;
    }
    return true;
  } catch (const std::exception& e) {
    AddAlert(fmt::format("A {} row could not be read: {}", Kind, e.what()), TErrorState::esBad, "Value Assign");
    return false;
  }
}

bool TSQLLoad::RowKeyMissing(const std::string& Kind) {
  if (IsNull(0))
    AddAlert(fmt::format("ID is Null for a {}", Kind), TErrorState::esBad, Kind);
  return IsNull(0) || IsNull(1) || IsNull(2);
}

bool TSQLLoad::AttachTriggerToParent(std::unique_ptr<TSQLTrigger>& Trigger, int& Index) {
  try {
    // An exception becomes an alert and false, the same result as for a parent that is not loaded,
    // so one bad trigger does not by itself raise out of the caller's row loop.
    return AttachSQLTriggerToParent(SqlSchema(), Trigger, Index);
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Map Triggers");
    return false;
  }
}

} // namespace orv
