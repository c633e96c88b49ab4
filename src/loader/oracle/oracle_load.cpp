#include "loader/oracle/oracle_load.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "model/data_map.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_quoting.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"
#include "model/stored_lists.h"
#include "model/user.h"

#include <fmt/format.h>

#include <atomic>
#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TOracleLoad)
void TOracleLoad::DeclareProperties(TClassBuilder<TOracleLoad>&) {}

static std::atomic<TOracleDefinitionFill> DefinitionFill{nullptr};

void SetOracleDefinitionFill(TOracleDefinitionFill Fill) { DefinitionFill = Fill; }

std::unique_ptr<TOracleSchema> NewOracleSchemaFor(TOracleVersion Version) {
  using enum TOracleVersion;
  switch (Version) {
  case svo8i: return std::make_unique<TOracle8Schema>();
  case svo9i: return std::make_unique<TOracle9Schema>();
  case svo10i: return std::make_unique<TOracle10Schema>();
  case svo11i:
  case svo11_2i: return std::make_unique<TOracle11Schema>();
  case svo12:
  case svo18:
  case svo19: return std::make_unique<TOracle12Schema>();
  case svoNA: return nullptr;
  }
  return nullptr;
}

std::string OracleStorageValue(const std::string& Value) {
  return UpperCaseAscii(Value) == "DEFAULT" ? std::string() : Value;
}

TOracleLoad::TOracleLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings)
    : TLoad(APhysicalConnect, ASystemSettings),
      FPhysicalConnect(dynamic_cast<TOraclePhysicalConnect*>(APhysicalConnect)) {}

TOracleLoad::~TOracleLoad() = default;

TOracleSchema& TOracleLoad::OraSchema() const {
  auto* schema = dynamic_cast<TOracleSchema*>(Schema());
  if (!schema)
    throw std::logic_error("Oracle Load has no Oracle schema");
  return *schema;
}

void TOracleLoad::SetOpenConnection_Results(const std::string& Value) {
  TLoad::SetOpenConnection_Results(Value);
  if (!FPhysicalConnect || !FPhysicalConnect->ConnectInfo())
    SetErrorMsg("The connection is not a type that is expected. Following an error of this type "
                "we recommed either check for updates or reinstall.");
  else if (!FPhysicalConnect->DB())
    SetErrorMsg("Oracle Driver Failure##SQL Larch requires driver code from Oracle to operate and "
                "the Oracle ODBC driver was not found in the current environment.\r\n\r\nInstall "
                "the Oracle ODBC driver and register it with the ODBC driver manager");
}

bool TOracleLoad::IsSupported() const {
  return FPhysicalConnect && FPhysicalConnect->ServerVersion() != TOracleVersion::svoNA;
}

bool TOracleLoad::OpenConnection(TBaseConnection* AConnection) {
  return FPhysicalConnect && FPhysicalConnect->OpenConnection(AConnection);
}

bool TOracleLoad::CloseConnection() { return FPhysicalConnect && FPhysicalConnect->CloseConnection(); }

void TOracleLoad::SetSchemaFilter(const std::string& Value) {
  if (Value.find('\'') == std::string::npos) {
    FSchemaFilterNames = SplitNames(Value);
    FSchemaFilter = RequoteNameList(Value);
    return;
  }
  // A list with quotes is made of literals ('My Schema','O''BRIEN'): their blanks and doubled
  // quotes belong to the names, which the steps match against the catalog's owners. The text
  // is written again from the names, which gives the same literals back and keeps a stray quote
  // from ending one inside a catalog query.
  FSchemaFilterNames = ReadIncludeList(Value);
  FSchemaFilter = IncludeListText(FSchemaFilterNames);
}

std::string TOracleLoad::GetUserTablespace(const std::string& AUser) const {
  std::string tablespace;
  auto* schema = dynamic_cast<TOracleSchema*>(Schema());
  if (!schema)
    return tablespace;
  for (TObject* item : schema->Users())
    if (auto* user = dynamic_cast<TBaseUser*>(item); user && SameText(user->GetName(), AUser))
      tablespace = user->DefaultSchema;
  return tablespace;
}

bool TOracleLoad::IsQueueObject(const std::string& AOwner, const std::string& AName) const {
  auto* schema = dynamic_cast<TOracleSchema*>(Schema());
  return schema && schema->Queues().GetDict(AOwner + "." + AName) != nullptr;
}

void TOracleLoad::ClearWorkingLists() {
  ForeignKeys.clear();
  Constraints.clear();
  ConstraintDependencies.clear();
  Indexes.clear();
  ForeignKeyConstraints.clear();
}

std::string TOracleLoad::Quoted(const std::string& Name) {
  std::optional<std::string> quoted = OracleSchemaTypes::OraQuotedName(Name);
  if (!quoted)
    throw std::runtime_error("The catalog name " + Name + " holds a double quote");
  return *quoted;
}

TGeneralQuery& TOracleLoad::OpenLines(const std::vector<std::string>& Lines) {
  TGeneralQuery& query = *FPhysicalConnect->FQ();
  query.Close();
  query.ClearParams();
  query.SetSQL(JoinOracleLines(Lines));
  query.Open();
  return query;
}

