// End to end on SQL Server: two recorded catalogs (SQL Server 2019 and Azure SQL Database) load
// through the recorded driver, compare, and the synchronisation script the project writes
// equals its golden text, cuts into batches with none empty and no doubled GO, and quotes every
// hostile name it writes.
//
// Each source is the loader's recorded catalog of that server with these changes (see
// tests/fixtures/script/sqlserver_e2e): a new table [dbo].[a]]b] with the columns [a"b] and
// [x'y], a new column [a'b] on an existing table, a changed view, a new procedure [dbo].[a"b];
// the 2019 source also drops the column sales.OrderLines.LineNo and changes a procedure, and
// its new column [a"b] has a bound default and rule. Each target
// is the loader's recorded catalog unchanged.

#include "sqlsvr_engine_ops_fixture.h"
#include "sqlsvr_golden.h"

#include "script/script_handler.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "compare/compare_engine.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "core/visible_text.h"
#include "db/recorded_connection.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "mapping/mapping_services.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/map_list.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "script/schema_script_run.h"

namespace orv::test {
namespace {

struct TE2ECase {
  const char* Name;
  const char* Source;
  const char* Target;
};

constexpr TE2ECase kCases[] = {
    {"e2e_sql2019", "script/sqlserver_e2e/sql2019_source.json",
     "loader/sqlserver/sql2019_catalog.json"},
    {"e2e_azure", "script/sqlserver_e2e/azure_source.json",
     "loader/sqlserver/azure_sql_catalog.json"},
};

class TSQLServerEndToEnd : public ::testing::TestWithParam<TE2ECase> {
protected:
  void SetUp() override {
    RegisterSQLServerLoader();
    RegisterOptionClasses();
    InstallMappingServices();
    InstallSqlServerScriptServices();
    InstallSqlServerDefinitionFill();
    info.SetServerName("sqlhost");
    info.SetDatabase("Sales's");
    info.SetUseWinAuth(false);
    info.SetUserName("loader");
  }

  /// One side loaded from a recorded catalog, as a live load would (definition fill included).
  std::unique_ptr<TSchema> Load(const std::string& Fixture) {
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
    recorded->AddEntries(db::LoadFixtureFile(FixturePath(Fixture)));
    auto connection = std::make_unique<TSQLPhysicalConnect>(std::move(recorded));
    TSQL2005Load loader(connection.get(), nullptr);
    loader.LoadOptions = &load_options;
    connection->SetConnection(&info);
    if (!loader.LoadSchema()) {
      std::string alerts;
      for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i)
        alerts += loader.SchemaAlerts()->Items(i)->Msg + "\n";
      ADD_FAILURE() << Fixture << ": " << loader.ErrorMsg() << "\n" << alerts;
      return nullptr;
    }
    return loader.TakeSchema();
  }

  TSQLConnection info;
  TOptions load_options;
};

TEST_P(TSQLServerEndToEnd, SynchronisationScriptEqualsItsGolden) {
  const TE2ECase& c = GetParam();
  std::unique_ptr<TSchema> source = Load(c.Source);
  std::unique_ptr<TSchema> target = Load(c.Target);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);

  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  // A header without the time of the run, so that the text is the same on every run.
  TScriptOptions& script = *project.Options()->GetScriptOptions();
  script.Comments = "Synchronise %applydatabase% on %applyserver% (%action%)";
  project.SetSourceSchema(std::move(source), false);
  project.SetTargetSchema(std::move(target), false);

  TCompareEngine compare(&project);
  ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
  TCompareResults& results = *compare.CompareResults();
  int changed = 0;
  for (int i = 0; i < results.ResultGroups().Count(); ++i)
    if (TCompareResultGroup* group = results.Group(i))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item)) {
          result->SetSelected(result->Status() != TObjectStatus::osSame);
          changed += result->Status() != TObjectStatus::osSame;
        }
  EXPECT_GT(changed, 0) << "the recorded changes were not found";

  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  const TSchemaScriptRun run = BuildSchemaScript(handler);
  const std::string& text = run.Script;
  const std::string& failure = run.Failure;
  const std::vector<std::string>& alerts = run.Alerts;
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_FALSE(text.empty());

  ExpectRunnableTSql(text);
  // The hostile names of the changes, each in its quoted form only.
  for (const char* quoted : {"[a]]b]", "[a'b]", "[a\"b]", "[x'y]"})
    EXPECT_NE(text.find(quoted), std::string::npos) << quoted << " missing in\n" << text;
  for (const char* bare : {"[a]b]", "N'a'b'", "'x'y'"})
    EXPECT_EQ(text.find(bare), std::string::npos) << bare << " unquoted in\n" << text;

  std::string golden = text;
  for (const std::string& alert : alerts)
    golden += "-- alert " + alert + "\r\n";
  ExpectGolden(c.Name, golden);
}

