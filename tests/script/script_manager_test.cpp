// The manager base: the column alteration rule, taking writers' text over, options.

#include "script/script_manager.h"

#include "script_fixture.h"

#include "model/routines.h"
#include "model/sqlserver/sql_schema_versions.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

struct TColumnCase {
  const char* Name;
  TColSpec Source;
  TColSpec Target;
  bool Changed;
  const char* Alert; // the alert text, empty for none
};

TEST(ScriptManager, ColumnNeedsAlter) {
  const TColumnCase cases[] = {
      {"varchar to int", {"c", "varchar", 10}, {"c", "int", 4}, true,
       "The target column dbo.T.c data type change to varchar may cause loss of data in your "
       "table"},
      {"int to nvarchar", {"c", "int", 4}, {"c", "nvarchar", 4}, true,
       "The target column dbo.T.c data type change to int may not script especially if data "
       "exists in the table"},
      {"datetime2 to varchar", {"c", "datetime2", 8}, {"c", "varchar", 8}, true,
       "The target column dbo.T.c data type change to datetime2 may not script especially if "
       "data exists in the table"},
      {"datetime2 to int", {"c", "datetime2", 4}, {"c", "int", 4}, true,
       "The target column dbo.T.c data type change to datetime2 may cause loss of data in your "
       "table"},
      {"cursor to int", {"c", "cursor", 4}, {"c", "int", 4}, true,
       "The target column dbo.T.c data type change to cursor may cause loss of data in your "
       "table"},
      {"nvarchar 50 to 100", {"c", "nvarchar", 50}, {"c", "nvarchar", 100}, true,
       "The target column dbo.T.c data size change to 50 may cause truncation of data in your "
       "table"},
      // max is unbounded: growing to max truncates nothing; shrinking from max to 100 does.
      {"nvarchar max to 100", {"c", "nvarchar", -1}, {"c", "nvarchar", 100}, true, ""},
      {"nvarchar 100 to max", {"c", "nvarchar", 100}, {"c", "nvarchar", -1}, true,
       "The target column dbo.T.c data size change to 100 may cause truncation of data in your "
       "table"},
      {"equal", {"c", "int", 4}, {"c", "int", 4}, false, ""},
  };
  for (const TColumnCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBaseSchema schema;
    TBaseTable* source = AddTable(schema, "dbo", "T", {c.Source});
    TBaseTable* target = AddTable(schema, "dbo", "T", {c.Target});
    TAlertList alerts;
    TScriptManager manager(&schema, &schema, nullptr, false);
    manager.SetAlerts(&alerts);
    EXPECT_EQ(manager.ColumnNeedsAlter(*Col(*source, 0), *Col(*target, 0)), c.Changed);
    if (std::string(c.Alert).empty()) {
      EXPECT_EQ(alerts.Count(), 0);
    } else {
      ASSERT_EQ(alerts.Count(), 1);
      EXPECT_EQ(alerts.Items(0)->Msg, c.Alert);
    }
  }
}

TEST(ScriptManager, AssignAllScriptsKeepsTextWhileOverrideClear) {
  TBaseSchema schema;
  TScriptManager manager(&schema, nullptr, nullptr, false);
  manager.Script().Add("kept");
  TBaseScript writer{&schema, nullptr, nullptr, nullptr, &manager};
  writer.AddStr("new");
  writer.AddStr("post", TEOC::teNone, TToStringList::ttPost);
  manager.OverrideClear = true;
  manager.AssignAllScripts(&writer, true);
  EXPECT_EQ(manager.Script().ToVector(), (std::vector<std::string>{"kept", "new"}));
  EXPECT_EQ(manager.PostScript().Count(), 1);
  manager.OverrideClear = false;
  manager.AssignAllScripts(&writer, true);
  EXPECT_EQ(manager.Script().ToVector(), (std::vector<std::string>{"new"}));
}

TEST(ScriptManager, OptionsAndDisplayDispatch) {
  TBaseSchema schema;
  TScriptManager manager(&schema, nullptr, nullptr, false);
  EXPECT_THROW(manager.SetOptions(nullptr), std::logic_error);
  TBaseTable* table = AddTable(schema, "dbo", "T", {{"c", "bigint"}});
  EXPECT_EQ(manager.Describe(table, TDescription::tdDropTable), "");
  EXPECT_EQ(manager.Describe(nullptr, TDescription::tdTable), "");
  EXPECT_EQ(manager.Describe(Col(*table, 0), TDescription::tdDataType), "bigint");
  EXPECT_EQ(manager.Describe(table, TDescription::tdDataType), "Unknown Data Type");
}

// A script is written for the target's level; a manager without a target, or told to detect
// the source, writes for the source's.
TEST(ScriptManager, ScriptLevelFollowsTheTargetUnlessTheSourceIsDetected) {
  TSQL2016Schema source;
  TSQL2008Schema target;
  EXPECT_EQ(TScriptManager(&source, &target, nullptr, false).GenScriptAs, 2008);
  EXPECT_EQ(TScriptManager(&source, &target, nullptr, true).GenScriptAs, 2016);
  EXPECT_EQ(TScriptManager(&source, nullptr, nullptr, false).GenScriptAs, 2016);
}

