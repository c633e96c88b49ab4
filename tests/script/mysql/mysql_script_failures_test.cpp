// What the MySQL manager and engine do with input they cannot script: an object without a
// writer or a phase without a branch fails the run with a message naming the object and the
// step and gives no script; items without a branch become comments with an alert; users are
// noted and skipped.

#include "mysql_round_trip.h"

#include "compare/compare_result_group.h"
#include "core/base_list.h"
#include "model/dependency.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_keys.h"
#include "model/index.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/udt.h"
#include "project/mysql_options.h"
#include "project/options.h"
#include "script/mysql/mysql_script_manager.h"
#include "script/mysql/mysql_table_script.h"
#include "script/script_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orv::test {
namespace {

/// What Call throws, or "no exception".
std::string ThrownMessage(const std::function<void()>& Call) {
  // Returns the text of a std::exception so that a test can compare it with EXPECT_EQ. When
  // nothing is thrown the fixed text at the end matches none of the expected messages, and the
  // comparison fails with a readable reason.
  try {
    Call();
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
  return std::string("no exception");
}

// Provides a project with two empty schemas and an empty result set, all built in memory, so these
// tests need no server. A test fills the schemas, enters results by hand through AddResult and
// scripts them with Run, which skips the load and the compare.
struct MySQLScriptFailuresTest : ::testing::Test {
  void SetUp() override {
    InstallMySQLTestServices();
    Project = MySQLScriptProject();
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TMySQLSchema>();
    // The plain pointers are taken before the moves. From then on the project holds the schemas
    // and the results, and the three pointers are valid only as long as it keeps them.
    Source = source.get();
    Target = target.get();
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    auto results = std::make_unique<TCompareResults>();
    Results = results.get();
    Project->SetCompareResults(std::move(results));
  }
  // Enters a selected result, as the compare would have produced it. A source object with no
  // target goes in as osDeleted: the object is absent from the target, and the run answers by
  // creating it.
  void AddResult(TBaseObject* SourceObject, TBaseObject* TargetObject, TObjectStatus Status) {
    // The group is made with the first result and shared by the later ones, so the results keep
    // the order in which a test adds them.
    if (Results->ResultGroups().Empty()) {
      auto group = std::make_unique<TCompareResultGroup>();
      group->SetObjectType("Objects");
      Results->ResultGroups().Add(std::move(group));
    }
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(SourceObject);
    result->SetTarget(TargetObject);
    result->SetStatus(Status);
    // MakeScript selects its results in a loop; here no such loop follows, so the selection is
    // made at once.
    result->SetSelected(true);
    Results->Group(0)->AddResult(std::move(result));
  }
  // Scripts the results already in the project and collects the outcome like MakeScript does. A
  // failed run leaves Succeeded false, Script empty and Alerts null, and the reason arrives in
  // Message through the branch for the other statuses.
  TScriptOutcome Run() {
    TScriptOutcome outcome;
    TScriptHandler handler(Project.get(), static_cast<TPreferences*>(nullptr));
    handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                             TStatusResult Status, bool&) {
      if (Status == TStatusResult::srProjectDone) {
        std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data);
        outcome.Succeeded = true;
        outcome.Script = result->ActiveScript;
        outcome.Alerts = std::move(result->FAlerts);
      } else {
        outcome.Message = CommandText(Data);
      }
    };
    handler.BuildSchemaScript();
    return outcome;
  }
  std::unique_ptr<TSchemaCompareProject> Project;
  // Views into objects held by Project, for the tests to fill; they are not to be deleted.
  TMySQLSchema* Source = nullptr;
  TMySQLSchema* Target = nullptr;
  TCompareResults* Results = nullptr;
};

TEST_F(MySQLScriptFailuresTest, AnObjectWithoutAWriterFailsTheRunWithoutAScript) {
  auto udt = std::make_unique<TUDT>();
  udt->SetName("money_t");
  udt->SetObjectType(TObjectType::otUDT);
  // The address is kept because the schema takes the object over on the next line; moving the
  // unique_ptr does not move the object itself.
  TUDT* raw = udt.get();
  Source->UDTs().Add(std::move(udt));
  AddResult(raw, nullptr, TObjectStatus::osDeleted);
  const TScriptOutcome outcome = Run();
  EXPECT_FALSE(outcome.Succeeded);
  // The script stays empty because the text is only taken over with srProjectDone, which a failed
  // run does not report.
  EXPECT_EQ(outcome.Script, "");
  EXPECT_NE(outcome.Message.find("money_t"), std::string::npos) << outcome.Message;
  // The message has to name the step as well as the object, so that a reader can tell which action
  // had no writer.
  EXPECT_NE(outcome.Message.find("tdCreateObject"), std::string::npos) << outcome.Message;
  EXPECT_NE(outcome.Message.find("Unknown Class Type during Object Gen - unknown sub item"),
            std::string::npos)
      << outcome.Message;
}

