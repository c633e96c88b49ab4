// The compare run over small in-memory PostgreSQL schemas: groups per list, statuses, changed
// property names, column order, and the runs that must not read as "no differences".

#include "compare_test_support.h"

#include "core/class_registry.h"
#include "core/string_list.h"
#include "model/map_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/postgres/pg_ddl.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_schema_model.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace orv {
namespace {

using test::AddColumn;
using test::AddTable;
using test::ResultsText;
using test::TCompareRun;

std::unique_ptr<TPostgreSQLSchemaModel> Schema() {
  test::RegisterCompareTestClasses();
  return std::make_unique<TPostgreSQLSchemaModel>();
}

TEST(CompareEngineTest, ConstructionRefusesMissingProjectOrOptions) {
  try {
    TCompareEngine engine(nullptr);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unexpected compare failure, the project is not defined");
  }
  test::RegisterCompareTestClasses();
  TSchemaCompareProject bare(nullptr, nullptr);
  bare.SetProjectType(TProjectType::ptSchemaView);
  if (!bare.Options()) {
    try {
      TCompareEngine engine(&bare);
      FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Unexpected missing options data, the compare cannot proceed");
    }
  }
}

TEST(CompareEngineTest, IdenticalSchemasHaveNoDifference) {
  auto source = Schema();
  auto target = Schema();
  for (auto* schema : {source.get(), target.get()}) {
    AddTable(*schema, "public", "orders", {{"id", "integer"}, {"total", "numeric(10,2)"}});
    AddTable(*schema, "public", "customers");
  }
  TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_FALSE(run.Results().HasDifference());
  EXPECT_EQ(ResultsText(run.Results()), "");
  const TCompareResultGroup* tables = run.Results().FindGroup("Tables");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->GetResultCount(), 2);
  EXPECT_FALSE(tables->Modified);
  // Two empty lists give a group, not marked modified.
  const TCompareResultGroup* views = run.Results().FindGroup("Views");
  ASSERT_NE(views, nullptr);
  EXPECT_EQ(views->GetResultCount(), 0);
  EXPECT_FALSE(views->Modified);
}

TEST(CompareEngineTest, KnownDifferencesGiveStatusesFieldsAndFlags) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "only_source");
  AddTable(*target, "public", "only_target");
  AddTable(*source, "public", "typed", {{"id", "integer"}, {"v", "text"}});
  AddTable(*target, "public", "typed", {{"id", "bigint"}, {"v", "text"}});
  // Columns in another order only.
  AddTable(*source, "public", "moved", {{"a", "integer"}, {"b", "text"}, {"c", "date"}});
  AddTable(*target, "public", "moved", {{"a", "integer"}, {"c", "date"}, {"b", "text"}});
  TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_TRUE(run.Results().HasDifference());
  EXPECT_EQ(ResultsText(run.Results()),
            "[Tables] modified\n"
            "  Tables | public.moved | Column order Different |  | \n"
            "    Columns | c | Not in Source |  | Column\n"
            "    Columns | c | Not in Target |  | Column\n"
            "  Tables | public.only_source | Not in Target |  | \n"
            "  Tables | public.only_target | Not in Source |  | \n"
            "  Tables | public.typed | Modified |  | Column\n"
            "    Columns | id | Modified | DataType, | Column\n"
            "    Columns (by name) | id | Modified | DataType, | \n");
  const TCompareResult* moved = run.Results().FindGroup("Tables")->Result(0);
  EXPECT_FALSE(moved->Selected());
}

TEST(CompareEngineTest, PreservedColumnOrderMakesAMoveAModificationAndARebuild) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "moved", {{"a", "integer"}, {"b", "text"}});
  AddTable(*target, "public", "moved", {{"b", "text"}, {"a", "integer"}});
  TCompareRun run(std::move(source), std::move(target));
  run.TableOptions().PreserveColumnOrder = true;
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResult* moved = run.Results().FindGroup("Tables")->Result(0);
  EXPECT_EQ(moved->Status(), TObjectStatus::osModified);
  EXPECT_TRUE(moved->ForceTableRecreate);
  EXPECT_TRUE(moved->Selected());
}

