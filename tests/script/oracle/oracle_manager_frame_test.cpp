// The Oracle script manager's construction, writer factory, script framing and display texts.

#include "oracle_manager_fixture.h"

#include "script/oracle/oracle_script_services.h"
#include "script/script_registry.h"

#include "model/mysql/mysql_schema.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_table.h"
#include "model/sqlserver/sql_schema.h"
#include "project/ora_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

// Turns the outcome of a call into a string, so that one table can hold both expected messages and
// the "(no error)" of a call that returns. Exceptions not derived from std::exception pass through
// to the test framework.
std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

// The constructor judges the source alone: a null source is refused with the same text as one of
// another database kind, while the target is accepted in whatever form the rows give it.
TEST(OracleManagerFrame, RefusesASourceThatIsNotOracle) {
  InstallOracleScriptServices();
  const std::string refusal =
      "Internal error - cannot create a schema script from a schema object that is not Oracle";
  TMySQLSchema mysql;
  TSQLSvrSchema sqlserver;
  TOraHR hr;
  struct TCase {
    const char* Name;
    TSchema* Source;
    TSchema* Target;
    std::string Expected;
  };
  const TCase cases[] = {
      {"MySQL source", &mysql, &hr.Schema, refusal},
      {"SQL Server source", &sqlserver, nullptr, refusal},
      {"no source", nullptr, &hr.Schema, refusal},
      // The target may be of any kind, or missing for a one-sided display.
      {"Oracle source, MySQL target", &hr.Schema, &mysql, "(no error)"},
      {"Oracle source, no target", &hr.Schema, nullptr, "(no error)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The manager is a local of the lambda, built and destroyed within the call, so a row covers
    // construction and destruction and nothing is scripted.
    EXPECT_EQ(ErrorOf([&] { TOracleScriptManager manager(c.Source, c.Target, nullptr, false); }),
              c.Expected);
  }
}

TEST(OracleManagerFrame, RegisteredForOracleTargets) {
  InstallOracleScriptServices();
  TOraHR hr;
  std::unique_ptr<TScriptManager> manager =
      ScriptRegistry().CreateManager(TLoadType::ltOracle, &hr.Schema, nullptr, nullptr, false);
  // The registry hands back a base class pointer, so the cast fails both when nothing was created
  // and when another manager type was registered for ltOracle.
  EXPECT_NE(dynamic_cast<TOracleScriptManager*>(manager.get()), nullptr);
}

// Each template line becomes one "-- " line ended by CRLF, and the SET lines follow. In the first
// commented row "a%Action%b" turns into "-- aUpdateb", so placeholders are replaced inside a word
// too and their letter case does not matter.
TEST(OracleManagerFrame, HeaderFillsTheCommentTemplate) {
  struct TCase {
    const char* Name;
    bool AddHeaderComments;
    std::string Comments;
    bool WithTarget;
    std::string Expected;
    // The default lets a row leave the name out; only the line break row overrides it. There the
    // line feed comes out as the visible text \000A, which keeps DROP TABLE on the comment line.
    std::string Database = "HRDB";
  };
  const TCase cases[] = {
      {"comments off: only the settings", false, "a%Action%b", true, "SET DEFINE OFF;"},
      {"action, any letter case", true, "a%Action%b", true, "-- aUpdateb\r\nSET DEFINE OFF;"},
      {"server, database and time", true, "%APPLYSERVER%/%applydatabase% at %timestamp%", true,
       "-- ORASRV/HRDB at 2026-01-02 03:04:05\r\nSET DEFINE OFF;"},
      // Without a target the apply server and database are unknown: empty, never the source's.
      {"no target", true, "[%applyserver%][%applydatabase%]", false,
       "-- [][]\r\nSET DEFINE OFF;"},
      {"one comment line per template line", true, "one\r\ntwo %action% %action%", true,
       "-- one\r\n-- two Update Update\r\nSET DEFINE OFF;"},
      // A line break in a name must not end the comment and start a statement.
      {"line break in the database name", true, "db %applydatabase%", true,
       "-- db HR\\000ADROP TABLE x;\r\nSET DEFINE OFF;", "HR\nDROP TABLE x;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    TOraScriptOptions& script = OraScript(*run.Options);
    script.AddHeaderComments = c.AddHeaderComments;
    script.Comments = c.Comments;
    // The source gets a server name of its own, so the row without a target would show SOURCESRV
    // if the header fell back to the source.
    run.Source.Schema.ServerName = "SOURCESRV";
    run.Target.Schema.DatabaseName = c.Database;
    // A second manager is needed because the fixture's one always has a target. It starts with
    // neither options nor clock, so it borrows both from the run; it is built for every row but
    // used only when WithTarget is false.
    TOracleScriptManager one_sided(&run.Source.Schema, nullptr, nullptr, false);
    one_sided.SetOptions(run.Options.get());
    one_sided.Clock = run.Manager->Clock;
    TOracleScriptManager& manager = c.WithTarget ? *run.Manager : one_sided;
    EXPECT_EQ(manager.Describe_Start(), c.Expected);
  }
}

TEST(OracleManagerFrame, SettingsFooterAndNoTransactions) {
  TOraManagerRun run;
  OraScript(*run.Options).AddHeaderComments = false;
  OraScript(*run.Options).SetEchoOn = true;
  OraScript(*run.Options).SetDefine = true;
  // Both options on give two lines, ECHO before DEFINE, joined by a bare line feed. With DEFINE
  // off the header test expects an explicit SET DEFINE OFF, so that setting is written either way.
  EXPECT_EQ(run.Manager->Describe_Start(), "SET ECHO ON;\nSET DEFINE ON;");
  EXPECT_EQ(run.Manager->Describe_End(), "\nREM Script complete\n");
  // An Oracle script has no transaction statements between its rows.
  EXPECT_EQ(run.Manager->Describe_Start_Trans(true), "");
  EXPECT_EQ(run.Manager->Describe_Top_Running_Trans(true), "");
  EXPECT_EQ(run.Manager->Describe_Bot_Running_Trans(true), "");
  EXPECT_EQ(run.Manager->Describe_End_Trans(true, true), "");
}

// The refusal reaches the user in two ways: as the returned text, which stands in the script as a
// comment, and as an esBad entry in the alert list.
TEST(OracleManagerFrame, CreateDatabaseRefusalIsACommentWithAnAlert) {
  TOraManagerRun run;
  const std::string text = run.Manager->Describe_CreateDB("");
  EXPECT_EQ(text, "-- SQL Larch current cannot generate a CREATE DATABASE script for Oracle "
                  "Database Server");
  // Stops the test here when the count is wrong, because the next line reads the first alert.
  ASSERT_EQ(run.Alerts.Count(), 1);
  EXPECT_EQ(run.Alerts.Items(0)->AlertType, TErrorState::esBad);
  // Run as a statement it fails; as a comment the splitter gives no batch for it.
  EXPECT_TRUE(SplitOracle(text).Batches.empty());
}

// Covers two styles of refusal. An unknown writer kind, an unknown class and a display call on the
// wrong object throw, whereas a known kind given an object it cannot write returns a usable writer
// with an empty script.
TEST(OracleManagerFrame, WriterFactoryRefusals) {
  TOraManagerRun run;
  TOracleScriptManager& m = *run.Manager;
  // A bare base object matches none of the Oracle classes. The rows keep only its raw pointer, so
  // it has to outlive the loop that runs them.
  auto unknown = std::make_unique<TBaseObject>();
  struct TCase {
    const char* Name;
    std::function<void()> Action;
    std::string Expected;
  };
  const TCase cases[] = {
      {"kind 2", [&] { m.CreateScriptObject(run.Source.Employees, 2); },
       "Cannot create a Oracle Script Object because dont understand the server type"},
      {"kind 10", [&] { m.CreateScriptObject(run.Source.Employees, 10); },
       "Cannot create a Oracle Script Object because dont understand the server type"},
      // An object Oracle has no form of is left out with an alert of its schema, and the
      // run goes on (a SQL Server DDL trigger once stopped the whole script here).
      {"class kind without a writer",
       [&] {
         // Describe must still report success although the script stays empty, since that is what
         // lets a run carry on. The throw below only feeds a failed check into ErrorOf, where it
         // shows up as a mismatch with "(no error)".
         std::unique_ptr<TOracleScript> writer = m.CreateScriptObject(unknown.get(), 8);
         if (!writer || !writer->Describe() || !writer->Script().Empty())
           throw std::runtime_error("the object was not left out");
       },
       "(no error)"},
      {"by class without a writer", [&] { m.CreateScriptByClass(unknown.get()); },
       "Internal error! A request has been made to generate a script for an object that is of "
       "unknown type. Please contact support"},
      {"index info of a column",
       [&] { m.DescribeIndexCompareInfo(run.Source.Employees->Columns().As<TBasicObject>(0)); },
       "cannot use DescribeIndexInfo on a non Index"},
      {"standard text of a column",
       [&] { m.DescribeStd(run.Source.Employees->Columns().As<TBasicObject>(0)); },
       "cannot use DescribeStd on a non tbaseobject"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ErrorOf(c.Action), c.Expected);
  }
  // Null is not an unknown class: it gives a null writer and no exception.
  EXPECT_EQ(m.CreateScriptByClass(nullptr), nullptr);
  // The alert is looked for in the source schema's own list, not in run.Alerts. Exactly one is
  // expected although two rows pass the unknown object: the kind 8 row reports it, and the
  // by-class row throws without adding another.
  int said = 0;
  for (int i = 0; i < run.Source.Schema.SchemaAlerts().Count(); ++i)
    said += run.Source.Schema.SchemaAlerts().Items(i)->Msg.find("has no Oracle form") !=
            std::string::npos;
  EXPECT_EQ(said, 1);
}

// ShowHints needs both hmAsComment and the AddComments option: the second row has both and gets
// true, the third drops the option and gets false. In the hmAsPrint row neither writer flag is
// set.
TEST(OracleManagerFrame, WriterHintsFollowTheHintMode) {
  struct TCase {
    THintMode Mode;
    bool AddComments;
    bool Hints;
    bool Print;
  };
  const TCase cases[] = {{THintMode::hmNone, true, false, false},
                         {THintMode::hmAsComment, true, true, false},
                         {THintMode::hmAsComment, false, false, false},
                         {THintMode::hmAsPrint, true, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    TOraManagerRun run(c.Mode);
    // Set before the writer is created, because the writer's flags are checked as the factory
    // leaves them.
    OraScript(*run.Options).AddComments = c.AddComments;
    std::unique_ptr<TOracleScript> writer =
        run.Manager->CreateScriptObject(run.Source.Employees, TOraWriterKind::owkTable);
    EXPECT_EQ(writer->ShowHints, c.Hints);
    EXPECT_EQ(writer->ShowPrint, c.Print);
    // Compared by address: the writer must work on the manager's own schemas and lists, so that
    // its alerts and steps land where the run reads them.
    EXPECT_EQ(writer->GetSchema(), &run.Source.Schema);
    EXPECT_EQ(writer->GetTargetSchema(), &run.Target.Schema);
    EXPECT_EQ(writer->Alerts(), &run.Alerts);
    EXPECT_EQ(writer->DependentList(), &run.Steps);
  }
}

TEST(OracleManagerFrame, DescribeOfASchemaObjectSetsBasicMode) {
  TOraManagerRun run;
  run.Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  struct TCase {
    const char* Name;
    TBasicObject* Object;
    // Searched for anywhere in the text, so other lines may come before it.
    std::string Starts;
  };
  const TCase cases[] = {
      {"table", run.Source.Employees, "CREATE TABLE \"HR\".\"EMPLOYEES\""},
      {"view", run.Source.EmpDetailsView, "CREATE OR REPLACE FORCE VIEW"},
      {"sequence", run.Source.EmployeesSeq, "CREATE SEQUENCE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Describe leaves BasicMode set, so it is cleared for each row; otherwise the second and third
    // rows would pass on the value left by the first.
    run.Manager->BasicMode = false;
    const std::string text = run.Manager->Describe(c.Object);
    EXPECT_NE(text.find(c.Starts), std::string::npos) << text;
    EXPECT_TRUE(run.Manager->BasicMode);
  }
  // A column is not scripted on its own by this overload, which answers with an empty text and
  // does not throw.
  EXPECT_EQ(run.Manager->Describe(run.Source.Employees->Columns().As<TBasicObject>(0)), "");
}

TEST(OracleManagerFrame, DisplayTextsOfColumnsAndTables) {
  TOraManagerRun run;
  auto* column = run.Source.Employees->Columns().As<TOracleColumn>(0);
  // Guards the calls below, which take the column as a TOracleColumn.
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(run.Manager->DescribeDataType(column), "NUMBER(6)");
  EXPECT_EQ(run.Manager->DescribeComment(column), "");
  // A column is no foreign key, and here the wrong kind gives an empty text, unlike
  // DescribeIndexCompareInfo, which throws for a column.
  EXPECT_EQ(run.Manager->DescribeFKCompareInfo(column), "");
  EXPECT_EQ(run.Manager->DescribeDropDefaultError(), "-- ERROR unknown drop default");
}

// The texts the schema view's grids, its data query and the data comparison ask for, through
// the description dispatch they call.
TEST(OracleManagerFrame, DisplayTextsOfTheViewsAndDataScreens) {
  TOraManagerRun run;
  run.Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  TOracleScriptManager& m = *run.Manager;
  auto* column = run.Source.Employees->Columns().As<TBasicObject>(0);
  // Taken by position: the compare info row expects EMP_NAME_IX, so that index has to stay the
  // first one of EMPLOYEES in the fixture.
  auto* index = run.Source.Employees->Indexes().As<TBasicObject>(0);
  auto* trigger = run.Source.Employees->Triggers().As<TBasicObject>(0);
  struct TCase {
    const char* Name;
    // Kept as a callable so that the text is produced inside the loop, under the trace that names
    // the row.
    std::function<std::string()> Text;
    std::string Expected; // found in the text
    std::string Absent;   // not in the text, when set
  };
  const TCase cases[] = {
      {"select list of a table", [&] { return m.Describe(run.Source.Employees, TDescription::tdSelect); },
       "\"EMPLOYEE_ID\"", "CREATE"},
      {"compare info of an index",
       [&] { return m.Describe(index, TDescription::tdIndexCompareInfo); },
       "\"HR\".\"EMP_NAME_IX\" ON \"HR\".\"EMPLOYEES\" (LAST_NAME, FIRST_NAME)", ""},
      {"view", [&] { return m.DescribeView(run.Source.EmpDetailsView); }, "CREATE OR REPLACE", ""},
      {"procedure", [&] { return m.DescribeProcedure(run.Source.AddJobHistory); }, "PROCEDURE", ""},
      {"function", [&] { return m.DescribeFunction(run.Source.GetSalary); }, "FUNCTION", ""},
      {"trigger", [&] { return m.DescribeTriggerScript(trigger); }, "TRIGGER", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = c.Text();
    EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
    // An empty string is found at position 0 of every text, so without this test the rows that
    // leave Absent empty would fail.
    if (!c.Absent.empty()) {
      EXPECT_EQ(text.find(c.Absent), std::string::npos) << text;
    }
  }
  // The formatted select column is the identifier of a select list, the raw one the column name
  // as a create writes it; Oracle's compare info of a column leaves nullability out, so it is
  // empty.
  EXPECT_EQ(m.Describe(column, TDescription::tdSelectColumn), "   \"EMPLOYEE_ID\"");
  // Compared whole because only spaces tell the two apart: both are indented by three, and the raw
  // one also ends with a space.
  EXPECT_EQ(m.Describe(column, TDescription::tdRawSelectColumn), "   \"EMPLOYEE_ID\" ");
  EXPECT_EQ(m.Describe(column, TDescription::tdCompareInfo), "");
}

// An index asked for while a table's script is pending gets the text written so far, nothing
// added; identity switches add their (empty, on Oracle) line to the main section.
TEST(OracleManagerFrame, PendingIndexTextAndIdentitySwitches) {
  TOraManagerRun run;
  TOracleScriptManager& m = *run.Manager;
  // One line goes into each of two sections, to show that the pending text joins sections and is
  // not the main one alone.
  m.PreScript().Add("-- before");
  m.Script().Add("-- main");
  auto* index = run.Source.Employees->Indexes().As<TBasicObject>(0);
  const std::string pending = m.DescribeIndexPending(index);
  EXPECT_NE(pending.find("-- before"), std::string::npos);
  EXPECT_NE(pending.find("-- main"), std::string::npos);
  // The sections still hold both lines at this point, so the empty answer comes from the object
  // not being an index.
  EXPECT_EQ(m.DescribeIndexPending(run.Source.Employees), "");
  // Baseline for the counts below. The two calls with a table return nothing yet add one line
  // each, giving lines + 2; the call with null adds none, so the count stays there.
  const int lines = m.Script().Count();
  EXPECT_EQ(m.Describe_DataAction(run.Source.Employees, 0), "");
  EXPECT_EQ(m.Describe_DataAction(run.Source.Employees, 7), "");
  EXPECT_EQ(m.Script().Count(), lines + 2);
  EXPECT_EQ(m.Describe_DataAction(nullptr, 0), "");
  EXPECT_EQ(m.Script().Count(), lines + 2);
  // The dependants of an object come from its class writer; anything else has none.
  TStringList dependants;
  // Only the return value is checked, not what the list receives: true for a view, false for a
  // column.
  EXPECT_TRUE(m.GetDependentItems(run.Source.EmpDetailsView, dependants, false));
  EXPECT_FALSE(m.GetDependentItems(run.Source.Employees->Columns().As<TBasicObject>(0),
                                   dependants, false));
}

} // namespace
} // namespace orv::test