TEST_F(MySQLScriptFailuresTest, APhaseWithoutABranchRaisesItsText) {
  // The last argument and the null list are the same in all managers built here; what varies
  // between the tests is the options, the hint mode and the lists attached afterwards.
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  TMySQLTable table;
  table.SetName("t");
  try {
    // tdUDT is a valid step but not one that can be described for a table, so the refusal depends
    // on the pair of object and step.
    manager.Describe(&table, TDescription::tdUDT);
    FAIL() << "no exception";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "No Description found tdUDT");
  }
  // This manager has had no SetOptions call, and that alone makes DescribeTable refuse. The exact
  // text is checked in ManagerDisplayEdgesAndRefusals.
  EXPECT_THROW(TMySQLScriptManager(Source, Target, nullptr, false).DescribeTable(&table),
               std::logic_error);
}

// The manager's own failures are exceptions with fixed texts: a drop step that asks for a
// column alter, and a display request for an object whose class has no writer.
TEST_F(MySQLScriptFailuresTest, ManagerFailuresRaiseTheirTexts) {
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  TMySQLTable table;
  table.SetName("t");
  TMySQLColumn column;
  column.ColName = "c";
  column.InTable = &table;
  // A step carries separate actions for the drop pass and the create pass. The second argument of
  // Describe selects between them: true takes DropAction, false takes CreateAction.
  TDependItem step;
  step.SrcDepend = &column;
  step.TgtDepend = &column;
  step.SrcTable = &table;
  step.TgtTable = &table;
  step.DropAction = TDescription::tdAlterColumn;
  EXPECT_EQ(ThrownMessage([&] { manager.Describe(step, true); }), "AlterColumn @ describe for drop action");
  // The refusal must come before any output, otherwise half a statement could end up in the
  // script.
  EXPECT_TRUE(manager.Script().Empty());

  TUDT udt;
  udt.SetName("money_t");
  udt.SetObjectType(TObjectType::otUDT);
  // A named object of a class without a writer raises an error, whereas the column below gives
  // null. A caller therefore has to check for null and cannot rely on an exception alone.
  EXPECT_EQ(ThrownMessage([&] { manager.CreateClassScriptObject(&udt); }),
            "Internal error! A request has been made to generate a script for an object that is "
            "of unknown type. Please contact support");
  EXPECT_EQ(manager.CreateClassScriptObject(&column), nullptr) << "a column is no named object";
}

// The table writer's own failures: describing a table's columns or its drop without
// options, the columns without table options, and an add whose first item is no column.
TEST_F(MySQLScriptFailuresTest, TableWriterFailuresRaiseTheirTexts) {
  TMySQLTable table;
  table.SetName("t");
  // No SetOptions call follows for this writer, which is the state the two checks below need.
  TMySQLTableScript bare(Source, nullptr, &table, nullptr, nullptr);
  EXPECT_EQ(ThrownMessage([&] { bare.DescribeColumns(true); }),
            "You must have assigned options to describe a column");
  EXPECT_EQ(ThrownMessage([&] { bare.DescribeDrop(&table); }),
            "You must have assigned options to describe a column");
  // A TOptions made directly has no table options, unlike the one CreateOptions gives the project.
  // The assertion below confirms this, because the expected message depends on it: with table
  // options present, the call would not reach that refusal.
  TOptions no_tables;
  TMySQLTableScript partial(Source, nullptr, &table, nullptr, nullptr);
  partial.SetOptions(&no_tables);
  ASSERT_EQ(no_tables.GetTableOptions(), nullptr);
  EXPECT_EQ(ThrownMessage([&] { partial.DescribeColumns(true); }),
              "You must have assigned table options to describe a column");

  TMySQLTableScript writer(Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(Project->Options());
  // An index stands where a column is expected. The writer decides by the first item of the list,
  // so a single wrong item is enough.
  TMySQLIndex index;
  index.SetIndexName("ix");
  TBaseViewList items;
  // The list receives the address of a local variable, so it refers to the index without owning
  // it.
  items.Add(&index);
  EXPECT_EQ(ThrownMessage([&] { writer.DescribeColumnAdd(&items); }),
            "Scripting Add Column, the first item is not a column");
  // An empty list is no error: the call returns false and writes nothing. The last check also
  // covers the refused call before it, which must not have left text behind.
  TBaseViewList none;
  EXPECT_FALSE(writer.DescribeColumnAdd(&none));
  EXPECT_TRUE(writer.Script().Empty());
}

TEST_F(MySQLScriptFailuresTest, UsersAreNotedAndSkipped) {
  // The user is entered just like the type in the first test, but the run succeeds, because users
  // are passed over with a notice instead of being refused.
  auto user = std::make_unique<TMySQLUser>();
  user->SetName("reporter");
  user->SetObjectType(TObjectType::otUser);
  TMySQLUser* raw = user.get();
  Source->Users().Add(std::move(user));
  AddResult(raw, nullptr, TObjectStatus::osDeleted);
  const TScriptOutcome outcome = Run();
  ASSERT_TRUE(outcome.Succeeded) << outcome.Message;
  // Two checks are needed, as a missing statement alone could also mean that the user was lost
  // without a word. The warning shows that the omission was reported.
  EXPECT_EQ(outcome.Script.find("reporter"), std::string::npos) << outcome.Script;
  EXPECT_TRUE(outcome.HasAlert(TErrorState::esWarning, "reporter"));
}

TEST_F(MySQLScriptFailuresTest, AnItemWithoutABranchBecomesACommentAndAnAlert) {
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  TAlertList alerts;
  // The manager writes its alerts into this list, which stays with the test and can be read after
  // the calls.
  manager.SetAlerts(&alerts);
  TMySQLTable table;
  table.SetName("t");
  TMySQLTablePartition partition;
  partition.SetName("p0");
  // For a drop the object is the target's, so the source arguments are null. The note goes to the
  // PreScript, the section where drops are written.
  manager.DescribeRawTableItemScript(nullptr, &partition, nullptr, &table, TScriptMode::sDrop,
                                     TDescription::tdDropTableItem, false);
  EXPECT_EQ(manager.PreScript().Text(),
            "-- ** ERROR ** Unknown script object TMySQLTablePartition\r\n");
  // The same partition now comes as the source of a create, and the note goes to the main script
  // with another wording.
  manager.DescribeRawTableItemScript(&partition, nullptr, &table, &table, TScriptMode::sCreate,
                                     TDescription::tdCreateTableItem, false);
  EXPECT_EQ(manager.Script().Text(),
            "-- ERROR CANNOT CREATE TABLE ITEM TMySQLTablePartition\r\n");
  // Each of the two requests adds one alert, so none is lost or reported twice. ObjectName is the
  // partition's own name and not that of table t.
  ASSERT_EQ(alerts.Count(), 2);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "p0");
}

