// Steps and the depender: duplicates, trimming, sorting and phase texts.

#include "script/depender.h"

#include "compare/graph_depend_sorter.h"
#include "core/alert_list.h"
#include "model/sqlserver/sql_view.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using D = TDescription;

// Checks how a depender records script steps in a list it is handed, and how it trims, orders and
// queries them. The fixture binds one shared list, the tests append steps through the depender,
// and they read the list back by position to see what was kept. The list has to be bound first,
// because a depender without one records nothing. The later tests go past that list: they give a
// derived depender its sorters and check that a dependency lost in sorting becomes an alert and
// that a cancel is passed on.
struct TStepsFixture : ::testing::Test {
  TBaseList Steps;
  TDepender Depender;
  TBaseSchema Schema;
  TBaseTable* T = nullptr;
  TBaseTable* U = nullptr;
  void SetUp() override {
    Depender.SetDependentList(&Steps);
    T = AddTable(Schema, "dbo", "T", {{"a"}});
    U = AddTable(Schema, "dbo", "U", {{"a"}});
  }
  TDependItem& At(int I) { return *Steps.As<TDependItem>(I); }
};

TEST_F(TStepsFixture, DuplicateStepsAreKeptOnce) {
  Depender.NewDropScript(T, nullptr, D::tdDropTable);
  Depender.NewDropScript(T, nullptr, D::tdDropTable);
  EXPECT_EQ(Steps.Count(), 1);
  Depender.NewDropScript(T, nullptr, D::tdDropView);
  EXPECT_EQ(Steps.Count(), 2);
  // These two calls differ only in the last flag and both are kept, so the flag is part of what
  // makes a step a duplicate: 2 + 2 = 4.
  Depender.NewScript(T, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateObject, false);
  Depender.NewScript(T, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateObject, true);
  EXPECT_EQ(Steps.Count(), 4);
  // With no object given there is nothing to script, so both calls are ignored.
  Depender.NewCreateScript(nullptr, nullptr, D::tdCreateObject);
  Depender.NewDropScript(nullptr, nullptr, D::tdDropTable);
  EXPECT_EQ(Steps.Count(), 4);
  // IDs count from 0 and a refused step uses none up, so the fourth kept step has ID 3 even though
  // eight calls were made.
  EXPECT_EQ(At(3).ID, 3);
}

TEST_F(TStepsFixture, DuplicateTestStillHoldsAfterTrimming) {
  Depender.NewDropScript(T, nullptr, D::tdDropTable);
  Depender.NewDropScript(U, nullptr, D::tdDropTable);
  Depender.ResetDependent(1);
  ASSERT_EQ(Steps.Count(), 1);
  // Trimming must also forget the removed step: if U were still remembered, this call would be
  // refused and the count would stay at 1. T was not trimmed, so the next call is a duplicate and
  // the count ends at 2, not 3.
  Depender.NewDropScript(U, nullptr, D::tdDropTable);
  Depender.NewDropScript(T, nullptr, D::tdDropTable);
  EXPECT_EQ(Steps.Count(), 2);
}

TEST_F(TStepsFixture, ResetDependentAndChangeScript) {
  Depender.ResetDependent(5); // empty: nothing
  for (D phase : {D::tdDropIndex, D::tdDropConstraint, D::tdDropTrigger})
    Depender.NewDropScript(T, T, phase);
  // The argument is an upper limit: asking for five when three steps exist removes nothing.
  Depender.ResetDependent(5);
  EXPECT_EQ(Steps.Count(), 3);
  Depender.NewScript(T, T, nullptr, nullptr, D::tdNone, D::tdRecreateTable, false);
  Depender.NewScript(U, U, nullptr, nullptr, D::tdNone, D::tdCreateObject, false);
  // Five steps go in and the three drops of T go out. The rebuild of T survives and moves up to
  // index 0, followed by the step of U.
  Depender.ChangeScript(T);
  ASSERT_EQ(Steps.Count(), 2);
  EXPECT_EQ(At(0).CreateAction, D::tdRecreateTable);
  EXPECT_EQ(At(1).SrcDepend, U);
}

TEST_F(TStepsFixture, SortByPhaseThenID) {
  Depender.NewDropScript(T, nullptr, D::tdDropTable);
  Depender.NewDropScript(U, nullptr, D::tdDropView);
  Depender.NewDropScript(U, nullptr, D::tdDropTable);
  TList list;
  for (TObject* step : Steps)
    list.Add(step);
  // The steps have the IDs 0 (T, table), 1 (U, view) and 2 (U, table). The view phase sorts first
  // and the tie between the table drops is settled by ID, which gives 1, 0, 2.
  Depender.SortUsingDependencies(list, true);
  EXPECT_EQ(static_cast<TDependItem*>(list[0])->DropAction, D::tdDropView);
  EXPECT_EQ(static_cast<TDependItem*>(list[1])->TgtDepend, T);
  EXPECT_EQ(static_cast<TDependItem*>(list[2])->TgtDepend, U);
}

