// Script steps and their order by phase.

#include "model_test_support.h"

#include "model/column.h"
#include "model/dependency.h"
#include "model/table.h"

namespace orv {
namespace {

// Checks the phase enumeration and the dependency steps that use it. The phases are looked up by
// ordinal, two steps are ordered by either their drop or their create phase, and a step takes its
// names from the object it holds or from its table. Steps and tables are locals, and the result
// list and the steps are given their addresses.
TEST(DependencyTest, PhasesKeepTheirOrdinals) {
  const TEnumInfo& info = EnumInfoOf<TDescription>();
  ASSERT_EQ(info.Count(), 173);
  struct TCase {
    int Ordinal;
    const char* Name;
  } cases[] = {{0, "tdNone"},         {35, "tdDropFK"},       {58, "tdDropTable"},
               {92, "tdCreateObject"}, {143, "tdCreateRefFK"}, {172, "tdRefreshObjMod"}};
  for (const TCase& c : cases)
    EXPECT_EQ(info.NameOf(c.Ordinal), c.Name);
}

TEST(DependencyTest, ResultOrdersStepsByTheChosenKind) {
  TDependItem drop_table, drop_fk;
  drop_table.DropAction = TDescription::tdDropTable;
  drop_table.CreateAction = TDescription::tdCreateObject;
  drop_fk.DropAction = TDescription::tdDropFK;
  drop_fk.CreateAction = TDescription::tdCreateRefFK;
  TDependResult result;
  // Set before the adds, so the order holds with no call to Sort: tdDropFK (35) goes ahead of
  // tdDropTable (58) although it is added second.
  result.SortAsDrop = true;
  result.Add(&drop_table);
  result.Add(&drop_fk);
  EXPECT_EQ(result.DependList().front(), &drop_fk);
  EXPECT_EQ(result.DepAction, Ord(TDescription::tdDropFK));
  result.SortAsDrop = false;
  // The changed flag is followed by a new sort. By create phase the table (92) now precedes the
  // foreign key (143), and DepAction becomes 92 with it.
  result.Sort();
  EXPECT_EQ(result.DependList().front(), &drop_table);
  EXPECT_EQ(result.DepAction, Ord(TDescription::tdCreateObject));
}

TEST(DependencyTest, NamesComeFromTheObjectOrItsTable) {
  TBaseTable table;
  table.SetName("orders");
  table.SetOwner("dbo");
  TColumn column;
  TBaseTable target;
  target.SetName("t");
  TDependItem step;
  step.SrcDepend = &column;
  step.SrcTable = &table;
  step.TgtDepend = &target;
  // The column was given no name, so the table's owner and name answer for it.
  EXPECT_EQ(step.SourceName(), "dbo.orders");
  EXPECT_EQ(step.DisplayName(/*IsDrop=*/true), "t");
  EXPECT_EQ(step.CreateSourceItem(), &column);
  step.UseTarget = true;
  EXPECT_EQ(step.CreateSourceItem(), &target);
  EXPECT_EQ(step.Depend(false), "");
  step.SrcDepend = nullptr;
  EXPECT_EQ(step.Depend(false), "");
}

} // namespace
} // namespace orv
