// Table rebuilds: registration and the column mapping that decides where data comes from.

#include "script/make_script_engine.h"

#include "script_fixture.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Member order matters: the dialect scope is built first and destroyed last, so the registry holds
// the test classes for as long as the project and engine exist. The engine goes first, since it is
// given pointers to the preferences and project in P.
struct TRebuildFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  std::unique_ptr<TTestEngine> E;
  // Besides running before each test, this is called again by a test that wants a fresh engine. It
  // replaces E, so hooks set on the old engine are lost and must be set after the call.
  void SetUp() override {
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
  }
  // Makes every pair of columns transferable and convertible. The conversion is written to the
  // source column but names the target column, so a test can read from TargetName which column
  // feeds the data: "CAST(Name)" on FullName means that Name supplies it.
  void AcceptAll() {
    E->CanTransfer = [](TColumn&, TColumn&) { return true; };
    E->Cast = [](TColumn& s, TColumn& t) {
      s.TargetName = "CAST(" + t.ColName + ")";
      return true;
    };
  }
  // Flattens the alerts to "header: message" in list order, so one comparison checks their texts,
  // number and order together.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (int i = 0; i < E->Alerts()->Count(); ++i)
      texts.push_back(E->Alerts()->Items(i)->Header + ": " + E->Alerts()->Items(i)->Msg);
    return texts;
  }
};

// Email and Phone are both new and NOT NULL, so no target column can supply them and the Default
// hook has to.
TEST_F(TRebuildFixture, NewNotNullColumnGetsADefaultOnce) {
  AcceptAll();
  E->Default = [](TColumn& c) {
    c.TargetName = "''";
    return true;
  };
  TBaseTable* s = AddTable(*P.Source, "dbo", "T",
                           {{"Id"}, {"Name", "varchar", 20}, {"Email", "varchar", 50, false},
                            {"Phone", "varchar", 20, false}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name", "varchar", 20}});
  E->MapRecreateTable(s, t);
  EXPECT_TRUE(Col(*s, 0)->Keep);
  EXPECT_EQ(Col(*s, 1)->TargetName, "CAST(Name)");
  EXPECT_TRUE(Col(*s, 2)->Keep);
  EXPECT_EQ(Col(*s, 2)->TargetName, "''");
  // Both columns need a default, yet one alert is expected for the whole table. A second one would
  // make the lists differ.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "No default value: Recreating dbo.T, one or more columns is NOT NULL "
                          "with no default value. To assist with scripting a default value has "
                          "been created."}));
}

// A column of the same name whose data the engine cannot carry, or can carry but not convert,
// receives none, and the user is told which; nullable, it then stays out of the copy.
TEST_F(TRebuildFixture, ColumnsWhoseDataCannotCrossAreToldAndLeftEmpty) {
  // CanTransfer is the answer of the first hook, while Cast refuses in both cases. This separates
  // a type that cannot cross from one that may cross but has no conversion.
  struct TCase {
    const char* Name;
    bool CanTransfer;
    std::string Alert;
    bool DropAlert;
  };
  const TCase cases[] = {
      {"type does not match", false,
       "Change of type: Recreating dbo.T, \"Total\" data type does not match aligned target "
       "column type or size and target data cannot be transferred.",
       false},
      {"no conversion", true,
       "Change of Name: Recreating dbo.T will truncate data for column \"Total\". Data cannot "
       "be transferred from target.",
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new engine for each case starts with no alerts, and the hooks below are then set on that
    // engine.
    SetUp();
    E->CanTransfer = [&](TColumn&, TColumn&) { return c.CanTransfer; };
    E->Cast = [](TColumn&, TColumn&) { return false; };
    TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Total", "varchar", 10}});
    TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Total", "int", 4}});
    E->MapRecreateTable(s, t);
    EXPECT_FALSE(Col(*s, 0)->Keep);
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.Alert});
    // An assertion that stops the test here, so that Items(0) is not read from an empty list.
    ASSERT_EQ(E->Alerts()->Count(), 1);
    EXPECT_EQ(E->Alerts()->Items(0)->AlertType, TErrorState::esBad);
    // The two refusals are flagged differently: a type mismatch is not marked as a drop, while a
    // failed conversion, whose message speaks of truncated data, is.
    EXPECT_EQ(E->Alerts()->Items(0)->IsDrop, c.DropAlert);
    // Empties both schemas so that the next case can add dbo.T again. The pointers s and t must
    // not be used after this.
    P.Source->Tables().Clear();
    P.Target->Tables().Clear();
  }
}