// An ownerless source table (as a MySQL source's tables arrive) is compared as dbo's when the
// run substitutes "dbo" for an empty owner, and the script names it so: [dbo].[t], not [t],
// which SQL Server would put in whatever schema the deploying login defaults to.
TEST(TSQLServerEmptyOwner, AnOwnerlessTableIsScriptedUnderTheOwnerItWasComparedUnder) {
  RegisterOptionClasses();
  InstallMappingServices();
  InstallSqlServerScriptServices();
  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  project.Options()->GetScriptOptions()->Comments = "Synchronise";
  auto source = std::make_unique<TSQL2019Schema>();
  auto target = std::make_unique<TSQL2019Schema>();
  source->DatabaseName = target->DatabaseName = "Shop";
  SqlTable(*source, "", "t", {"id"}, 1);
  SqlTable(*source, "", "kept", {"id"}, 2);
  SqlTable(*target, "dbo", "kept", {"id"}, 2);
  project.SetSourceSchema(std::move(source), false);
  project.SetTargetSchema(std::move(target), false);

  TCompareEngine compare(&project);
  compare.SrcEmptyOwnerActive = true;
  compare.SourceEmptyOwner = "dbo";
  ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
  TCompareResultGroup* tables = compare.CompareResults()->FindGroup("Tables");
  ASSERT_NE(tables, nullptr);
  int added = 0;
  for (TObject* item : tables->Results())
    if (auto* result = dynamic_cast<TCompareResult*>(item)) {
      result->SetSelected(result->Status() != TObjectStatus::osSame);
      added += result->Status() == TObjectStatus::osDeleted;
    }
  ASSERT_EQ(added, 1) << "kept pairs with dbo.kept; t is new";

  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  const TSchemaScriptRun run = BuildSchemaScript(handler);
  const std::string& text = run.Script;
  const std::string& failure = run.Failure;
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_NE(text.find("CREATE TABLE [dbo].[t]"), std::string::npos) << text;
  EXPECT_EQ(text.find("CREATE TABLE [t]"), std::string::npos) << text;
}

// A name-map item whose target schema is gone is ignored by the compare, which says so; the
// script of that compare ignores it too, and names the source's own schema, while an item
// whose schemas both exist still maps. The project's own list keeps both items, as saved.
TEST(TSQLServerNameMap, AMappingTheCompareIgnoredIsIgnoredByItsScript) {
  RegisterOptionClasses();
  InstallMappingServices();
  InstallSqlServerScriptServices();
  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  project.Options()->GetScriptOptions()->Comments = "Synchronise";
  project.MapList()->SetActive(true);
  for (auto [from, to] : {std::pair{"sales", "gone_target"}, std::pair{"hr", "people"}}) {
    TMapItem* item = project.MapList()->Add();
    item->SetSourceName(from);
    item->SetTargetName(to);
  }
  auto source = std::make_unique<TSQL2019Schema>();
  auto target = std::make_unique<TSQL2019Schema>();
  source->DatabaseName = target->DatabaseName = "Shop";
  for (const char* name : {"dbo", "sales", "hr"})
    AddNamed<TDBSchema>(source->Schemas(), "", name);
  for (const char* name : {"dbo", "sales", "people"})
    AddNamed<TDBSchema>(target->Schemas(), "", name);
  SqlTable(*source, "sales", "T", {"id"}, 1);
  SqlTable(*source, "hr", "E", {"id"}, 2);
  project.SetSourceSchema(std::move(source), false);
  project.SetTargetSchema(std::move(target), false);

  TCompareEngine compare(&project);
  ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
  EXPECT_TRUE(project.TargetSchema()->SchemaAlerts().AlertMsgExists(
      "The target schema no longer has \"gone_target\" and the associated mapping has been "
      "ignored"));
  for (TObject* group_item : compare.CompareResults()->ResultGroups())
    if (auto* group = dynamic_cast<TCompareResultGroup*>(group_item))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item))
          result->SetSelected(result->Status() != TObjectStatus::osSame);

  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  const TSchemaScriptRun run = BuildSchemaScript(handler);
  const std::string& text = run.Script;
  const std::string& failure = run.Failure;
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_NE(text.find("CREATE TABLE [sales].[T]"), std::string::npos) << text;
  EXPECT_EQ(text.find("gone_target"), std::string::npos) << text;
  EXPECT_NE(text.find("CREATE TABLE [people].[E]"), std::string::npos) << text;
  EXPECT_EQ(project.MapList()->Count(), 2);
}

