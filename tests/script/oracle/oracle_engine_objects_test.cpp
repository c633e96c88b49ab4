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

// Builds small source and target Oracle objects in memory, joins them in a compare result and
// hands that to one handler of the script engine. The handler registers steps, which the tests
// read back as strings of phase, action and object name, such as "drop tdDropUDT HR.ADDRESS_T".
// Two tests put the result in the make list instead and let the engine walk it. A result carries
// raw pointers, so the owning locals have to outlive the engine calls. osAdded means that an
// object exists in the target alone and osDeleted that it exists in the source alone.
template <class T> std::unique_ptr<T> Object(const std::string& Name, const char* Owner = "HR") {
  auto object = std::make_unique<T>();
  object->SetName(Name);
  object->SetOwner(Owner);
  return object;
}

TEST(OracleEngineObjects, DatabaseTriggers) {
  struct TCase {
    const char* Name;
    // Says whether the trigger's definition changed too: it sets DefinitionModified and decides if
    // "Definition," joins the changed list.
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
    // Only the source is disabled, and the target has to follow it. With the definition unchanged
    // one tdDisableTrigger step does that; with a changed one the trigger is dropped and created.
    source->Enabled = false;
    auto result = OraResult(source.get(), target.get(), S::osModified);
    result->DefinitionModified = c.Body;
    MarkChangedList(*result, c.Body ? "Enabled,Definition," : "Enabled,");
    p.Bound().ScriptModifiedTrigger(*result);
    // Comparing the whole list also proves that the second case gets no separate disable step
    // beside its drop and create.
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

TEST(OracleEngineObjects, GeneralRule) {
  struct TCase {
    const char* Name;
    // A factory, because each case needs two separate objects, and a braced list of cases could
    // not hold a unique_ptr, which cannot be copied.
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
    // Owns the indexes behind the raw pointers in the group, so it is declared outside the if and
    // lives until the handler has run. Growth of the vector moves the unique_ptrs, not the
    // indexes, so pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<TOracleIndex>> keep;
    if (c.WithSubResults) {
      TCompareResultGroup& group = OraGroup(*result, "Indexes");
      for (int i = 0; i < 2; ++i) {
        keep.push_back(std::make_unique<TOracleIndex>());
        keep.push_back(std::make_unique<TOracleIndex>());
        // The last two entries form the pair: entries 0 and 1 on the first pass, 2 and 3 on the
        // second. Two changed sub-results must still give a single tdAlterDefObject step.
        OraSub(group, keep[keep.size() - 2].get(), keep.back().get(), S::osModified);
      }
    }
    EXPECT_TRUE(p.Bound().ScriptModifiedObject(*result, false));
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

struct TTypePair {
  // Declared first because members are initialised in declaration order, and the table references
  // below are made from P.Source and P.Target.
  TOraPair P;
  std::unique_ptr<TOracleUDT> Source = Object<TOracleUDT>("ADDRESS_T");
  std::unique_ptr<TOracleUDT> Target = Object<TOracleUDT>("ADDRESS_T");
  TOracleTable& SourceTable = OraTable(*P.Source, "LOCATIONS");
  TOracleTable& TargetTable = OraTable(*P.Target, "LOCATIONS");
  TTypePair() {
    // Each side's column points to the type object of its own side, which is the link from a type
    // to the columns that use it.
    OraColumn(SourceTable, "ADDR", "ADDRESS_T").UDT = Source.get();
    OraColumn(TargetTable, "ADDR", "ADDRESS_T").UDT = Target.get();
  }
};

TEST(OracleEngineObjects, ARecreatedTypeTakesItsColumnsDownAndUp) {
  struct TCase {
    const char* Name;
    const char* SourceName;
    const char* Fields;
    // True when the type must be dropped and made again: after a rename even with an empty changed
    // list, or when TypeBody stands anywhere in that list.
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
    // Only the source is renamed. In the first case the drop therefore names ADDRESS_T, the name
    // the target knows, and the create names ADDRESS2_T.
    t.Source->SetName(c.SourceName);
    auto result = OraResult(t.Source.get(), t.Target.get(), S::osModified);
    MarkChangedList(*result, c.Fields);
    t.P.Bound().ScriptModifiedUDT(*result, false);
    const std::vector<std::string> steps = t.P.Steps();
    const bool dropped =
        std::find(steps.begin(), steps.end(), "drop tdDropUDT HR.ADDRESS_T") != steps.end();
    EXPECT_EQ(dropped, c.ReCreated);
    if (c.ReCreated) {
      // One step carries both halves: the column is taken down in the drop phase and brought back
      // in the create phase, around the type's own drop and create.
      EXPECT_TRUE(std::find(steps.begin(), steps.end(),
                            "drop tdAlterDownUDT create tdAlterUpUDT ADDR") != steps.end());
      // The type's create is expected in the Protected() list, not among the ordinary steps, and
      // it must be the sole entry there.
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
  // The kind selects the type handler although the target is a table, so the walk meets the same
  // mismatch as the direct call above.
  item->ObjectKind = K::otUDT;
  item->Status = S::osModified;
  item->CompareResult = result.get();
  p.Bound().MakeList().push_back(std::move(item));
  TStringList master;
  try {
    p.Bound().CoreGenerateScript(master);
    // Reached only if nothing was thrown; without it a walk that swallowed the fault would pass
    // unnoticed.
    ADD_FAILURE() << "the walk went on";
  } catch (const std::runtime_error& error) {
    // The walk puts the object and its kind in front of the handler's own message, and the whole
    // text is compared, so changing either part breaks this test.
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
  // The same tablespace on both sides, which is why the script must not mention TABLESPACE at all.
  source->DefaultSchema = "USERS";
  target->DefaultSchema = "USERS";
  // The hashes differ on purpose, yet the changed list below names only Profile and Status, and no
  // IDENTIFIED clause may appear.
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
  // The grants are given to the target alone; the source user has none.
  for (const char* privilege : {"CREATE SESSION", "CREATE TABLE"}) {
    auto grant = std::make_unique<TOraclePermission>();
    grant->Name = privilege;
    target->Permissions().Add(std::move(grant));
  }
  auto result = OraResult(source.get(), target.get(), S::osModified);
  // Marks a change in the user's parts only; the definition flag is not set here.
  result->SubPropertyModified = true;
  p.Bound().ScriptModifiedUser(*result);
  const std::vector<std::string> steps = p.Steps();
  // An ASSERT, because back() on an empty vector is undefined and the test has to stop before it.
  // The re-grant must be last, behind the two other steps.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps.back(), "create tdCreatePerms APP_USER");
}

TEST(OracleEngineObjects, ATablespaceThatIsNoCatalogIsReportedNotSkipped) {
  TOraPair p;
  // A user stands where the handler expects a catalog. Unlike ScriptModifiedUDT, which throws on a
  // wrong type, this handler turns the fault into alerts naming the object and the reason, and
  // registers no step.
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
  // Counts the lookups of one engine. It is raised before the test, so calls 1 and 2 reach the
  // base class, call 3 throws, and later calls would pass again.
  int Calls = 0;
  TBaseObject* LocateSrcTable(TBaseObject* Table) override {
    if (++Calls == 3)
      throw std::runtime_error("lookup failed");
    return TOracle_MakeScriptEngine::LocateSrcTable(Table);
  }
};

TEST(OracleEngineObjects, AFaultTakesBackTheDropsItsHandlerRegistered) {
  TTypePair t;
  // A second column of the type, so that one drop is already registered when the lookup for the
  // next one fails.
  OraColumn(t.TargetTable, "HOME", "ADDRESS_T").UDT = t.Target.get();
  {
    // Without the fault both columns are taken down.
    TOraPair& p = t.P;
    auto plain = OraResult(nullptr, t.Target.get(), S::osAdded);
    p.Bound().ScriptDroppedUDT(*plain);
    // The baseline: two columns, two steps. It shows that the empty list further down comes from
    // taking steps back, not from having nothing to do.
    EXPECT_EQ(p.Steps().size(), 2u);
  }
  // A new engine starts with a fresh lookup count and none of the baseline's steps. It must get
  // its project and alerts by hand before the handler runs.
  t.P.Engine = std::make_unique<TFailingEngine>(nullptr);
  t.P.Engine->SetProject(t.P.Project.get());
  t.P.Engine->CreateAlerts();
  auto result = OraResult(nullptr, t.Target.get(), S::osAdded);
  t.P.Engine->ScriptDroppedUDT(*result);
  // The first column's drop must be gone as well: a half-registered change would take a column
  // down with no matching drop of the type.
  EXPECT_TRUE(t.P.Steps().empty());
  EXPECT_TRUE(t.P.HasAlert(TErrorState::esBad, "HR.ADDRESS_T could not be scripted"));
}

// The sub-results of a changed object, each by its own rule, and what a changed routine or
// schema with nothing but changed sub-properties becomes.
TEST(OracleEngineObjects, SubResultsAndRoutinesOfTheGeneralRule) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TBaseObject>()> Make;
    std::function<std::unique_ptr<TBasicObject>()> MakeSub; // nil: no sub-result
    // Decides which side of the sub-result is null: the source for osAdded, the target for
    // osDeleted, neither for osModified.
    S SubStatus;
    bool SubPropertyModified;
    bool DropAndRecreate;
    std::vector<std::string> Steps;
  };
  const auto view = [] { return std::unique_ptr<TBaseObject>(Object<TOracleView>("V")); };
  const auto package = [] { return std::unique_ptr<TBaseObject>(Object<TOraclePackage>("PK")); };
  const auto function = [] { return std::unique_ptr<TBaseObject>(Object<TOracleUserFunction>("F")); };
  const auto grant = [] {
    auto permission = std::make_unique<TOraclePermission>();
    permission->Name = "SELECT";
    return std::unique_ptr<TBasicObject>(std::move(permission));
  };
  // Under a view, a trigger gets the tdDropViewTrigger and tdCreateViewTrigger actions, not the
  // tdDropTrigger and tdCreateTrigger used for database triggers above.
  const auto trigger = [] { return std::unique_ptr<TBasicObject>(Object<TOracleTrigger>("TR")); };
  const auto column = [] { return std::unique_ptr<TBasicObject>(std::make_unique<TOracleColumn>()); };
  // (A grant has no display name of its own: its step shows only the action.)
  const TCase cases[] = {
      {"grant only in the target is revoked", view, grant, S::osAdded, false, false,
       {"drop tdDropPerm "}},
      {"grant only in the source is given", view, grant, S::osDeleted, false, false,
       {"create tdCreatePerm "}},
      {"changed grant", view, grant, S::osModified, false, false, {"create tdAlterPerm "}},
      {"trigger of a view only in the target", view, trigger, S::osAdded, false, false,
       {"drop tdDropViewTrigger HR.TR"}},
      {"trigger of a view only in the source", view, trigger, S::osDeleted, false, false,
       {"create tdCreateViewTrigger HR.TR"}},
      // A part of a package the target has more of cannot be dropped alone: the package is
      // made again.
      {"package part only in the target", package, column, S::osAdded, false, false,
       {"create tdCreatePackage HR.PK"}},
      {"function with only sub-properties changed", function, nullptr, S::osSame, true, false,
       {"create tdAlterDefObject HR.F"}},
      {"function with only sub-properties changed, drop and recreate", function, nullptr,
       S::osSame, true, true, {"create tdCreateObject HR.F"}},
      {"nothing changed", view, nullptr, S::osSame, false, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraPair p;
    p.Script().DropAndRecreateObjects = c.DropAndRecreate;
    std::unique_ptr<TBaseObject> source = c.Make();
    std::unique_ptr<TBaseObject> target = c.Make();
    auto result = OraResult(source.get(), target.get(), S::osModified);
    result->SubPropertyModified = c.SubPropertyModified;
    // Declared outside the if so that the objects still exist when the handler follows the
    // sub-result's pointers.
    std::unique_ptr<TBasicObject> sub_source, sub_target;
    // A nullptr in the table becomes an empty std::function, which tests false; such a case gets
    // no group at all.
    if (c.MakeSub) {
      sub_source = c.MakeSub();
      sub_target = c.MakeSub();
      OraSub(OraGroup(*result, "Items"), c.SubStatus == S::osAdded ? nullptr : sub_source.get(),
             c.SubStatus == S::osDeleted ? nullptr : sub_target.get(), c.SubStatus);
    }
    p.Bound().ScriptModifiedObject(*result, false);
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

TEST(OracleEngineObjects, AChangedSchemaIsMadeAgainWhenForcedOrAsked) {
  struct TCase {
    const char* Name;
    bool Forced;
    bool DropAndRecreate;
    std::vector<std::string> Steps;
  };
  // The definition is changed in each case. Either the argument or the script option is enough to
  // turn the alter into a create, and no drop step is expected with it.
  const TCase cases[] = {
      {"plain", false, false, {"create tdAlterDefObject APP"}},
      {"forced", true, false, {"create tdCreateObject APP"}},
      {"drop and recreate asked", false, true, {"create tdCreateObject APP"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraPair p;
    p.Script().DropAndRecreateObjects = c.DropAndRecreate;
    // The empty owner keeps the step name plain: "APP", not "HR.APP".
    auto source = Object<TOraDBSchema>("APP", "");
    auto target = Object<TOraDBSchema>("APP", "");
    auto result = OraResult(source.get(), target.get(), S::osModified);
    result->DefinitionModified = true;
    p.Bound().ScriptModifiedSchema(*result, c.Forced);
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

// A type made again takes the routines that use it down: a function comes back from its
// source, a procedure the source lacks does not.
TEST(OracleEngineObjects, ARecreatedTypeTakesTheRoutinesThatUseItDown) {
  TOraPair p;
  auto source = Object<TOracleUDT>("MONEY_T");
  auto target = Object<TOracleUDT>("MONEY_T");
  // Dependency rows link objects by ID: 5 is the type, 11 the function and 12 the procedure, all
  // on the target side.
  target->SetID(5);
  auto function_t = Object<TOracleUserFunction>("PRICE_OF");
  function_t->SetID(11);
  p.Target->Functions().Add(std::move(function_t));
  // The source has PRICE_OF but no REPRICE, and this alone decides which routine is created again
  // after the type.
  p.Source->Functions().Add(Object<TOracleUserFunction>("PRICE_OF"));
  auto procedure_t = Object<TOracleStoredProcedure>("REPRICE");
  procedure_t->SetID(12);
  p.Target->Procedures().Add(std::move(procedure_t));
  for (int32_t referencing : {11, 12}) {
    auto row = std::make_unique<TDependency>();
    // Reads as: the routine with ReferencingID uses the object with ReferencedID. Both rows point
    // to 5, so recreating MONEY_T has to take 11 and 12 down.
    row->ReferencedID = 5;
    row->ReferencingID = referencing;
    p.Target->ComplexDependencyList().Add(std::move(row));
  }
  auto result = OraResult(source.get(), target.get(), S::osModified);
  result->DefinitionModified = true;
  p.Bound().ScriptModifiedUDT(*result, false);
  const std::vector<std::string> steps = p.Steps();
  // Looks for a whole step by equality, wherever it stands; the order of the steps is not tested
  // here.
  const auto has = [&](const std::string& Step) {
    return std::find(steps.begin(), steps.end(), Step) != steps.end();
  };
  EXPECT_TRUE(has("drop tdDropUDT HR.MONEY_T")) << ::testing::PrintToString(steps);
  EXPECT_TRUE(has("drop tdDropDependObject HR.PRICE_OF")) << ::testing::PrintToString(steps);
  EXPECT_TRUE(has("create tdCreateObject HR.PRICE_OF")) << ::testing::PrintToString(steps);
  EXPECT_TRUE(has("drop tdDropDependObject HR.REPRICE")) << ::testing::PrintToString(steps);
  EXPECT_FALSE(has("create tdCreateObject HR.REPRICE")) << ::testing::PrintToString(steps);
}

} // namespace
} // namespace orv::test
