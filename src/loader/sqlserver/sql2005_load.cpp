/*
 * Loads the catalogs of a SQL Server 2005 or later, or Azure SQL, database into a schema object,
 * either in full for a schema comparison (LoadSchema) or reduced for a data comparison
 * (LoadDataSchema). Both open the connection, settle the server version, pick the schema class for
 * it, read the database-wide settings and hand over to RunSteps, which calls the family loaders in
 * a fixed order. FVersion, the schema and FLoaded are shared state: the version gates most steps,
 * and FLoaded finds loaded tables by id. The catalog queries here share one query object, so each
 * result must be finished with before the next is opened. Failures after the connection check pass
 * through Fail, which drops the schema.
 */
#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql_load_connect.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include "core/alert_list.h"
#include "core/diagnostics.h"
#include "core/object_copy.h"
#include "project/sqlsvr_options.h"

#include <atomic>
#include <mutex>

namespace orv {

ORV_IMPLEMENT_CLASS(TSQL2005Load)
void TSQL2005Load::DeclareProperties(TClassBuilder<TSQL2005Load>&) {}

using enum TSQLServerVersion;

// The hook that generates the definitions of loaded objects. While it is null, FillSchemaDefs
// reports success and does nothing, so a program that needs compare texts must set it before the
// first load. It is atomic because it may be set and read on different threads.
static std::atomic<TSQLServerDefinitionFill> DefinitionFill{nullptr};
void SetSQLServerDefinitionFill(TSQLServerDefinitionFill Fill) { DefinitionFill = Fill; }

// The argument is ignored: every kind of object gets the same comment line, so two encrypted
// objects have equal texts whatever their real bodies are.
std::string EncryptedDefinition(int32_t) {
  return "-- The object is encrypted using WITH ENCRYPTION\r\n";
}

TSQL2005Load::TSQL2005Load(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings)
    : TLoad(APhysicalConnect, ASystemSettings) {
  // A connect object of another class gives a null FConnect, and FConnectInfo is then not taken
  // from it. IsSupported and CloseConnection answer false in that case. Prepare, RunSteps and the
  // query helpers use both pointers unchecked, so they may run only after CheckSQLLoadConnect has
  // passed.
  FConnect = dynamic_cast<TSQLPhysicalConnect*>(APhysicalConnect);
  if (FConnect)
    FConnectInfo = FConnect->LocalConnectInfo();
}

TSQL2005Load::~TSQL2005Load() = default;

bool TSQL2005Load::IsSupported() const { return FConnect && FConnect->IsSupported(); }

// The cast is unchecked. It holds only once Prepare or LoadDataSchema has created the schema or
// verified the caller's one with dynamic_cast; after Fail there is no schema to refer to.
TSQLSvrSchema& TSQL2005Load::SqlSchema() const { return static_cast<TSQLSvrSchema&>(*Schema()); }

// Null when no loaded table has the id, so callers must test the result, as ResolveTemporalTables
// does.
TSQLTable* TSQL2005Load::TableByID(int32_t ID) const {
  return FLoaded.Table(ID);
}

bool TSQL2005Load::OpenConnection(TBaseConnection* AConnection) {
  if (!TLoad::OpenConnection(AConnection))
    return false;
  // A connection already open is read as it stands.
  if (FConnect && dynamic_cast<TSQLConnection*>(AConnection) && FConnect->DB() &&
      FConnect->DB()->Connected())
    return true;
  // Reached when the connection is not a TSQLConnection or its database is not connected yet.
  return OpenSQLLoadConnect(*this, FConnect, AConnection);
}

bool TSQL2005Load::CloseConnection() { return FConnect && FConnect->CloseConnection(); }

// Maps a server version to its schema class, and returns null for an unknown server and for
// versions 7 and 2000. DataLoad matters only for the two newest versions: sv22 gives
// TSQL2019Schema for a data comparison but TSQL2022Schema for a schema comparison.
std::unique_ptr<TSQLSvrSchema> NewSQLServerSchema(TSQLServerVersion Version, bool DataLoad) {
  switch (Version) {
  case sv9: return std::make_unique<TSQL2005Schema>();
  case svAZ: return std::make_unique<TSQLAzureSchema>();
  case sv10: return std::make_unique<TSQL2008Schema>();
  case svAZ12: return std::make_unique<TSQLAzure12Schema>();
  case sv11: return std::make_unique<TSQL2012Schema>();
  case sv14: return std::make_unique<TSQL2014Schema>();
  case sv16: return std::make_unique<TSQL2016Schema>();
  case sv17: return std::make_unique<TSQL2017Schema>();
  case sv19: return std::make_unique<TSQL2019Schema>();
  case sv22:
    if (DataLoad)
      return std::make_unique<TSQL2019Schema>();
    return std::make_unique<TSQL2022Schema>();
  case sv25:
    if (DataLoad)
      return std::make_unique<TSQL2019Schema>();
    return std::make_unique<TSQL2025Schema>();
  case svNA:
  case sv7:
  case sv8:
    break;
  }
  return nullptr;
}

// Ends a load that cannot go on, and returns false so that callers can write "return Fail()". The
// query is closed so that no result stays open, and FLoaded is emptied together with the schema
// because its entries belong to the tables of that schema. A schema set by the caller is let go as
// well.
bool TSQL2005Load::Fail() {
  if (FConnect && FConnect->FQ())
    FConnect->FQ()->Close();
  SetSchema(nullptr);
  FLoaded.Clear();
  return false;
}

static TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
  return Options ? Options->TableOptions() : nullptr;
}

