// The filter run and the find over the compare rows, without a display: visibility and counts
// per display action, the pre-selection of every differing row and the post-selection by the
// row-checking rule, cancel and yield, and the find's start, wrap, owner, contents, case and
// pattern rules.

#include "compare/compare_results.h"
#include "model/filter_list.h"
#include "model/sqlserver/sql_table.h"
#include "project/project_list.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/result_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

using S = TObjectStatus;

/// Rows made by hand: a name per side ("" leaves the side out) and a status.
class TRowsFixture {
public:
  TResult& Add(S Status, const std::string& Source, const std::string& Target, const std::string& Owner = "dbo") {
    auto result = std::make_unique<TCompareResult>();
    result->SetStatus(Status);
    auto row = std::make_unique<TResult>();
    row->StateImgID = static_cast<int>(Status);
    row->SourceName = Source;
    row->TargetName = Target;
    row->SourceOwner = Source.empty() ? "" : Owner;
    row->TargetOwner = Target.empty() ? "" : Owner;
    row->CResult = result.get();
    row->Selected = row->CanCheck();
    result->SetSelected(row->Selected);
    Results.push_back(std::move(result));
    Rows.push_back(std::move(row));
    return *Rows.back();
  }
  TFilterRunSource Source() {
    TFilterRunSource source;
    for (auto& row : Rows)
      source.Rows.push_back(row.get());
    source.Values = [](const TResult& Row, bool FromTarget, bool, TFilterCompareValues& Values) {
      const std::string& name = FromTarget ? Row.TargetName : Row.SourceName;
      if (name.empty())
        return false;
      Values.ObjectType = "Tables";
      Values.Name = "dbo." + name;
      Values.ObjectName = name;
      Values.SchemaName = FromTarget ? Row.TargetOwner : Row.SourceOwner;
      return true;
    };
    return source;
  }
  std::vector<bool> Visible() const {
    std::vector<bool> out;
    for (const auto& row : Rows)
      out.push_back(row->Visible);
    return out;
  }
  std::vector<bool> Checked() const {
    std::vector<bool> out;
    for (const auto& row : Rows)
      out.push_back(row->Selected);
    return out;
  }
  std::vector<std::unique_ptr<TCompareResult>> Results;
  std::vector<std::unique_ptr<TResult>> Rows;
};

void AddRow(TFilterList& List, TFilterObject Object, TFilterOperator Operator, const std::string& Value,
            TFilterRowAction RowAction = TFilterRowAction::fraNone) {
  TFilterItem* item = List.Add();
  item->FilterObject = Object;
  item->FilterOperator = Operator;
  item->Value = Value;
  item->RowAction = RowAction;
}

TEST(ResultFilterTest, AnEmptyFilterShowsEveryRowCountsNothingButStillPreSelects) {
  TRowsFixture f;
  f.Add(S::osModified, "orders", "orders").Visible = false;
  f.Add(S::osSame, "a", "a");
  TFilterList list;
  list.PreSelectAction = TSelectAction::saClearCheck;
  const TFilterRunTotals totals = RunCompareFilter(list, f.Source());
  EXPECT_EQ((std::vector<bool>{true, true}), f.Visible());
  EXPECT_EQ(0, totals.TotalFiltered);
  EXPECT_EQ(0, totals.TotalAfterFilter);
  EXPECT_EQ((std::vector<bool>{false, false}), f.Checked());
  EXPECT_FALSE(f.Results[0]->Selected()) << "the result takes the row's check";
}

TEST(ResultFilterTest, EachDisplayActionDecidesOnBothSides) {
  // Row 0 has a source side only (its values stand for both), row 1 matches on both sides,
  // row 2 on the target side only.
  struct Case {
    TFilterAction Action;
    std::vector<bool> Visible;
    int Filtered, After;
  } cases[] = {
      {TFilterAction::faExclude, {false, false, true}, 2, 1},
      {TFilterAction::faInclude, {true, true, true}, 0, 3},
      {TFilterAction::faSelection, {true, true, true}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    TRowsFixture f;
    f.Add(S::osDeleted, "orders", "");
    f.Add(S::osModified, "orders", "orders");
    f.Add(S::osModified, "lines", "orders");
    TFilterList list;
    list.FilterAction = c.Action;
    AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, "orders");
    const TFilterRunTotals totals = RunCompareFilter(list, f.Source());
    EXPECT_EQ(c.Visible, f.Visible());
    EXPECT_EQ(c.Filtered, totals.TotalFiltered);
    EXPECT_EQ(c.After, totals.TotalAfterFilter);
  }
}

