// What an Oracle column, key or index change takes with it: foreign keys and indexes over the
// column (whole names only), XML and spatial indexes around a primary key, checks, virtual
// columns, and the sub-items of a new table.

#include "oracle_engine_fixture.h"

#include "model/extended_property.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::test {
namespace {

// Matches a whole entry, so the phase word in front counts: looking for "create ..." does not find
// the "drop ..." entry of the same index.
bool Has(const std::vector<std::string>& List, const std::string& Item) {
  return std::find(List.begin(), List.end(), Item) != List.end();
}

// An EMP table on each side with the same NUMBER column DEPT. P has to stay the first member:
// members are initialised in the order of their declaration, and the references below are taken
// from the models in P.
struct TKeys {
  TOraPair P;
  TOracleTable& Source = OraTable(*P.Source, "EMP");
  TOracleTable& Target = OraTable(*P.Target, "EMP");
  TOracleColumn& TargetColumn = OraColumn(Target, "DEPT", "NUMBER");
  TOracleColumn& SourceColumn = OraColumn(Source, "DEPT", "NUMBER");
  // KeepSource is passed on as WithIndexes and Virtual as WithComputedColumns. The columns go
  // target first but the tables source first; both members of each pair have the same type, so a
  // swap would still compile.
  void Change(bool DropOnly, bool KeepSource, bool AllKeys = false, bool Virtual = false) {
    P.Bound().DropAndRecreateKey(&TargetColumn, &SourceColumn, &Source, &Target,
                                 {.AllItems = AllKeys,
                                  .DropOnly = DropOnly,
                                  .WithIndexes = KeepSource,
                                  .WithComputedColumns = Virtual});
  }
};

TEST(OracleEngineKeys, OnlyIndexesOverTheWholeColumnNameGo) {
  TKeys k;
  OraColumn(k.Target, "DEPT_ID", "NUMBER");
  // DEPT is also the start of DEPT_ID, so a search for the bare text would take EMP_DEPTID_IX as
  // well. Only the index whose column list names DEPT itself may go.
  OraIndex(k.Target, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
  OraIndex(k.Target, "EMP_DEPTID_IX", TIndexType::itIndex, {"DEPT_ID"});
  OraIndex(k.Source, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
  k.Change(false, true);
  const std::vector<std::string> items = k.P.Protected();
  EXPECT_TRUE(Has(items, "drop tdDropIndex EMP_DEPT_IX"));
  EXPECT_TRUE(Has(items, "create tdCreateTableItem EMP_DEPT_IX"));
  EXPECT_FALSE(Has(items, "drop tdDropIndex EMP_DEPTID_IX"));
}

TEST(OracleEngineKeys, DropOnlyRegistersNoCreateSide) {
  TKeys k;
  OraIndex(k.Target, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
  // The source has the same index and foreign key, so there is something to come back; only the
  // drop-only flag keeps the create side out.
  OraIndex(k.Source, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
  TOracleForeignKey& fk = OraFK(k.Target, "EMP_DEPT_FK", {"DEPT"});
  OraFK(k.Source, fk.KeyName, {"DEPT"});
  k.Change(true, false);
  // rfind with position 0 is a starts-with test. The loop would also pass on an empty list, so the
  // two checks below make sure that the drops are there.
  for (const std::string& item : k.P.Protected())
    EXPECT_EQ(item.rfind("drop ", 0), 0u) << item;
  EXPECT_TRUE(Has(k.P.Protected(), "drop tdDropRefFK EMP_DEPT_FK"));
  EXPECT_TRUE(Has(k.P.Protected(), "drop tdDropIndex EMP_DEPT_IX"));
}

TEST(OracleEngineKeys, APrimaryKeyTakesTheXMLAndSpatialIndexesWithIt) {
  struct TCase {
    const char* Name;
    bool DropOnly;
  };
  for (const TCase& c : {TCase{"re-created", false}, TCase{"drop only", true}}) {
    SCOPED_TRACE(c.Name);
    TKeys k;
    TOracleIndex& pk = OraIndex(k.Target, "EMP_PK", TIndexType::itPrimary, {"DEPT"});
    // Neither this index nor the spatial one is over DEPT: they go because they are on the key's
    // table. The source table has neither and is not passed to the call, so the create steps do
    // not depend on it.
    OraIndex(k.Target, "EMP_DOC_XIX", TIndexType::itXML, {"DOC"});
    OraIndex(k.Target, "EMP_GEO_SIX", TIndexType::itSpatial, {"GEO"});
    k.P.Bound().ProtectIndexDependents(&pk, &k.Target, c.DropOnly, false);
    std::vector<std::string> wanted = {"drop tdDropXMLIndex EMP_DOC_XIX",
                                       "drop tdDropSpatialIndex EMP_GEO_SIX"};
    // Each index gets its drop and then its create, XML before spatial, and the order is part of
    // the check. The XML index comes back through tdCreatePXMLIndex, the spatial one as an
    // ordinary table item.
    if (!c.DropOnly)
      wanted = {"drop tdDropXMLIndex EMP_DOC_XIX", "create tdCreatePXMLIndex EMP_DOC_XIX",
                "drop tdDropSpatialIndex EMP_GEO_SIX", "create tdCreateTableItem EMP_GEO_SIX"};
    EXPECT_EQ(k.P.Steps(), wanted);
  }
  // Oracle keeps its primary key as a constraint: a changed key constraint protects them too.
  TKeys k;
  TOracleConstraint& key = OraKey(k.Target, "EMP_PK", TConstraintType::ctPrimary, {"DEPT"});
  OraIndex(k.Target, "EMP_GEO_SIX", TIndexType::itSpatial, {"GEO"});
  k.P.Bound().ProtectIndexDependents(&key, &k.Target, false, false);
  EXPECT_EQ(k.P.Steps(), (std::vector<std::string>{"drop tdDropSpatialIndex EMP_GEO_SIX",
                                                   "create tdCreateTableItem EMP_GEO_SIX"}));
}

TEST(OracleEngineKeys, ChecksOverTheColumnAreDroppedAndTheSourcesComeBack) {
  TKeys k;
  TOracleConstraint& over = OraKey(k.Target, "EMP_DEPT_CK", TConstraintType::ctCheck, {});
  over.CheckClause = "\"DEPT\" > 0";
  TOracleConstraint& other = OraKey(k.Target, "EMP_DEPTID_CK", TConstraintType::ctCheck, {});
  // This clause names "DEPT_ID", which only begins like the column's name, so the check is left
  // alone and must not appear among the entries.
  other.CheckClause = "\"DEPT_ID\" > 0";
  TOracleConstraint& source = OraKey(k.Source, "EMP_DEPT_CK", TConstraintType::ctCheck, {});
  source.CheckClause = "\"DEPT\" > 1";
  k.P.Bound().RecreateKeyDependents(&k.TargetColumn, &k.Target, &k.Source, false, true);
  EXPECT_EQ(k.P.Protected(), (std::vector<std::string>{"drop tdDropConstraint EMP_DEPT_CK",
                                                       "create tdCreateTableItem EMP_DEPT_CK"}));
}

TEST(OracleEngineKeys, VirtualColumnsOverTheColumnAreDroppedAndMadeAgain) {
  TKeys k;
  TOracleColumn& doubled = OraColumn(k.Target, "DEPT2", "NUMBER");
  doubled.VirtualColumn = true;
  doubled.DefaultValue = "\"dept\" * 2"; // another letter case: still found
  TOracleColumn& unrelated = OraColumn(k.Target, "OTHER", "NUMBER");
  unrelated.VirtualColumn = true;
  unrelated.DefaultValue = "\"DEPT_ID\" * 2";
  TOracleColumn& source = OraColumn(k.Source, "DEPT2", "NUMBER");
  source.VirtualColumn = true;
  k.Change(false, false, false, true);
  // The drops and creates of virtual columns are registered as steps, so they are read from Steps
  // and not from Protected.
  const std::vector<std::string> steps = k.P.Steps();
  EXPECT_TRUE(Has(steps, "drop tdDropComputedColumn DEPT2"));
  EXPECT_TRUE(Has(steps, "create tdCreateColumn DEPT2"));
  // The table gets a step of its own, next to the two for the column.
  EXPECT_TRUE(Has(steps, "create tdUpdateTableCreates HR.EMP"));
  EXPECT_FALSE(Has(steps, "drop tdDropComputedColumn OTHER"));
}

// Every key of the table goes with AllKeys: a primary key (with the keys that reference it and
// the XML index that hangs on it), an XML index, and a foreign key over two columns; each comes
// back from the source in its own create phase.
TEST(OracleEngineKeys, AllKeysOfTheTableGoAndComeBackInTheirPhases) {
  TKeys k;
  OraColumn(k.Target, "MGR", "NUMBER");
  OraColumn(k.Source, "MGR", "NUMBER");
  for (TOracleTable* table : {&k.Target, &k.Source}) {
    OraIndex(*table, "EMP_PK", TIndexType::itPrimary, {"DEPT"});
    OraIndex(*table, "EMP_DOC_XIX", TIndexType::itXML, {"MGR"});
    OraFK(*table, "EMP_MGR_FK", {"DEPT", "MGR"});
  }
  k.Change(false, false, /*AllKeys=*/true);
  const std::vector<std::string> items = k.P.Protected();
  for (const char* wanted :
       {"drop tdDropPK EMP_PK", "create tdCreateTablePK EMP_PK", "drop tdDropXMLIndex EMP_DOC_XIX",
        "create tdCreatePXMLIndex EMP_DOC_XIX", "drop tdDropRefFK EMP_MGR_FK",
        "create tdCreateRefFK EMP_MGR_FK"})
    EXPECT_TRUE(Has(items, wanted)) << wanted << "\n" << ::testing::PrintToString(items);
  // The primary key's XML index is dropped before the key and made again after it.
  const std::vector<std::string> steps = k.P.Steps();
  // The XML index is looked for in both lists: above in Protected, as one of the table's own keys,
  // and here in Steps, as a dependent of the primary key.
  EXPECT_TRUE(Has(steps, "drop tdDropXMLIndex EMP_DOC_XIX")) << ::testing::PrintToString(steps);
  EXPECT_TRUE(Has(steps, "create tdCreatePXMLIndex EMP_DOC_XIX")) << ::testing::PrintToString(steps);
}

// The source side is found when the caller does not name it; a column the source lacks has
// nothing to come back, so only its drops are registered.
TEST(OracleEngineKeys, TheSourceSideIsLookedUpAndAMissingOneMeansDropOnly) {
  {
    TKeys k;
    OraIndex(k.Target, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
    OraIndex(k.Source, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
    // Both source arguments are null, so the create entry below can be there only if the engine
    // found the source side itself.
    k.P.Bound().DropAndRecreateKey(&k.TargetColumn, nullptr, nullptr, &k.Target, {});
    EXPECT_TRUE(Has(k.P.Protected(), "create tdCreateTableItem EMP_DEPT_IX"))
        << ::testing::PrintToString(k.P.Protected());
  }
  TKeys k;
  TOracleColumn& gone = OraColumn(k.Target, "LOST", "NUMBER");
  OraIndex(k.Target, "EMP_LOST_IX", TIndexType::itIndex, {"LOST"});
  OraFK(k.Target, "EMP_LOST_FK", {"LOST"});
  // The source has a foreign key of the same name, but over DEPT. It must still get no create
  // entry, because LOST, the column being handled, does not exist in the source.
  OraFK(k.Source, "EMP_LOST_FK", {"DEPT"});
  k.P.Bound().DropAndRecreateKey(&gone, nullptr, nullptr, &k.Target, {});
  const std::vector<std::string> items = k.P.Protected();
  EXPECT_TRUE(Has(items, "drop tdDropIndex EMP_LOST_IX")) << ::testing::PrintToString(items);
  EXPECT_TRUE(Has(items, "drop tdDropRefFK EMP_LOST_FK")) << ::testing::PrintToString(items);
  for (const std::string& item : items)
    EXPECT_EQ(item.rfind("drop ", 0), 0u) << item;
}

// The constraints and checks around a column: with drop-only and by-column, the keys whose
// columns name it; without by-column, every check; with NoDependents, none of them.
TEST(OracleEngineKeys, ConstraintsAndChecksAroundAColumnByFlags) {
  struct TCase {
    const char* Name;
    bool DropOnly;
    bool ByColumn;
    std::vector<std::string> Protected;
  };
  // EMP_DEPT_UK goes only in the drop-only row. EMP_DEPT_CK goes in each row and comes back in the
  // two that are not drop-only, since the source has it. EMP_OTHER_CK is over MGR, so it goes only
  // where ByColumn is false, and it gets no create because the source lacks it.
  const TCase cases[] = {
      {"drop only, by column", true, true,
       {"drop tdDropConstraint EMP_DEPT_UK", "drop tdDropConstraint EMP_DEPT_CK"}},
      {"by column", false, true,
       {"drop tdDropConstraint EMP_DEPT_CK", "create tdCreateTableItem EMP_DEPT_CK"}},
      {"every check", false, false,
       {"drop tdDropConstraint EMP_DEPT_CK", "create tdCreateTableItem EMP_DEPT_CK",
        "drop tdDropConstraint EMP_OTHER_CK"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKeys k;
    OraKey(k.Target, "EMP_DEPT_UK", TConstraintType::ctUnique, {"DEPT"});
    OraKey(k.Target, "EMP_DEPT_CK", TConstraintType::ctCheck, {}).CheckClause = "\"DEPT\" > 0";
    OraKey(k.Target, "EMP_OTHER_CK", TConstraintType::ctCheck, {}).CheckClause = "\"MGR\" > 0";
    OraKey(k.Source, "EMP_DEPT_CK", TConstraintType::ctCheck, {}).CheckClause = "\"DEPT\" > 1";
    k.P.Bound().RecreateKeyDependents(&k.TargetColumn, &k.Target, &k.Source, c.DropOnly,
                                      c.ByColumn);
    std::vector<std::string> items = k.P.Protected();
    std::vector<std::string> expected = c.Protected;
    // Both lists are sorted, so the test fixes which entries are there but not the order in which
    // they are registered.
    std::sort(items.begin(), items.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(items, expected);
  }
  TKeys k;
  OraKey(k.Target, "EMP_DEPT_CK", TConstraintType::ctCheck, {}).CheckClause = "\"DEPT\" > 0";
  // NoDependents is an option of DropAndRecreateKey, so this case goes through that method and not
  // straight to RecreateKeyDependents. The check that was dropped in each row above has to stay.
  k.P.Bound().DropAndRecreateKey(&k.TargetColumn, &k.SourceColumn, &k.Source, &k.Target,
                                 {.NoDependents = true});
  EXPECT_FALSE(Has(k.P.Protected(), "drop tdDropConstraint EMP_DEPT_CK"));
}

// A schema-bound view that is itself scripted as changed is rebuilt whole by its own step:
// its drop row keeps the drop and loses the create.
TEST(OracleEngineKeys, AChangedSchemaBoundViewIsRebuiltByItsOwnStep) {
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    TOraPair p;
    TOracleView view;
    view.SetName("V");
    view.SetOwner("HR");
    view.SetObjectType(TObjectType::otView);
    view.RebuildAll = true;
    auto result = OraResult(&view, &view, TObjectStatus::osModified);
    result->DefinitionModified = true;
    // The queued item is the only difference between the two rounds; DefinitionModified is set in
    // both. So a changed definition is not enough by itself: the view must also be in the make
    // list.
    if (changed) {
      auto item = std::make_unique<TMakeItem>();
      item->ObjectKind = TObjectType::otView;
      item->Status = TObjectStatus::osModified;
      item->CompareResult = result.get();
      p.Bound().MakeList().push_back(std::move(item));
    }
    // The row starts with both its drop and its create action set, so a tdNone found afterwards
    // was put there by the call below.
    p.Manager().NewScript(&view, nullptr, &view, nullptr, TDescription::tdDropSchemaBoundView,
                          TDescription::tdCreateSchemaBoundView, false);
    p.Bound().CheckForSchemaBoundPermDrops();
    auto* step = p.Manager().DependentList()->As<TDependItem>(0);
    EXPECT_EQ(step->CreateAction,
              changed ? TDescription::tdNone : TDescription::tdCreateSchemaBoundView);
    // RebuildAll starts as true. It stays so when the view has a step of its own and is cleared
    // when it has none.
    EXPECT_EQ(view.RebuildAll, changed);
  }
}

TEST(OracleEngineKeys, ANewTableBringsItsTriggersCommentsAndGrants) {
  TOraPair p;
  TOracleTable& table = OraTable(*p.Source, "EMP");
  for (const char* name : {"EMP_BI", "EMP_BU"}) {
    auto trigger = std::make_unique<TOracleTrigger>();
    trigger->SetName(name);
    table.Triggers().Add(std::move(trigger));
  }
  auto comment = std::make_unique<TOracleExtendedProperty>();
  table.Properties().Add(std::move(comment));
  auto grant = std::make_unique<TOraclePermission>();
  grant->Name = "EMP";
  table.Permissions().Add(std::move(grant));
  // Only the sub-items are scripted by this call. Two triggers, one comment and one grant make
  // four, which the two lists below share as 2 and 2.
  p.Bound().ScriptNewTableSubItems(&table);
  EXPECT_EQ(p.Steps().size(), 2u);
  EXPECT_EQ(p.Protected().size(), 2u);
}

} // namespace
} // namespace orv::test