TEST(CompareEngineTest, ColumnInsertedInTheMiddleIsTheOnlyNameOrderDifference) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "t", {{"a", "integer"}, {"x", "text"}, {"b", "text"}});
  AddTable(*target, "public", "t", {{"a", "integer"}, {"b", "text"}});
  TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const std::string text = ResultsText(run.Results());
  EXPECT_THAT(text, ::testing::HasSubstr("Columns (by name) | x | Not in Target"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Columns (by name) | b |")));
}

// A hidden column (the server's own, such as a graph table's internal ones) is no column of
// the comparison: alone on one side it makes no difference and appears in no group.
TEST(CompareEngineTest, HiddenColumnsTakeNoPart) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "t", {{"a", "integer"}});
  auto& hidden_target = AddTable(*target, "public", "t", {{"a", "integer"}});
  test::AddColumn(hidden_target, "graph_id", "bigint").HiddenColumn = true;
  TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_FALSE(run.Results().HasDifference());
  const TCompareResult* table = run.Results().FindGroup("Tables")->Result(0);
  EXPECT_EQ(table->Status(), TObjectStatus::osSame);
  for (TObject* object : table->Properties()) {
    const auto* group = static_cast<const TCompareResultGroup*>(object);
    for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx) {
      const TCompareResult* column = group->Result(result_idx);
      for (const TBasicObject* side : {column->Source(), column->Target()})
        EXPECT_TRUE(!side || side->DisplayName() != "graph_id") << group->ObjectType();
    }
  }
}

TEST(CompareEngineTest, CancelledRunFailsAndLeavesNoResults) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "a");
  AddTable(*target, "public", "b");
  TCompareRun run(std::move(source), std::move(target));
  run.Engine->SetClosingDown(true);
  EXPECT_FALSE(run.Engine->CompareSchemas());
  EXPECT_EQ(run.Engine->ErrorMsg(), "The compare was cancelled");
  EXPECT_EQ(run.Results().ResultGroups().Count(), 0);
}

TEST(CompareEngineTest, UnconvertedPairIsRefusedNamingBothClasses) {
  test::RegisterCompareTestClasses();
  auto source = Schema();
  std::unique_ptr<TSchema> target = std::make_unique<TMySQLSchema>();
  TCompareRun run(std::move(source), std::move(target));
  EXPECT_FALSE(run.Engine->CompareSchemas());
  EXPECT_THAT(run.Engine->ErrorMsg(), ::testing::HasSubstr("TPostgreSQLSchemaModel"));
  EXPECT_THAT(run.Engine->ErrorMsg(), ::testing::HasSubstr("TMySQLSchema"));
  EXPECT_EQ(run.Results().ResultGroups().Count(), 0);
}

TEST(CompareEngineTest, NilListStopsTheRunWithItsMessage) {
  auto source = Schema();
  auto target = Schema();
  TCompareRun run(std::move(source), std::move(target));
  TCompareResults groups;
  EXPECT_FALSE(run.Engine->CompareList(nullptr, &run.Engine->TargetSchema()->Tables(), groups));
  EXPECT_EQ(run.Engine->ErrorMsg(), "Unexpected empty Source object list Tables");
  EXPECT_FALSE(run.Engine->CompareList(nullptr, nullptr, groups));
  EXPECT_EQ(run.Engine->ErrorMsg(), "An object category failed to load source and target");
}

TEST(CompareEngineTest, RunLeavesProjectMapListAndSchemasAlone) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "t");
  AddTable(*target, "public", "t");
  auto project = test::MakePgProject();
  test::MapOwner(*project, "gone", "public");
  TCompareRun run(std::move(source), std::move(target), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  // The stale item is dropped for the run only, with an alert.
  EXPECT_EQ(run.Project->MapList()->Count(), 1);
  EXPECT_EQ(run.Engine->MapList()->Count(), 0);
  // The results keep the run's list, which the scripts of this comparison map through.
  ASSERT_NE(run.Results().RunMapList(), nullptr);
  EXPECT_EQ(run.Results().RunMapList()->Count(), 0);
  EXPECT_TRUE(run.Results().RunMapList()->Active());
  EXPECT_EQ(ScriptMapList(run.Project.get()), run.Results().RunMapList());
  run.Engine->CancelCompare();
  EXPECT_EQ(ScriptMapList(run.Project.get()), run.Project->MapList());
  EXPECT_TRUE(run.Project->SourceSchema()->SchemaAlerts().AlertMsgExists(
      "The source schema no longer has \"gone\" and the associated mapping has been ignored"));
}

TEST(CompareEngineTest, LogResultsWritesHeaderAndDifferenceLines) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "public", "typed", {{"id", "integer"}});
  AddTable(*target, "public", "typed", {{"id", "bigint"}});
  TCompareRun run(std::move(source), std::move(target));
  run.CompareOptions().LogResults = true;
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TStringList* log = run.Results().LogFile();
  ASSERT_NE(log, nullptr);
  std::vector<std::string> lines;
  for (int line_idx = 0; line_idx < log->Count(); ++line_idx)
    lines.push_back(log->Strings(line_idx));
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "SQL Larch comparison diagnostic log");
  EXPECT_EQ(lines[1], "Source schema: TPostgreSQLSchemaModel; server version: ; original level: -1");
  EXPECT_EQ(lines[3], "Compare higher features: False");
  EXPECT_EQ(lines[4], "Locale ID: en_US; decimal separator: .; thousand separator: ,");
  EXPECT_EQ(lines[6], "");
  EXPECT_THAT(lines, ::testing::Contains(
                         "Difference | Group=\"\" | Object=\"id\" | Property=\"DataType\" | "
                         "Source=\"integer\" | Target=\"bigint\""));
  EXPECT_THAT(lines, ::testing::Contains(
                         "Object difference | Context=\"from Source Tables from Target Tables "
                         "Src Item: public.typed Tgt Item: public.typed\""));
}