TEST_F(TStepsFixture, QueriesWithoutAndWithList) {
  TDepender bare;
  EXPECT_EQ(bare.ObjInActionList(T, nullptr, true), -1);
  EXPECT_FALSE(bare.ObjExistsForAction(T, D::tdCreateObject));
  EXPECT_TRUE(bare.IsActionUnique(D::tdDropTable, false));
  bare.NewDropScript(T, nullptr, D::tdDropTable); // no list: nothing, no crash
  bare.AddAlert(TErrorState::esBad, "h", "x", -1, "", false);

  Depender.NewScript(nullptr, T, U, T, D::tdDropIndex, D::tdCreateTableItem, false);
  EXPECT_EQ(Depender.ObjInActionList(U, T, true), 0);
  // Both objects have to match the same step: U with T is found at index 0, U with U is not found.
  EXPECT_EQ(Depender.ObjInActionList(U, U, true), -1);
  EXPECT_TRUE(Depender.ObjExistsForAction(T, D::tdCreateTableItem));
  // Unique means that no step has the phase yet, so a single step with tdDropIndex on its drop
  // side already gives false. The sides are asked separately: the create side holds
  // tdCreateTableItem, so tdDropIndex is still unique there.
  EXPECT_FALSE(Depender.IsDropActionUnique(D::tdDropIndex));
  EXPECT_TRUE(Depender.IsCreateActionUnique(D::tdDropIndex));
}

TEST(DescriptionToText, NamedAndUnnamedPhases) {
  // The texts do not simply repeat the enumerators: tdDropPK is spelled "tdDropPk", and some
  // phases come out as digits.
  const std::pair<D, std::string> cases[] = {
      {D::tdDropPK, "tdDropPk"},           {D::tdCreateColumn, "tdCreateColumn"},
      {D::tdAlterAuth, "17"},              {D::tdStartDDLTrigger, "tdStartDDLTrigger"},
      {D::tdNone, "tdNone"},               {D::tdReallyDropProperty, "21"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DescriptionToText(value), text);
  }
  EXPECT_TRUE(IntegerInList(2008, {2005, 2008}));
  EXPECT_FALSE(IntegerInList(2006, {2005, 2008}));
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

/// A depender whose sorters the test sets, as a script manager does.
struct TSortingDepender : TDepender {
  using TDepender::SetSorters;
};

TEST(DependerSortTest, AnOrderThatDropsAHardDependencyIsAWarning) {
  // Two views that select from each other: one of the two references cannot be kept.
  TSQLView first, second;
  first.SetOwner("dbo");
  first.SetName("v1");
  second.SetOwner("dbo");
  second.SetName("v2");
  TBaseList rows("Dependencies", TDependency::StaticClass());
  // The rows carry names and no IDs, so these texts must equal owner, dot and name as set on the
  // views above.
  for (const auto& [referencing, referenced] :
       {std::pair{"dbo.v1", "dbo.v2"}, std::pair{"dbo.v2", "dbo.v1"}}) {
    auto row = std::make_unique<TDependency>();
    row->ReferencingName = referencing;
    row->ReferencedName = referenced;
    rows.AddItem(std::move(row));
  }
  // The second case sorts the same steps without rows, which shows that the alert comes from the
  // cycle and not from sorting as such.
  struct TCase {
    const char* Name;
    bool Cycle;
  } cases[] = {{"a cycle of views", true}, {"no dependency", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBaseList none("Dependencies", TDependency::StaticClass());
    TDependSorter3 create(c.Cycle ? &rows : &none, nullptr, nullptr, TLoadType::ltSQLServer);
    TAlertList alerts;
    TSortingDepender depender;
    depender.SetAlerts(&alerts);
    depender.SetSorters(&create, nullptr);
    TDependItemList steps;
    for (TSQLView* view : {&first, &second}) {
      auto step = std::make_unique<TDependItem>();
      step->SrcDepend = view;
      step->CreateAction = TDescription::tdCreateObject;
      steps.push_back(std::move(step));
    }
    depender.SortCreateSide(steps);
    // The script keeps both views either way.
    EXPECT_EQ(steps.size(), 2u);
    // This has to stop the test on a mismatch, because the checks below read the first alert.
    ASSERT_EQ(alerts.Count(), c.Cycle ? 1 : 0);
    if (!c.Cycle)
      continue;
    EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esWarning);
    EXPECT_EQ(alerts.Items(0)->Header, "The creates could not be ordered by every dependency");
    // The edge is written as referencing -> referenced: the need of v1 for v2 is the one given up.
    EXPECT_NE(alerts.Items(0)->Msg.find("Unresolved hard cycle edge dbo.v1 -> dbo.v2"),
              std::string::npos)
        << alerts.Items(0)->Msg;
  }
}

// A cancel reaches both sorters, so that a long sort stops as well as the assembly.
TEST(DependerSortTest, CancelReachesBothSorters) {
  TBaseList none("Dependencies", TDependency::StaticClass());
  TDependSorter3 create(&none, nullptr, nullptr, TLoadType::ltSQLServer);
  TDependSorter3 drop(nullptr, &none, nullptr, TLoadType::ltSQLServer);
  TSortingDepender depender;
  depender.SetSorters(&create, &drop);
  // False is passed first to show that the sorters follow the value and are not cancelled by the
  // mere call.
  depender.SetCancelScript(false);
  EXPECT_FALSE(create.Cancel());
  EXPECT_FALSE(drop.Cancel());
  depender.SetCancelScript(true);
  EXPECT_TRUE(depender.CancelScript());
  EXPECT_TRUE(create.Cancel());
  EXPECT_TRUE(drop.Cancel());
}

} // namespace
} // namespace orv::test