std::string TOracleLoad::ObjFilter(const std::string& NameColumn, const std::string& OwnerColumn,
                                   const std::string& Kind) const {
  return FPhysicalConnect->GetObjFilterQuery(NameColumn, OwnerColumn, Kind);
}

bool TOracleLoad::FailStep(const std::exception& E, const std::string& ObjectName) {
  if (FPhysicalConnect->FQ())
    FPhysicalConnect->FQ()->Close();
  AddAlert(E.what(), TErrorState::esBad, ObjectName);
  return false;
}

// ---- Chains ----------------------------------------------------------------------------------

using L = TOracleLoad;

const std::vector<TOracleLoad::TStep>& TOracleLoad::SchemaChain() {
  static const std::vector<TStep> chain = {
      {"Users", &L::LoadUsers, true, true},
      {"Schemas", &L::LoadSchemas, false, false},
      {"Tablespaces", &L::LoadTablespaces, true, false},
      {"Queues", &L::LoadQueues, true, true},
      {"Tables", &L::LoadTables, true, true},
      {"Clusters", &L::LoadClusters, true, true},
      {"Sort tables", &L::SortTableList, true, false},
      {"Columns", &L::LoadColumns, true, true},
      {"Move clusters", &L::MoveClusters, true, false},
      {"Sort tables again", &L::SortTableList, true, true},
      {"Views", &L::LoadViews, true, true},
      {"View columns", &L::LoadViewColumns, true, false},
      {"Constraints", &L::LoadConstraints, true, true},
      {"Indexes", &L::LoadIndexes, true, true},
      {"Foreign keys", &L::LoadForeignKeys, true, true},
      {"Object types", &L::LoadUDTs, true, true},
      {"Procedures", &L::LoadProcedures, true, true},
      {"Triggers", &L::LoadTriggers, true, true},
      {"Synonyms", &L::LoadSynonyms, true, true},
      {"Sequences", &L::LoadSequences, true, true},
      {"Permissions", &L::LoadPermissions, true, true},
      {"Materialized views", &L::LoadMaterializedViews, true, true},
      {"Materialized view logs", &L::LoadMaterializedViewLogs, true, true},
      {"Database links", &L::LoadDBLinks, true, true},
      {"Partitions", &L::LoadPartitions, true, true},
      {"Log groups", &L::LoadLogGroups, true, true},
      {"Index types", &L::LoadIndexTypes, true, true},
      {"Transformations", &L::LoadTransformations, true, true},
      {"Operators", &L::LoadOperators, true, true},
      {"Source", &L::LoadSource, true, false},
      {"Dependencies", &L::LoadDependencies, false, false},
      {"Sort schema", &L::SortSchema, true, false},
  };
  return chain;
}

const std::vector<TOracleLoad::TStep>& TOracleLoad::DataSchemaChain() {
  static const std::vector<TStep> chain = {
      {"Tablespaces", &L::LoadTablespaces, true, false},
      {"Queues", &L::LoadQueues, true, true},
      {"Tables", &L::LoadTables, true, true},
      {"Clusters", &L::LoadClusters, true, true},
      {"Sort tables", &L::SortTableList, true, true},
      {"Columns", &L::LoadColumns, true, true},
      {"Move clusters", &L::MoveClusters, true, false},
      {"Sort tables again", &L::SortTableList, true, true},
      {"Views", &L::LoadViews, true, true},
      {"View columns", &L::LoadViewColumns, true, false},
      {"Constraints", &L::LoadConstraints, true, true},
      {"Indexes", &L::LoadIndexes, true, true},
      {"Foreign keys", &L::LoadForeignKeys, true, true},
      {"Object types", &L::LoadUDTs, true, true},
      {"Procedures", &L::LoadProcedures, true, true},
      {"Triggers", &L::LoadTriggers, true, true},
      {"Users", &L::LoadUsers, true, true},
      {"Schemas", &L::LoadSchemas, false, true},
      {"Roles", &L::LoadRoles, true, true},
      {"Synonyms", &L::LoadSynonyms, true, true},
      {"Sequences", &L::LoadSequences, true, true},
      {"Permissions", &L::LoadPermissions, true, true},
      {"Partitions", &L::LoadPartitions, true, true},
      {"Index types", &L::LoadIndexTypes, true, true},
      {"Operators", &L::LoadOperators, true, true},
      {"Source", &L::LoadSource, true, false},
      {"Dependencies", &L::LoadDependencies, false, false},
      {"Sort schema", &L::SortSchema, true, false},
  };
  return chain;
}