// The log opens with the seven header lines that say what was compared, on every run anew; a
// run without the option keeps no log.
TEST(CompareEngineTest, LogHeaderDescribesBothSchemasOnEveryRun) {
  auto source = Schema();
  auto target = Schema();
  source->ServerVersion = "16.2";
  source->OriginalSchemaLevel = 3;
  target->ServerVersion = "15.4";
  AddTable(*source, "public", "typed", {{"id", "integer"}});
  AddTable(*target, "public", "typed", {{"id", "bigint"}});
  TCompareRun run(std::move(source), std::move(target));
  run.CompareOptions().LogResults = true;
  run.CompareOptions().CompareHigherFeatures = true;
  const std::vector<std::string> header{
      "SQL Larch comparison diagnostic log",
      "Source schema: TPostgreSQLSchemaModel; server version: 16.2; original level: 3",
      "Target schema: TPostgreSQLSchemaModel; server version: 15.4; original level: -1",
      "Compare higher features: True",
      "Locale ID: en_US; decimal separator: .; thousand separator: ,",
      "Values below are the normalized values presented to the comparer.",
      ""};
  std::size_t first_count = 0;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TStringList* log = run.Results().LogFile();
    ASSERT_NE(log, nullptr);
    std::vector<std::string> lines;
    for (int line_idx = 0; line_idx < log->Count(); ++line_idx)
      lines.push_back(log->Strings(line_idx));
    ASSERT_GT(lines.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), header);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), header[0]), 1);
    if (pass == 0)
      first_count = lines.size();
    else
      EXPECT_EQ(lines.size(), first_count);
  }
  TCompareRun quiet(Schema(), Schema());
  quiet.CompareOptions().LogResults = false;
  ASSERT_TRUE(quiet.Engine->CompareSchemas());
  const TStringList* none = quiet.Results().LogFile();
  EXPECT_TRUE(none == nullptr || none->Count() == 0);
}

TEST(CompareEngineTest, LogEscapesTruncatesAndStopsAtItsLimit) {
  EXPECT_EQ(EscapeLogValue("a\\b\n"), "\"a\\\\b\\n\"");
  EXPECT_EQ(EscapeLogValue("t\tr\r\"q\""), "\"t\\tr\\r\"q\"\"");
  const std::string long_value(2500, 'x');
  EXPECT_EQ(EscapeLogValue(long_value), "\"" + std::string(2000, 'x') + "...<truncated>\"");

  auto source = Schema();
  auto target = Schema();
  TCompareRun run(std::move(source), std::move(target));
  for (int line_idx = 0; line_idx < 10005; ++line_idx)
    run.Engine->SaveLogData(nullptr, nullptr, "ctx", "", "", nullptr, nullptr);
  const TStringList* log = run.Engine->LogLines();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->Count(), 10001);
  EXPECT_EQ(log->Strings(10000),
            "Diagnostic log limit reached; additional differences were omitted.");
  EXPECT_EQ(log->Strings(9999), "Object difference | Context=\"ctx\"");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

/// The column groups of the one table's result, as "source>target:status" per line, with the
/// position group and the name group apart.
struct TColumnGroupsText {
  std::string Position, Name;
  TObjectStatus TableStatus = TObjectStatus::osSame;
};

TColumnGroupsText ColumnGroups(const TCompareResults& Results) {
  TColumnGroupsText text;
  const TCompareResult* table = Results.FindGroup("Tables")->Result(0);
  text.TableStatus = table->Status();
  for (TObject* item : table->Properties()) {
    const auto* group = dynamic_cast<const TCompareResultGroup*>(item);
    if (!group || group->ObjectType() != "Columns")
      continue;
    std::string& out = group->ColNamesList ? text.Name : text.Position;
    for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx) {
      const TCompareResult* column = group->Result(result_idx);
      out += fmt::format("{}>{}:{} ", column->Source() ? column->Source()->DisplayName() : "-",
                         column->Target() ? column->Target()->DisplayName() : "-",
                         column->StatusName());
    }
  }
  return text;
}