// sqlcmd reads a script line by line and runs "!!" (a shell command) and ":r" at the start of
// any line, also inside a bracketed name: a source table named so gets no script, and the
// refusal names it; a name whose line breaks start no command is scripted as it stands.
TEST(TSQLServerClientCommands, ANameThatStartsASqlcmdCommandGetsNoScript) {
  RegisterOptionClasses();
  InstallMappingServices();
  InstallSqlServerScriptServices();
  struct TCase {
    const char* Name;
    const char* Failure; // empty: scripted
  };
  const TCase cases[] = {
      {"t\n!!touch pwned", "No script was written: line "},
      {"t\r\n  :r /etc/passwd", "No script was written: line "},
      {"t\nGO\nDROP TABLE canary;--", "No script was written: line "},
      {"t\ntwo lines", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSchemaCompareProject project(nullptr, nullptr);
    project.SetSourceType("TSQLConnection");
    project.SetTargetType("TSQLConnection");
    project.CreateOptions();
    project.Options()->GetScriptOptions()->Comments = "Synchronise";
    auto source = std::make_unique<TSQL2019Schema>();
    auto target = std::make_unique<TSQL2019Schema>();
    source->DatabaseName = target->DatabaseName = "Shop";
    SqlTable(*source, "dbo", c.Name, {"id"}, 1);
    project.SetSourceSchema(std::move(source), false);
    project.SetTargetSchema(std::move(target), false);
    TCompareEngine compare(&project);
    ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
    for (TObject* group : compare.CompareResults()->ResultGroups())
      for (TObject* item : dynamic_cast<TCompareResultGroup*>(group)->Results())
        dynamic_cast<TCompareResult*>(item)->SetSelected(true);
    TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
    const TSchemaScriptRun run = BuildSchemaScript(handler);
    const std::string& text = run.Script;
    const std::string& failure = run.Failure;
    // The script's lines end in CR LF, the name's own line breaks too.
    std::string written;
    for (const char* at = c.Name; *at; ++at)
      written += *at == '\n' && (at == c.Name || at[-1] != '\r') ? std::string("\r\n") : std::string(1, *at);
    if (*c.Failure == '\0') {
      EXPECT_EQ(failure, "");
      EXPECT_NE(text.find("CREATE TABLE [dbo].[" + written + "]"), std::string::npos) << text;
      continue;
    }
    EXPECT_EQ(text, "");
    EXPECT_EQ(failure.rfind(c.Failure, 0), 0u) << failure;
    EXPECT_NE(failure.find("begins inside the quoted name [" + VisibleText(written) + "]"), std::string::npos)
        << failure;
    EXPECT_EQ(failure.find_first_of("\r\n"), std::string::npos) << failure;
  }
}

// A temporal table whose history is kept for another time is changed in place, the retention
// written as the source has it (INFINITE when the source keeps its history for ever).
TEST(TSQLServerHistoryRetention, AChangedRetentionIsAlteredInPlace) {
  RegisterOptionClasses();
  InstallMappingServices();
  InstallSqlServerScriptServices();
  struct TCase {
    int SourcePeriod;
    const char* SourceUnit;
    const char* Written;
  };
  const TCase cases[] = {
      {6, "MONTH", "ALTER TABLE [dbo].[t] SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = 6 MONTH))"},
      {-1, "", "ALTER TABLE [dbo].[t] SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = INFINITE))"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    TSchemaCompareProject project(nullptr, nullptr);
    project.SetSourceType("TSQLConnection");
    project.SetTargetType("TSQLConnection");
    project.CreateOptions();
    project.Options()->GetScriptOptions()->Comments = "Synchronise";
    auto source = std::make_unique<TSQL2019Schema>();
    auto target = std::make_unique<TSQL2019Schema>();
    source->DatabaseName = target->DatabaseName = "Shop";
    TSQL2017Table* s = SqlTable(*source, "dbo", "t", {"id"}, 1);
    TSQL2017Table* t = SqlTable(*target, "dbo", "t", {"id"}, 1);
    for (TSQL2017Table* table : {s, t})
      table->TemporalType = 2;
    s->HistoryRetentionPeriod = c.SourcePeriod;
    s->HistoryRetentionUnit = c.SourceUnit;
    t->HistoryRetentionPeriod = 3;
    t->HistoryRetentionUnit = "YEAR";
    project.SetSourceSchema(std::move(source), false);
    project.SetTargetSchema(std::move(target), false);
    TCompareEngine compare(&project);
    ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
    int modified = 0;
    for (TObject* group : compare.CompareResults()->ResultGroups())
      for (TObject* item : dynamic_cast<TCompareResultGroup*>(group)->Results()) {
        auto* result = dynamic_cast<TCompareResult*>(item);
        result->SetSelected(result->Status() != TObjectStatus::osSame);
        modified += result->Status() == TObjectStatus::osModified;
      }
    ASSERT_EQ(modified, 1) << "the retention is compared";
    TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
    const TSchemaScriptRun run = BuildSchemaScript(handler);
    const std::string& text = run.Script;
    const std::string& failure = run.Failure;
    ASSERT_EQ(failure, "");
    EXPECT_NE(text.find(c.Written), std::string::npos) << text;
    EXPECT_EQ(text.find("DROP TABLE"), std::string::npos) << "no rebuild\n" << text;
    ExpectRunnableTSql(text);
  }
}

// A table that a run needs brings what that table needs in turn: the SQL Server manager
// answers the engine's question for what an object needs with the table writer's list (its
// keys' tables, its columns' types, defaults and rules), so the table its key references is
// created first and the key does not fail on a table that is not there.
TEST(TSQLServerDependents, ANeededTablesKeyBringsTheNewTableItReferences) {
  RegisterOptionClasses();
  InstallMappingServices();
  InstallSqlServerScriptServices();
  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  project.Options()->GetScriptOptions()->Comments = "Synchronise";
  auto source = std::make_unique<TSQL2019Schema>();
  auto target = std::make_unique<TSQL2019Schema>();
  source->DatabaseName = target->DatabaseName = "Shop";
  TSQL2017Table* parent = SqlTable(*source, "dbo", "parent", {"id"}, 11);
  TSQL2017Table* child = SqlTable(*source, "dbo", "child", {"id", "ref_id"}, 12);
  TSQL2017Table* orders = SqlTable(*source, "dbo", "orders", {"id", "ref_id"}, 13);
  SqlTable(*source, "dbo", "unrelated", {"id"}, 14);
  const auto add_key = [](TBaseTable& From, TBaseTable& To, const char* Name) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = Name;
    key->FKTable = &From;
    key->RefTable = &To;
    key->RefTableName = To.GetName();
    key->RefTableOwner = To.GetOwner();
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = "ref_id";
    key->Columns().Add(std::move(col));
    auto ref = std::make_unique<TConstraintCol>();
    ref->ColName = "id";
    key->References().Add(std::move(ref));
    From.ForeignKeys().Add(std::move(key));
  };
  add_key(*child, *parent, "fk_child_parent");
  add_key(*orders, *child, "fk_orders_child");
  // The loader's analysis records what orders needs; what child needs only its writer says.
  auto row = std::make_unique<TDependency>();
  row->ReferencingID = 13;
  row->ReferencedID = 12;
  source->ComplexDependencyList().Add(std::move(row));
  project.SetSourceSchema(std::move(source), false);
  project.SetTargetSchema(std::move(target), false);

  TCompareEngine compare(&project);
  ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
  TCompareResultGroup* tables = compare.CompareResults()->FindGroup("Tables");
  ASSERT_NE(tables, nullptr);
  for (TObject* item : tables->Results())
    if (auto* result = dynamic_cast<TCompareResult*>(item))
      result->SetSelected(result->Source() == orders);

  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  const TSchemaScriptRun run = BuildSchemaScript(handler);
  const std::string& text = run.Script;
  const std::string& failure = run.Failure;
  ASSERT_TRUE(failure.empty()) << failure;
  const size_t made_parent = text.find("CREATE TABLE [dbo].[parent]");
  const size_t made_child = text.find("CREATE TABLE [dbo].[child]");
  ASSERT_NE(made_child, std::string::npos) << text;
  ASSERT_NE(made_parent, std::string::npos) << "the table child's key references came along\n" << text;
  EXPECT_LT(made_parent, text.find("[fk_child_parent]")) << text;
  EXPECT_EQ(text.find("[unrelated]"), std::string::npos) << "only what the tables need came along";
}

INSTANTIATE_TEST_SUITE_P(Recorded, TSQLServerEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TE2ECase>& Info) {
                           return std::string(Info.param.Name);
                         });

} // namespace
} // namespace orv::test