// A server default folder, or empty for the marker of a folder that could not be read.
static std::string ServerFolder(const std::string& Path) {
  return Path == "None" || Path == "None\\" ? std::string() : Path;
}

// Settles FVersion and the schema that the rest of LoadSchema fills. The connection must be open,
// since the version comes from the server. It returns false after reporting the reason, or when a
// stop was asked for; the caller then runs Fail.
bool TSQL2005Load::Prepare() {
  FVersion = FConnect->ServerVersion();
  const bool data_load = false;
  if (!Schema()) {
    if (FVersion == svNA) {
      SetErrorMsg("Unknown database server");
      return false;
    }
    if (FVersion == sv7 || FVersion == sv8) {
      SetErrorMsg("Invalid database loader");
      AddAlert(fmt::format("{} databases cannot be loaded yet: only SQL Server 2005 and later "
                           "and Azure SQL Database are supported.",
                           SQLServerVersionText(FVersion)),
               TErrorState::esFatal, FConnectInfo->ServerName());
      return false;
    }
    // The result is used without a null check because svNA, sv7 and sv8, for which there is no
    // schema class, were turned away above.
    std::unique_ptr<TSQLSvrSchema> schema = NewSQLServerSchema(FVersion, data_load);
    schema->ServerName = FConnectInfo->ServerName();
    schema->DatabaseName = FConnectInfo->Database();
    schema->ServerVersion = FConnectInfo->ActualVersion;
    // The default file and log folders are asked for only outside the two Azure versions; there
    // the paths keep their initial values.
    if (FVersion != svAZ && FVersion != svAZ12) {
      schema->DefaultFilePath = ServerFolder(FConnect->DefaultFilePath());
      schema->DefaultLogPath = ServerFolder(FConnect->DefaultLogPath());
    }
    SetSchema(std::move(schema));
  } else if (!dynamic_cast<TSQLSvrSchema*>(Schema())) {
    // A schema the caller set is loaded into as it stands; one of another dialect (or of SQL
    // Server 7 and 2000) cannot take these catalogs.
    AddAlert(fmt::format("Database {} on {} is not supported", FConnectInfo->Database(),
                         FConnectInfo->ServerName()),
             TErrorState::esFatal, "Schema");
    return false;
  }
  return !StopLoad;
}

// Decides once per load whether extended properties are read at all, by setting
// IgnoreExtendedProperties, which Context passes on to the catalog queries. Versions outside the
// set are switched off without asking the server.
void TSQL2005Load::ProbeExtendedProperties(TSQLSvrSchema& Schema) {
  if (!InVersionSet(FVersion, TSQLVersionSet::vsAllButAZ)) {
    Schema.IgnoreExtendedProperties = true;
    return;
  }
  // A login that may not read the properties loads without them; later queries ask first.
  try {
    // Only whether the query opens matters: the count is never read, and a count of zero still
    // leaves the properties switched on.
    OpenLines({"Select Count(*) From sys.extended_properties WITH (NOLOCK)"});
  } catch (const std::exception&) {
    Schema.IgnoreExtendedProperties = true;
  }
  FConnect->FQ()->Close();
}

// Takes the path of the file with id 1. With no row or a null path the name stays as it was, and a
// query that throws gives the placeholder text; neither ends the load.
void TSQL2005Load::ReadDatabaseFilename(TSQLSvrSchema& Schema) {
  try {
    OpenLines({"Select physical_name From sys.database_files WHERE file_id=1"});
    if (!FConnect->FQ()->Eof() && !IsNull(0))
      Schema.DatabaseFilename = Str(0);
  } catch (const std::exception&) {
    Schema.DatabaseFilename = "Unknown filename";
  }
  FConnect->FQ()->Close();
}

