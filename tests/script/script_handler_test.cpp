// The script handler: engines by target kind, the start list, refusals and the golden script
// of the test dialect.

#include "script/oracle/oracle_script_services.h"
#include "script/script_handler.h"

#include "script_fixture.h"
#include "test_dialect.h"

#include "model/connection.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"

#include <gtest/gtest.h>

#include <iostream>

namespace orv::test {
namespace {

using S = TObjectStatus;

// Builds small compare projects, runs the script handler on them and checks what its callback
// reports: a finished script, or the text of a refusal or failure. THandlerParts joins a project,
// a log and a handler, and THandlerFixture adds the test dialect. The log is read directly after
// the build call, as the callback has run by then. A log can serve several runs; it keeps the last
// status, and its text or result stays until a later report of the same kind replaces it.
struct TCallbackLog {
  TStatusResult Status = TStatusResult::srNone;
  std::string Message;
  std::unique_ptr<TMakeScriptResult> Result;
  int Calls = 0;
  TControlCallback Callback() {
    // Holds the address of the log, so the log must not be moved while a handler still has this
    // callback.
    return [this](int, TCUAction, TConnectSide, TCommandData& data, const TBaseProject*,
                  TStatusResult status, bool&) {
      ++Calls;
      Status = status;
      // A finished report carries the script result, which is taken out of the data; other reports
      // carry text.
      if (status == TStatusResult::srProjectDone)
        Result = TakeScriptResult(data);
      else
        Message = CommandText(data);
    };
  }
};

// The order of the members matters: the handler is built from the project and the preferences in
// P. The constructor then connects the log, so a new object is ready for a build call.
struct THandlerParts {
  TProjectFixture P;
  TCallbackLog Log;
  TScriptHandler Handler{P.Project.get(), &P.Preferences};
  THandlerParts() { Handler.OnCallback = Log.Callback(); }

