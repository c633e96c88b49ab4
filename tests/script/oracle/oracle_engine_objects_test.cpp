// Changed Oracle objects other than tables: triggers, materialized views, code, object types
// with the columns that use them, users and tablespaces, and handlers whose fault becomes an
// alert instead of half a change.

#include "oracle_engine_fixture.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::test {
namespace {

using S = TObjectStatus;
using K = TObjectType;

template <class T> std::unique_ptr<T> Object(const std::string& Name, const char* Owner = "HR") {
  auto object = std::make_unique<T>();
  object->SetName(Name);
  object->SetOwner(Owner);
  return object;
}

TEST(OracleEngineObjects, DatabaseTriggers) {
  struct TCase {
    const char* Name;
    bool Body;
    std::vector<std::string> Steps;
  };
  const TCase cases[] = {
      {"only disabled", false, {"create tdDisableTrigger HR.AUDIT_DDL"}},
      {"disabled and changed", true,
       {"drop tdDropTrigger HR.AUDIT_DDL", "create tdCreateTrigger HR.AUDIT_DDL"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraPair p;
    auto source = Object<TOracleTrigger>("AUDIT_DDL");
    auto target = Object<TOracleTrigger>("AUDIT_DDL");
    source->Enabled = false;
    auto result = OraResult(source.get(), target.get(), S::osModified);
    result->DefinitionModified = c.Body;
    MarkChangedList(*result, c.Body ? "Enabled,Definition," : "Enabled,");
    p.Bound().ScriptModifiedTrigger(*result);
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

TEST(OracleEngineObjects, GeneralRule) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TBaseObject>()> Make;
    const char* Fields;
    bool WithSubResults;
    std::vector<std::string> Steps;
  };
  const TCase cases[] = {
      {"materialized view: one alter at its first changed sub-result",
       [] { return std::unique_ptr<TBaseObject>(Object<TOracleMaterializedView>("MV")); }, "",
       true, {"create tdAlterDefObject HR.MV"}},
      {"procedure with only AnsiNulls",
       [] { return std::unique_ptr<TBaseObject>(Object<TOracleStoredProcedure>("P")); },
       "AnsiNulls,", false, {"create tdAlterDefObject HR.P"}},
      {"view whose fields changed",
       [] { return std::unique_ptr<TBaseObject>(Object<TOracleView>("V")); }, "Definition,",
       false, {"create tdAlterDefObject HR.V"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraPair p;
    std::unique_ptr<TBaseObject> source = c.Make();
    std::unique_ptr<TBaseObject> target = c.Make();
    auto result = OraResult(source.get(), target.get(), S::osModified);
    MarkChangedList(*result, c.Fields);
    std::vector<std::unique_ptr<TOracleIndex>> keep;
    if (c.WithSubResults) {
      TCompareResultGroup& group = OraGroup(*result, "Indexes");
      for (int i = 0; i < 2; ++i) {
        keep.push_back(std::make_unique<TOracleIndex>());
        keep.push_back(std::make_unique<TOracleIndex>());
        OraSub(group, keep[keep.size() - 2].get(), keep.back().get(), S::osModified);
      }
    }
    EXPECT_TRUE(p.Bound().ScriptModifiedObject(*result, false));
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

struct TTypePair {
  TOraPair P;
  std::unique_ptr<TOracleUDT> Source = Object<TOracleUDT>("ADDRESS_T");
  std::unique_ptr<TOracleUDT> Target = Object<TOracleUDT>("ADDRESS_T");
  TOracleTable& SourceTable = OraTable(*P.Source, "LOCATIONS");
  TOracleTable& TargetTable = OraTable(*P.Target, "LOCATIONS");
  TTypePair() {
    OraColumn(SourceTable, "ADDR", "ADDRESS_T").UDT = Source.get();
    OraColumn(TargetTable, "ADDR", "ADDRESS_T").UDT = Target.get();
  }
};

TEST(OracleEngineObjects, ARecreatedTypeTakesItsColumnsDownAndUp) {
  struct TCase {
    const char* Name;
    const char* SourceName;
    const char* Fields;
    bool ReCreated;
  };
  const TCase cases[] = {
      {"renamed", "ADDRESS2_T", "", true},
      {"type body among other fields", "ADDRESS_T", "SuperName,TypeBody,", true},
      {"only a grant", "ADDRESS_T", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTypePair t;
    t.Source->SetName(c.SourceName);
    auto result = OraResult(t.Source.get(), t.Target.get(), S::osModified);
    MarkChangedList(*result, c.Fields);
    t.P.Bound().ScriptModifiedUDT(*result, false);
    const std::vector<std::string> steps = t.P.Steps();
    const bool dropped =
        std::find(steps.begin(), steps.end(), "drop tdDropUDT HR.ADDRESS_T") != steps.end();
    EXPECT_EQ(dropped, c.ReCreated);
    if (c.ReCreated) {
      EXPECT_TRUE(std::find(steps.begin(), steps.end(),
                            "drop tdAlterDownUDT create tdAlterUpUDT ADDR") != steps.end());
      EXPECT_EQ(t.P.Protected(),
                std::vector<std::string>{"create tdCreateUDTObject HR." + std::string(c.SourceName)});
    }
  }
}

TEST(OracleEngineObjects, AnAlterOfSomethingThatIsNoTypeEndsTheRun) {
  TOraPair p;
  auto source = Object<TOracleUDT>("T");
  auto target = Object<TOracleTable>("T");
  auto result = OraResult(source.get(), target.get(), S::osModified);
  EXPECT_THROW(p.Bound().ScriptModifiedUDT(*result, false), std::runtime_error);
  // Through the walk the message names the object and the step.
  auto item = std::make_unique<TMakeItem>();
  item->ObjectKind = K::otUDT;
  item->Status = S::osModified;
  item->CompareResult = result.get();
  p.Bound().MakeList().push_back(std::move(item));
  TStringList master;
  try {
    p.Bound().CoreGenerateScript(master);
    ADD_FAILURE() << "the walk went on";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Scripting the change of HR.T (otUDT): Cannot have null "
                                         "UDTs for alter script");
  }
}

TEST(OracleEngineObjects, AChangedUserIsAlteredNotCreatedAgain) {
  TOraPair p;
  auto source = Object<TOracleUser>("APP_USER", "");
  auto target = Object<TOracleUser>("APP_USER", "");
  source->Profile = "APP_PROFILE";
  source->Status = TUserStatus::usLocked;
  source->DefaultSchema = "USERS";
  target->DefaultSchema = "USERS";
  source->Password = "S:0123456789ABCDEF";
  target->Password = "S:FEDCBA9876543210";
  auto result = OraResult(source.get(), target.get(), S::osModified);
  MarkChangedList(*result, "Profile,Status,");
  auto item = std::make_unique<TMakeItem>();
  item->ObjectKind = K::otUser;
  item->Status = S::osModified;
  item->CompareResult = result.get();
  p.Bound().MakeList().push_back(std::move(item));
  p.Engine->GenerateScript();
  const std::string text = p.Engine->ScriptText();
  EXPECT_NE(text.find("ALTER USER"), std::string::npos) << text;
  EXPECT_NE(text.find("PROFILE"), std::string::npos) << text;
  EXPECT_NE(text.find("ACCOUNT LOCK"), std::string::npos) << text;
  EXPECT_EQ(text.find("CREATE USER"), std::string::npos) << text;
  // No password: hashes were not asked for.
  EXPECT_EQ(text.find("IDENTIFIED"), std::string::npos) << text;
  EXPECT_EQ(text.find("TABLESPACE"), std::string::npos) << text;
}

TEST(OracleEngineObjects, AUserWhoseGrantsChangedIsReGranted) {
  TOraPair p;
  auto source = Object<TOracleUser>("APP_USER", "");
  auto target = Object<TOracleUser>("APP_USER", "");
  for (const char* privilege : {"CREATE SESSION", "CREATE TABLE"}) {
    auto grant = std::make_unique<TOraclePermission>();
    grant->Name = privilege;
    target->Permissions().Add(std::move(grant));
  }
  auto result = OraResult(source.get(), target.get(), S::osModified);
  result->SubPropertyModified = true;
  p.Bound().ScriptModifiedUser(*result);
  const std::vector<std::string> steps = p.Steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps.back(), "create tdCreatePerms APP_USER");
}

TEST(OracleEngineObjects, ATablespaceThatIsNoCatalogIsReportedNotSkipped) {
  TOraPair p;
  auto source = Object<TOracleUser>("USERS", "");
  auto target = Object<TOracleCatalog>("USERS", "");
  auto result = OraResult(source.get(), target.get(), S::osModified);
  p.Bound().ScriptModifiedCatalog(*result);
  EXPECT_TRUE(p.Steps().empty());
  EXPECT_TRUE(p.HasAlert(TErrorState::esBad, "USERS could not be scripted"));
  EXPECT_TRUE(p.HasAlert(TErrorState::esBad, "Catalog expected"));
}

/// Fails on the third table lookup, after the first column's drop was registered.
struct TFailingEngine : TOracle_MakeScriptEngine {
  using TOracle_MakeScriptEngine::TOracle_MakeScriptEngine;
  int Calls = 0;
  TBaseObject* LocateSrcTable(TBaseObject* Table) override {
    if (++Calls == 3)
      throw std::runtime_error("lookup failed");
    return TOracle_MakeScriptEngine::LocateSrcTable(Table);
  }
};

TEST(OracleEngineObjects, AFaultTakesBackTheDropsItsHandlerRegistered) {
  TTypePair t;
  OraColumn(t.TargetTable, "HOME", "ADDRESS_T").UDT = t.Target.get();
  {
    // Without the fault both columns are taken down.
    TOraPair& p = t.P;
    auto plain = OraResult(nullptr, t.Target.get(), S::osAdded);
    p.Bound().ScriptDroppedUDT(*plain);
    EXPECT_EQ(p.Steps().size(), 2u);
  }
  t.P.Engine = std::make_unique<TFailingEngine>(nullptr);
  t.P.Engine->SetProject(t.P.Project.get());
  t.P.Engine->CreateAlerts();
  auto result = OraResult(nullptr, t.Target.get(), S::osAdded);
  t.P.Engine->ScriptDroppedUDT(*result);
  EXPECT_TRUE(t.P.Steps().empty());
  EXPECT_TRUE(t.P.HasAlert(TErrorState::esBad, "HR.ADDRESS_T could not be scripted"));
}

} // namespace
} // namespace orv::test