// The full load for a schema comparison. Database state and settings come first because RunSteps
// depends on them, then schemas, then the families, and the definitions last, once all objects are
// in place. True means the schema is complete; after a failure or a cancel no schema is left.
bool TSQL2005Load::LoadSchema() {
  if (!CheckSQLLoadConnect(*this, FConnect, FConnectInfo))
    return false;
  if (!OpenConnection(FConnectInfo))
    return Fail();
  try {
    if (!Prepare())
      return Fail();
    TSQLSvrSchema& schema = SqlSchema();
    const TSQLServerVersion compat = FConnect->DBCompatLevel();
    // With an unknown compatibility level the server's own version stands in, so
    // CompatSchemaVersion is never svNA here.
    schema.CompatSchemaVersion = compat == svNA ? FVersion : compat;
    FConnect->DescribeDatabaseState();
    const int32_t state = FConnect->DatabaseState;
    // States 1 to 7 and 10 end the load before any object is read. Others go on: 0, 8 and 9, for
    // example, pass this test.
    if ((state >= 1 && state <= 7) || state == 10) {
      SetErrorMsg("Database is not online");
      return Fail();
    }
    // A database set to another level than its server is still read with the server's version and
    // into the server's schema class; it is only marked and warned about. LoadDataSchema instead
    // converts its schema after loading.
    if (compat != svNA && compat != FVersion) {
      AddAlert(fmt::format("{} is configured as a {} database instead of {} database",
                           schema.DatabaseName, FConnect->ServerVerAsTxt(compat),
                           FConnect->ServerVerAsTxt(FVersion)),
               TErrorState::esWarning, "Schema");
      schema.InCompatMode = true;
    }
    ProbeExtendedProperties(schema);
    try {
      // One query serves all three flags, so a failure loses them together: memory-based tables
      // are then turned off, while the publisher and subscriber flags keep their initial values.
      // IsPublisher later decides whether RunSteps loads replication.
      OpenLines({"SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported'),        "
                 "DatabasePropertyEx(Db_Name(), 'IsPublished'),        "
                 "DatabasePropertyEx(Db_Name(), 'IsSubscribed') "});
      if (!FConnect->FQ()->Eof()) {
        schema.SetAllowMemoryBased(Bool(0));
        schema.IsPublisher = Bool(1);
        schema.IsSubscriber = Bool(2);
      }
    } catch (const std::exception&) {
      schema.SetAllowMemoryBased(false);
    }
    FConnect->FQ()->Close();
    if (InVersionSet(FVersion, TSQLVersionSet::vsAllButAZ)) {
      ReadDatabaseFilename(schema);
      // The change tracking settings are copied only where the schema class derives from
      // TSQL2008Schema; for a 2005 schema the cast gives null and the block is skipped.
      if (auto* s2008 = dynamic_cast<TSQL2008Schema*>(&schema)) {
        s2008->ChangeTrackDB = FConnect->ChangeTrackDB;
        s2008->CT_Auto_Cleanup = FConnect->CT_Auto_Cleanup;
        s2008->Retention_Period = FConnect->Retention_Period;
        s2008->Retention_Desc = FConnect->Retention_Desc;
      }
      schema.SetDatabaseCollation(FConnect->DatabaseCollation());
      // Data spaces are skipped when the options ignore file groups. Otherwise they must load, and
      // a failure ends the whole run.
      if (!IgnoreFileGroups() && !LoadDataSpaces())
        return Fail();
    }
    if (InVersionSet(FVersion, TSQLVersionSet::vs11OnPremises))
      if (auto* s2012 = dynamic_cast<TSQL2012Schema*>(&schema)) {
        s2012->FileTablesDIR = FConnect->FSDirectoryName;
        s2012->FileTablesState = FConnect->NonTransAccess;
      }
    if (auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(
            LoadOptions ? LoadOptions->CompareOptions() : nullptr);
        compare && compare->IgnoreOwners) {
      // Set before LoadSchemas and the family loaders run, so that the whole load sees one value.
      // The warning comes only from the side that is not the target, which keeps a comparison from
      // giving it twice.
      IgnoreOwners = true;
      if (!IsTarget)
        AddAlert("Schema/Owners are ignored. Duplicate objects may occur and scripts may not "
               "deploy as expected.",
               TErrorState::esWarning, "Schema Generation");
    }
    // Schemas are read ahead of all families here. The matching entry in RunSteps is skipped
    // unless it is a data load, so they are not read a second time.
    if (!LoadSchemas())
      return Fail();
    if (!RunSteps(/*DataLoad=*/false))
      return Fail();
  } catch (const std::exception& e) {
    // Anything thrown by the steps above becomes an alert and a failed load rather than reaching
    // the caller.
    AddAlert(e.what(), TErrorState::esBad, "Schema Loader");
    return Fail();
  }
  // The comparison renames definitions through the schema's function map.
  HandNamesToFunctionMap();
  // A fill that failed would leave objects without their compare texts, and such a side
  // would read as one without differences: the load fails and says so.
  if (!FillSchemaDefs(Schema(), LoadOptions, MapList())) {
    SetErrorMsg("Failure during schema processing for loader");
    AddAlert("The definitions of the loaded objects could not be generated", TErrorState::esBad,
             "Schema Generation");
    return Fail();
  }
  // The last point at which a cancel still leaves no half-made schema behind.
  if (StopLoad || CancelProcess("Schema Load Complete", 0, 1))
    return Fail();
  FConnect->FQ()->Close();
  return true;
}