TEST_F(MySQLScriptFailuresTest, AnEmptyDefinitionIsAnAlertAndTheRestIsWritten) {
  // The view never receives a definition, while the procedure below receives one of blanks and a
  // line break only. Both have to count as empty.
  auto view = std::make_unique<TMySQLView>();
  view->SetName("v_empty");
  view->SetObjectType(TObjectType::otView);
  auto procedure = std::make_unique<TMySQLStoredProcedure>();
  procedure->SetName("p_empty");
  procedure->SetObjectType(TObjectType::otSP);
  procedure->SetDefinition("  \r\n");
  // A complete table stands next to the two broken objects, to show that the run goes on after
  // them.
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("kept");
  table->SetObjectType(TObjectType::otTable);
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = "id";
  column->SetDataType("int");
  column->BaseType = "int";
  table->Columns().Add(std::move(column));
  // The results take the addresses while the unique_ptrs still hold the objects. The moves below
  // hand the same objects to the schema without changing their addresses, so the results stay
  // valid.
  AddResult(view.get(), nullptr, TObjectStatus::osDeleted);
  AddResult(procedure.get(), nullptr, TObjectStatus::osDeleted);
  AddResult(table.get(), nullptr, TObjectStatus::osDeleted);
  Source->Views().Add(std::move(view));
  Source->Procedures().Add(std::move(procedure));
  Source->Tables().Add(std::move(table));
  const TScriptOutcome outcome = Run();
  ASSERT_TRUE(outcome.Succeeded) << outcome.Message;
  EXPECT_NE(outcome.Script.find("CREATE TABLE `kept`"), std::string::npos) << outcome.Script;
  // The view leaves a comment in the script at the place of its statement, so the gap is visible
  // to whoever reads the script and not only in the alerts.
  EXPECT_NE(outcome.Script.find("-- ** ERROR ** View v_empty has no definition"), std::string::npos)
      << outcome.Script;
  EXPECT_EQ(outcome.Script.find("CREATE VIEW `v_empty`"), std::string::npos) << outcome.Script;
  EXPECT_EQ(outcome.Script.find("PROCEDURE `p_empty`"), std::string::npos) << outcome.Script;
  // The alerts are fatal although the run succeeded. A caller that looks only at Succeeded would
  // miss that two objects are not in the script.
  EXPECT_TRUE(outcome.HasAlert(TErrorState::esFatal, "v_empty"));
  EXPECT_TRUE(outcome.HasAlert(TErrorState::esFatal, "p_empty"));
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The manager's display edges: the identity switch of a data script is always one empty line;
// tdAlterCommon writes nothing for MySQL; recreating two plain indexes says "index", three
// "indexes"; dropping all indexes leaves the primary key; a drop of nothing, or of an item that
// is no named object, writes nothing; requests for the wrong kind of object raise their texts.
TEST_F(MySQLScriptFailuresTest, ManagerDisplayEdgesAndRefusals) {
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  // The texts compared below are those of hmNone. The tests that check whole statements set the
  // same mode.
  manager.ScriptHintMode = THintMode::hmNone;
  TMySQLTable table;
  table.SetName("t");
  table.Engine = "InnoDB";
  // The columns end up at the list positions 0 to 3 in this order; the test later fetches a at
  // position 1.
  for (const char* name : {"id", "a", "b", "c"}) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = name;
    column->SetDataType("int");
    column->BaseType = "int";
    column->InTable = &table;
    table.Columns().Add(std::move(column));
  }
  // Adds an index with one column to the table, which then holds it. The same helper is used again
  // in the middle of the test to raise the number of plain indexes from two to three.
  const auto index = [&](const char* Name, TIndexType Type, const char* Column) {
    auto made = std::make_unique<TMySQLIndex>();
    made->SetIndexName(Name);
    made->IndexType = Type;
    made->InTableView = &table;
    auto col = std::make_unique<TMySQLConstraintCol>();
    col->ColName = Column;
    made->Columns().Add(std::move(col));
    table.Indexes().Add(std::move(made));
  };
  index("PRIMARY", TIndexType::itPrimary, "id");
  index("ix_a", TIndexType::itIndex, "a");
  index("ix_b", TIndexType::itIndex, "b");

  // The return value and the script are two different outputs: the call returns an empty text
  // while the script receives the line break. The scripts are cleared afterwards so that the next
  // check can demand an empty one.
  EXPECT_EQ(manager.Describe_DataAction(&table, TDescDataAction::ddaSetIdentON), "");
  EXPECT_EQ(manager.Script().Text(), "\r\n") << "one empty line";
  manager.ClearAllScripts();
  EXPECT_EQ(manager.Describe(&table, TDescription::tdAlterCommon), "");
  EXPECT_TRUE(manager.Script().Empty());

  manager.DescribeCreateAllIndexes(&table);
  EXPECT_EQ(manager.Script()[1], "SELECT 'Recreating index for t';") << manager.Script().Text();
  index("ix_c", TIndexType::itIndex, "c");
  manager.DescribeCreateAllIndexes(&table);
  EXPECT_EQ(manager.Script()[1], "SELECT 'Recreating indexes for t';") << manager.Script().Text();

  // The drops are read from the return value here, not from the manager's script.
  const std::string drops = manager.DescribeDropAllIndexes(&table);
  EXPECT_EQ(drops.find("PRIMARY"), std::string::npos) << drops;
  EXPECT_NE(drops.find("DROP INDEX `ix_a`"), std::string::npos) << drops;
  EXPECT_NE(drops.find("DROP INDEX `ix_c`"), std::string::npos) << drops;

  // Cleared first, because the two requests below are expected to write nothing and older text
  // would hide that. The PreScript is checked too, since drops can be written there.
  manager.ClearAllScripts();
  manager.DescribeScriptAsDrop(nullptr);
  TMySQLColumn* column = table.Columns().As<TMySQLColumn>(1);
  manager.DescribeScriptAsDrop(column);
  EXPECT_TRUE(manager.Script().Empty());
  EXPECT_TRUE(manager.PreScript().Empty());

  // A column is neither an index nor a named object, so the same object serves for both refusals.
  EXPECT_EQ(ThrownMessage([&] { manager.DescribeIndexCompareInfo(column); }),
            "cannot use DescribeIndexInfo on a non Index");
  EXPECT_EQ(ThrownMessage([&] { manager.DescribeStd(column); }),
            "cannot use DescribeStd on a non tbaseobject");
  TMySQLTablePartition partition;
  EXPECT_EQ(ThrownMessage([&] { manager.DescribeTableItemText(&partition); }),
            "Create Table Item - inbound objects is not a constraint or index as expected");
  TMySQLScriptManager bare(Source, Target, nullptr, false);
  // The refusal of the manager without options takes place before the table is looked at: this
  // table is complete and was described above without an error.
  EXPECT_EQ(ThrownMessage([&] { bare.DescribeTable(&table); }),
            "You must define options in script manager");
}