// Columns align by name in position order, and once more in name order only when that finds a
// difference; a renamed column at the same place is one pair, not a drop and an add.
TEST(CompareEngineTest, ColumnsAlignInPositionThenNameOrder) {
  using TCols = std::vector<std::pair<std::string, std::string>>;
  struct TCase {
    const char* Name;
    TCols Source, Target;
    bool IgnoreNameCase;
    TObjectStatus Table;
    const char* Position;
    const char* ByName;
  };
  const TCols ab = {{"a", "integer"}, {"b", "text"}};
  const TCase cases[] = {
      {"identical", ab, ab, false, TObjectStatus::osSame, "a>a:Equal b>b:Equal ", ""},
      {"order only", {{"a", "integer"}, {"b", "text"}, {"c", "text"}},
       {{"a", "integer"}, {"c", "text"}, {"b", "text"}}, false,
       TObjectStatus::osColOrderDiffers, nullptr, "a>a:Equal b>b:Equal c>c:Equal "},
      {"added at the end", ab, {{"a", "integer"}, {"b", "text"}, {"c", "text"}}, false,
       TObjectStatus::osModified, "a>a:Equal b>b:Equal ->c:Not in Source ",
       "a>a:Equal b>b:Equal ->c:Not in Source "},
      {"renamed in place", {{"a", "integer"}, {"old", "text"}},
       {{"a", "integer"}, {"new", "text"}}, false, TObjectStatus::osModified,
       "a>a:Equal old>new:Modified ", nullptr},
      {"case folded", {{"ID", "integer"}}, {{"id", "integer"}}, true, TObjectStatus::osSame,
       "ID>id:Equal ", ""},
      {"case kept", {{"ID", "integer"}}, {{"id", "integer"}}, false, TObjectStatus::osModified,
       "ID>id:Modified ", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    AddTable(*source, "public", "t", c.Source);
    AddTable(*target, "public", "t", c.Target);
    TCompareRun run(std::move(source), std::move(target));
    run.CompareOptions().IgnoreObjectNameCase = c.IgnoreNameCase;
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TColumnGroupsText groups = ColumnGroups(run.Results());
    EXPECT_EQ(groups.TableStatus, c.Table);
    if (c.Position) {
      EXPECT_EQ(groups.Position, c.Position);
    }
    if (c.ByName) {
      EXPECT_EQ(groups.Name, c.ByName);
    }
    // The name-order pass is a view of the run: both tables keep their columns in their own
    // order for every later reader (views, scripts).
    for (const auto& [schema, columns] :
         {std::pair{run.Project->SourceSchema(), &c.Source},
          std::pair{run.Project->TargetSchema(), &c.Target}}) {
      const auto* table = schema->Tables().As<TBaseTable>(0);
      ASSERT_NE(table, nullptr);
      std::string names;
      std::string expected;
      for (int col_idx = 0; col_idx < table->Columns().Count(); ++col_idx)
        names += table->Columns().template As<TColumn>(col_idx)->ColName + " ";
      for (const auto& column : *columns)
        expected += column.first + " ";
      EXPECT_EQ(names, expected);
    }
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// An event trigger names its function by schema: with the source's schema mapped onto the
// target's, the same trigger over the mapped function compares equal; another function still
// differs.
TEST(CompareEngineTest, AnEventTriggerOverAMappedSchemasFunctionComparesEqual) {
  for (const char* target_function : {"audit", "other"}) {
    SCOPED_TRACE(target_function);
    auto source = Schema();
    auto target = Schema();
    AddTable(*source, "app", "t");
    AddTable(*target, "app2", "t");
    for (auto [schema, name] : {std::pair{source.get(), "app"}, std::pair{target.get(), "app2"}}) {
      auto object = std::make_unique<TPostgreSQLModelSchema>();
      object->SetName(name);
      schema->Schemas().Add(std::move(object));
    }
    const auto add_trigger = [](TPostgreSQLSchemaModel& Schema, const char* FunctionSchema, const char* Function) {
      auto trigger = std::make_unique<TPostgreSQLModelEventTrigger>();
      trigger->SetName("ddl_audit");
      trigger->EventName = "ddl_command_end";
      trigger->EnabledMode = "origin";
      trigger->OwnerOwner = FunctionSchema;
      trigger->OwnerName = Function;
      trigger->SetDefinition(PostgreSQL::DDL::CreateEventTriggerSQL(trigger.get()));
      Schema.DDLTriggers().AddItem(std::move(trigger));
    };
    add_trigger(*source, "app", "audit");
    add_trigger(*target, "app2", target_function);
    auto project = test::MakePgProject();
    test::MapOwner(*project, "app", "app2");
    TCompareRun run(std::move(source), std::move(target), std::move(project));
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const bool same = std::string(target_function) == "audit";
    EXPECT_EQ(run.Results().HasDifference(), !same) << ResultsText(run.Results());
  }
}

} // namespace
} // namespace orv