// Runs the family loaders in order and stops at the first one that answers false. Each entry
// answers true both when its family loaded and when it does not apply: the conditions in front of
// "||" are the reasons to skip. With DataLoad true, for example, the procedures entry is true at
// once and LoadProcedures is not called.
bool TSQL2005Load::RunSteps(bool DataLoad) {
  const TBaseTableOptions* table_options = TableOptionsOf(LoadOptions);
  using TStep = std::function<bool()>;
  // A data comparison loads statistics even when the options ignore them; the option counts only
  // for a schema comparison.
  const bool statistics = DataLoad || !(table_options && table_options->IgnoreStatistics);
  const bool all_but_az = InVersionSet(FVersion, TSQLVersionSet::vsAllButAZ);
  const bool on_premises = !FConnect->IsAzure();
  const bool v10_on = InVersionSet(FVersion, TSQLVersionSet::vs10AndLater);
  const bool v11_on = InVersionSet(FVersion, TSQLVersionSet::vs11AndLater);
  const bool v16_on = InVersionSet(FVersion, TSQLVersionSet::vs16AndLater);
  // Families whose result the load does not look at; only a stop ends it there.
  const auto unread = [](bool) { return true; };
  // The order is part of the logic. Entries that test Tables().Count() or Views().Count() must
  // follow the entries that fill those lists, or they would see zero and skip their family.
  // SortSchema stays last, since it reorders the lists the other steps fill. The lambdas refer to
  // the local flags above, so the list must not outlive this call.
  const std::vector<TStep> steps = {
      [&] { return DataLoad || !all_but_az || LoadFullTextCatalogs(); },
      [&] { return DataLoad || !CancelProcess("Starting Load with Tables", 0, 1); },
      [&] { return LoadTables(); },
      [&] {
        // A data comparison also reads the table types of the first Azure generation.
        const TSQLVersionSet types = DataLoad ? TSQLVersionSet::vs10AndLaterWithAZ
                                              : TSQLVersionSet::vs10AndLater;
        return !InVersionSet(FVersion, types) || LoadTableTypes();
      },
      [&] { return !FConnectInfo->LoadSystemDatabases || LoadSystemTables(); },
      [&] { return (SqlSchema().Tables().Count() == 0 && FTotalUTT == 0) || LoadColumns(); },
      [&] { return LoadDefaults(); },
      [&] { return LoadRules(); },
      [&] { return LoadViews(); },
      [&] { return !DataLoad || SqlSchema().Views().Count() == 0 || LoadViewColumns(); },
      [&] { return LoadIndexes(); },
      [&] { return !statistics || LoadStatistics(); },
      [&] { return LoadCheckConstraints(); },
      [&] { return LoadXMLSchemaCollections(); },
      [&] { return LoadUserDataTypes(); },
      [&] { return DataLoad || LoadProcedures(); },
      [&] { return DataLoad || FConnect->IsAzure() || LoadNumberedProcedures(); },
      [&] { return DataLoad || LoadFunctions(); },
      [&] { return DataLoad || !all_but_az || LoadCLRFunctions(); },
      [&] { return LoadTriggers(); },
      [&] { return !all_but_az || LoadCLRTriggers(); },
      [&] { return LoadUsers(); },
      [&] { return LoadRoles(); },
      [&] {
        return SqlSchema().Tables().Count() == 0 || !all_but_az || LoadFullTextIndexes();
      },
      [&] { return SqlSchema().Tables().Count() == 0 || LoadForeignKeys(); },
      [&] { return DataLoad || LoadSynonyms(); },
      [&] { return !all_but_az || LoadAssemblies(); },
      [&] { return !DataLoad || LoadSchemas(); },
      [&] { return DataLoad || !on_premises || LoadMessageTypes(); },
      [&] { return DataLoad || !on_premises || LoadContracts(); },
      [&] { return DataLoad || !on_premises || LoadQueues(); },
      [&] { return DataLoad || !on_premises || LoadServices(); },
      [&] { return DataLoad || !on_premises || LoadRoutes(); },
      [&] { return DataLoad || !on_premises || LoadRemoteServiceBindings(); },
      [&] { return DataLoad || !on_premises || LoadCertificates(); },
      [&] { return DataLoad || !on_premises || LoadAsymmetricKeys(); },
      [&] { return DataLoad || !on_premises || LoadSymmetricKeys(); },
      [&] { return DataLoad || !on_premises || LoadEventNotifications(); },
      [&] { return DataLoad || FConnect->IsAzure() || LoadDiagrams(); },
      [&] { return DataLoad || !on_premises || LoadPartitionFunctions(); },
      [&] { return DataLoad || !on_premises || LoadPartitionSchemes(); },
      [&] { return DataLoad || !v10_on || LoadFullTextStoplists(); },
      [&] { return DataLoad || !v10_on || LoadPlanGuides(); },
      [&] { return DataLoad || !v10_on || LoadBrokerPriorities(); },
      [&] {
        // Exactly one of the two dependency loaders runs. The set of versions read through
        // expression dependencies differs by kind of load, so the same server may take one path
        // for a schema comparison and the other for a data comparison.
        const bool expressions = DataLoad ? InVersionSet(FVersion, TSQLVersionSet::vs10OnPremises)
                                          : InVersionSet(FVersion, TSQLVersionSet::vs10AndLater);
        return expressions ? LoadExpressionDependencies() : LoadSqlDependencies();
      },
      [&] { return DataLoad || !v11_on || unread(LoadSequences()); },
      [&] { return DataLoad || !v11_on || unread(LoadSearchPropertyLists()); },
      [&] {
        // The file tables' result is not read: a failure is already an alert.
        if (InVersionSet(FVersion, TSQLVersionSet::vs11OnPremises))
          LoadFileTables();
        // Always true, so a failure here does not end the load; a stop still does, through the
        // test in the loop below.
        return true;
      },
      [&] { return DataLoad || !v16_on || unread(LoadColumnEncryptionKeys()); },
      [&] {
        // Results are dropped on purpose of the constant answer below: a failed security policy
        // load does not end the run. ResolveTemporalTables needs the tables and columns in place,
        // so it cannot move ahead of those steps; it checks the schema class itself and needs no
        // version test here.
        if (!DataLoad && v16_on)
          LoadSecurityPolicies();
        if (!DataLoad)
          ResolveTemporalTables();
        return true;
      },
      [&] {
        // IsPublisher was read by LoadSchema before the steps began; when that query failed,
        // replication is loaded only if the flag was already set.
        if (!DataLoad && SqlSchema().IsPublisher)
          LoadReplication();
        return true;
      },
      [&] { return FVersion == TSQLServerVersion::svAZ || LoadExtendedProperties(); },
      [&] { return LoadPermissions(); },
      [&] { return DataLoad || !CancelProcess("Loaded now preparing schema", 0, 1); },
      [&] { return SortSchema(); },
  };
  // StopLoad is tested on both sides of the step: before, so that no further family starts after a
  // stop, and after, because a step whose result is not looked at answers true even when it was
  // stopped midway.
  for (const TStep& step : steps)
    if (StopLoad || !step() || StopLoad)
      return false;
  return true;
}

