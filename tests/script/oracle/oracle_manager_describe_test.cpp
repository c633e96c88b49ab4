// The Oracle script manager's row and description dispatch and its whole-table operations.

#include "oracle_manager_fixture.h"

#include "compare/depend_sorter.h"
#include "model/dependency.h"
#include "script/script_errors.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using D = TDescription;

// Drives the Oracle script manager over a source and a target HR schema and checks the text and
// state it leaves. Tests queue rows with AddStep and hand them to Describe one by one, let
// GoMakeScripts run the whole list, or call a description or whole-table operation directly.
// Statements gather in the manager and are read through Text(); rows added on the way show up in
// StepTexts(), and column changes wait in AlterList until a tdUpdateTableCreates row writes them.
// Many checks compare text positions, since a script is right only if its statements come in the
// right order.
TOracleIndex& AddIndex(TOracleTable& Table, const std::string& Name, TIndexType Type) {
  auto index = std::make_unique<TOracleIndex>();
  index->SetIndexName(Name);
  index->IndexType = Type;
  index->IndexOwner = Table.GetOwner();
  index->OwnerOwner = Table.GetOwner();
  index->InTableView = &Table;
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = "ID";
  index->Columns().Add(std::move(column));
  // The reference is taken before the move, because the unique_ptr is null afterwards; the index
  // itself stays at the same address, so the reference remains valid.
  TOracleIndex& added = *index;
  Table.Indexes().Add(std::move(index));
  return added;
}

// The table starts with a name and an owner and nothing else, so a test sees just the indexes it
// adds. The expected texts spell the owner as "HR", and AddIndex copies it from here.
TOracleTable& AddTable(TOracleSchema& Schema, const std::string& Name) {
  auto table = std::make_unique<TOracleTable>();
  table->SetName(Name);
  table->SetOwner("HR");
  TOracleTable& added = *table;
  Schema.Tables().Add(std::move(table));
  return added;
}

// The trigger goes into the schema's own DDLTriggers list, not under a table. Its owner is SYSTEM
// rather than HR, so an ALTER TRIGGER that took its owner from the schema's other objects would
// not match the expected text.
TOracleTrigger& AddDatabaseTrigger(TOracleSchema& Schema, const std::string& Name, bool Enabled) {
  auto trigger = std::make_unique<TOracleTrigger>();
  trigger->SetName(Name);
  trigger->SetOwner("SYSTEM");
  trigger->Enabled = Enabled;
  trigger->SetDefinition("TRIGGER " + Name + " AFTER DDL ON DATABASE\nBEGIN\n  NULL;\nEND;");
  TOracleTrigger& added = *trigger;
  Schema.DDLTriggers().Add(std::move(trigger));
  return added;
}

// Returns the position, or npos when the part is missing. Tests that compare two positions first
// assert that both were found, because npos is the largest value and would satisfy a "comes later"
// check.
std::size_t Find(const std::string& Text, const std::string& Part) { return Text.find(Part); }

