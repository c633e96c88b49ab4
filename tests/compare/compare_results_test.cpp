// The result set's counting rules, status texts and ownership.

#include "compare/compare_results.h"
#include "model/column.h"
#include "model/sqlserver/sql_column.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

using S = TObjectStatus;

// Builds a result that no group owns yet; the tests pass it straight to AddResult, which takes it
// over. The defaults give an unselected result whose generation status is osSame, so a test names
// only the values its case depends on.
std::unique_ptr<TCompareResult> MakeResult(S Status, S GenStatus = S::osSame,
                                           bool Selected = false) {
  auto result = std::make_unique<TCompareResult>();
  result->SetStatus(Status);
  result->SetGenStatus(GenStatus);
  result->SetSelected(Selected);
  return result;
}

// Two functions turn a status into text and they agree on only two of the five values. StatusName
// calls osModified "Modified" and ObjectStatusText calls it "Different", so a caller that swaps
// them shows or matches the wrong word.
TEST(CompareResultTest, StatusTextsDifferWhereReportsAndFiltersDo) {
  struct TCase {
    S Status;
    const char* Name;
    const char* Filter;
  };
  const TCase cases[] = {
      {S::osSame, "Equal", "Same"},
      {S::osAdded, "Not in Source", "Not in Source"},
      {S::osDeleted, "Not in Target", "Not in Target"},
      {S::osModified, "Modified", "Different"},
      {S::osColOrderDiffers, "Column order Different", "Cols Different"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompareResult result;
    result.SetStatus(c.Status);
    EXPECT_EQ(result.StatusName(), c.Name);
    EXPECT_EQ(ObjectStatusText(c.Status), c.Filter);
  }
  // The value 9 is none of the statuses above. The two functions fall back differently:
  // ObjectStatusText answers with an error text, ObjectStatusName with an empty string.
  EXPECT_EQ(ObjectStatusText(static_cast<S>(9)), "ERROR - NO STATUS");
  EXPECT_EQ(ObjectStatusName(static_cast<S>(9)), "");
}

// A new result already has its property list, empty but present, so callers can walk Properties()
// without a null check. The list declares the class it stores, here TCompareResultGroup.
TEST(CompareResultTest, CreateStartsSameWithEmptyOwnedProperties) {
  TCompareResult result;
  EXPECT_EQ(result.Status(), S::osSame);
  EXPECT_EQ(result.GenStatus(), S::osSame);
  EXPECT_EQ(result.Source(), nullptr);
  EXPECT_EQ(result.ResultParent(), nullptr);
  EXPECT_EQ(result.ModFieldsList(), "");
  EXPECT_TRUE(result.Properties().Empty());
  EXPECT_EQ(result.Properties().StoreClass().Name(), "TCompareResultGroup");
}

// The changed properties are slots of the source's class: asked by whole name (letter case
// ignored) and shown in declared order, whatever order they were marked in.
TEST(CompareResultTest, ChangedPropertiesAreSlotsOfTheSourceClass) {
  // The source is a local declared before the result, so it outlives it; the result only points at
  // it.
  TColumn source;
  TCompareResult result;
  result.SetSource(&source);
  // The marks arrive out of order, one in other letter case and one twice. The list still reads
  // ColName, Size, Nullable: declared spelling, declared order, each name once.
  for (const char* name : {"Nullable", "Size", "colname", "Nullable"})
    result.MarkChanged(name);
  EXPECT_EQ(result.ModFieldsList(), "ColName,Size,Nullable,");
  EXPECT_TRUE(result.Changed("SIZE"));
  // "Siz" is a prefix of a marked name, so this would fail if Changed searched the text of the
  // list instead of comparing whole names.
  EXPECT_FALSE(result.Changed("Siz"));
  EXPECT_FALSE(result.Changed("Name")) << "a property the source's class does not have";
  // OnlyChanged needs Size to be the single mark; ColName and Nullable are marked as well.
  EXPECT_FALSE(result.OnlyChanged("Size"));
  // Another source class keeps the names that were marked.
  TSQL2005Column other;
  // The marks have to be found again among the slots of the new class. An index kept from TColumn
  // could point at another property there.
  result.SetSource(&other);
  EXPECT_EQ(result.ModFieldsList(), "ColName,Size,Nullable,");
  EXPECT_TRUE(result.Changed("Nullable"));
}

// MarkChanged throws std::logic_error for a name it cannot place, and the message tells the two
// causes apart: the source's class lacks the property, or there is no source to look it up in.
TEST(CompareResultTest, MarkingAPropertyTheSourceLacksIsRefusedByName) {
  TColumn source;
  TCompareResult with_source;
  with_source.SetSource(&source);
  TCompareResult without_source;
  struct TCase {
    TCompareResult* Result;
    const char* Message;
  } cases[] = {
      {&with_source, "property \"Missing\" marked changed is not one of TColumn"},
      {&without_source, "property \"Missing\" marked changed on a compare result without a source"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    try {
      c.Result->MarkChanged("Missing");
      // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the other case
      // still runs.
      ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& error) {
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
    // A refused mark leaves the list as it was, still empty.
    EXPECT_EQ(c.Result->ModFieldsList(), "");
  }
}

// Assign copies only part of a result: both statuses, the selection, the parent pointer, the
// changed properties and the column, definition and drop-create flags. FKModified, StopAutoMap,
// IsMapped and the nested groups stay behind, so code that needs them must carry them over itself.
TEST(CompareResultTest, AssignCopiesPairAndFlagsButNotOwnList) {
  TCompareResult parent;
  TCompareResult from;
  from.SetStatus(S::osModified);
  from.SetGenStatus(S::osDeleted);
  from.SetSelected(true);
  from.SetResultParent(&parent);
  from.ColumnModified = from.DefinitionModified = from.ForceDropCreate = true;
  from.FKModified = from.StopAutoMap = from.IsMapped = true;
  TBaseDefinition definition;
  // The source has to be set before the mark, because MarkChanged looks the name up in the
  // source's class and throws without one.
  from.SetSource(&definition);
  from.MarkChanged("Definition");
  from.AddGroup(std::make_unique<TCompareResultGroup>("Columns"));

  TCompareResult to;
  to.Assign(&from);
  EXPECT_EQ(to.Status(), S::osModified);
  EXPECT_EQ(to.GenStatus(), S::osDeleted);
  EXPECT_TRUE(to.Selected());
  EXPECT_EQ(to.ResultParent(), &parent);
  EXPECT_TRUE(to.ColumnModified);
  EXPECT_TRUE(to.DefinitionModified);
  EXPECT_TRUE(to.ForceDropCreate);
  EXPECT_EQ(to.ModFieldsList(), "Definition,");
  EXPECT_FALSE(to.FKModified);
  EXPECT_FALSE(to.StopAutoMap);
  EXPECT_FALSE(to.IsMapped);
  EXPECT_TRUE(to.Properties().Empty());

  // Assign accepts objects of other classes; one that is not a compare result changes nothing, so
  // the status copied before is still there.
  TCompareResultGroup not_a_result;
  to.Assign(&not_a_result); // ignored, no exception
  EXPECT_EQ(to.Status(), S::osModified);
}

// ShareProperties makes two results use one property list, and only the owner may free it. The
// inner block destroys the copy first, so the checks after it read a list that would be gone had
// the copy freed it.
TEST(CompareResultTest, CopyLeavesSharedPropertiesToTheirOwner) {
  TCompareResult owner;
  owner.AddGroup(std::make_unique<TCompareResultGroup>("Columns"))
      .AddResult(MakeResult(S::osModified));
  {
    TCompareResult copy;
    copy.ShareProperties(owner);
    EXPECT_TRUE(copy.IsACopy());
    EXPECT_EQ(&copy.Properties(), &owner.Properties());
  }
  ASSERT_EQ(owner.Properties().Count(), 1);
  auto* group = owner.Properties().As<TCompareResultGroup>(0);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetResultCount(), 1);
}

// Column order differences count in TotalDifferent but in none of the three finer totals. In
// "mixed", four of six results differ, while modified, not in target and not in source add up to
// three. HasColDifference likewise stays false when column order is the only difference.
TEST(CompareResultGroupTest, CalcTotalsCountsEachStatusOnce) {
  struct TCase {
    const char* Name;
    std::vector<S> Statuses;
    int32_t Different, Modified, NotInTarget, NotInSource, Same;
    bool ColDifference;
  };
  const TCase cases[] = {
      {"empty", {}, 0, 0, 0, 0, 0, false},
      {"column order only", {S::osColOrderDiffers}, 1, 0, 0, 0, 0, false},
      {"mixed",
       {S::osSame, S::osAdded, S::osDeleted, S::osModified, S::osColOrderDiffers, S::osSame},
       4, 1, 1, 1, 2, true},
      {"added only", {S::osAdded}, 1, 0, 0, 1, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompareResultGroup group("Tables");
    EXPECT_FALSE(group.HasColDifference());
    // Each result gets the generation status osModified, so totals that read GenStatus instead of
    // Status would show here: "added only" would count one modified.
    for (S status : c.Statuses)
      group.AddResult(MakeResult(status, /*GenStatus=*/S::osModified));
    group.CalcTotals();
    EXPECT_EQ(group.TotalDifferent, c.Different);
    EXPECT_EQ(group.TotalModified, c.Modified);
    EXPECT_EQ(group.TotalNotInTarget, c.NotInTarget);
    EXPECT_EQ(group.TotalNotInSource, c.NotInSource);
    EXPECT_EQ(group.TotalSame, c.Same);
    // Each result is counted as same or as different, never both, so the two sums cover the group.
    EXPECT_EQ(group.TotalSame + group.TotalDifferent, group.GetResultCount());
    EXPECT_EQ(group.HasColDifference(), c.ColDifference);
  }
}

// A work group holds references and must not free them. It is destroyed at the end of the block,
// and the result is then read through the group that owns it.
TEST(CompareResultGroupTest, WorkingGroupLeavesResultsToTheirGroup) {
  TCompareResultGroup owner("Tables");
  TCompareResult& result = owner.AddResult(MakeResult(S::osAdded));
  {
    TCompareResultWorkGroup working;
    working.AddReference(result);
  }
  EXPECT_EQ(owner.Result(0)->Status(), S::osAdded);
}

// A result counts as a difference when either status says so, except that column order never
// counts and a group marked not supported is skipped whole. Selected and not selected are counted
// among differences only: in "mixed" the added row gives 1, the deleted and modified rows give 2,
// and the selected equal row gives nothing.
TEST(CompareResultsTest, DifferenceAndSelectionCounts) {
  struct TResultRow {
    S Status, GenStatus;
    bool Selected;
  };
  struct TCase {
    const char* Name;
    bool NotSupported;
    std::vector<TResultRow> Rows;
    bool HasDifference;
    int32_t Selected, NotSelected;
  };
  const TCase cases[] = {
      {"all same", false, {{S::osSame, S::osSame, true}}, false, 0, 0},
      {"gen status counts", false, {{S::osSame, S::osModified, true}}, true, 1, 0},
      {"column order never counts", false, {{S::osColOrderDiffers, S::osModified, true}}, false,
       0, 0},
      {"not supported group skipped", true, {{S::osAdded, S::osSame, true}}, false, 0, 0},
      {"mixed",
       false,
       {{S::osAdded, S::osSame, true}, {S::osDeleted, S::osSame, false},
        {S::osModified, S::osSame, false}, {S::osSame, S::osSame, true}},
       true, 1, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompareResults results;
    TCompareResultGroup& group =
        results.AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
    group.NotSupportedGroup = c.NotSupported;
    for (const TResultRow& row : c.Rows)
      group.AddResult(MakeResult(row.Status, row.GenStatus, row.Selected));
    EXPECT_EQ(results.HasDifference(), c.HasDifference);
    EXPECT_EQ(results.TotalSelected(), c.Selected);
    EXPECT_EQ(results.TotalNotSelected(), c.NotSelected);
  }
}

// ClearList also succeeds on a set that has no groups.
TEST(CompareResultsTest, ClearListAndGroupTotalsForProjects) {
  TCompareResults results;
  EXPECT_TRUE(results.ClearList()); // empty set
  TCompareResultGroup& group = results.AddGroup(std::make_unique<TCompareResultGroup>("Views"));
  group.AddResult(MakeResult(S::osModified));
  group.AddResult(MakeResult(S::osSame));

  // Projects see the set through this base type. CalcGroupTotals is called without CalcTotals on
  // the group before it, so it must bring the totals up to date itself.
  TProjectCompareResults& for_project = results;
  std::vector<TResultGroupCounts> counts = for_project.CalcGroupTotals();
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_FALSE(counts[0].NotSupportedGroup);
  EXPECT_EQ(counts[0].ResultCount, 2);
  EXPECT_EQ(counts[0].TotalSame, 1);
  EXPECT_EQ(counts[0].TotalDifferent, 1);
  EXPECT_EQ(counts[0].TotalModified, 1);
  EXPECT_EQ(counts[0].TotalNotInTarget, 0);

  // The set holds no groups after this call, so the reference `group` is not used again below.
  EXPECT_TRUE(results.ClearList());
  EXPECT_EQ(results.ResultGroups().Count(), 0);
  EXPECT_FALSE(results.HasDifference());
}

// FindPublished sees published properties only, while FindProperty also finds public ones.
// GenStatus is public, so the first returns null for it and the second does not.
TEST(CompareResultsTest, PublishedPropertiesAreDeclaredOnce) {
  const TClass& cls = TCompareResult::StaticClass();
  for (const char* name : {"Status", "Source", "Target", "Selected", "Properties",
                           "ModFieldsList", "FKModified", "StopAutoMap"}) {
    SCOPED_TRACE(name);
    const TPropInfo* prop = cls.FindPublished(name);
    ASSERT_NE(prop, nullptr);
  }
  EXPECT_EQ(cls.FindPublished("GenStatus"), nullptr); // public only
  EXPECT_NE(cls.FindProperty("GenStatus"), nullptr);
}

} // namespace
} // namespace orv