// The reduced load for a data comparison. It follows LoadSchema but does not check the database
// state, reads schemas as one of the steps, and converts the finished schema to the database's
// compatibility level.
bool TSQL2005Load::LoadDataSchema() {
  if (!CheckSQLLoadConnect(*this, FConnect, FConnectInfo))
    return false;
  if (!OpenConnection(FConnectInfo))
    return Fail();
  try {
    FVersion = FConnect->ServerVersion();
    if (!Schema()) {
      std::unique_ptr<TSQLSvrSchema> schema = NewSQLServerSchema(FVersion, /*DataLoad=*/true);
      // Versions are not filtered beforehand as in Prepare, so null is a normal answer here and is
      // turned into the error message.
      if (!schema) {
        SetErrorMsg(FVersion == svNA ? "Unknown database server" : "Invalid database loader");
        return Fail();
      }
      schema->ServerName = FConnectInfo->ServerName();
      schema->DatabaseName = FConnectInfo->Database();
      if (FVersion != svAZ && FVersion != svAZ12) {
        schema->DefaultFilePath = ServerFolder(FConnect->DefaultFilePath());
        schema->DefaultLogPath = ServerFolder(FConnect->DefaultLogPath());
      }
      SetSchema(std::move(schema));
    }
    if (StopLoad)
      return Fail();
    // Guards the unchecked cast in SqlSchema, for the case that the caller set a schema of another
    // dialect.
    if (!dynamic_cast<TSQLSvrSchema*>(Schema())) {
      AddAlert(fmt::format("Database {} on {} is not supported", FConnectInfo->Database(),
                           FConnectInfo->ServerName()),
               TErrorState::esFatal, "Schema");
      return Fail();
    }
    TSQLSvrSchema& schema = SqlSchema();
    ProbeExtendedProperties(schema);
    if (InVersionSet(FVersion, TSQLVersionSet::vs9OnPremises)) {
      ReadDatabaseFilename(schema);
      schema.SetDatabaseCollation(FConnect->DatabaseCollation());
      // The data spaces name the groups and schemes of the tables and keys a data script
      // builds on, whatever the file-group option says.
      if (!LoadDataSpaces())
        return Fail();
    } else {
      // A schema handed in by the caller may carry a file name from before; it is emptied where
      // none is read.
      schema.DatabaseFilename.clear();
    }
    schema.SchemaVersion = FVersion;
    if (FVersion == svAZ12) {
      try {
        OpenLines({"SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported');"});
        // Memory-based tables are allowed only for a value of exactly 1; no row, a null or a query
        // that throws all mean no.
        schema.SetAllowMemoryBased(!FConnect->FQ()->Eof() && !IsNull(0) && Int(0, 0) == 1);
      } catch (const std::exception&) {
        schema.SetAllowMemoryBased(false);
      }
      FConnect->FQ()->Close();
    }
    if (!RunSteps(/*DataLoad=*/true))
      return Fail();
    // Conversion waits until every family is loaded, since it copies the objects of the loaded
    // schema. It comes before the function map and the definitions, so both of those work on the
    // converted schema. If no conversion is possible, the load goes on with the schema as the
    // server gave it.
    const TSQLServerVersion compat = FConnect->DBCompatLevel();
    if (compat != svNA && compat != FVersion)
      ConvertToCompatSchema(compat);
  } catch (const std::exception& e) {
    SetErrorMsg(e.what());
    AddAlert(e.what(), TErrorState::esBad, "Data Schema Loader");
    return Fail();
  }
  // The data comparison renames definitions through the schema's function map, as the schema
  // comparison does.
  HandNamesToFunctionMap();
  if (!FillSchemaDefs(Schema(), LoadOptions, MapList())) {
    AddAlert("The definitions of the loaded objects could not be generated", TErrorState::esBad,
             "Schema Generation");
    return Fail();
  }
  return true;
}