TEST(OracleManagerDescribe, RowsReachTheirOperations) {
  struct TCase {
    const char* Name;
    std::function<void(TOraManagerRun&)> AddRow;
    bool IsDrop;
    std::string Expected;
  };
  // AddStep takes the source object and its parent, the target object and its parent, then the
  // drop and the create description. A row can carry both halves, and IsDrop tells Describe which
  // one to write; in these cases the other half is tdNone.
  const TCase cases[] = {
      {"drop row tdDropTable: the table writer's DROP",
       [](TOraManagerRun& r) {
         r.AddStep(nullptr, nullptr, r.Target.Employees, nullptr, D::tdDropTable, D::tdNone);
       },
       true, "DROP TABLE \"HR\".\"EMPLOYEES\""},
      {"drop row tdDropView: through the description dispatcher",
       [](TOraManagerRun& r) {
         r.AddStep(nullptr, nullptr, r.Target.EmpDetailsView, nullptr, D::tdDropView, D::tdNone);
       },
       true, "DROP VIEW \"HR\".\"EMP_DETAILS_VIEW\""},
      {"drop row tdDropSequence",
       [](TOraManagerRun& r) {
         r.AddStep(nullptr, nullptr, r.Target.EmployeesSeq, nullptr, D::tdDropSequence, D::tdNone);
       },
       true, "DROP SEQUENCE \"HR\".\"EMPLOYEES_SEQ\""},
      {"drop row tdDropObject of a function: the function writer's DROP",
       [](TOraManagerRun& r) {
         r.AddStep(nullptr, nullptr, r.Target.GetSalary, nullptr, D::tdDropObject, D::tdNone);
       },
       true, "DROP FUNCTION \"HR\".\"GET_SALARY\""},
      {"drop row tdDropPackBody: through the description dispatcher",
       [](TOraManagerRun& r) {
         r.AddStep(nullptr, nullptr, r.Target.EmpPkgBody, nullptr, D::tdDropPackBody, D::tdNone);
       },
       true, "DROP PACKAGE BODY \"HR\".\"EMP_PKG\""},
      {"create row tdCreateSequence",
       [](TOraManagerRun& r) {
         r.AddStep(r.Source.EmployeesSeq, nullptr, nullptr, nullptr, D::tdNone,
                   D::tdCreateSequence);
       },
       false, "CREATE SEQUENCE \"HR\".\"EMPLOYEES_SEQ\""},
      {"create row from the target side",
       [](TOraManagerRun& r) {
         // The object sits in the target slot and the source slot is null, so UseTarget has to
         // tell the create half where to look.
         r.AddStep(nullptr, nullptr, r.Target.EmpSynonym, nullptr, D::tdNone, D::tdCreateObject,
                   /*UseTarget=*/true);
       },
       false, "SYNONYM"},
      {"create row tdCreateRefFK falls to the dispatcher",
       [](TOraManagerRun& r) {
         // The foreign key is the object here and its table is passed along as the parent.
         r.AddStep(r.Source.Employees->ForeignKeys().As<TBasicObject>(0), r.Source.Employees,
                   nullptr, nullptr, D::tdNone, D::tdCreateRefFK);
       },
       false, "FOREIGN KEY"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    c.AddRow(run);
    // Row 0 is read next, so a row that was not queued must stop the case here.
    ASSERT_EQ(run.Steps.Count(), 1);
    run.Manager->Describe(*run.Steps.As<TDependItem>(0), c.IsDrop);
    EXPECT_NE(Find(run.Text(), c.Expected), std::string::npos) << run.Text();
  }
}

TEST(OracleManagerDescribe, ColumnRowsOnlyRecordTheChange) {
  TOraManagerRun run;
  TBasicObject* source = run.Source.Employees->Columns().As<TBasicObject>(1);
  TBasicObject* target = run.Target.Employees->Columns().As<TBasicObject>(1);
  run.AddStep(nullptr, nullptr, target, nullptr, D::tdDropColumn, D::tdNone);
  run.AddStep(source, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateColumn);
  run.AddStep(source, nullptr, target, nullptr, D::tdNone, D::tdAlterColumn);
  // The flag has to match the half that is filled: the drop row is described with true, the create
  // and alter rows with false.
  run.Manager->Describe(*run.Steps.As<TDependItem>(0), true);
  run.Manager->Describe(*run.Steps.As<TDependItem>(1), false);
  run.Manager->Describe(*run.Steps.As<TDependItem>(2), false);
  EXPECT_EQ(run.Text(), "");
  // The count is asserted first because the loop below reads three entries by index.
  ASSERT_EQ(run.Manager->AlterList().Count(), 3);
  // Action codes in the order the rows were described: the drop gives 3, the create 1 and the
  // alter 2. The list keeps that order and does not sort by action.
  const int expected_actions[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(run.Manager->AlterList().As<TChangeItem>(i)->Action, expected_actions[i]);
}

TEST(OracleManagerDescribe, ADescriptionWithoutAnAnswerFailsNamingTheStep) {
  TOraManagerRun run;
  run.AddStep(run.Source.Employees, nullptr, nullptr, nullptr, D::tdNone, D::tdAlterAutoInc);
  // If nothing is thrown, the text stays empty and the comparison below fails, so no separate
  // failure call is needed.
  std::string error;
  try {
    run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "No Description found " + DescriptionToText(D::tdAlterAutoInc));
  // Display descriptions answer, also with an empty text, and never fail.
  EXPECT_EQ(run.Manager->Describe(run.Source.Employees, D::tdComment), "");
  // The same description that throws for a real object in a step returns empty text when there is
  // no object.
  EXPECT_EQ(run.Manager->Describe(nullptr, D::tdAlterAutoInc), "");
}

// A refusal ends the whole script: the error names the step and the object, and nothing of
// the rows written before it is left to read as a script.
TEST(OracleManagerDescribe, ARefusedRowEndsTheScriptNamingStepAndObject) {
  TOraManagerRun run;
  // A valid drop row comes first so that there is earlier output to discard; without it the empty
  // text at the end would prove nothing.
  run.AddStep(nullptr, nullptr, run.Target.EmployeesSeq, nullptr, D::tdDropSequence, D::tdNone);
  run.AddStep(run.Source.Employees, nullptr, nullptr, nullptr, D::tdNone, D::tdAlterAutoInc);
  std::string error;
  try {
    run.Manager->GoMakeScripts();
  } catch (const EScriptStepError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find(DescriptionToText(D::tdAlterAutoInc)), std::string::npos) << error;
  EXPECT_NE(error.find("HR.EMPLOYEES"), std::string::npos) << error;
  EXPECT_NE(error.find("No Description found"), std::string::npos) << error;
  EXPECT_EQ(run.Text(), "");
}

TEST(OracleManagerDescribe, ACancelledScriptLeavesNoText) {
  TOraManagerRun run;
  run.AddStep(nullptr, nullptr, run.Target.EmployeesSeq, nullptr, D::tdDropSequence, D::tdNone);
  // The flag is set before the run starts, and the run must answer it by throwing, not by
  // returning normally with a partial script.
  run.Manager->SetCancelScript(true);
  EXPECT_THROW(run.Manager->GoMakeScripts(), EScriptCancelled);
  EXPECT_EQ(run.Text(), "");
}

TEST(OracleManagerDescribe, DropAllIndexesDropsXMLIndexesFirstAndNeverThePrimaryKey) {
  TOraManagerRun run;
  TOracleTable& table = AddTable(run.Target.Schema, "DOCS");
  // The indexes are added as primary key, plain, XML, spatial. The expected drops are XML, plain,
  // spatial: the XML index moves to the front, the rest keep their list order and the key is left
  // out.
  AddIndex(table, "DOCS_PK", TIndexType::itPrimary);
  AddIndex(table, "DOCS_TITLE_IX", TIndexType::itIndex);
  AddIndex(table, "DOCS_XML_IX", TIndexType::itXML);
  AddIndex(table, "DOCS_AREA_SX", TIndexType::itSpatial);
  const std::string text = run.Manager->DescribeDropAllIndexes(&table);
  const std::size_t xml = Find(text, "DROP INDEX \"HR\".\"DOCS_XML_IX\"");
  const std::size_t title = Find(text, "DROP INDEX \"HR\".\"DOCS_TITLE_IX\"");
  const std::size_t spatial = Find(text, "DROP INDEX \"HR\".\"DOCS_AREA_SX\"");
  ASSERT_NE(xml, std::string::npos) << text;
  ASSERT_NE(title, std::string::npos) << text;
  ASSERT_NE(spatial, std::string::npos) << text;
  EXPECT_LT(xml, title);
  EXPECT_LT(title, spatial);
  EXPECT_EQ(Find(text, "DOCS_PK"), std::string::npos) << text;
  // The index name begins 17 characters into the DROP statement, so a search from xml + 20 starts
  // inside the first mention and cannot match it. Any hit is therefore a second one.
  EXPECT_EQ(Find(text.substr(xml + 20), "DOCS_XML_IX"), std::string::npos) << "dropped twice";
  // An object that is not a table has no indexes to drop and yields empty text, not an error.
  EXPECT_EQ(run.Manager->DescribeDropAllIndexes(run.Target.EmployeesSeq), "");
}

TEST(OracleManagerDescribe, RecreatedIndexesGetOneHeading) {
  struct TCase {
    int Indexes;
    std::string Heading;
  };
  const TCase cases[] = {{0, ""},
                         {1, "REM Recreating index for HR.T"},
                         {2, "REM Recreating index for HR.T"},
                         {3, "REM Recreating indexes for HR.T"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Indexes);
    TOraManagerRun run;
    TOracleTable& table = AddTable(run.Source.Schema, "T");
    table.IOTType = TIOTType::itBase; // no key state to switch
    // Names run from T_IX0 upwards, which keeps the indexes of one table distinct. With a count of
    // zero the loop adds none, and even the heading must then be missing.
    for (int i = 0; i < c.Indexes; ++i)
      AddIndex(table, "T_IX" + std::to_string(i), TIndexType::itIndex);
    const std::string returned = run.Manager->DescribeCreateAllIndexes(&table);
    const std::string text = run.Text();
    if (c.Heading.empty()) {
      EXPECT_EQ(text, "");
      continue;
    }
    // Requiring the line end right after the table name shows that the heading is a complete line.
    // It goes to the script text, whereas the returned string carries the index statements without
    // it.
    EXPECT_NE(Find(text, c.Heading + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(Find(returned, "REM"), std::string::npos) << "only the index lines are returned";
    int creates = 0;
    // Each search restarts one character after the last hit, so every CREATE INDEX is counted once
    // and the loop ends at npos.
    for (std::size_t at = Find(text, "CREATE INDEX"); at != std::string::npos;
         at = text.find("CREATE INDEX", at + 1))
      ++creates;
    EXPECT_EQ(creates, c.Indexes);
  }
}

TEST(OracleManagerDescribe, EnableTriggerKeepsADisabledTriggerOff) {
  struct TCase {
    bool Enabled;
    std::string Expected;
    std::string Absent;
  };
  // ENABLE is not contained in DISABLE, so looking for the absent word works in both directions.
  const TCase cases[] = {{true, "ENABLE", "DISABLE"}, {false, "DISABLE", "ENABLE"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Enabled);
    TOraManagerRun run;
    auto* trigger = dynamic_cast<TTrigger*>(run.Source.UpdateJobHistory);
    trigger->Enabled = c.Enabled;
    // The description asks for the trigger to be enabled, but the Enabled flag of the object
    // decides the word written. A trigger that was off before the script must not come out
    // switched on.
    run.Manager->Describe(trigger, D::tdEnableTrigger);
    const std::string text = run.Text();
    EXPECT_NE(Find(text, "ALTER TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\" " + c.Expected),
              std::string::npos)
        << text;
    EXPECT_EQ(Find(text, c.Absent), std::string::npos) << text;
    // Without this clear, the DISABLE written for a disabled trigger would still be in the text
    // and would satisfy the check below by itself.
    run.Manager->ClearAllScripts();
    run.Manager->Describe(trigger, D::tdDisableTrigger);
    EXPECT_NE(Find(run.Text(), "DISABLE"), std::string::npos) << run.Text();
  }
}

// The option used to add a stop row without an object and a start row that led back to the
// guard: it disabled nothing. Now exactly the enabled database triggers of the target are
// disabled before the script's statements and enabled again after them.
TEST(OracleManagerDescribe, DisableDDLTriggersSwitchesExactlyTheEnabledOnesOffAndOn) {
  for (bool option : {true, false}) {
    SCOPED_TRACE(option);
    TOraManagerRun run;
    OraScript(*run.Options).DisableDDLTriggers = option;
    OraScript(*run.Options).AddHeaderComments = false;
    AddDatabaseTrigger(run.Target.Schema, "AUDIT_DDL", true);
    // A trigger that is already off must not be named at all: the enabling at the end of the
    // script would otherwise switch it on.
    AddDatabaseTrigger(run.Target.Schema, "OLD_GUARD", false);
    AddDatabaseTrigger(run.Target.Schema, "LOG_DDL", true);
    // Source triggers do not matter: the target's are the ones that fire.
    AddDatabaseTrigger(run.Source.Schema, "SOURCE_ONLY", true);
    // One drop and one create give the script a first and a last statement, against which the
    // positions of the trigger guard are measured.
    run.AddStep(nullptr, nullptr, run.Target.EmployeesSeq, nullptr, D::tdDropSequence, D::tdNone);
    run.AddStep(run.Source.EmployeesSeq, nullptr, nullptr, nullptr, D::tdNone,
                D::tdCreateSequence);
    run.Manager->GoMakeScripts();
    const std::string text = run.Text();
    const std::size_t drop = Find(text, "DROP SEQUENCE");
    const std::size_t create = Find(text, "CREATE SEQUENCE");
    ASSERT_NE(drop, std::string::npos) << text;
    ASSERT_NE(create, std::string::npos) << text;
    for (const char* name : {"AUDIT_DDL", "LOG_DDL"}) {
      SCOPED_TRACE(name);
      // The closing blank lets DISABLE or ENABLE be appended directly, so each search matches the
      // complete statement for one trigger.
      const std::string trigger = std::string("ALTER TRIGGER \"SYSTEM\".\"") + name + "\" ";
      const std::size_t off = Find(text, trigger + "DISABLE");
      const std::size_t on = Find(text, trigger + "ENABLE");
      if (!option) {
        EXPECT_EQ(off, std::string::npos) << text;
        EXPECT_EQ(on, std::string::npos) << text;
        continue;
      }
      ASSERT_NE(off, std::string::npos) << text;
      ASSERT_NE(on, std::string::npos) << text;
      // Switching off must precede the first statement and switching on must follow the last one;
      // in between, the triggers would fire on the script's own DDL.
      EXPECT_LT(off, drop);
      EXPECT_GT(on, create);
    }
    // These two hold with the option on or off, so they stand outside the loop over the enabled
    // triggers.
    EXPECT_EQ(Find(text, "OLD_GUARD"), std::string::npos) << text;
    EXPECT_EQ(Find(text, "SOURCE_ONLY"), std::string::npos) << text;
    // The guards are part of the script, so the complete text must still split into statements
    // without an error.
    const TOraSplit split = SplitOracle(text);
    EXPECT_TRUE(split.Errors.empty());
  }
}

TEST(OracleManagerDescribe, AnEmptyScriptGetsNoTriggerGuard) {
  TOraManagerRun run;
  OraScript(*run.Options).DisableDDLTriggers = true;
  AddDatabaseTrigger(run.Target.Schema, "AUDIT_DDL", true);
  // The option is on and the target has an enabled trigger, but no row was queued, so there is
  // nothing for a guard to protect.
  run.Manager->GoMakeScripts();
  EXPECT_EQ(Find(run.Text(), "AUDIT_DDL"), std::string::npos) << run.Text();
}

// The whole-table and whole-object descriptions each reach the statement they stand for.
TEST(OracleManagerDescribe, TableAndObjectDescriptionsWriteTheirStatements) {
  struct TCase {
    const char* Name;
    std::function<TBasicObject*(TOraManagerRun&)> Object;
    D Description;
    std::string Expected;
  };
  // The object passed has to suit the description: a table for its checks and triggers, the
  // foreign key itself for the foreign key drops, the view for refresh and drop. The search is
  // case-sensitive, so "Compile" must be spelled as the writer spells it.
  const TCase cases[] = {
      {"check constraints", [](TOraManagerRun& r) { return r.Source.Employees; },
       D::tdCreateChecks, "salary > 0"},
      {"drop of every trigger", [](TOraManagerRun& r) { return r.Target.Employees; },
       D::tdDropAllTriggers, "DROP TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\""},
      {"drop of a foreign key",
       [](TOraManagerRun& r) { return r.Target.Employees->ForeignKeys().As<TBasicObject>(0); },
       D::tdDropFK, "EMP_DEPT_FK"},
      {"drop of a referencing foreign key",
       [](TOraManagerRun& r) { return r.Target.Employees->ForeignKeys().As<TBasicObject>(0); },
       D::tdDropRefFK, "DROP CONSTRAINT"},
      {"refresh of a module", [](TOraManagerRun& r) { return r.Source.EmpDetailsView; },
       D::tdRefreshObjMod, "ALTER VIEW \"HR\".\"EMP_DETAILS_VIEW\" Compile"},
      {"refresh of a view on a drop", [](TOraManagerRun& r) { return r.Target.EmpDetailsView; },
       D::tdDropRefreshView, "ALTER VIEW \"HR\".\"EMP_DETAILS_VIEW\" Compile"},
      {"temporary view drop", [](TOraManagerRun& r) { return r.Target.EmpDetailsView; },
       D::tdDropTmpView, "DROP VIEW \"HR\".\"EMP_DETAILS_VIEW\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The text accumulates within a run, so each case starts a new one and cannot pass on a
    // statement left by an earlier case.
    TOraManagerRun run;
    run.Manager->Describe(c.Object(run), c.Description);
    EXPECT_NE(Find(run.Text(), c.Expected), std::string::npos) << run.Text();
  }
  // Every description but a drop-only one needs an object: none writes nothing.
  TOraManagerRun run;
  EXPECT_EQ(run.Manager->Describe(nullptr, D::tdCreateChecks), "");
  EXPECT_EQ(run.Text(), "");
}

// In scripter mode the triggers of a table follow it as rows of their own; a display run
// writes them at once.
TEST(OracleManagerDescribe, TriggersOfATableBecomeRowsOfTheirOwnInScripterMode) {
  TOraManagerRun run;
  run.Manager->Describe(run.Source.Employees, D::tdCreateTriggers);
  EXPECT_EQ(run.Text(), "");
  const std::vector<std::string> steps = run.StepTexts();
  ASSERT_EQ(steps.size(), 1u);
  // A step text reads as drop description, slash, create description, then the object. The new row
  // has no drop half, hence tdNone in front.
  EXPECT_EQ(steps[0], DescriptionToText(D::tdNone) + "/" + DescriptionToText(D::tdCreateTrigger) +
                          " HR.UPDATE_JOB_HISTORY");

  TOraManagerRun display;
  // The mode must be set before Describe is called, because it decides whether the triggers are
  // queued as rows or written into the returned text.
  display.Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  const std::string text = display.Manager->Describe(display.Source.Employees, D::tdCreateTriggers);
  EXPECT_NE(Find(text, "TRIGGER"), std::string::npos) << text;
  EXPECT_TRUE(display.StepTexts().empty());
}

// A new view brings its triggers: its create adds a row that creates each of them once,
// after the view.
TEST(OracleManagerDescribe, ANewViewIsFollowedByItsTriggers) {
  TOraManagerRun run;
  OraScript(*run.Options).AddHeaderComments = false;
  auto* view = dynamic_cast<TBaseView*>(run.Source.EmpDetailsView);
  ASSERT_NE(view, nullptr);
  auto trigger = std::make_unique<TOracleTrigger>();
  trigger->SetName("EMP_V_TRG");
  trigger->SetOwner("HR");
  // OwnerOwner and OwnerName tie the trigger to its view by name, in addition to its place in the
  // view's trigger list.
  trigger->OwnerOwner = "HR";
  trigger->OwnerName = "EMP_DETAILS_VIEW";
  trigger->Enabled = true;
  trigger->SetDefinition("TRIGGER emp_v_trg\n  INSTEAD OF INSERT ON emp_details_view\n"
                         "BEGIN\n  NULL;\nEND;");
  view->Triggers().Add(std::move(trigger));
  run.AddStep(view, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateView);
  // The complete run is needed here: the trigger row is added while the view's row is described,
  // and a single Describe call would leave it unwritten in the list.
  run.Manager->GoMakeScripts();
  const std::string text = run.Text();
  const std::size_t created = Find(text, "VIEW \"HR\".\"EMP_DETAILS_VIEW\"");
  // The definition keeps its own lower-case, unquoted name and gains the quoted owner in front, so
  // the search has to use that mixed form.
  const std::size_t fired = Find(text, "TRIGGER \"HR\".emp_v_trg");
  ASSERT_NE(created, std::string::npos) << text;
  ASSERT_NE(fired, std::string::npos) << text;
  EXPECT_LT(created, fired) << text;
  // Starting one character past the first hit skips it, so any further match is a second create.
  EXPECT_EQ(text.find("TRIGGER \"HR\".emp_v_trg", fired + 1), std::string::npos)
      << "created twice\n" << text;
}

// A changed view or procedure is replaced in place: only its own main text is written.
TEST(OracleManagerDescribe, AnAlteredRoutineIsReplacedInPlace) {
  TOraManagerRun run;
  // Both sides are filled because this is a change to an existing view. The replacement comes from
  // the create half, with no DROP VIEW beside it.
  run.AddStep(run.Source.EmpDetailsView, nullptr, run.Target.EmpDetailsView, nullptr, D::tdNone,
              D::tdAlterObject);
  run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
  const std::string text = run.Text();
  EXPECT_NE(Find(text, "CREATE OR REPLACE"), std::string::npos) << text;
  EXPECT_EQ(Find(text, "DROP VIEW"), std::string::npos) << text;
}

// An object that calls itself a view but holds no definition cannot be altered in place: the
// manager refuses it by text rather than write an empty replacement.
TEST(OracleManagerDescribe, AnAlterOfAnObjectWithoutADefinitionIsRefused) {
  TOraManagerRun run;
  // The object type says view, but the class is the plain base without a definition, so a check of
  // the type alone would let it through.
  TBaseObject shapeless;
  shapeless.SetName("V_NOTHING");
  shapeless.SetOwner("HR");
  shapeless.SetObjectType(TObjectType::otView);
  try {
    run.Manager->DescribeStdAlter(&shapeless, nullptr);
    // Reached when nothing was thrown; without it, a call that accepted the object would let the
    // test pass.
    ADD_FAILURE() << "no refusal";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Describe Std Alter must use a definition type object");
  }
}

// A column of a type that is recreated is taken down by the drop side of its row; the create
// side only adds two rows, which alter the column again through the alter list once the type
// exists.
TEST(OracleManagerDescribe, AColumnOfARecreatedTypeIsAlteredAgainThroughTheAlterList) {
  TOraManagerRun run;
  auto* source = dynamic_cast<TOracleColumn*>(run.Source.Employees->Columns().As<TBasicObject>(6));
  auto* target = dynamic_cast<TOracleColumn*>(run.Target.Employees->Columns().As<TBasicObject>(6));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  // Both columns get the same type name and owner, so they do not differ in type. The row is
  // needed because the type itself is recreated, and Oracle does not let a type be dropped
  // normally while a column depends on it.
  for (TOracleColumn* column : {source, target}) {
    column->SetDataType("ADDRESS_T");
    column->UDTType = 0;
    column->UDTOwner = "HR";
  }
  // Each column points to the type object of its own schema, not to a shared one.
  source->UDT = dynamic_cast<TUDT*>(run.Source.AddressType);
  target->UDT = dynamic_cast<TUDT*>(run.Target.AddressType);
  run.AddStep(source, run.Source.Employees, target, run.Target.Employees, D::tdAlterDownUDT,
              D::tdAlterUpUDT);
  // This reference is used again after the first Describe call, and the last use adds rows to the
  // same list, so growing the list must not move the rows it holds.
  TDependItem& row = *run.Steps.As<TDependItem>(0);

  run.Manager->Describe(row, true);
  const std::string down = run.Text();
  EXPECT_NE(Find(down, "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY ("), std::string::npos) << down;

  // The text of the drop side is cleared so that the silence of the create side can be checked.
  run.Manager->ClearAllScripts();
  run.Manager->Describe(row, false);
  EXPECT_EQ(run.Text(), "") << "the create side only adds rows";
  const std::vector<std::string> steps = run.StepTexts();
  // The original row plus the two that the create side added; the indexes 1 and 2 below rely on
  // this count.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1], DescriptionToText(D::tdNone) + "/" + DescriptionToText(D::tdAlterColumn) +
                          " " + source->DisplayName());
  EXPECT_EQ(steps[2], DescriptionToText(D::tdNone) + "/" +
                          DescriptionToText(D::tdUpdateTableCreates) + " HR.EMPLOYEES");

  // The first added row only puts the change into AlterList. The second turns the waiting changes
  // into one ALTER TABLE, so the two must run in this order.
  run.Manager->Describe(*run.Steps.As<TDependItem>(1), false);
  EXPECT_EQ(run.Manager->AlterList().Count(), 1);
  run.Manager->Describe(*run.Steps.As<TDependItem>(2), false);
  const std::string up = run.Text();
  EXPECT_NE(Find(up, "REM Altering Table HR.EMPLOYEES"), std::string::npos) << up;
  EXPECT_NE(Find(up, "MODIFY"), std::string::npos) << up;
  // Writing the changes must also empty the list, or a later table update would write them again.
  EXPECT_TRUE(run.Manager->AlterList().Empty());
}

TEST(OracleManagerDescribe, ForeignKeysAreProtectedWithTheirTable) {
  TOraManagerRun run;
  TDependSorter2* drops = run.Manager->DependSortDrop();
  TDependSorter2* creates = run.Manager->DependSortCreate();
  ASSERT_NE(drops, nullptr);
  ASSERT_NE(creates, nullptr);
  // Drops work on the target's table and the drop sorter, creates on the source's table and the
  // create sorter. After each call the matching sorter must list protected entries for that table.
  EXPECT_TRUE(run.Manager->DescribeDropAllFKs(run.Target.Employees));
  run.Manager->Describe_CreateAllFks(run.Source.Employees);
  EXPECT_FALSE(drops->ProtectedList(true, run.Target.Employees).empty());
  EXPECT_FALSE(creates->ProtectedList(false, run.Source.Employees).empty());
  // An object without foreign keys still counts as success: true does not mean that something was
  // dropped.
  EXPECT_TRUE(run.Manager->DescribeDropAllFKs(run.Target.EmployeesSeq));
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// An index or trigger of a view and a procedure are created on their own; any other item
// writes nothing. Each create replaces the sections (display use, OverrideClear off).
TEST(OracleManagerDescribe, ItemsOfAViewAndProceduresAreCreatedOnTheirOwn) {
  TOraManagerRun run(THintMode::hmAsPrint);
  TOracleScriptManager& m = *run.Manager;
  auto* view = dynamic_cast<TBaseView*>(run.Source.EmpDetailsView);
  ASSERT_NE(view, nullptr);

  // The index lives on the stack and is not added to the view. InTableView alone links the two,
  // and the ON clause takes its name from there.
  TOracleIndex index;
  index.SetIndexName("EMP_V_IX");
  index.IndexType = TIndexType::itIndex;
  index.IndexOwner = "HR";
  index.OwnerOwner = "HR";
  index.InTableView = view;
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = "EMPLOYEE_ID";
  index.Columns().Add(std::move(column));
  m.DescribeScriptAsCreate(&index, view);
  std::string text = run.Text();
  EXPECT_NE(text.find("Index EMP_V_IX on HR.EMP_DETAILS_VIEW"), std::string::npos) << text;
  EXPECT_NE(text.find("CREATE INDEX \"HR\".\"EMP_V_IX\" ON \"HR\".\"EMP_DETAILS_VIEW\""),
            std::string::npos)
      << text;

  TOracleTrigger trigger;
  trigger.SetName("EMP_V_TRG");
  trigger.SetOwner("HR");
  trigger.OwnerOwner = "HR";
  trigger.OwnerName = "EMP_DETAILS_VIEW";
  trigger.Enabled = true;
  trigger.SetDefinition("TRIGGER emp_v_trg\n  INSTEAD OF INSERT ON emp_details_view\n"
                        "BEGIN\n  NULL;\nEND;");
  // There is no clear between these calls; each one replaces the text of the one before, which the
  // check for the old index name confirms.
  m.DescribeScriptAsCreate(&trigger, view);
  text = run.Text();
  EXPECT_NE(text.find("CREATE OR REPLACE TRIGGER \"HR\".emp_v_trg"), std::string::npos) << text;
  EXPECT_EQ(text.find("EMP_V_IX"), std::string::npos) << "the index text is replaced\n" << text;

  // A procedure stands on its own, so no parent is passed.
  m.DescribeScriptAsCreate(run.Source.AddJobHistory, nullptr);
  text = run.Text();
  EXPECT_NE(text.find("PROCEDURE"), std::string::npos) << text;
  EXPECT_EQ(text.find("emp_v_trg"), std::string::npos) << text;

  // A trigger without a view parent and a sequence are not items this operation writes.
  m.ClearAllScripts();
  // The sections were just cleared because these calls write nothing, and text left from the
  // procedure would hide that. The same trigger was written above with the view as parent, so the
  // table as parent is what makes the difference.
  m.DescribeScriptAsCreate(&trigger, run.Source.Employees);
  m.DescribeScriptAsCreate(run.Source.EmployeesSeq, view);
  EXPECT_EQ(run.Text(), "");
}

// Drop of the target, then create of the source in the same sections; either side may be
// missing, and the sections clear again afterwards.
TEST(OracleManagerDescribe, DropCreateDropsTheTargetThenCreatesTheSource) {
  TOraManagerRun run;
  TOracleScriptManager& m = *run.Manager;
  // The source comes first in the argument list although the target's drop is written first.
  m.DescribeScriptAsDropCreate(run.Source.EmployeesSeq, run.Target.EmployeesSeq);
  std::string text = run.Text();
  const std::size_t drop = text.find("DROP SEQUENCE \"HR\".\"EMPLOYEES_SEQ\"");
  const std::size_t create = text.find("CREATE SEQUENCE \"HR\".\"EMPLOYEES_SEQ\"");
  ASSERT_NE(drop, std::string::npos) << text;
  ASSERT_NE(create, std::string::npos) << text;
  EXPECT_LT(drop, create) << text;
  // OverrideClear must be off again after the call. Left on, the next call would add to this text,
  // and the check below that no CREATE SEQUENCE is present would find the old one.
  EXPECT_FALSE(m.OverrideClear);

  m.DescribeScriptAsDropCreate(nullptr, run.Target.EmployeesSeq);
  text = run.Text();
  EXPECT_NE(text.find("DROP SEQUENCE"), std::string::npos) << text;
  EXPECT_EQ(text.find("CREATE SEQUENCE"), std::string::npos) << text;
  EXPECT_FALSE(m.OverrideClear);

  // With no target there is nothing to drop, so the create stands alone; the drop from the
  // previous call must be gone as well.
  m.DescribeScriptAsDropCreate(run.Source.EmployeesSeq, nullptr);
  text = run.Text();
  EXPECT_EQ(text.find("DROP SEQUENCE"), std::string::npos) << text;
  EXPECT_NE(text.find("CREATE SEQUENCE"), std::string::npos) << text;
}

} // namespace
} // namespace orv::test