// A view created while scripting queues the creation of its triggers, a step that writes
// nothing for a view; the ALTER of a view is its CREATE made ALTER, while a procedure, whose
// body MySQL cannot alter, is dropped and created again.
TEST_F(MySQLScriptFailuresTest, ViewCreatesQueueTheirTriggersAndAltersTakeTheServersForm) {
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  manager.ScriptHintMode = THintMode::hmNone;
  // The mode and the dependent list go together here: the queued step appears in steps only
  // because the list has been handed to the manager.
  manager.GenScriptMode = TGenScriptMode::gsmScripter;
  TBaseList steps;
  manager.SetDependentList(&steps);
  TMySQLView view;
  view.SetName("v");
  // The view carries both the whole CREATE statement and the bare SELECT. The expected text joins
  // them into one statement with the name in backquotes.
  view.SetDefinition("CREATE VIEW `v` AS select 1 AS `a`");
  view.OriginalDefinition = "select 1 AS `a`";
  manager.DescribeScriptAsCreate(&view, false);
  EXPECT_NE(manager.Script().Text().find("CREATE VIEW `v` AS select 1 AS `a`"), std::string::npos)
      << manager.Script().Text();
  // Exactly one step may be queued. The pointer checks show that it refers to this view and not to
  // a copy.
  ASSERT_EQ(steps.Count(), 1);
  auto* step = dynamic_cast<TDependItem*>(steps.Get(0));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->CreateAction, TDescription::tdCreateTriggers);
  EXPECT_EQ(step->SrcDepend, &view);
  // The queue is run by hand as the engine would do it. Clearing beforehand removes the CREATE
  // VIEW, so that the step's own output is all that could be found.
  manager.ClearAllScripts();
  manager.Describe(*step, false);
  EXPECT_TRUE(manager.Script().Empty()) << manager.Script().Text();
  EXPECT_TRUE(manager.PostScript().Empty()) << manager.PostScript().Text();

  TMySQLView old_view;
  // The two definitions differ in the number only. The text looked for after the alter has the 1
  // of the source, so a script built from the target's definition would fail.
  old_view.SetName("v");
  old_view.SetDefinition("CREATE VIEW `v` AS select 2 AS `a`");
  // Builds an alter step for a pair of objects and describes its create side. Source and Target
  // are the parameters inside this function and hide the fixture's schemas of the same names.
  const auto alter = [&](TBasicObject* Source, TBasicObject* Target) {
    TDependItem row;
    row.SrcDepend = Source;
    row.TgtDepend = Target;
    row.CreateAction = TDescription::tdAlterObject;
    manager.ClearAllScripts();
    manager.Describe(row, false);
  };
  alter(&view, &old_view);
  std::string text = manager.Script().Text();
  EXPECT_NE(text.find("ALTER VIEW `v` AS select 1 AS `a`"), std::string::npos) << text;
  // The word CREATE has to be replaced, not preceded by an ALTER, so the old form must not be left
  // anywhere in the text.
  EXPECT_EQ(text.find("CREATE VIEW"), std::string::npos) << text;

  TMySQLStoredProcedure proc;
  proc.SetName("p");
  proc.SetDefinition("CREATE PROCEDURE `p`() SELECT 1");
  TMySQLStoredProcedure old_proc;
  old_proc.SetName("p");
  old_proc.SetDefinition("CREATE PROCEDURE `p`() SELECT 2");
  alter(&proc, &old_proc);
  // The drop may stand in the PreScript and the create in the main script. Joining them in the
  // order in which they are run makes the comparison of positions meaningful.
  text = manager.PreScript().Text() + manager.Script().Text();
  const std::size_t drop = text.find("DROP PROCEDURE");
  const std::size_t create = text.find("CREATE PROCEDURE `p`() SELECT 1");
  // Both positions are checked against npos first. A missing CREATE would otherwise give the
  // largest value and pass the order check below.
  EXPECT_NE(drop, std::string::npos) << text;
  EXPECT_NE(create, std::string::npos) << text;
  EXPECT_LT(drop, create) << text;
  EXPECT_EQ(text.find("ALTER PROCEDURE"), std::string::npos) << text;
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Extends the failures fixture with helpers that build columns and change items, so the same
// project and empty schemas are set up for each test. The tables are made locally in the tests and
// are not added to those schemas.
struct TColumnChangesFixture : MySQLScriptFailuresTest {
  TMySQLColumn& Add(TMySQLTable& Table, const std::string& Name, const std::string& Type,
                    int Pos) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->Nullable = true;
    column->ColPos = Pos;
    column->InTable = &Table;
    // The reference is taken before the list takes the column over. It stays valid as long as the
    // column is in the list, which ends with Columns().Clear().
    TMySQLColumn& added = *column;
    Table.Columns().Add(std::move(column));
    return added;
  }
  // Makes one change item of the kind that the compare hands to DescribeTableItems. The calls
  // below pass 1 with a source column alone for an add, 2 with both columns for an alter and 3
  // with a target column alone for a drop. The tables are derived from the columns, so a side
  // without a column has no table either.
  static void Change(TBaseList& Alter, int Action, TMySQLColumn* Source, TMySQLColumn* Target) {
    auto change = std::make_unique<TChangeItem>();
    change->Action = Action;
    change->SrcItem = Source;
    change->TgtItem = Target;
    change->SrcTable = Source ? static_cast<TBaseTable*>(Source->InTable) : nullptr;
    change->TgtTable = Target ? static_cast<TBaseTable*>(Target->InTable) : nullptr;
    Alter.Add(std::move(change));
  }
};