TEST(ResultFilterTest, IncludeShowsOnlyRowsMatchingOnASide) {
  TRowsFixture f;
  f.Add(S::osModified, "lines", "lines");
  f.Add(S::osModified, "orders", "lines");
  TFilterList list;
  AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, "orders");
  const TFilterRunTotals totals = RunCompareFilter(list, f.Source());
  EXPECT_EQ((std::vector<bool>{false, true}), f.Visible());
  EXPECT_EQ(1, totals.TotalFiltered);
}

TEST(ResultFilterTest, SelectionChecksOnlyRowsMatchingOnBothSidesThatShowABox) {
  TRowsFixture f;
  f.Add(S::osModified, "orders", "orders");
  f.Add(S::osModified, "orders", "other");
  f.Add(S::osColOrderDiffers, "orders", "orders");
  f.Add(S::osSame, "orders", "orders");
  for (auto& row : f.Rows)
    row->Selected = false;
  TFilterList list;
  list.FilterAction = TFilterAction::faSelection;
  list.PostSelectAction = TSelectAction::saDoCheck;
  AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, "orders");
  RunCompareFilter(list, f.Source());
  EXPECT_EQ((std::vector<bool>{true, false, false, false}), f.Checked());
  EXPECT_TRUE(f.Results[0]->Selected());
}

// "Check All Objects" reaches a column-order row too, which no click can check; a kind the schema
// cannot script and an equal row stay as they were. "De-Check All Objects" clears them alike.
TEST(ResultFilterTest, ThePreSelectionReachesEveryDifferingRowButAKindThatCannotBeScripted) {
  struct Case {
    TSelectAction Action;
    std::vector<bool> Checked;
  } cases[] = {
      {TSelectAction::saDoCheck, {true, false, true, false}},
      {TSelectAction::saClearCheck, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    TRowsFixture f;
    f.Add(S::osModified, "a", "a").Selected = c.Action == TSelectAction::saClearCheck;
    f.Add(S::osSame, "b", "b");
    f.Add(S::osColOrderDiffers, "c", "c").Selected = c.Action == TSelectAction::saClearCheck;
    f.Add(S::osAdded, "", "d").NotSupported = true;
    f.Rows[3]->Selected = false;
    TFilterList list;
    list.PreSelectAction = c.Action;
    TProjectListItem entry;
    entry.AddUnSelected(UnselectedKey(*f.Rows[0]), -1);
    RunCompareFilter(list, [&] {
      TFilterRunSource source = f.Source();
      source.Entry = &entry;
      return source;
    }());
    EXPECT_EQ(c.Checked, f.Checked());
    EXPECT_EQ(c.Checked[2], f.Results[2]->Selected()) << "the result takes the row's check";
    EXPECT_EQ(c.Action == TSelectAction::saClearCheck, entry.IsUnselected(UnselectedKey(*f.Rows[0])))
        << "the check keeps the entry's keys in step";
  }
}

TEST(ResultFilterTest, CancelStopsBeforeTheNextRowAndTheRunYieldsEveryFewRows) {
  TRowsFixture f;
  for (int i = 0; i < 10; ++i)
    f.Add(S::osModified, "t" + std::to_string(i), "t" + std::to_string(i));
  TFilterList list;
  list.FilterAction = TFilterAction::faExclude;
  AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foStartsWith, "t");
  TFilterRunSource source = f.Source();
  bool cancel = false;
  int yields = 0;
  source.YieldEvery = 3;
  source.Cancelled = [&] { return cancel; };
  // The user presses Cancel while the window answers its events.
  source.Yield = [&] {
    if (++yields == 2)
      cancel = true;
  };
  const TFilterRunTotals totals = RunCompareFilter(list, source);
  EXPECT_TRUE(totals.Cancelled);
  EXPECT_EQ(2, yields);
  EXPECT_EQ(5, totals.TotalFiltered) << "rows already processed keep their new state";
  EXPECT_FALSE(f.Rows[4]->Visible);
  EXPECT_TRUE(f.Rows[5]->Visible);
}