// With the option on, the matching column is copied under its quoted name and the Cast hook's text
// is not used, although AcceptAll supplies one. Email has no counterpart and may be null, so it is
// left out with no alert.
TEST_F(TRebuildFixture, ForceRecreateAllColumnsCopiesByQuotedName) {
  AcceptAll();
  P.Script().ForceRecreateAllColumns = true;
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"Name"}, {"Email"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name"}});
  E->MapRecreateTable(s, t);
  EXPECT_EQ(Col(*s, 1)->TargetName, "\"Name\"");
  EXPECT_FALSE(Col(*s, 2)->Keep); // nullable, no data
  EXPECT_TRUE(Alerts().empty());
}

// A column that took the place of another at the same position takes its data, and the user is
// told which column fed which; at another position (a target with a gap in its column numbers)
// nothing crosses and the old column's loss is told.
TEST_F(TRebuildFixture, DifferentNameAtOnePositionCarriesDataWithAnAlert) {
  struct TCase {
    const char* Name;
    int TargetPos;
    bool Keep;
    std::vector<std::string> Alerts;
  };
  const TCase cases[] = {
      {"same position", 2, true,
       {"Change of name: Recreating dbo.T, importing data from target column \"Name\" with "
        "different name to source \"FullName\""}},
      {"another position", 3, false,
       {"Change of Name: Recreating dbo.T, DROPPING COLUMN \"Name\" and data may be lost."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both cases run on one engine, and each compares the complete alert list, so the list has to
    // be renewed for each pass.
    E->CreateAlerts();
    AcceptAll();
    TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"FullName"}});
    TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name"}});
    // Positions are set by hand to control the match: 2 against 2 pairs FullName with Name, while
    // 2 against 3 leaves them apart.
    Col(*s, 1)->ColPos = 2;
    Col(*t, 1)->ColPos = c.TargetPos;
    E->MapRecreateTable(s, t);
    EXPECT_EQ(Col(*s, 1)->Keep, c.Keep);
    if (c.Keep) {
      EXPECT_EQ(Col(*s, 1)->TargetName, "CAST(Name)");
      EXPECT_EQ(E->Alerts()->Items(0)->AlertType, TErrorState::esBad);
    }
    EXPECT_EQ(Alerts(), c.Alerts);
  }
}

TEST_F(TRebuildFixture, AcceptedRenameCarriesData) {
  AcceptAll();
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"FullName"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name"}});
  // The recorded earlier name links FullName to Name. The two also stand in the same place, which
  // by itself would carry the data with an alert, so the empty alert list shows that the rename is
  // what decided.
  Col(*s, 1)->SetReverseName("Name");
  E->MapRecreateTable(s, t);
  EXPECT_TRUE(Col(*s, 1)->Keep);
  EXPECT_EQ(Col(*s, 1)->TargetName, "CAST(Name)");
  EXPECT_TRUE(Alerts().empty());
}

// Both names stand second in their tables, yet the alert is a warning about a similar name and not
// the graver one about a different name. Similarity therefore takes precedence over position.
TEST_F(TRebuildFixture, SimilarNamesCarryDataWithAWarning) {
  AcceptAll();
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"CustomerNo"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"CustomerNum"}});
  E->MapRecreateTable(s, t);
  EXPECT_TRUE(Col(*s, 1)->Keep);
  ASSERT_EQ(E->Alerts()->Count(), 1);
  EXPECT_EQ(E->Alerts()->Items(0)->AlertType, TErrorState::esWarning);
  EXPECT_EQ(E->Alerts()->Items(0)->Msg,
            "Recreating dbo.T, importing data from target column \"CustomerNum\" with similar name "
            "to source \"CustomerNo\"");
}