// The column changes of one table are scripted in batches: drops first, then alters, then
// adds, each batch under its "Altering Table" line and followed by two empty lines while
// changes remain; the added columns go in one ADD statement with a computed column last;
// alters in name order under SortColumnsBy by name, whatever the letter case.
TEST_F(TColumnChangesFixture, ColumnChangesAreScriptedInBatchesByKind) {
  TMySQLTable source;
  source.SetName("t");
  TMySQLTable target;
  target.SetName("t");
  // The computed column has position 1 and is also the first change in the list, yet it must be
  // written last, because its expression a + b refers to columns that are added by the same
  // statement.
  TMySQLColumn& total = Add(source, "total", "int", 1);
  total.Computed = true;
  total.SetComputedValue("a + b");
  TMySQLColumn& a = Add(source, "a", "int", 2);
  TMySQLColumn& b = Add(source, "b", "int", 3);
  TMySQLColumn& gone = Add(target, "gone", "int", 1);
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  manager.ScriptHintMode = THintMode::hmNone;
  TBaseList alter;
  // The drop is deliberately placed between the adds. The expected text has it first, so the order
  // by kind cannot come from the order of the list.
  Change(alter, 1, &total, nullptr);
  Change(alter, 1, &a, nullptr);
  Change(alter, 3, nullptr, &gone);
  Change(alter, 1, &b, nullptr);
  manager.DescribeTableItems(alter, &source, &target);
  // The manager takes the items out of the list as it writes them, so the same list can be filled
  // again for the second part.
  EXPECT_TRUE(alter.Empty());
  const std::string text = manager.Script().Text();
  // The drop batch is followed by two empty lines because the adds are still to come; after the
  // last batch there are none. The message line is repeated for each batch.
  EXPECT_EQ(text,
            "\r\nSELECT 'Altering Table t';\r\nALTER TABLE `t` DROP COLUMN `gone`;\r\n\r\n\r\n"
            "\r\nSELECT 'Altering Table t';\r\nALTER TABLE `t`\r\n"
            "   ADD COLUMN    `a` int DEFAULT NULL,\r\n"
            "   ADD COLUMN    `b` int DEFAULT NULL,\r\n"
            "   ADD COLUMN    `total` int GENERATED ALWAYS AS (a + b) VIRTUAL;\r\n");

  // Alters by name, letter case aside, when asked for.
  Project->Options()->GetTableOptions()->SortColumnsBy = TSortColumnsBy::scColumnName;
  // The target for the second part is a new table that has both columns with type int, so the only
  // change is the type.
  TMySQLTable old;
  old.SetName("t");
  TMySQLColumn& zeta = Add(source, "Zeta", "bigint", 4);
  TMySQLColumn& alpha = Add(source, "alpha", "bigint", 5);
  TMySQLColumn& zeta_old = Add(old, "Zeta", "int", 1);
  TMySQLColumn& alpha_old = Add(old, "alpha", "int", 2);
  manager.ClearAllScripts();
  // Zeta comes first in the list and has the lower position. A comparison by character codes would
  // also put it first, as 'Z' is 90 and 'a' is 97, so only an order that ignores the case puts
  // alpha ahead.
  Change(alter, 2, &zeta, &zeta_old);
  Change(alter, 2, &alpha, &alpha_old);
  manager.DescribeTableItems(alter, &source, &old);
  const std::string altered = manager.Script().Text();
  EXPECT_LT(altered.find("`alpha`"), altered.find("`Zeta`")) << altered;
  Project->Options()->GetTableOptions()->SortColumnsBy = TSortColumnsBy::scColumnPos;
}