// Generates the definitions through the registered hook. A missing schema or missing options count
// as failure, a missing hook as success. An exception from the hook is logged and turned into
// false, so callers need only test the result.
bool TSQL2005Load::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
  if (!ASchema || !ALoadOptions)
    return false;
  // The hook is read once into a local, so the null test and the call see the same function even
  // if another thread changes it in between.
  TSQLServerDefinitionFill fill = DefinitionFill;
  if (!fill)
    return true;
  try {
    return fill(*ASchema, ALoadOptions, AMapList);
  } catch (const std::exception&) {
    // The caller's alert says the definitions were not generated; the run's log says why.
    AddCaughtDiagnostic("loader", "The definitions of the loaded SQL Server objects could not be generated");
    return false;
  }
}

// Replaces the schema by a copy in the class of the given level. Levels without a class and failed
// conversions leave the current schema in place.
void TSQL2005Load::ConvertToCompatSchema(TSQLServerVersion Level) {
  if (Level == svNA || Level == sv7 || Level == sv8 || !Schema())
    return;
  std::unique_ptr<TSQLSvrSchema> converted = CompatSQLServerSchema(SqlSchema(), Level);
  if (!converted)
    return;
  // FLoaded refers to tables of the old schema, so it is emptied before that schema is replaced.
  // TableByID cannot be relied on for the converted tables afterwards.
  FLoaded.Clear();
  SetSchema(std::move(converted));
}

// The schema stays as it was loaded, and the user is told that it is compared at the server's
// level rather than at the database's compatibility level.
static void NoCompatSchema(TSQLSvrBaseSchema& Old, const std::string& Why) {
  Old.SchemaAlerts().AddAlert(
      TErrorState::esWarning, "Compatibility Level",
      fmt::format("The schema could not be converted to its database's compatibility level: {}. "
                  "It is compared as the server loaded it.",
                  Why),
      -1, "", false);
}

// Builds a new schema of the level's class and copies the objects of Old into it. Null means that
// Old remains the one to use; apart from a level without a class, the reason is then added to the
// alerts of Old.
std::unique_ptr<TSQLSvrSchema> CompatSQLServerSchema(TSQLSvrBaseSchema& Old, TSQLServerVersion Level) {
  try {
    // The class of the level, as a schema comparison load creates it.
    std::unique_ptr<TSQLSvrSchema> converted = NewSQLServerSchema(Level, /*DataLoad=*/false);
    if (!converted)
      return nullptr;
    converted->InCompatMode = Old.InCompatMode;
    TAlertList failures;
    if (!ConvertObjectProperties(&Old, converted.get(), Old.InCompatMode, Old.GetFuncMapList(),
                                 &failures)) {
      // The last recorded failure is given as the reason. An empty list together with a false
      // result is reported as a stopped conversion.
      NoCompatSchema(Old,
                     failures.Count() > 0 ? failures.Items(failures.Count() - 1)->Msg
                                          : std::string("the conversion was stopped"));
      return nullptr;
    }
    // The alerts gathered during the load are carried over, because the caller goes on with the
    // converted schema and would otherwise lose them.
    converted->SchemaAlerts().AddList(&Old.SchemaAlerts());
    return converted;
  } catch (const std::exception& e) {
    NoCompatSchema(Old, e.what());
    return nullptr;
  }
}

// Gives the name for a type id, or an empty string for an id not in the table: 231 gives
// "nvarchar", 240 gives "". The map is built on the first call and only read afterwards.
std::string TSQL2005Load::ExternalGetTypeName(int32_t TypeID) {
  static const std::unordered_map<int32_t, const char*> names = {
      {34, "image"},          {35, "text"},           {36, "uniqueidentifier"},
      {40, "date"},           {41, "time"},           {42, "datetime2"},
      {43, "datetimeoffset"}, {48, "tinyint"},        {52, "smallint"},
      {56, "int"},            {58, "smalldatetime"},  {59, "real"},
      {60, "money"},          {61, "datetime"},       {62, "float"},
      {98, "sql_variant"},    {99, "ntext"},          {104, "bit"},
      {106, "decimal"},       {108, "numeric"},       {122, "smallmoney"},
      {127, "bigint"},        {128, "hierarchyid"},   {129, "geometry"},
      {130, "geography"},     {165, "varbinary"},     {167, "varchar"},
      {173, "binary"},        {175, "char"},          {189, "timestamp"},
      {231, "nvarchar"},      {239, "nchar"},         {241, "xml"},
      {244, "json"},          {256, "sysname"}};
  const auto found = names.find(TypeID);
  return found == names.end() ? std::string() : found->second;
}