// Even with hooks that accept everything, Stamp takes no data from Old: the alert reports Old as
// dropped, not as imported. Calc exists in the target alone too, but its loss brings no alert.
TEST_F(TRebuildFixture, TargetOnlyColumnsAndTimestamps) {
  AcceptAll();
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"Stamp", "timestamp", 8}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T",
                           {{"Id"}, {"Old"}, {"Calc", "int", 4, true, "", true}});
  E->MapRecreateTable(s, t);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "Change of Name: Recreating dbo.T, DROPPING original Timestamp column "
                          "\"Old\" and data may be lost."}));
}

// Runs the engine class without the test overrides. Both columns have a counterpart of the same
// name and still receive nothing, which gives one alert for each.
TEST_F(TRebuildFixture, BaseHooksTransferNothing) {
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"Name"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name"}});
  TMakeScriptEngine base(&P.Preferences);
  base.SetProject(P.Project.get());
  // The base engine gets its manager and alert list by hand here, work that
  // TTestEngine::SetProject does for the other tests.
  base.SetScripter(std::make_unique<TTestManager>(P.Source, P.Target, nullptr, false));
  base.CreateAlerts();
  base.MapRecreateTable(s, t);
  EXPECT_FALSE(Col(*s, 0)->Keep);
  EXPECT_FALSE(Col(*s, 1)->Keep);
  ASSERT_EQ(base.Alerts()->Count(), 2);
  EXPECT_EQ(base.Alerts()->Items(0)->Header, "Change of type");
}

// A target without columns has no data to carry over, so no rebuild step is registered. The same
// result object is then given a target with one column, and that call registers the step.
TEST_F(TRebuildFixture, RebuildRegistersItsStepUnlessTheTargetHasNoColumns) {
  TCompareResult result;
  result.SetSource(AddTable(*P.Source, "dbo", "T", {{"Id"}}));
  result.SetTarget(AddTable(*P.Target, "dbo", "Empty", {}));
  E->ScriptReCreateTable(result, TDescription::tdRecreateTable);
  EXPECT_EQ(E->DependentList().Count(), 0);
  result.SetTarget(AddTable(*P.Target, "dbo", "T", {{"Id"}}));
  E->ScriptReCreateTable(result, TDescription::tdRecreateTable);
  ASSERT_EQ(E->DependentList().Count(), 1);
  EXPECT_EQ(E->DependentList().As<TDependItem>(0)->CreateAction, TDescription::tdRecreateTable);
  // The first alert already names dbo.T, so the earlier call with the empty target left none
  // behind.
  EXPECT_EQ(E->Alerts()->Items(0)->Msg,
            "The Target Table dbo.T will be recreated and any data is copied to the new table");
}

// Codes are padded with zeros to the requested length: CustomerNo gives C, 2, 3, 5, 6, 5 and four
// zeros. In Ashcraft the s and c share code 2 and count once although an h stands between them,
// hence A261. In Tymczak c and z merge, but the k after the vowel counts again, hence T522.
TEST(Soundex, Codes) {
  const std::tuple<const char*, std::size_t, const char*> cases[] = {
      {"CustomerNo", 10, "C235650000"}, {"CustomerNu", 10, "C235650000"},
      {"Robert", 4, "R163"},            {"Ashcraft", 4, "A261"},
      {"Tymczak", 4, "T522"},           {"", 0, ""},
  };
  for (const auto& [text, length, code] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TMakeScriptEngine::Soundex(text, length), code);
  }
  // CustomerNu in the table above is the first ten letters of CustomerNum. An empty name counts as
  // similar to "Name", so a true result does not prove that both names are present.
  EXPECT_TRUE(TMakeScriptEngine::NamesSoundSimilar("CustomerNo", "CustomerNum"));
  EXPECT_FALSE(TMakeScriptEngine::NamesSoundSimilar("FullName", "Name"));
  EXPECT_TRUE(TMakeScriptEngine::NamesSoundSimilar("", "Name"));
}

} // namespace
} // namespace orv::test