// One column's change: a rename alone is a CHANGE from the target's name; a rename with a new
// type is one CHANGE carrying the whole new definition (a MODIFY could not name the column
// yet); a removed default is dropped on the target, before a rename; a changed default has
// its own statement after a full change too; a comment alone is a MODIFY with it. The flags of
// two columns by case-exact comparison.
TEST_F(TColumnChangesFixture, OneColumnChangeTakesTheFormItsDifferenceNeeds) {
  TMySQLTable source;
  source.SetName("t");
  TMySQLTable target;
  target.SetName("t");
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  manager.ScriptHintMode = THintMode::hmNone;
  // Flags is the expected sum from ColumnDefaultFlags: in these rows 1 stands for another name, 16
  // for a default that is gone and 64 for one that has changed, so a rename with a removed default
  // gives 17. Type and comment add nothing, and 0 therefore does not mean that the columns are
  // equal. A null Expected checks the flags alone.
  struct TCase {
    const char* Name;
    const char* SourceName;
    const char* SourceType;
    const char* TargetName;
    const char* TargetType;
    const char* SourceDefault;
    const char* TargetDefault;
    const char* SourceComment;
    int Flags;
    const char* Expected;
  } cases[] = {
      {"rename", "n", "int", "o", "int", "", "", "", 1,
       "ALTER TABLE `t`\r\n    CHANGE `o` `n` int DEFAULT NULL;\r\n"},
      {"rename with type", "n", "bigint", "o", "int", "", "", "", 1,
       "ALTER TABLE `t`\r\n    CHANGE `o` `n` bigint DEFAULT NULL;\r\n"},
      {"default removed", "c", "int", "c", "int", "", "5", "", 16,
       "ALTER TABLE `t` ALTER COLUMN `c` DROP DEFAULT;\r\n"},
      {"comment", "c", "int", "c", "int", "", "", "why", 0,
       "ALTER TABLE `t`\r\n    MODIFY COLUMN `c` int DEFAULT NULL COMMENT 'why';\r\n"},
      {"type and default", "c", "bigint", "c", "int", "7", "5", "", 64,
       "ALTER TABLE `t`\r\n    MODIFY COLUMN `c` bigint NULL DEFAULT 7;\r\n"
       "ALTER TABLE `t` MODIFY COLUMN `c` bigint NULL DEFAULT 7;\r\n"},
      {"rename, type, default removed", "n", "bigint", "o", "int", "", "5", "", 1 | 16,
       "ALTER TABLE `t` ALTER COLUMN `o` DROP DEFAULT;\r\n"
       "ALTER TABLE `t`\r\n    CHANGE `o` `n` bigint DEFAULT NULL;\r\n"},
      {"case of the name", "C", "int", "c", "int", "", "", "", 1, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both tables are emptied for each case, which ends the life of the columns from the round
    // before; the references are taken anew below.
    source.Columns().Clear();
    target.Columns().Clear();
    TMySQLColumn& s = Add(source, c.SourceName, c.SourceType, 1);
    TMySQLColumn& t = Add(target, c.TargetName, c.TargetType, 1);
    s.DefaultValue = c.SourceDefault;
    // An empty text in the table means that the column has no default: the first character is
    // compared with the terminating zero. A default that is itself an empty string cannot be
    // expressed in these rows.
    s.HasDefault = *c.SourceDefault != 0;
    t.DefaultValue = c.TargetDefault;
    t.HasDefault = *c.TargetDefault != 0;
    s.Comment = c.SourceComment;
    EXPECT_EQ(manager.ColumnDefaultFlags(s, t), c.Flags);
    // The row that differs only in letter case has no expected statement. It only shows that "C"
    // and "c" count as different names in the flags.
    if (!c.Expected)
      continue;
    manager.ClearAllScripts();
    // In the last full case the DROP DEFAULT names `o` and the CHANGE then turns it into `n`. In
    // the other order the first statement would look for a column that no longer exists.
    manager.DescribeTableColumnAlter(&s, &t, &source, &target);
    EXPECT_EQ(manager.Script().Text(), c.Expected);
  }
}

// A table item of no known kind, or none at all, is refused by text; a table whose character
// set changed gets the character set clause.
TEST_F(TColumnChangesFixture, TableItemRequestsRefuseMissingItemsAndWriteOptionChanges) {
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  TMySQLTable table;
  table.SetName("t");
  table.BaseCharSet = "utf8mb4";
  table.BaseCollation = "utf8mb4_bin";
  // Set although no expected text mentions it: the character set request must not bring the
  // auto-increment value along.
  table.AutoInc = 9;
  TMySQLTable old;
  old.SetName("t");
  // For a drop the object is looked for on the target side, for a create on the source side. Each
  // refusal names the missing side in its own words, and the tables given in the second call do
  // not make up for the missing item.
  EXPECT_EQ(ThrownMessage([&] {
              manager.DescribeRawTableItemScript(nullptr, nullptr, nullptr, nullptr,
                                                 TScriptMode::sDrop, TDescription::tdDropTableItem,
                                                 false);
            }),
            "Cannot Process DROP request for target object because its null");
  EXPECT_EQ(ThrownMessage([&] {
              manager.DescribeRawTableItemScript(nullptr, nullptr, &table, &old, TScriptMode::sCreate,
                                                 TDescription::tdCreateTableItem, false);
            }),
            "Schema Object in Table Item Script is Nil");
  manager.DescribeRawTableItemScript(&table, &old, &table, &old, TScriptMode::sAlter,
                                     TDescription::tdAlterCharset, false);
  EXPECT_EQ(manager.Script().Text(), "ALTER TABLE `t` CHARSET = utf8mb4 COLLATE = utf8mb4_bin;\r\n");
}

// An index altered in place writes no text: it becomes a drop step (the spatial drop for a
// spatial index) and a create step. The table's option changes take their clause by action.
// An item of a view is written by the view's writer: its index as a statement, anything else
// as a note; a named object is created whole even when altered; a missing item under a view is
// refused by text; a drop of an unknown kind is a note in the pre section.
TEST_F(TColumnChangesFixture, ItemChangesBecomeStepsOrTextsByKind) {
  TMySQLScriptManager manager(Source, Target, nullptr, false);
  manager.SetOptions(Project->Options());
  manager.ScriptHintMode = THintMode::hmNone;
  TBaseList steps;
  // With a list attached the manager can answer a request with steps instead of text; the loop
  // below reads them from here.
  manager.SetDependentList(&steps);
  TMySQLTable table;
  table.SetName("t");
  TMySQLTable old;
  old.SetName("t");
  TMySQLIndex fresh;
  fresh.SetIndexName("ix");
  fresh.IndexType = TIndexType::itIndex;
  fresh.InTableView = &table;
  // The old index is spatial in the first round and plain in the second, while the new one is
  // always plain. This shows that the kind of drop is decided by the old index.
  for (const TIndexType kind : {TIndexType::itSpatial, TIndexType::itIndex}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The steps point to the stale index of their own round, which ends with the round, so they
    // are removed before the next one is described.
    steps.Clear();
    TMySQLIndex stale;
    stale.SetIndexName("ix");
    stale.IndexType = kind;
    stale.InTableView = &old;
    manager.DescribeRawTableItemScript(&fresh, &stale, &table, &old, TScriptMode::sAlter,
                                       TDescription::tdAlterTableItem, false);
    EXPECT_EQ(manager.Script().Text(), "");
    ASSERT_EQ(steps.Count(), 2);
    const auto* drop = steps.As<TDependItem>(0);
    // The order of the two steps matters: both indexes are called "ix", and the name is free only
    // once the old one has been dropped.
    const auto* create = steps.As<TDependItem>(1);
    EXPECT_EQ(drop->DropAction, kind == TIndexType::itSpatial ? TDescription::tdDropSpatialIndex
                                                              : TDescription::tdDropTableItem);
    EXPECT_EQ(drop->TgtDepend, &stale);
    EXPECT_EQ(create->CreateAction, TDescription::tdCreateTableItem);
    EXPECT_EQ(create->SrcDepend, &fresh);
  }
  // Detaches the list, whose last steps refer to an index that no longer exists. The requests from
  // here on are checked by their text.
  manager.SetDependentList(nullptr);

  // All options are set at once, so that each action has to pick its own. tdAlterAllThree writes
  // the counter and the character set with its collation but leaves out the comment, and
  // tdAlterColumn is no option change and gives an empty text.
  table.AutoInc = 9;
  table.BaseCharSet = "utf8mb4";
  table.BaseCollation = "utf8mb4_bin";
  table.TableComment = "new";
  const std::pair<TDescription, const char*> options[] = {
      {TDescription::tdAlterComment, "ALTER TABLE `t` COMMENT = 'new';\r\n"},
      {TDescription::tdAlterAllThree,
       "ALTER TABLE `t` AUTO_INCREMENT = 9, CHARSET = utf8mb4 COLLATE = utf8mb4_bin;\r\n"},
      {TDescription::tdAlterColumn, ""},
  };
  for (const auto& [action, expected] : options) {
    // Nothing is cleared between the rounds. The exact comparison holds only because each request
    // replaces the text of the one before, even where the new text is empty.
    manager.DescribeRawTableItemScript(&table, &old, &table, &old, TScriptMode::sAlter, action,
                                       false);
    EXPECT_EQ(manager.Script().Text(), expected) << static_cast<int>(action);
  }

  TMySQLView view;
  view.SetName("v");
  view.SetDefinition("CREATE VIEW `v` AS select 1 AS `a`");
  TMySQLIndex view_index;
  view_index.SetIndexName("vx");
  view_index.IndexType = TIndexType::itIndex;
  // The index refers to the view as its parent, and the expected statement names `v` after ON
  // where a table would otherwise stand.
  view_index.InTableView = &view;
  auto col = std::make_unique<TMySQLConstraintCol>();
  col->ColName = "a";
  view_index.Columns().Add(std::move(col));
  manager.DescribeRawObjectItemScript(&view_index, nullptr, &view, nullptr, TScriptMode::sCreate,
                                      TDescription::tdCreateObjectItem);
  EXPECT_EQ(manager.Script().Text(), "CREATE INDEX `vx` ON `v` (`a`);\r\n");
  // The same column is requested once as a create and once as an alter. Both give only a comment
  // with the class name, so the script still runs but shows what was not written.
  TMySQLColumn column;
  column.ColName = "a";
  manager.DescribeRawObjectItemScript(&column, nullptr, &view, nullptr, TScriptMode::sCreate,
                                      TDescription::tdCreateObjectItem);
  EXPECT_EQ(manager.Script().Text(), "-- Create a new TMySQLColumn\r\n");
  manager.DescribeRawObjectItemScript(&column, nullptr, &view, nullptr, TScriptMode::sAlter,
                                      TDescription::tdAlterObjectItem);
  EXPECT_EQ(manager.Script().Text(), "-- Alter TMySQLColumn\r\n");
  // The view is passed as the item itself with no parent. sAlter is requested, yet the text is a
  // CREATE, because a named object is written whole on this path.
  manager.DescribeRawObjectItemScript(&view, nullptr, nullptr, nullptr, TScriptMode::sAlter,
                                      TDescription::tdAlterObjectItem);
  EXPECT_NE(manager.Script().Text().find("CREATE VIEW `v`"), std::string::npos)
      << manager.Script().Text();
  // The parent is given and only the item is missing, so the message speaks of the item. The
  // wording differs from that of the table item request.
  EXPECT_EQ(ThrownMessage([&] {
              manager.DescribeRawObjectItemScript(nullptr, nullptr, &view, nullptr,
                                                  TScriptMode::sCreate,
                                                  TDescription::tdCreateObjectItem);
            }),
            "Schema Object in Object Item Script is Nil");
  // The column stands in the second place, as the target's object, which is where a drop looks.
  // The note appears in the PreScript and has the same form as the one for the partition.
  manager.DescribeRawObjectItemScript(nullptr, &column, nullptr, nullptr, TScriptMode::sDrop,
                                      TDescription::tdDropObjectItem);
  EXPECT_EQ(manager.PreScript().Text(), "-- ** ERROR ** Unknown script object TMySQLColumn\r\n");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The engine joins the final script in its order: the header with its start settings, the
// script options' PreScript, the statements, the end settings, then the PostScript.
TEST_F(MySQLScriptFailuresTest, TheScriptIsJoinedWithThePreAndPostScriptsInOrder) {
  // The cast to a reference throws std::bad_cast if the project's script options were not the
  // MySQL ones, so a wrong setup ends the test at this point.
  auto& script = dynamic_cast<TMySQLScriptOptions&>(*Project->Options()->GetScriptOptions());
  script.AddHeaderComments = false;
  script.AddUseInSchema = false;
  script.PreScript = "SELECT 'before';";
  script.PostScript = "SELECT 'after';";
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("kept");
  table->SetObjectType(TObjectType::otTable);
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = "id";
  column->SetDataType("int");
  column->BaseType = "int";
  table->Columns().Add(std::move(column));
  // The result refers to the table by its address, which the move into the schema on the next line
  // leaves unchanged.
  AddResult(table.get(), nullptr, TObjectStatus::osDeleted);
  Source->Tables().Add(std::move(table));
  const TScriptOutcome outcome = Run();
  ASSERT_TRUE(outcome.Succeeded) << outcome.Message;
  const std::string& text = outcome.Script;
  // The positions are collected in the order in which the parts are expected, so the order is
  // right exactly when the list is ascending.
  std::vector<std::size_t> at;
  for (const char* part : {"SET SESSION SQL_MODE = '';", "SELECT 'before';", "CREATE TABLE `kept`",
                           "SELECT 'Script complete';", "SELECT 'after';"}) {
    at.push_back(text.find(part));
    // Checked for each part, because is_sorted alone would not notice a missing last part: npos is
    // the largest value and would still be in order at the end.
    EXPECT_NE(at.back(), std::string::npos) << part << "\n" << text;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
}

} // namespace
} // namespace orv::test