// As with the four queries below, missing options or missing table options mean that nothing is
// ignored.
bool TSQL2005Load::IsCheckConstraintLoadEnabled() const {
  const TBaseTableOptions* options = TableOptionsOf(LoadOptions);
  return !(options && options->IgnoreCheckConstraints);
}

// Either of two flags turns key constraints off, while indexes are turned off only by
// IgnoreAllIndexesAndConstraints. With just IgnoreIndexesAndConstraints set, this answers false,
// IsIndexLoadEnabled true and IsIgnoreIndexes true.
bool TSQL2005Load::IsKeyConstraintLoadEnabled() const {
  const TBaseTableOptions* options = TableOptionsOf(LoadOptions);
  return !(options &&
           (options->IgnoreIndexesAndConstraints || options->IgnoreAllIndexesAndConstraints));
}

bool TSQL2005Load::IsForeignKeyLoadEnabled() const {
  const TBaseTableOptions* options = TableOptionsOf(LoadOptions);
  return !(options && options->IgnoreForeignKeys);
}

bool TSQL2005Load::IsIndexLoadEnabled() const {
  const TBaseTableOptions* options = TableOptionsOf(LoadOptions);
  return !(options && options->IgnoreAllIndexesAndConstraints);
}

bool TSQL2005Load::IsIgnoreIndexes() const {
  const TBaseTableOptions* options = TableOptionsOf(LoadOptions);
  return options && options->IgnoreIndexesAndConstraints;
}

// Other dialects' table options carry these flags for their own rules, not this loader's.
static const TCustomSQLSvrTableOptions* SQLServerTableOptionsOf(const TOptions* Options) {
  return dynamic_cast<const TCustomSQLSvrTableOptions*>(TableOptionsOf(Options));
}

// Table options of another dialect fail the cast in the helper and count as not ignoring, here and
// in IgnoreFileGroups.
bool TSQL2005Load::IgnoreDataCompression() const {
  const TCustomSQLSvrTableOptions* options = SQLServerTableOptionsOf(LoadOptions);
  return options && options->IgnoreDataCompression;
}

bool TSQL2005Load::IgnoreFileGroups() const {
  const TCustomSQLSvrTableOptions* options = SQLServerTableOptionsOf(LoadOptions);
  return options && options->IgnoreFileGroups;
}

// Puts the common lists in a fixed order, so that two sides can be compared list by list. Objects
// that belong to a schema are sorted by name and owner; catalogs, diagrams, users and roles by
// name alone. SortColsByName is set first, ahead of the table and view sorts, and is false when
// there are no options.
void SortSQLServerLists(TSQLSvrBaseSchema& Schema, TOptions* LoadOptions) {
  const TBaseTableOptions* table_options = TableOptionsOf(LoadOptions);
  Schema.SortColsByName =
      table_options && table_options->SortColumnsBy == TSortColumnsBy::scColumnName;
  Schema.Catalogs().SortNameList();
  Schema.Diagrams().SortNameList();
  Schema.Tables().SortNameOwnerList();
  Schema.SortTables();
  Schema.Views().SortNameOwnerList();
  Schema.SortViews();
  Schema.SortPermsAndProps(Schema.Views());
  for (TBaseList* list : {&Schema.Procedures(), &Schema.Functions(), &Schema.Defaults(),
                          &Schema.Rules(), &Schema.UDTs()}) {
    list->SortNameOwnerList();
    Schema.SortPermsAndProps(*list);
  }
  for (TBaseList* list : {&Schema.Users(), &Schema.Roles()}) {
    list->SortNameList();
    Schema.SortPermsAndProps(*list);
  }
}

// Always true, so sorting never fails a load. The indexes must be forgotten after the last sort:
// one kept from before would lead TableByID to the wrong table.
bool TSQL2005Load::SortSchema() {
  TraceFamily(TSQL2005Trace::trSortSchema);
  SortSQLServerLists(SqlSchema(), LoadOptions);
  // An alert of its own; the lists common to every loader are in order whatever it answers.
  SortSQL2005Lists();
  // The id indexes point into lists whose order just changed.
  FLoaded.ForgetIndexes();
  return true;
}

// Fills in the names that temporal tables hold only as ids. It runs after all tables and columns
// are loaded, because a history table may come later in the list than the table that refers to it.
// Schemas of other classes are left alone.
void TSQL2005Load::ResolveTemporalTables() {
  if (!dynamic_cast<TSQL2016Schema*>(Schema()) && !dynamic_cast<TSQLAzure12Schema*>(Schema()))
    return;
  for (TObject* item : SqlSchema().Tables()) {
    auto* table = dynamic_cast<TSQL2008Table*>(item);
    if (!table)
      continue;
    // An id of zero or less means no history table. When the id is set but that table was not
    // loaded, the name and owner stay as they were.
    if (table->HistoryTable_ID > 0)
      if (const TSQLTable* history = TableByID(table->HistoryTable_ID)) {
        table->HistoryTableName = history->GetName();
        table->HistoryTableOwner = history->GetOwner();
      }
    if (table->PerColStart > 0) {
      table->PerColumnStart = table->GetPeriodCol(/*IsEnd=*/false);
      table->PerColumnEnd = table->GetPeriodCol(/*IsEnd=*/true);
    }
  }
}