  /// Source: Customers (Id, Name, Email), Orders with a property, view V. Target: Customers
  /// (Id, Name), OldLog, role reporting, a DDL trigger.
  void TwoSchemas() {
    TBaseTable* cs = AddTable(*P.Source, "dbo", "Customers", {{"Id"}, {"Name"}, {"Email"}}, 1);
    TBaseTable* orders = AddTable(*P.Source, "dbo", "Orders", {{"Id"}, {"Total"}}, 2);
    // The property gets no name, which is why its line in the golden script ends in "-".
    auto property = std::make_unique<TExtendedProperty>();
    orders->Properties().Add(std::move(property));
    auto* view = AddTo<TBaseView>(P.Source->Views(), "dbo", "V_Customers", 3);
    TBaseTable* ct = AddTable(*P.Target, "dbo", "Customers", {{"Id"}, {"Name"}}, 11);
    TBaseTable* old = AddTable(*P.Target, "dbo", "OldLog", {{"Id"}}, 12);
    auto* role = AddTo<TRole>(P.Target->Roles(), "", "reporting", 13);
    // AddTo sets only name, owner and ID, so the type is given here.
    role->SetObjectType(TObjectType::otRole);
    // This trigger is in no result group. It reaches the script only through DDLTrigger, which the
    // golden test passes to its engine.
    auto* trigger = AddTo<TTrigger>(P.Target->DDLTriggers(), "", "ddl_guard", 14);
    trigger->TriggerOwner = TTriggerOwner::toDB;
    DDLTrigger = trigger;

    TCompareResultGroup* tables = P.Group("Tables");
    TCompareResult* customers = AddResult(*tables, cs, ct, S::osModified);
    // No comparison runs here, so the flag that would come from one is set by hand.
    customers->ColumnModified = true;
    // The column results are held twice, once in each of two groups that differ in the
    // ColNamesList flag. Both get the same rows, yet the script must add Email only once.
    TCompareResultGroup* order = AddGroup(customers->Properties(), "Columns", false);
    TCompareResultGroup* names = AddGroup(customers->Properties(), "Columns", true);
    for (TCompareResultGroup* group : {order, names}) {
      AddResult(*group, Col(*cs, 0), Col(*ct, 0), S::osSame);
      AddResult(*group, Col(*cs, 1), Col(*ct, 1), S::osSame);
      // Deleted means that the object exists only in the source, so the script creates it. Added,
      // used for OldLog and the role below, means that it exists only in the target, so the script
      // drops it.
      AddResult(*group, Col(*cs, 2), nullptr, S::osDeleted);
    }
    AddResult(*tables, orders, nullptr, S::osDeleted);
    AddResult(*tables, nullptr, old, S::osAdded);
    AddResult(*P.Group("Views"), view, nullptr, S::osDeleted);
    AddResult(*P.Group("Roles"), nullptr, role, S::osAdded);
    AddResult(*tables, cs, cs, S::osSame, false); // equal objects do not reach the start list
  }
  TBaseObject* DDLTrigger = nullptr;
};

// The handler, being in a base class, is built before the dialect is installed. That works because
// engines and managers are looked up when a script is built and not when the handler is made.
struct THandlerFixture : ::testing::Test, THandlerParts {
  TTestDialectScope Dialect;
};

TEST_F(THandlerFixture, GoldenScriptOfTheTestDialect) {
  TwoSchemas();
  // The engine registered below holds a pointer to this test's trigger, so the registry is put
  // back as soon as the script is built.
  TScriptRegistry::TState saved = ScriptRegistry().Save();
  TBaseObject* trigger = DDLTrigger;
  ScriptRegistry().RegisterEngine(TLoadType::ltSQLServer, [trigger](TPreferences* p) {
    auto engine = std::make_unique<TTestEngine>(p);
    engine->DDLTrigger = trigger;
    // The explicit base type makes the lambda return what the registry expects and not a pointer
    // to the test class.
    return std::unique_ptr<TMakeScriptEngine>(std::move(engine));
  });
  Handler.BuildSchemaScript();
  ScriptRegistry().Restore(std::move(saved));
  ASSERT_EQ(Log.Status, TStatusResult::srProjectDone) << Log.Message;
  ASSERT_TRUE(Log.Result);
  // Customers, Orders, OldLog, the view and the role; the equal pair is missing.
  EXPECT_EQ(Handler.ResultList().size(), 5u);
  // The first step has no BEGIN STEP, because BEGIN TRANSACTION has already opened it. Drops come
  // before creates, the trigger is stopped ahead of both and enabled after them, and the property
  // follows at the end.
  const std::string expected =
      "-- test script\r\n"
      "BEGIN TRANSACTION\r\n"
      "tdStopDDLTrigger ddl_guard\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "tdDropTable dbo.OldLog\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "tdDropRole reporting\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "tdCreateObject dbo.Orders\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "ALTER TABLE dbo.Customers tdCreateColumn:Email\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "tdCreateView dbo.V_Customers\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "ENABLE DDL TRIGGER ddl_guard\r\n"
      "END STEP\r\n"
      "BEGIN STEP\r\n"
      "tdCreateExtProp -\r\n"
      "END STEP\r\n"
      "COMMIT TRANSACTION\r\n";
  EXPECT_EQ(Log.Result->ActiveScript, expected);
  // Prints the script unescaped, which is easier to read than the quoted text in the failure
  // message.
  if (Log.Result->ActiveScript != expected)
    std::cerr << Log.Result->ActiveScript;
  ASSERT_TRUE(Log.Result->FAlerts);
  std::vector<std::string> alerts;
  for (int i = 0; i < Log.Result->FAlerts->Count(); ++i)
    alerts.push_back(Log.Result->FAlerts->Items(i)->Msg);
  // Of the two drops only the table's gives an alert; dropping the role loses no rows.
  EXPECT_EQ(alerts, (std::vector<std::string>{"DROP Table dbo.OldLog may cause loss of data"}));
}

// A selected view that needs a table the user left out brings the table into the script as a
// dependent; with dependents ignored the script holds only what was selected.
TEST_F(THandlerFixture, AnUnselectedObjectASelectedOneNeedsIsScriptedAsADependent) {
  for (const bool ignore_dependents : {false, true}) {
    SCOPED_TRACE(ignore_dependents ? "dependents ignored" : "dependents followed");
    // New parts for each round, so that neither the schemas nor the option carry over; the fixture
    // itself supplies only the dialect here.
    THandlerParts parts;
    TBaseTable* orders = AddTable(*parts.P.Source, "dbo", "Orders", {{"Id"}}, 2);
    auto* view = AddTo<TBaseView>(parts.P.Source->Views(), "dbo", "V_Orders", 3);
    // Says that the view, ID 3, needs the table, ID 2. The numbers have to match the IDs given to
    // the two objects above.
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = 3;
    row->ReferencingName = view->DisplayName();
    row->ReferencedID = 2;
    row->ReferencedName = orders->DisplayName();
    parts.P.Source->ComplexDependencyList().Add(std::move(row));
    AddResult(*parts.P.Group("Tables"), orders, nullptr, S::osDeleted, /*Selected=*/false);
    AddResult(*parts.P.Group("Views"), view, nullptr, S::osDeleted);
    parts.P.Project->SetIgnoreDependents(ignore_dependents);
    parts.Handler.BuildSchemaScript();
    ASSERT_EQ(parts.Log.Status, TStatusResult::srProjectDone) << parts.Log.Message;
    const std::string& script = parts.Log.Result->ActiveScript;
    EXPECT_NE(script.find("tdCreateView dbo.V_Orders"), std::string::npos) << script;
    // Compares two truth values: the table has to be in the script exactly when dependents are
    // followed.
    EXPECT_EQ(script.find("tdCreateObject dbo.Orders") != std::string::npos, !ignore_dependents)
        << script;
    bool table_from_depend = false;
    // The table's entry must be marked as coming from a dependency and as selected, although its
    // comparison result was added unselected.
    for (const TResult& result : parts.Handler.ResultList())
      if (result.CResult && result.CResult->Source() == orders)
        table_from_depend = result.FromDepend && result.Selected;
    EXPECT_EQ(table_from_depend, !ignore_dependents);
    // The run leaves no marks behind: a second run that ignores dependents holds only the view.
    parts.P.Project->SetIgnoreDependents(true);
    parts.Handler.BuildSchemaScript();
    ASSERT_EQ(parts.Log.Status, TStatusResult::srProjectDone) << parts.Log.Message;
    EXPECT_EQ(parts.Log.Result->ActiveScript.find("tdCreateObject dbo.Orders"),
              std::string::npos)
        << parts.Log.Result->ActiveScript;
  }
}

TEST_F(THandlerFixture, OnlyEqualObjectsStillRunTheEngine) {
  TBaseTable* t = AddTable(*P.Source, "dbo", "T", {{"Id"}});
  AddResult(*P.Group("Tables"), t, t, S::osSame, false);
  Handler.BuildSchemaScript();
  EXPECT_EQ(Log.Status, TStatusResult::srProjectDone) << Log.Message;
  EXPECT_TRUE(Handler.ResultList().empty());
  // The engine still writes its header, but with no steps there is no transaction text around it.
  EXPECT_EQ(Log.Result->ActiveScript, "-- test script\r\n");
}

TEST_F(THandlerFixture, RefusalsAndFailures) {
  struct TCase {
    const char* Name;
    // Changes a new set of parts, and where needed the registry, before the build. The expected
    // text is compared in full.
    std::function<void(THandlerParts&)> Setup;
    const char* Message;
  };
  const TCase cases[] = {
      {"an Oracle target with a source that is not Oracle",
       [](THandlerParts& f) {
         // Overrides only the schema type, as the kind of the target decides which engine is
         // asked; the source remains a plain base schema.
         struct TOraSchema : TBaseSchema {
           TLoadType GetSchemaType() const override { return TLoadType::ltOracle; }
         };
         f.P.Project->SetTargetSchema(std::make_unique<TOraSchema>(), false);
       },
       "Internal error - cannot create a schema script from a schema object that is not Oracle"},
      {"postgres with the clean loader off",
       [](THandlerParts& f) {
         struct TPgSchema : TBaseSchema {
           TLoadType GetSchemaType() const override { return TLoadType::ltPostgres; }
         };
         f.P.Project->SetTargetSchema(std::make_unique<TPgSchema>(), false);
       },
       "Clean PostgreSQL scripting is disabled. Enable the PostgreSQL preview option to generate "
       "a create-only script."},
      {"postgres without planner",
       [](THandlerParts& f) {
         struct TPgSchema : TBaseSchema {
           TLoadType GetSchemaType() const override { return TLoadType::ltPostgres; }
         };
         f.P.Project->SetTargetSchema(std::make_unique<TPgSchema>(), false);
         // The option is off in new preferences, as the case before shows. With it on, the next
         // check is reached, which asks for a planner.
         f.P.Preferences.DBSettings()->UseCleanPostgreSQLLoader = true;
       },
       "PostgreSQL script planning is not available in this build."},
      {"postgres whose schemas the clean loader did not load",
       [](THandlerParts& f) {
         struct TPgSchema : TBaseSchema {
           TLoadType GetSchemaType() const override { return TLoadType::ltPostgres; }
         };
         f.P.Project->SetTargetSchema(std::make_unique<TPgSchema>(), false);
         f.P.Preferences.DBSettings()->UseCleanPostgreSQLLoader = true;
         // The first function answers whether the clean loader loaded a schema, and here it always
         // says no. The second would return a script but must not be reached, since the refusal
         // comes first.
         ScriptRegistry().SetPostgresPlanner(
             {[](const TSchema&) { return false; },
              [](TSchema&, TSchema&, TCompareResults*, const TMapList*) { return std::string("x"); }});
       },
       "Clean PostgreSQL scripting requires both schemas to be loaded by the clean PostgreSQL "
       "loader."},
      {"failing step",
       [](THandlerParts& f) {
         TBaseTable* t = AddTable(*f.P.Source, "dbo", "T", {{"Id"}});
         AddResult(*f.P.Group("Tables"), t, nullptr, S::osDeleted);
         ScriptRegistry().RegisterManager(
             TLoadType::ltSQLServer, [](TSchema* s, TSchema* t, TPreferences* p, bool d) {
               auto m = std::make_unique<TTestManager>(s, t, p, d);
               // Fails the only step of the run, which is why the message names step 0.
               m->FailPhase = TDescription::tdCreateObject;
               return std::unique_ptr<TScriptManager>(std::move(m));
             });
       },
       "Step 0 (tdCreateObject of dbo.T): test failure"},
      {"cancelled",
       [](THandlerParts& f) {
         TBaseTable* t = AddTable(*f.P.Source, "dbo", "T", {{"Id"}});
         AddResult(*f.P.Group("Tables"), t, nullptr, S::osDeleted);
         // Set before the build starts, so the request has to survive until the run checks it.
         f.Handler.SetCancel(true);
       },
       "Script generation was cancelled"},
  };
  // The Oracle engine and manager answer an Oracle target (before the scope, which puts the
  // registry back as it found it).
  InstallOracleScriptServices();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made for each case, so that a planner or manager registered by one case is gone before the
    // next. It is declared before the parts and therefore outlives them.
    TTestDialectScope scope;
    THandlerParts f;
    c.Setup(f);
    f.Handler.BuildSchemaScript();
    EXPECT_EQ(f.Log.Status, TStatusResult::srCmdFail);
    EXPECT_EQ(f.Log.Message, c.Message);
    // A failed build must not hand over a partial script.
    EXPECT_FALSE(f.Log.Result);
  }
}

TEST_F(THandlerFixture, DataAndDatabaseScriptRefusals) {
  // The project has no target type yet, so there is no target connection to ask.
  Handler.BuildDataScript();
  EXPECT_EQ(Log.Message, "Data script generation requires a compare project with a target connection");
  // The classes have to be registered before a connection can be made from its type name in the
  // next line.
  RegisterModelClasses();
  P.Project->SetTargetType("TSnapshotConnection");
  ASSERT_NE(P.Project->TargetConnection(), nullptr);
  Handler.BuildDataScript();
  EXPECT_EQ(Log.Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Log.Message, "Data script generation is not available for this target connection type");

  // The handler can be built from a project or from a connection, so a bare null pointer would not
  // say which is meant.
  TScriptHandler no_connection(static_cast<TBaseConnection*>(nullptr), &P.Preferences);
  no_connection.OnCallback = Log.Callback();
  no_connection.BuildNewDBScript();
  EXPECT_EQ(Log.Message, "Database creation requires a connection");

  TSnapshotConnection snapshot;
  // Each handler reports to the same log, so every check has to come before the next build call.
  TScriptHandler on_snapshot(&snapshot, &P.Preferences);
  on_snapshot.OnCallback = Log.Callback();
  on_snapshot.BuildNewDBScript();
  EXPECT_EQ(Log.Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Log.Message, "Database creation is not available for this connection type");

  TPGConnection postgres;
  TScriptHandler on_postgres(&postgres, &P.Preferences);
  on_postgres.OnCallback = Log.Callback();
  on_postgres.BuildNewDBScript();
  EXPECT_EQ(Log.Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Log.Message, "PostgreSQL database creation is not available yet. Create the database "
                         "with an administrator tool, then select it in the project connection.");
}

TEST_F(THandlerFixture, ProgressRelayMapsRunStatuses) {
  std::vector<TStatusResult> seen;
  Handler.SetFlow(std::make_unique<TFlowCallback>(
      [&seen](int, TCUAction, TConnectSide, const std::string&, const TBaseProject*,
              TStatusResult status, int64_t, int64_t) { seen.push_back(status); }));
  // Eight run statuses fall onto four flow statuses. A cancelled run counts as done and not as
  // failed, while the connecting and connected statuses count as a start, just like OK.
  const std::pair<TRunStatus, TStatusResult> cases[] = {
      {TRunStatus::rsError, TStatusResult::srFlowFail},
      {TRunStatus::rsNotSupported, TStatusResult::srFlowFail},
      {TRunStatus::rsUnknown, TStatusResult::srFlowFail},
      {TRunStatus::rsProgress, TStatusResult::srFlowProgress},
      {TRunStatus::rsCancel, TStatusResult::srFlowDone},
      {TRunStatus::rsOK, TStatusResult::srFlowStart},
      {TRunStatus::rsConnecting, TStatusResult::srFlowStart},
      {TRunStatus::rsConnectDone, TStatusResult::srFlowStart},
  };
  for (const auto& [run, flow] : cases) {
    TRunStatus status = run;
    Handler.DoFlowMessage("step", 1, 2, status);
    // Stops the test if nothing was relayed, as reading the last element of an empty vector is
    // undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), flow);
  }
}

} // namespace
} // namespace orv::test