bool TOracleLoad::RunChain(const std::vector<TStep>& Chain) {
  for (const TStep& step : Chain) {
    // Only a schema with views has view columns to read.
    if (step.Run == &L::LoadViewColumns && OraSchema().Views().Count() == 0)
      continue;
    // The privilege check and the schema list leave the connection closed; nothing here
    // connects on its own, so each step finds it open.
    if (!FPhysicalConnect->DB()->Connected() && !FPhysicalConnect->ReOpen()) {
      AddAlert(fmt::format("Unable to re-open server connection before loading {}: {}", step.Name,
                           FPhysicalConnect->ErrorMsg()),
               TErrorState::esBad, step.Name);
      return false;
    }
    bool ok = false;
    try {
      if (OnStep)
        OnStep(step.Name);
      ok = (this->*step.Run)();
    } catch (const std::exception& e) {
      AddAlert(e.what(), TErrorState::esBad, step.Name);
      ok = false;
    }
    if (!ok && step.Stops) {
      // A stop request ends a step early with False; that is a cancel, not a failure.
      if (StopLoad)
        return true;
      // Reported as a failure, not as a finished load: the schema holds only the families
      // read so far, and compared as complete it would script the rest as missing.
      FStepFailed = true;
      return false;
    }
    if (step.TestStop && StopLoad)
      return true;
  }
  return true;
}

bool TOracleLoad::RunLoad(bool DataSchema) {
  ClearWorkingLists();
  FStepFailed = false;
  if (!FPhysicalConnect)
    throw std::logic_error("Oracle Load no Physical Connect Info");
  TOracleConnection* info = FPhysicalConnect->LocalConnectInfo();
  if (!info)
    throw std::logic_error("Oracle Load no Connect Info");
  if (!FPhysicalConnect->CheckUserPermissions()) {
    AddAlert("Not Enough Permissions", TErrorState::esBad, "");
    return false;
  }
  if (!FPhysicalConnect->ReOpen()) {
    AddAlert("Unable to re-open server connection after checking permissions", TErrorState::esBad,
             "schema list");
    FPhysicalConnect->CloseConnection();
    return false;
  }
  if (StopLoad) {
    CloseConnection();
    return true;
  }
  if (!Schema()) {
    std::unique_ptr<TOracleSchema> schema =
        DataSchema ? std::make_unique<TOracleSchema>()
                   : NewOracleSchemaFor(FPhysicalConnect->ServerVersion());
    if (!schema) {
      SetErrorMsg("Unknown database server version");
      CloseConnection();
      return true;
    }
    schema->ServerName = info->ServerName();
    schema->DatabaseName = info->ServiceName;
    SetSchema(std::move(schema));
  }
  TOracleSchema& schema = OraSchema();
  schema.SelectAnyTable = FPhysicalConnect->SelectAnyTable();
  schema.SelectAnyDictionary = FPhysicalConnect->SelectAnyDictionary();
  schema.CreateAnyTrigger = FPhysicalConnect->CreateAnyTrigger();
  schema.ExecuteAnyProcedure = FPhysicalConnect->ExecuteAnyProcedure();
  schema.ExecuteAnyType = FPhysicalConnect->ExecuteAnyType();
  schema.SelectAnySequence = FPhysicalConnect->SelectAnySequence();
  schema.DBARole = FPhysicalConnect->DBARole();
  schema.SelectCatalogRole = FPhysicalConnect->SelectCatalogRole();
  schema.ServerVersion = FPhysicalConnect->ServerVerAsTxt(TSQLServerVersion::svNA);
  SetSchemaFilter(FPhysicalConnect->SchemaToInclude);
  if (DataSchema && StopLoad) {
    CloseConnection();
    return true;
  }

  const bool finished = RunChain(DataSchema ? DataSchemaChain() : SchemaChain());
  if (!finished || StopLoad) {
    CloseConnection();
    return finished;
  }
  if (TDataMapList* map = schema.GetFuncMapList(); map && MapNames())
    HandNamesToDataMap(map, MapNames(), schema.DatabaseName);
  FillSchemaDefs(Schema(), LoadOptions, MapList());
  CloseConnection();
  return true;
}

bool TOracleLoad::LoadSchema() { return RunLoad(false); }

bool TOracleLoad::LoadDataSchema() { return RunLoad(true); }

bool TOracleLoad::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
  if (ASchema)
    NestOracleSubpartitions(*ASchema);
  if (TOracleDefinitionFill fill = DefinitionFill; fill && ASchema)
    fill(*ASchema, ALoadOptions, AMapList);
  return true;
}

bool TOracleLoad::SortTableList() {
  Schema()->Tables().SortNameOwnerList();
  return true;
}

bool TOracleLoad::SortSchema() {
  TOracleSchema& schema = OraSchema();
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

bool TOracleLoad::LoadSchemas() {
  TOracleSchema& schema = OraSchema();
  try {
    schema.SchemasList = FPhysicalConnect->SchemaList();
    for (const std::string& name : SplitNames(schema.SchemasList)) {
      auto item = std::make_unique<TOraDBSchema>();
      item->SetName(name);
      item->SchemaName = name;
      schema.Schemas().Add(std::move(item));
    }
  } catch (const std::exception&) {
    // The schema list only helps the mapping; what was read stays.
    AddCaughtDiagnostic("load", "The Oracle schema list could not all be read");
  }
  return true;
}

} // namespace orv