// ---- shared helpers of the family loaders ----

TSQLCatalogContext TSQL2005Load::Context(const std::string& NameColumn,
                                         const std::string& OwnerColumn,
                                         const std::string& Kind) const {
  // Gathers what the catalog query texts depend on. It reads the current state, so it must be
  // called once the schema exists and the settings it copies are known; a context made earlier
  // does not follow later changes.
  TSQLCatalogContext c;
  c.Version = FVersion;
  c.TotalFileGroups = FTotalFileGroups;
  c.LoadSystemObjects = FConnectInfo->LoadSystemDatabases;
  c.IgnoreExtendedProperties = SqlSchema().IgnoreExtendedProperties;
  c.AllowMemoryBased = SqlSchema().AllowMemoryBased();
  // True only after table types have been counted, so a context made before that step leaves them
  // out.
  c.IncludeTableTypes = FTotalUTT > 0;
  const TBaseTableOptions* table_options = TableOptionsOf(LoadOptions);
  c.IgnoreReplicationSettings = table_options && table_options->IgnoreReplicationSettings;
  if (!Kind.empty()) {
    // The filter is asked for only when a kind is given. It is joined with a leading " AND ", so a
    // filter "x = 1" becomes " AND x = 1" and the query that takes it must already have a WHERE
    // condition. An empty filter adds nothing.
    const std::string filter = FConnect->GetObjFilterQuery(NameColumn, OwnerColumn, Kind);
    if (!filter.empty())
      c.ObjectFilter = " AND " + filter;
  }
  return c;
}

// Opens a new result on the shared query. Any earlier result is closed first, so rows still needed
// must be copied out before the next call. Parameters of the previous statement are cleared too.
// Errors are thrown to the caller, which also closes the query when done.
void TSQL2005Load::OpenLines(const std::vector<std::string>& Lines) {
  TGeneralQuery& query = *FConnect->FQ();
  query.Close();
  query.ClearParams();
  query.SetSQL(JoinCatalogLines(Lines));
  query.Open();
}

// For the catch block of a family loader: it reports the error under the family's name, closes the
// query for whatever runs next, and returns false so that the loader can return the call itself.
bool TSQL2005Load::FailFamily(const std::exception& E, const std::string& Family) {
  AddAlert(E.what(), TErrorState::esBad, Family);
  FConnect->FQ()->Close();
  return false;
}

bool TSQL2005Load::IsNull(int Index) const { return FConnect->FQ()->FieldIsNull(Index); }

// A null column is reported through NullCheck with the given severity and message, and the default
// is returned, so a null never ends the reading of a row by itself.
std::string TSQL2005Load::Str(int Index, TErrorState Severity, const std::string& Message,
                              const std::string& Default) {
  if (!IsNull(Index))
    return FConnect->FQ()->FieldAsString(Index, Default, false);
  NullCheck(TVariant(TVarNull{}), TVariant(Default), Severity, Message);
  return Default;
}

// The value is read with 64 bits and narrowed to 32, so this fits only columns whose values stay
// within int32_t. Nulls are handled as in Str.
int32_t TSQL2005Load::Int(int Index, int32_t Default, TErrorState Severity,
                          const std::string& Message) {
  if (!IsNull(Index))
    return static_cast<int32_t>(FConnect->FQ()->FieldAsInt64(Index, Default));
  NullCheck(TVariant(TVarNull{}), TVariant(Default), Severity, Message);
  return Default;
}

// The quiet form: a null gives the default and is not reported. The overload with a severity
// reports it through NullCheck.
bool TSQL2005Load::Bool(int Index, bool Default) {
  return IsNull(Index) ? Default : FConnect->FQ()->IsField(Index, Default);
}

bool TSQL2005Load::Bool(int Index, bool Default, TErrorState Severity, const std::string& Message) {
  if (!IsNull(Index))
    return FConnect->FQ()->IsField(Index, Default);
  NullCheck(TVariant(TVarNull{}), TVariant(Default), Severity, Message);
  return Default;
}

// Returns true when the user has cancelled and the row loop should end. Progress is shown on even
// counts only: starting from 0, rows 0, 2 and 4 ask CancelProcess and rows 1 and 3 do not, so a
// cancel may be noticed one row late. The counter belongs to the caller and advances on each call.
bool TSQL2005Load::RowProgress(const std::string& Text, uint32_t& Counter) {
  const bool stop = Counter % 2 == 0 && CancelProcess(Text, Counter, 1);
  ++Counter;
  return stop;
}

} // namespace orv
