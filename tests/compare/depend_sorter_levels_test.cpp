/*
 * Checks how the base sorter assigns levels to objects and orders its results by them. The tests
 * follow one path: rows and steps go into a sorter, the steps are registered, MakeCreate or
 * MakeDrop orders them, and the final list is read back as keys with their levels. Covered are the
 * depth limit, plain forward references, a cycle, the comparison of two results and a run that was
 * cancelled. Levels must be read before SetFinalDependList, which moves the steps on to the
 * caller's list.
 */
#include "depend_sorter_fixture.h"

namespace orv::test {
namespace {

/// The base sorter with its level ordering, and its result order opened up for a test.
class TLevelSorter : public TDependSorter2 {
public:
  using TDependSorter2::TDependSorter2;
  using TDependSorter2::ResultLess;
};

class DependSorterLevelsTest : public TSorterFixture {
protected:
  // Writes each result as key=level, for example "dbo.t=0 dbo.v=2", so one comparison covers both
  // the order and the numbers.
  static std::string Levels(const TDependSorter2& Sorter) {
    std::string out;
    for (const auto& result : Sorter.FinalList())
      out += (out.empty() ? "" : " ") + result->Key + "=" + std::to_string(result->DependSort);
    return out;
  }
};

TEST_F(DependSorterLevelsTest, DepthLimitsFollowTheReferenceCounts) {
  auto& table = Make<TSQLTable>("t");
  struct TCase {
    const char* Name;
    bool Drop;
    int Rows;
    int Expected;
  };
  // The pairs sit on either side of a limit: 95 dependants keep the depth at 8 while 96 lower it
  // to 3, and on the drop side 999 references keep 8 while 1000 lower it to 4.
  const TCase cases[] = {
      {"create side", false, 10, 8},
      {"create side, one object with 96 dependants", false, 96, 3},
      {"create side, 95 dependants", false, 95, 8},
      {"drop side", true, 999, 8},
      {"drop side with 1000 references", true, 1000, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto rows = Rows();
    TDependItemList steps;
    for (int index = 0; index < c.Rows; ++index) {
      auto& view = Make<TSQLView>("v" + std::to_string(index));
      // Every view depends on the same table, so the number of rows is also the number of
      // dependants of that one object.
      Row(*rows, view.DisplayName(), "dbo.t");
      if (c.Drop)
        Drop(steps, &view, D::tdDropView);
      else
        Create(steps, &view, D::tdCreateView);
    }
    // The table's step is added last. On the create side the sorter therefore has to bring it to
    // the front, past all the views.
    if (c.Drop)
      Drop(steps, &table, D::tdDropTable);
    else
      Create(steps, &table, D::tdCreateObject);
    // Rows are passed in the first argument for creating and in the second for dropping; the side
    // that is not used gets null.
    TLevelSorter sorter(c.Drop ? nullptr : rows.get(), c.Drop ? rows.get() : nullptr, nullptr,
                        TLoadType::ltSQLServer);
    if (c.Drop) {
      sorter.AddDropList(steps);
      sorter.MakeDrop();
    } else {
      sorter.AddCreateList(steps);
      sorter.MakeCreate();
    }
    EXPECT_EQ(sorter.MaxCircRef(), c.Expected);
    // Stops before front() and back() are called on a list that might be empty, and shows that no
    // step was lost.
    ASSERT_EQ(sorter.FinalList().size(), steps.size());
    // The table comes before every view on the create side, after them on the drop side.
    const std::string first = sorter.FinalList().front()->Key;
    const std::string last = sorter.FinalList().back()->Key;
    EXPECT_EQ(c.Drop ? last : first, "dbo.t");
  }
}

TEST_F(DependSorterLevelsTest, ForwardReferencesKeepTheirLevels) {
  auto& table = Make<TSQLTable>("t");
  auto& view = Make<TSQLView>("v");
  auto rows = Rows();
  Row(*rows, "dbo.v", "dbo.t");
  TDependItemList steps;
  Create(steps, &table, D::tdCreateObject);
  Create(steps, &view, D::tdCreateView);
  TLevelSorter sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.MakeCreate();
  // Not renumbered 1, 2: no reference pointed backwards.
  EXPECT_EQ(Levels(sorter), "dbo.t=0 dbo.v=2");
  EXPECT_EQ(sorter.FindDependencies("dbo.t", false, false).size(), 1u);
  sorter.SetFinalDependList(steps);
  EXPECT_EQ(StepNames(steps, false), "dbo.t dbo.v");
}

TEST_F(DependSorterLevelsTest, ViewCycleOpensAtThePivot) {
  auto& v1 = Make<TSQLView>("v1");
  auto& v2 = Make<TSQLView>("v2");
  auto& v3 = Make<TSQLView>("v3");
  auto rows = Rows();
  // The three rows form a ring, so one of them has to be broken. In the expected order v2, v1, v3
  // the rows v1 on v2 and v3 on v1 are kept, and v2 on v3 is the one given up.
  Row(*rows, "dbo.v1", "dbo.v2");
  Row(*rows, "dbo.v2", "dbo.v3");
  Row(*rows, "dbo.v3", "dbo.v1");
  TDependItemList steps;
  Create(steps, &v1, D::tdCreateView);
  Create(steps, &v2, D::tdCreateView);
  Create(steps, &v3, D::tdCreateView);
  TLevelSorter sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.MakeCreate();
  // The first reference (v1 on v2) names the pivot v2; the cycle then runs v2, v1, v3.
  EXPECT_EQ(Levels(sorter), "dbo.v2=1 dbo.v1=2 dbo.v3=3");
}

TEST_F(DependSorterLevelsTest, LevelsCompareNumericallyThenByKey) {
  struct TCase {
    int32_t SortA;
    const char* KeyA;
    int32_t SortB;
    const char* KeyB;
    bool ALess;
  };
  // Comparing the levels as text would put 10 before 9 and fail the fourth case. With equal levels
  // the key decides by character code, so "B" comes before "a".
  const TCase cases[] = {
      {-5, "z", 0, "a", true},  {0, "a", -5, "z", false}, {-10, "a", -2, "a", true},
      {9, "a", 10, "a", true},  {2, "a", 2, "b", true},   {2, "b", 2, "a", false},
      {2, "B", 2, "a", true},   {2147483647, "a", 0, "b", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.SortA) + c.KeyA + " vs " + std::to_string(c.SortB) + c.KeyB);
    TDependSortResult a, b;
    a.DependSort = c.SortA;
    a.Key = c.KeyA;
    b.DependSort = c.SortB;
    b.Key = c.KeyB;
    EXPECT_EQ(TLevelSorter::ResultLess(a, b), c.ALess);
  }
}

TEST_F(DependSorterLevelsTest, CancelStopsTheScanButPublishes) {
  auto& table = Make<TSQLTable>("t");
  TDependItemList steps;
  Create(steps, &table, D::tdCreateObject);
  TLevelSorter sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  // Cancelling before the ordering starts still leaves the registered result in the final list,
  // with level -1 instead of a calculated one.
  sorter.SetCancel(true);
  sorter.MakeCreate();
  EXPECT_EQ(Levels(sorter), "dbo.t=-1");
}

} // namespace
} // namespace orv::test
