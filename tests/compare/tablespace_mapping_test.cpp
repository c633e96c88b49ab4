// Oracle tablespace mapping: where a source table's storage goes in the target, kept with the
// results and never written into the source schema.

#include "compare_test_support.h"

#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

std::unique_ptr<TOracleSchema> OracleSchema(const std::string& User,
                                            const std::string& DefaultTablespace) {
  auto schema = std::make_unique<TOracleSchema>();
  auto user = std::make_unique<TOracleUser>();
  user->SetName(User);
  user->DefaultSchema = DefaultTablespace;
  schema->Users().Add(std::move(user));
  return schema;
}

TOracleTable& AddOracleTable(TOracleSchema& Schema, const std::string& Owner,
                             const std::string& Name, const std::string& Tablespace) {
  auto table = std::make_unique<TOracleTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  table->FileGroup = Tablespace;
  auto index = std::make_unique<TOracleIndex>();
  index->SetIndexName(Name + "_IX");
  index->IndexGroup = "IDX_TS";
  index->OwnerOwner = Owner;
  table->Indexes().Add(std::move(index));
  TOracleTable& added = *table;
  Schema.Tables().Add(std::move(table));
  return added;
}

TEST(TablespaceMappingTest, StorageGoesToTheTargetUsersDefaultTablespace) {
  auto project = test::MakeOracleProject();
  auto source = OracleSchema("APP", "SRC_TS");
  auto target = OracleSchema("APP", "TGT_TS");
  TOracleTable& table = AddOracleTable(*source, "APP", "T", "SRC_TS");
  AddOracleTable(*target, "APP", "T", "");
  TOracleTable& lonely = AddOracleTable(*source, "APP", "ONLY_SOURCE", "SRC_TS");
  test::TCompareRun run(std::move(source), std::move(target), std::move(project));
  run.Engine->MapTablespaces();
  EXPECT_EQ(run.Results().MappedTablespace(&table), "TGT_TS");
  EXPECT_EQ(run.Results().MappedTablespace(table.Indexes().As<TBasicObject>(0)), "TGT_TS");
  // Without a twin the table keeps its own place, but its index is still mapped.
  EXPECT_EQ(run.Results().MappedTablespace(&lonely), "");
  EXPECT_EQ(run.Results().MappedTablespace(lonely.Indexes().As<TBasicObject>(0)), "TGT_TS");
  // The source schema is left as loaded.
  EXPECT_EQ(table.MappedTablespace, "");
  EXPECT_EQ(table.FileGroup, "SRC_TS");
}

TEST(TablespaceMappingTest, UserNamesThatNeedQuotingNeverMatch) {
  auto project = test::MakeOracleProject();
  auto source = OracleSchema("App", "SRC_TS");
  auto target = OracleSchema("App", "TGT_TS");
  test::TCompareRun run(std::move(source), std::move(target), std::move(project));
  EXPECT_EQ(run.Engine->MapTablespace("App", "SRC_TS"), "SRC_TS");
  EXPECT_EQ(run.Engine->MapTablespace("", "SRC_TS"), "SRC_TS");
}

// The source's storage is compared where it goes in the target: an index tablespace named
// alike on both sides differs when the source's maps elsewhere (KEPT), and tablespaces named
// otherwise match when the source's maps to the target's (MOVED).
TEST(TablespaceMappingTest, StorageComparesAsMappedEvenWhereBothSidesNameTheSame) {
  auto project = test::MakeOracleProject();
  auto source = OracleSchema("APP", "SRC_TS");
  auto target = OracleSchema("APP", "TGT_TS");
  AddOracleTable(*source, "APP", "KEPT", "SRC_TS");
  TOracleTable& kept = AddOracleTable(*target, "APP", "KEPT", "SRC_TS");
  kept.Indexes().As<TOracleIndex>(0)->IndexGroup = "IDX_TS";
  AddOracleTable(*source, "APP", "MOVED", "SRC_TS");
  TOracleTable& moved = AddOracleTable(*target, "APP", "MOVED", "TGT_TS");
  moved.Indexes().As<TOracleIndex>(0)->IndexGroup = "TGT_TS";
  project->Options()->GetScriptOptions()->AutoMapTablespaces = true;
  test::TCompareRun run(std::move(source), std::move(target), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_EQ(test::ResultsText(run.Results()),
            "[Tables] modified\n"
            "  Tables | APP.KEPT | Modified |  | Index\n"
            "    Indexes | KEPT_IX | Modified | IndexGroup, | Constraint\n");
}

} // namespace
} // namespace orv
