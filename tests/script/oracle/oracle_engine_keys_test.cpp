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

bool Has(const std::vector<std::string>& List, const std::string& Item) {
  return std::find(List.begin(), List.end(), Item) != List.end();
}

struct TKeys {
  TOraPair P;
  TOracleTable& Source = OraTable(*P.Source, "EMP");
  TOracleTable& Target = OraTable(*P.Target, "EMP");
  TOracleColumn& TargetColumn = OraColumn(Target, "DEPT", "NUMBER");
  TOracleColumn& SourceColumn = OraColumn(Source, "DEPT", "NUMBER");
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
  OraIndex(k.Source, "EMP_DEPT_IX", TIndexType::itIndex, {"DEPT"});
  TOracleForeignKey& fk = OraFK(k.Target, "EMP_DEPT_FK", {"DEPT"});
  OraFK(k.Source, fk.KeyName, {"DEPT"});
  k.Change(true, false);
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
    OraIndex(k.Target, "EMP_DOC_XIX", TIndexType::itXML, {"DOC"});
    OraIndex(k.Target, "EMP_GEO_SIX", TIndexType::itSpatial, {"GEO"});
    k.P.Bound().ProtectIndexDependents(&pk, &k.Target, c.DropOnly, false);
    std::vector<std::string> wanted = {"drop tdDropXMLIndex EMP_DOC_XIX",
                                       "drop tdDropSpatialIndex EMP_GEO_SIX"};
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
  const std::vector<std::string> steps = k.P.Steps();
  EXPECT_TRUE(Has(steps, "drop tdDropComputedColumn DEPT2"));
  EXPECT_TRUE(Has(steps, "create tdCreateColumn DEPT2"));
  EXPECT_TRUE(Has(steps, "create tdUpdateTableCreates HR.EMP"));
  EXPECT_FALSE(Has(steps, "drop tdDropComputedColumn OTHER"));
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
  p.Bound().ScriptNewTableSubItems(&table);
  EXPECT_EQ(p.Steps().size(), 2u);
  EXPECT_EQ(p.Protected().size(), 2u);
}

} // namespace
} // namespace orv::test