TEST(ScriptManager, BuildsOnlyTheSortersTheSchemasLack) {
  TBaseSchema source, target;
  source.SetCreateDependSorter(
      std::make_unique<TDependSorter2>(nullptr, nullptr, nullptr, TLoadType::ltSQLServer));
  TScriptManager manager(&source, &target, nullptr, false);
  EXPECT_EQ(manager.DependSortCreate(), source.CreateDependSorter());
  ASSERT_NE(manager.DependSortDrop(), nullptr);
  EXPECT_EQ(target.DropDependSorter(), nullptr); // built by the manager, freed with it
}

// Every definition below the schema gets the text this manager would script: in place of the
// loaded text, or beside it (the mapped definition) when the loaded text must stay.
TEST(ScriptManager, FillDefinitionsReachesTheDefinitionsOfTheSchemasLists) {
  struct TNamingManager : TScriptManager {
    using TScriptManager::TScriptManager;
    std::string Describe(TBasicObject* Object) override {
      return "CREATE " + Object->DisplayName();
    }
  };
  for (const bool use_mapped : {false, true}) {
    SCOPED_TRACE(use_mapped ? "mapped definition" : "definition");
    TBaseSchema schema;
    auto* view = AddTo<TBaseView>(schema.Views(), "dbo", "V");
    auto* procedure = AddTo<TStoredProcedure>(schema.Procedures(), "sales", "P");
    for (TBaseDefinition* definition : std::initializer_list<TBaseDefinition*>{view, procedure})
      definition->SetDefinition("as loaded");
    TNamingManager manager(&schema, nullptr, nullptr, false);
    manager.FillDefinitions(&schema, use_mapped);
    for (TBaseDefinition* definition : std::initializer_list<TBaseDefinition*>{view, procedure}) {
      const std::string made = "CREATE " + definition->DisplayName();
      EXPECT_EQ(definition->Definition(), use_mapped ? "as loaded" : made);
      EXPECT_EQ(definition->MappedDef, use_mapped ? made : "");
    }
  }
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

/// A dialect whose running-transaction texts are single words, counting as a real one does.
struct TFramingManager : TScriptManager {
  explicit TFramingManager(TSchema* Schema) : TScriptManager(Schema, nullptr, nullptr, false) {
    // The accumulators an assembly run opens.
    for (auto* list : {&APreTransScript, &APreScript, &APostScript, &APostTransScript})
      *list = std::make_unique<TStringList>();
  }
  std::string Describe_Top_Running_Trans(bool ChangeState) override {
    if (ChangeState)
      ++FTransactionCount;
    return "TOP";
  }
  std::string Describe_Bot_Running_Trans(bool ChangeState) override {
    if (ChangeState && FTransactionCount > 0) {
      --FTransactionCount;
      ++FTotalTrans;
    }
    return "BOT";
  }
  std::string Describe_Pause_Running_Trans(bool) override { return "PAUSE"; }
  std::vector<std::string> Main() const { return AScript->ToVector(); }
  std::vector<std::string> Pre() const { return APreScript->ToVector(); }
  std::vector<std::string> PostTrans() const { return APostTransScript->ToVector(); }
};

// Each section of a step's text goes into the script inside the dialect's running transaction; a step that
// must run outside one pauses it instead; the post-transaction section closes an open one
// first; in single-script mode the text goes in as it is. The sections are empty afterwards
// and stay protected until the next step begins.
TEST(ScriptManager, EachStepIsFramedByTheRunningTransaction) {
  using V = std::vector<std::string>;
  TBaseSchema schema;
  TFramingManager m(&schema);
  m.Script().Add("step 1");
  m.PreScript().Add("before 1");
  m.DoTrans();
  EXPECT_EQ(m.Pre(), (V{"TOP", "before 1", "BOT"}));
  EXPECT_EQ(m.Main(), (V{"TOP", "step 1", "BOT"}));
  EXPECT_TRUE(m.Script().Empty());
  EXPECT_TRUE(m.OverrideClear);
  m.ClearAllScripts(); // protected: nothing happens
  m.OverrideClear = false;

  m.StopTransaction = true;
  m.Script().Add("step 2");
  m.DoTrans();
  EXPECT_EQ(m.Main(), (V{"TOP", "step 1", "BOT", "PAUSE", "step 2"}));
  EXPECT_EQ(m.HasStoppedTrans, 1);
  m.StopTransaction = false;
  m.OverrideClear = false;

  m.FTransactionCount = 1; // a transaction left open
  m.PostTransScript().Add("after all");
  m.DoTrans();
  EXPECT_EQ(m.PostTrans(), (V{"BOT", "after all"}));
  m.OverrideClear = false;

  m.SingleScriptMode = true;
  m.Script().Add("step 3");
  m.DoTrans();
  EXPECT_EQ(m.Main(), (V{"TOP", "step 1", "BOT", "PAUSE", "step 2", "step 3"}));
}

} // namespace
} // namespace orv::test