TEST(ResultFilterTest, TheInfoPanelNamesWhatTheLastRunHid) {
  struct Case {
    bool HasRows;
    TFilterAction Action;
    int Filtered, Total;
    std::string Expected;
  } cases[] = {
      {false, TFilterAction::faExclude, 3, 10, ""},
      {true, TFilterAction::faExclude, 0, 10, ""},
      {true, TFilterAction::faSelection, 0, 10, "Filters set to change selection"},
      {true, TFilterAction::faInclude, 10, 10, "Everything has been filtered out"},
      {true, TFilterAction::faInclude, 1, 10, "1 object filtered from results"},
      {true, TFilterAction::faExclude, 4, 10, "4 objects filtered from results"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    TFilterList list;
    list.FilterAction = c.Action;
    if (c.HasRows)
      AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, "x");
    EXPECT_EQ(c.Expected, FilterInfoText(list, c.Filtered, c.Total));
  }
}

// ---- Find ----

class FindTest : public ::testing::Test {
protected:
  void SetUp() override {
    F.Add(S::osModified, "Orders", "Orders", "sales");
    F.Add(S::osModified, "lines", "lines");
    F.Add(S::osAdded, "", "ORDERS_OLD");
    F.Add(S::osSame, "customers", "customers");
    // A group row stands first.
    Nodes.push_back(nullptr);
    for (const auto& row : F.Rows)
      Nodes.push_back(row.get());
  }
  int Find(const std::string& Text, int Focused, int Features = 0, bool RegEx = false) {
    TFindRequest request;
    request.Text = Text;
    request.Features = Features;
    request.RegEx = RegEx;
    request.Definition = [](const TResult& Row, bool FromTarget) {
      return Row.SourceName == "lines" && FromTarget ? std::string("CREATE TABLE lines (total money)") : std::string();
    };
    return FindNextRow(Nodes, Focused, request, Matcher);
  }
  TRowsFixture F;
  std::vector<const TResult*> Nodes;
  TFindMatcher Matcher;
};

TEST_F(FindTest, FindStepsFromTheFocusedRowAndWrapsOnlyFromTheLastRow) {
  struct Case {
    std::string Text;
    int Focused, Features;
    bool RegEx;
    int Expected;
  } cases[] = {
      {"orders", 1, 0, false, 3},                    // from the first match to the next one
      {"orders", 3, 0, false, -1},                   // a middle row stops at the end of the tree
      {"orders", 4, 0, false, 1},                    // the last row starts again at the first
      {"orders", 3, kFindBackwards, false, 1},       // backwards
      {"orders", 0, kFindBackwards, false, 3},       // backwards from the first row wraps to the end
      {"Orders", 0, kFindCaseSensitive, false, 1},   // case-sensitive
      {"orders", 0, kFindCaseSensitive, false, -1},  //   finds no lower-case "orders"
      {"sales", 0, 0, false, 1},                     // owners are searched
      {"sales", 0, kFindIgnoreOwner, false, -1},     //   unless ignored
      {"money", 0, 0, false, -1},                    // contents only with the deep search
      {"money", 0, kFindDeepSearch, false, 2},       //
      {"^ord.*_old$", 0, 0, true, 3},                // a lower-case pattern finds upper-case names
      {"\\D+s$", 0, kFindCaseSensitive, true, 1},    // the pattern keeps its escapes
      {"orders(", 0, 0, true, -1},                   // an invalid pattern: substring "orders("
      {"(", 0, 0, true, -1},                         //
      {"   ", 0, 0, false, -1},                      // a blank text finds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text + " from " + std::to_string(c.Focused));
    EXPECT_EQ(c.Expected, Find(c.Text, c.Focused, c.Features, c.RegEx));
  }
}

TEST_F(FindTest, AnInvalidPatternFallsBackToTheSubstringTest) {
  F.Rows[1]->SourceName = "a(b";
  EXPECT_EQ(2, Find("a(b", 0, 0, true));
}

TEST_F(FindTest, ABacktrackingPatternStopsAtTheMatchLimit) {
  // The last row is tested last: the limit shows on its names.
  std::string runaway(40, 'a');
  runaway += '!';
  F.Rows[3]->SourceName = runaway;
  F.Rows[3]->TargetName = runaway;
  EXPECT_EQ(-1, Find("^(a+)+$", 0, kFindIgnoreOwner, true));
  EXPECT_TRUE(Matcher.HitLimit());
}

} // namespace
} // namespace orv
