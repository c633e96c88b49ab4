// The results tree's rows without a display: building by grouping, the check rule and its
// scopes, the count label, the sort keys, the column widths, the tool classes and the log.

#include "compare/compare_results.h"
#include "core/string_list.h"
#include "exec/schema_run_log.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/display_tabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orv {
namespace {

using S = TObjectStatus;

/// A comparison built by hand: result groups of tables, views and one unsupported group.
class TResultsFixture {
public:
  // Results takes ownership of the group; the returned reference is what the tests pass to Add.
  // The flag is set before the group is handed over, so it is in place for any later Build.
  TCompareResultGroup& Group(const std::string& Name, bool NotSupported = false) {
    auto group = std::make_unique<TCompareResultGroup>(Name);
    group->NotSupportedGroup = NotSupported;
    return Results.AddGroup(std::move(group));
  }
  /// A pair of tables (or views) named Name under owner "dbo"; a side is left out for the
  /// one-sided statuses.
  TCompareResult& Add(TCompareResultGroup& Group, S Status, const std::string& Name, bool View = false) {
    // Makes one side of a pair. The result receives a bare pointer while Objects keeps the
    // ownership, and the two sides of a pair are separate objects that share name and owner.
    auto make = [&]() -> TBaseObject* {
      std::unique_ptr<TBaseObject> object;
      if (View)
        object = std::make_unique<TSQLView>();
      else
        object = std::make_unique<TSQLTable>();
      object->SetObjectType(View ? TObjectType::otView : TObjectType::otTable);
      object->SetName(Name);
      object->SetOwner("dbo");
      Objects.push_back(std::move(object));
      return Objects.back().get();
    };
    auto result = std::make_unique<TCompareResult>();
    result->SetStatus(Status);
    // osAdded means found in the target alone and osDeleted found in the source alone. So "v1" as
    // osAdded gets no source and its row has an empty SourceName, while osModified and osSame get
    // both sides.
    if (Status != S::osAdded)
      result->SetSource(make());
    if (Status != S::osDeleted)
      result->SetTarget(make());
    return Group.AddResult(std::move(result));
  }
  // Declared ahead of Results so that it is destroyed after it, as the results point into these
  // objects.
  std::vector<std::unique_ptr<TBaseObject>> Objects;
  TCompareResults Results;
};

/// 3 differing rows and 2 equal ones.
void FillFive(TResultsFixture& F) {
  // Tests rely on this order: in the flat list t1, t2, t3, v1 and v2 stand at positions 0 to 4,
  // and v1 is the first result of the second group.
  TCompareResultGroup& tables = F.Group("Tables");
  F.Add(tables, S::osModified, "t1");
  F.Add(tables, S::osSame, "t2");
  F.Add(tables, S::osDeleted, "t3");
  TCompareResultGroup& views = F.Group("Views");
  F.Add(views, S::osAdded, "v1", true);
  F.Add(views, S::osSame, "v2", true);
}

TEST(CompareRowsTest, TheCountLabelFollowsTheChecksOfTheDifferingRows) {
  TResultsFixture f;
  FillFive(f);
  TCompareRows rows;
  // With gsNone there are no groups, and the rows are reached through group number -1.
  rows.Build(&f.Results, TGroupStyle::gsNone);
  ASSERT_EQ(rows.RowCount(-1), 5);
  EXPECT_EQ(CountChecked(rows).Text, "All 3 Selected");
  // Build starts the differing rows checked, so they are all unchecked first; action 8 needs
  // neither a selection nor a group.
  CheckRows(rows, 8, {}, -1, nullptr);
  EXPECT_EQ(CountChecked(rows).Text, "None Selected of 3");
  TResult* first = rows.Row(-1, 0);
  // The third argument is the wish: 1 checks, 2 unchecks, and 0 switches the row, which here turns
  // it on. The result's flag has to follow.
  WantCheckRow(*first, 4, 0, nullptr);
  EXPECT_EQ(CountChecked(rows).Text, "1 Selected of 3");
  EXPECT_EQ(CountChecked(rows).Checked, 1);
  EXPECT_TRUE(first->CResult->Selected());

  TResultsFixture equal;
  TCompareResultGroup& group = equal.Group("Tables");
  for (const char* name : {"a", "b", "c", "d", "e"})
    equal.Add(group, S::osSame, name);
  TCompareRows same;
  same.Build(&equal.Results, TGroupStyle::gsNone);
  // With nothing differing the label changes its form and counts the equal rows in place of the
  // checked ones.
  EXPECT_EQ(CountChecked(same).Text, "5 Objects are Equal");
  for (const auto& row : same.AllRows()) {
    EXPECT_FALSE(row->CanCheck());
    // A refused request returns false and leaves the row unchecked, even when it asks for the
    // check outright.
    EXPECT_FALSE(WantCheckRow(*row, 4, 1, nullptr));
    EXPECT_FALSE(row->Selected);
  }
  TCompareRows none;
  // Null results are allowed and give an empty label, which keeps "nothing compared" apart from
  // "nothing differs".
  none.Build(nullptr, TGroupStyle::gsNone);
  EXPECT_FALSE(none.HasResults());
  EXPECT_EQ(CountChecked(none).Text, "");
}

TEST(CompareRowsTest, AColumnOrderRowCountsAsDifferingButCannotBeChecked) {
  TResultsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  f.Add(tables, S::osModified, "t1");
  f.Add(tables, S::osColOrderDiffers, "t2");
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsNone);
  // The column-order row is in the 2 but starts unchecked and refuses a check, so this comparison
  // cannot reach "All 2 Selected".
  EXPECT_EQ(CountChecked(rows).Text, "1 Selected of 2");
  // Total takes in the column-order row while TotalDiff and TotalSame both leave it out, so the
  // single counters need not add up to Total: here 1 + 0 against 2.
  EXPECT_EQ(rows.Total, 2);
  EXPECT_EQ(rows.TotalDiff, 1);
  EXPECT_EQ(rows.TotalSame, 0);
}

TEST(CompareRowsTest, GroupingByDifferenceGivesFourGroupsAndNotSupportedOnlyWhenPresent) {
  TResultsFixture f;
  FillFive(f);
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsDifferences);
  std::vector<std::string> names;
  for (const TResultGroup& g : rows.Groups())
    names.push_back(g.GroupName);
  // All four groups come in this fixed order: t3 goes to the first, t1 to the second, v1 to the
  // third, and t2 with v2 to the last.
  EXPECT_EQ(names, (std::vector<std::string>{"Not in Target", "Different", "Not in Source", "Same"}));
  EXPECT_EQ(rows.RowCount(0), 1);
  EXPECT_EQ(rows.RowCount(3), 2);
  // ID is a place counted from 0 and GroupID is the number of the display group, so this row knows
  // itself as the second of group 3.
  EXPECT_EQ(rows.Row(3, 1)->ID, 1);
  EXPECT_EQ(rows.Row(3, 1)->GroupID, 3);
  EXPECT_EQ(rows.Row(2, 0)->SourceName, "");
  EXPECT_EQ(rows.Row(2, 0)->TargetName, "v1");

  TCompareResultGroup& odd = f.Group("Odd Things", /*NotSupported=*/true);
  f.Add(odd, S::osModified, "x1");
  // The same TCompareRows is built again: the earlier groups are replaced and not added to.
  rows.Build(&f.Results, TGroupStyle::gsDifferences);
  ASSERT_EQ(rows.GroupCount(), 5);
  EXPECT_EQ(rows.Groups()[4].GroupName, "Not Supported");
  EXPECT_TRUE(rows.Groups()[4].NotSupported);
  EXPECT_EQ(rows.RowCount(4), 1);
  // x1 is osModified and would start checked in a supported group; being unsupported outweighs its
  // status.
  EXPECT_FALSE(rows.Row(4, 0)->Selected);
  EXPECT_FALSE(rows.Row(4, 0)->CanCheck());
  // Not-supported results are never counted.
  EXPECT_EQ(rows.Total, 5);
  // Still t1 alone, although x1 has the same status.
  EXPECT_EQ(rows.TotalDiff, 1);
}

TEST(CompareRowsTest, GroupingByObjectPutsOneNotSupportedGroupLastAndTheFlatListLeavesItOut) {
  TResultsFixture f;
  // Added first on purpose: its rows must still end up in the last display group, together with
  // those of Odd2.
  TCompareResultGroup& odd1 = f.Group("Odd1", true);
  f.Add(odd1, S::osModified, "o1");
  f.Add(odd1, S::osModified, "o2");
  FillFive(f);
  f.Group("Empty");
  TCompareResultGroup& odd2 = f.Group("Odd2", true);
  f.Add(odd2, S::osSame, "o3", true);
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsObjects);
  // Five result groups become three: Tables, Views and the merged one. The group without results
  // gets no row in the tree.
  ASSERT_EQ(rows.GroupCount(), 3);
  EXPECT_EQ(rows.Groups()[0].GroupName, "Tables");
  EXPECT_EQ(rows.Groups()[0].Total, 3);
  EXPECT_EQ(rows.Groups()[0].Different, 1);
  // t1 is the one that differs and t3 the one not in the target; t2 is equal and is counted in
  // Total alone.
  EXPECT_EQ(rows.Groups()[0].NotInTarget, 1);
  EXPECT_EQ(rows.Groups()[1].GroupName, "Views");
  EXPECT_EQ(rows.Groups()[1].GroupObjectType, static_cast<int>(TObjectType::otView));
  const TResultGroup& last = rows.Groups()[2];
  EXPECT_EQ(last.GroupName, "Not Supported Objects");
  EXPECT_TRUE(last.NotSupported);
  // Children counts the rows of both merged groups, 2 + 1 = 3. Total stays at 2, so it cannot
  // serve as the row count of this group.
  EXPECT_EQ(last.Children, 3);
  EXPECT_EQ(last.Total, 2);
  // Positions continue across the merged groups.
  EXPECT_EQ(rows.Row(2, 2)->ID, 2);
  EXPECT_EQ(rows.Row(2, 2)->TargetName, "o3");

  rows.Build(&f.Results, TGroupStyle::gsNone);
  EXPECT_EQ(rows.GroupCount(), 0);
  // 3 tables and 2 views; the three unsupported rows are left out altogether and do not just lose
  // their group.
  EXPECT_EQ(rows.RowCount(-1), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(rows.Row(-1, i)->NotSupported);
  EXPECT_EQ(rows.Row(-1, 3)->TargetName, "v1");
  // v1 stands at flat position 3 but is the first of its result group. ID is therefore no index
  // into the flat list.
  EXPECT_EQ(rows.Row(-1, 3)->ID, 0) << "a flat row counts its place inside its result group";
}

TEST(CompareRowsTest, SystemSchemasAndUnnamedSidesGetNoRow) {
  TResultsFixture f;
  TCompareResultGroup& schemas = f.Group("Schemas");
  auto sys = std::make_unique<TDBSchema>();
  sys->SetName("sys");
  sys->IsSystem = true;
  auto result = std::make_unique<TCompareResult>();
  result->SetStatus(S::osDeleted);
  result->SetSource(sys.get());
  schemas.AddResult(std::move(result));
  f.Add(schemas, S::osModified, "s1");
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsObjects);
  // Build changes its input: the result of the system schema is removed from the comparison's own
  // group, not just left without a row. Two results went in and one remains.
  EXPECT_EQ(schemas.GetResultCount(), 1);
  ASSERT_EQ(rows.RowCount(0), 1);
  EXPECT_EQ(rows.Row(0, 0)->SourceName, "s1");
}

// Only a "Different" pair of SQL Server 2016 tables of which exactly one is temporal is marked
// special (its script may read the same while the table still changes).
TEST(CompareRowsTest, ADifferentPairWithOneTemporalTableIsMarkedSpecial) {
  const struct {
    S Status;
    int SourceTemporal, TargetTemporal;
    bool Both2016;
    int Special;
  } cases[] = {
      {S::osModified, 1, 0, true, 1},  {S::osModified, 0, 1, true, 1},  {S::osModified, 1, 1, true, 0},
      {S::osModified, 0, 0, true, 0},  {S::osModified, 2, 0, true, 0},  {S::osSame, 1, 0, true, 0},
      {S::osModified, 1, 0, false, 0},
  };
  // A TemporalType of 1 on exactly one side makes the mark, whichever side it is. The value 2
  // against 0 does not, nor does 1 against 0 when the status is osSame.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Status) << " " << c.SourceTemporal << "/"
                                    << c.TargetTemporal << " 2016:" << c.Both2016);
    TResultsFixture f;
    TCompareResultGroup& tables = f.Group("Tables");
    auto source = std::make_unique<TSQL2016Table>();
    source->SetName("t");
    source->TemporalType = c.SourceTemporal;
    std::unique_ptr<TBaseObject> target;
    if (c.Both2016) {
      auto table = std::make_unique<TSQL2016Table>();
      table->TemporalType = c.TargetTemporal;
      target = std::move(table);
    } else {
      // A plain TSQLTable in place of the 2016 class: the source is still temporal, yet the pair
      // stays unmarked because both sides must be 2016 tables.
      target = std::make_unique<TSQLTable>();
    }
    target->SetName("t");
    auto result = std::make_unique<TCompareResult>();
    result->SetStatus(c.Status);
    result->SetSource(source.get());
    result->SetTarget(target.get());
    tables.AddResult(std::move(result));
    TCompareRows rows;
    rows.Build(&f.Results, TGroupStyle::gsObjects);
    ASSERT_EQ(rows.RowCount(0), 1);
    EXPECT_EQ(rows.Row(0, 0)->Special, c.Special);
    // The fixture takes over the objects once the checks are done, since its results still point
    // at them and it destroys Objects after Results.
    f.Objects.push_back(std::move(source));
    f.Objects.push_back(std::move(target));
  }
}

TEST(CompareRowsTest, CheckActionsReachTheirScope) {
  struct TCase {
    int Action;
    std::vector<bool> After; // rows t1, t3, v1 (the differing ones)
  };
  // Start: t1 and v1 checked, t3 unchecked; t3 hidden; the selection is t1 and t3; group 0
  // (flat: -1) holds all.
  const TCase cases[] = {
      {0, {false, false, true}}, {1, {true, false, true}}, {2, {false, false, true}},
      {3, {true, false, true}},  {4, {false, false, false}}, {5, {true, false, true}},
      {6, {false, false, false}}, {7, {true, true, true}},  {8, {false, false, false}},
  };
  // Actions 0, 1 and 2 switch, check and uncheck the selection, and skip the hidden t3: action 1
  // leaves it off although it is selected. 3 and 4 do the same for the group, 5 and 6 for the
  // shown rows. 7 reaches hidden rows too, the one case in which t3 ends up checked. In a flat
  // list the group is everything, so 3 and 5 end alike.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    TResultsFixture f;
    FillFive(f);
    TCompareRows rows;
    rows.Build(&f.Results, TGroupStyle::gsNone);
    // Position 1 is skipped because t2 is equal and cannot be checked.
    TResult* t1 = rows.Row(-1, 0);
    TResult* t3 = rows.Row(-1, 2);
    TResult* v1 = rows.Row(-1, 3);
    // Unchecked first, so that a later check of the hidden row would show.
    WantCheckRow(*t3, 4, 2, nullptr);
    t3->Visible = false;
    CheckRows(rows, c.Action, {t1, t3}, -1, nullptr);
    EXPECT_EQ((std::vector<bool>{t1->Selected, t3->Selected, v1->Selected}), c.After);
    EXPECT_EQ(t1->Selected, t1->CResult->Selected());
  }
}

TEST(CompareRowsTest, UncheckedRowsComeBackUncheckedAndKeysDoNotCollide) {
  TResultsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  f.Add(tables, S::osModified, "ab");
  TCompareResultGroup& views = f.Group("Views");
  f.Add(views, S::osModified, "ab", true);
  TProjectListItem entry;
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsNone);
  // Passing the entry records the row's key in it as unselected; the calls with nullptr elsewhere
  // leave no such record.
  WantCheckRow(*rows.Row(-1, 0), 4, 2, &entry);
  // A rebuild starts every difference checked; the entry's keys uncheck the table only.
  rows.Build(&f.Results, TGroupStyle::gsObjects);
  EXPECT_TRUE(rows.Row(0, 0)->Selected);
  // Build does not consult the entry, so the choice is lost until this step puts it back. It works
  // across a change of grouping, because a key depends on the object and not on the row's
  // position. Table and view share name and owner here, and the view has to stay checked.
  ReinstateUnSelected(rows, &entry);
  EXPECT_FALSE(rows.Row(0, 0)->Selected);
  EXPECT_TRUE(rows.Row(1, 0)->Selected);

  // Names that concatenate alike stay apart.
  TResult a, b;
  // "ab" with "c" and "a" with "bc" both join to "abc", so the key has to mark where the name
  // ends.
  a.SourceName = "ab";
  a.SourceOwner = "c";
  b.SourceName = "a";
  b.SourceOwner = "bc";
  EXPECT_NE(UnselectedKey(a), UnselectedKey(b));
  TResult user, schema;
  // The names are equal and just the type picture differs, which must be enough to tell the keys
  // apart.
  user.TypeImgID = 1;
  user.SourceName = schema.SourceName = "x";
  EXPECT_NE(UnselectedKey(user), UnselectedKey(schema));
  // Checking again removes the key.
  WantCheckRow(*rows.Row(0, 0), 4, 1, &entry);
  EXPECT_FALSE(entry.IsUnselected(UnselectedKey(*rows.Row(0, 0))));
}

TEST(CompareRowsTest, StoredSortsRestoreTheirColumnAndDirection) {
  struct TCase {
    int Stored;
    int Column;
    int ActiveSortCol;
    bool Desc;
  };
  const TCase cases[] = {{-4, 2, 3, true}, {10, 6, 9, false}, {0, -1, -1, false}, {1, 0, 0, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    // The stored number is the sort key plus one, negative when descending: -4 gives key 4 - 1 =
    // 3, descending, and 10 gives key 9. The offset frees 0 to mean no sort and lets key 0 carry a
    // sign. Key and column are different numbers, as key 9 belongs to column 6.
    const TSortChoice choice = RestoreSort(c.Stored);
    EXPECT_EQ(choice.Column, c.Column);
    EXPECT_EQ(choice.ActiveSortCol, c.ActiveSortCol);
    EXPECT_EQ(choice.Desc, c.Desc);
    EXPECT_EQ(choice.Stored, c.Stored);
  }
  // A click on column 2 stores key 3, descending as -4.
  EXPECT_EQ(ChooseSort(2, true, true).Stored, -4);
  EXPECT_EQ(ChooseSort(2, true, true).ActiveSortCol, 3);
}

TEST(CompareRowsTest, SortingOrdersRowsWithinTheirGroupsByTheColumnsRules) {
  TResultsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  f.Add(tables, S::osModified, "b");
  f.Add(tables, S::osSame, "C");
  f.Add(tables, S::osDeleted, "a");
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsObjects);
  // The dates are set by position before any sort: b gets 3, C gets 1 and a gets 2.
  rows.Row(0, 0)->SrcModified = 3;
  rows.Row(0, 1)->SrcModified = 1;
  rows.Row(0, 2)->SrcModified = 2;
  auto names = [&] {
    std::string out;
    for (int i = 0; i < rows.RowCount(0); ++i)
      out += rows.Row(0, i)->SourceName;
    return out;
  };
  auto sort = [&](int Column, int Key, bool Desc) {
    rows.SortRows([&](const TResult& A, const TResult& B) {
      // Descending tests for c > 0 and does not negate the ascending test. Negation would call
      // equal rows "less" than each other, which a sort predicate must not do.
      const int c = CompareRowsFor(A, B, Column, Key, nullptr);
      return Desc ? c > 0 : c < 0;
    });
  };
  // Column 2 has two keys: 3 sorts by name and 8 by the modified date. The column alone therefore
  // does not settle the order.
  sort(2, 3, false);
  EXPECT_EQ(names(), "abC"); // case-insensitive
  sort(2, 8, false);
  EXPECT_EQ(names(), "Cab"); // by modified date
  sort(3, 4, true);
  EXPECT_EQ(names(), "baC"); // status 3, 2, 0
  // Sorting moves the rows, so position 0 is now b, the first name of "baC". C is equal and was
  // never checked, which leaves a as the one checked row.
  WantCheckRow(*rows.Row(0, 0), 4, 2, nullptr);
  sort(4, 5, false);
  EXPECT_EQ(names()[2], 'a'); // unchecked first: the checked row last
  // PositionOf must follow the new order and not the one of the build.
  EXPECT_EQ(rows.PositionOf(rows.Row(0, 1)), 1);
}

TEST(CompareRowsTest, TheModifiedDateMakesASecondLine) {
  TResult row;
  row.SourceName = "t";
  row.SrcModified = 45000; // 2023-03-15
  // The date line appears when the flag asks for it, separated from the name by CR LF.
  EXPECT_EQ(CellText(row, 2, true, nullptr), "t\r\nModified: 2023-03-15");
  EXPECT_EQ(CellText(row, 2, false, nullptr), "t");
  // Column 6 shows the target side, which has no name here; the source's date must not leak into
  // it.
  EXPECT_EQ(CellText(row, 6, true, nullptr), "");
}

TEST(CompareRowsTest, ColumnWidthsFollowTheTreeWidth) {
  int session = 40;
  // The session width goes in by reference and is updated: 40 becomes 140 at this tree width.
  TColumnWidths wide = EvenColumns(1220, false, session);
  EXPECT_EQ(session, 140);
  EXPECT_EQ(wide.Widths[0], 140);
  EXPECT_EQ(wide.Widths[1], 180);
  // The two name columns share what is left: 1220 less two owner columns of 180, the first
  // column's 140 and a fixed 104 leaves 616, so 308 each.
  EXPECT_EQ(wide.Widths[2], (1220 - 360 - 140 - 104) / 2);
  EXPECT_EQ(wide.Widths[3], 40);
  TColumnWidths narrow = EvenColumns(900, true, session);
  // The session width is 140 by now, yet the first column falls back to 40 at this width.
  EXPECT_EQ(narrow.Widths[0], 40);
  EXPECT_EQ(narrow.Widths[1], 0);
  EXPECT_FALSE(narrow.OwnersVisible);
  // With the owner columns at 0 there is nothing to take off for them: 900 - 40 - 104 = 756, so
  // 378 for each name column.
  EXPECT_EQ(narrow.Widths[6], (900 - 40 - 104) / 2);
}

TEST(CompareRowsTest, ColumnLayoutStringsFallBackPerColumn) {
  // Differs from the default alignment, so a fallback to the current layout can be told from a
  // fallback to the built-in one.
  TColumnsLayout current;
  current.Align[3] = 'R';
  struct Case {
    const char* Order;
    const char* Align;
    const char* Widths;
    int Position[7];
    const char* Aligns;
    int Width[7];
    int Total;
  };
  // A width that is present but no number becomes 10, while one that is absent becomes 0:
  // "abc,,7q,90" reads as 10, 10, 10, 90 and then zeros, 120 in total. A position or alignment
  // falls back for its own column and leaves the neighbours alone, so "lZC" still sets column 2 to
  // C.
  const Case cases[] = {
      // What the tab writes reads back whole.
      {"0123465", "CLRCCLL", "80,100,300,32,45,100,590,", {0, 1, 2, 3, 4, 6, 5}, "CLRCCLL",
       {80, 100, 300, 32, 45, 100, 590}, 1247},
      // Too short: designed positions, the current alignment and no width past the end.
      {"10", "R", "50,60", {1, 0, 2, 3, 4, 5, 6}, "RLLRCLL", {50, 60, 0, 0, 0, 0, 0}, 110},
      // Bad characters: a non-digit position, an unknown letter, a width that is no number.
      {"x1y", "lZC", "abc,,7q,90", {0, 1, 2, 3, 4, 5, 6}, "CLCRCLL", {10, 10, 10, 90, 0, 0, 0}, 120},
      // Nothing stored.
      {"", "", "", {0, 1, 2, 3, 4, 5, 6}, "CLLRCLL", {0, 0, 0, 0, 0, 0, 0}, 0},
      // More pieces than columns: the rest is ignored.
      {"6543210", "LLLLLLLL", "1,2,3,4,5,6,7,8,9", {6, 5, 4, 3, 2, 1, 0}, "LLLLLLL", {1, 2, 3, 4, 5, 6, 7}, 28},
  };
  for (const Case& c : cases) {
    // Orders are read by column: digit i is the visual position of column i, so "0123465" swaps
    // the last two columns.
    const TColumnsLayout read = ReadColumnsLayout(c.Order, c.Align, c.Widths, current);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(c.Position[i], read.Position[i]) << c.Order << " column " << i;
      EXPECT_EQ(c.Aligns[i], read.Align[i]) << c.Align << " column " << i;
      EXPECT_EQ(c.Width[i], read.Width[i]) << c.Widths << " column " << i;
    }
    EXPECT_EQ(c.Total, read.StoredTotal) << c.Widths;
  }
  std::string order, align, widths;
  // Writing must give back the text that was read, including the comma after the last width.
  WriteColumnsLayout(ReadColumnsLayout("0123465", "CLRCCLL", "80,100,300,32,45,100,590,"), order, align, widths);
  EXPECT_EQ("0123465", order);
  EXPECT_EQ("CLRCCLL", align);
  EXPECT_EQ("80,100,300,32,45,100,590,", widths);
}

TEST(CompareRowsTest, StoredWidthsNeedAFullOrderAManualSizeAndMostOfTheWidth) {
  // The last two numbers are the stored total and the tree's width; 800 of 1000 is exactly the 80
  // % required. Each refused case below differs from an accepted one in a single condition.
  EXPECT_TRUE(UseStoredWidths("0123456", false, true, 800, 1000));
  EXPECT_TRUE(UseStoredWidths("0123456", false, true, 799, 999)) << "80 % of 999 truncates to 799";
  EXPECT_FALSE(UseStoredWidths("0123456", false, true, 799, 1000));
  // Six digits for seven columns: an incomplete order rejects the widths even when they fill the
  // whole tree.
  EXPECT_FALSE(UseStoredWidths("012345", false, true, 1000, 1000));
  EXPECT_FALSE(UseStoredWidths("0123456", true, true, 1000, 1000));
  EXPECT_FALSE(UseStoredWidths("0123456", false, false, 1000, 1000));
}

TEST(CompareRowsTest, ToolClassesByWidthWithAlertsAndLogShown) {
  struct TCase {
    int Width;
    bool Compact;
    int Class;
    bool Single, Alerts, Log;
  };
  const TCase cases[] = {
      {879, true, 7, false, false, false}, {880, true, 3, false, false, false},
      {950, true, 3, false, false, false}, {976, true, 2, true, false, false},
      {1000, true, 0, true, true, true},   {1058, false, 0, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    const TToolStates s = ToolStates(c.Width, true, true);
    EXPECT_EQ(s.Compact, c.Compact);
    // The two are opposites: the compact form is the one that drops these captions.
    EXPECT_EQ(s.DependCaptions, !c.Compact);
    EXPECT_EQ(s.OtherClass, c.Class);
    EXPECT_EQ(s.SingleCaption, c.Single);
    EXPECT_EQ(s.AlertsCaption, c.Alerts);
    EXPECT_EQ(s.LogCaption, c.Log);
  }
  // The limits move with the buttons shown. With both, 976 still gives class 2; with the log
  // button alone, 960 already gives class 0.
  EXPECT_EQ(ToolStates(930, true, false).OtherClass, 4);
  EXPECT_EQ(ToolStates(960, false, true).OtherClass, 0);
  EXPECT_EQ(ToolStates(885, false, false).OtherClass, 6);
  EXPECT_FALSE(ToolStates(1010, false, false).Compact);
}

TEST(CompareRowsTest, HintsOfTheStatusAndCheckCells) {
  TResultsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  // osAdded means the object is in the target alone, so deploying the source drops it.
  TCompareResult& dropped = f.Add(tables, S::osAdded, "x");
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsNone);
  TResult& row = *rows.Row(-1, 0);
  EXPECT_EQ(StatusHint(row, false), "Object found in Target only - it will be dropped");
  EXPECT_EQ(StatusHint(row, true), "Object in Source and will be DROPPED");
  EXPECT_EQ(CheckHint(row, false), "Generate script to drop the object");
  // The same cell now explains an ignored object; the flag decides whether the exception for
  // dependent objects is mentioned.
  WantCheckRow(row, 4, 2, nullptr);
  EXPECT_EQ(CheckHint(row, true), "Object deployment ignored");
  EXPECT_EQ(CheckHint(row, false), "Object deployment ignored unless a dependent object");
  dropped.SetStatus(S::osModified);
  // The row holds its own copy of the status from the build, so changing the result alone would
  // leave the row behind.
  row.StateImgID = static_cast<int>(S::osModified);
  // Set after the build and still seen, as the hint reads this flag from the result and not from
  // the row.
  dropped.ForceDropCreate = true;
  EXPECT_EQ(StatusHint(row, false),
            "Object found in both: This object will be Dropped and Recreated - Any data is copied to new table");
  // ForceDropCreate is still set, so this also shows that the temporal text takes precedence over
  // the one for recreating.
  row.Special = 1;
  EXPECT_EQ(StatusHint(row, true).rfind("Temporal Table difference detected.", 0), 0U);
}

TEST(CompareRowsTest, TheStatusAndCheckCellsPicturesFollowTheRow) {
  TResultsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  TCompareResult& missing = f.Add(tables, S::osDeleted, "gone");
  TCompareResult& changed = f.Add(tables, S::osModified, "changed");
  f.Add(tables, S::osSame, "same");
  f.Add(tables, S::osColOrderDiffers, "order");
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsNone);
  TResult& gone = *rows.Row(-1, 0);
  TResult& altered = *rows.Row(-1, 1);
  TResult& same = *rows.Row(-1, 2);
  TResult& order = *rows.Row(-1, 3);
  // The flat rows follow the order of adding and point at the results themselves; the changes made
  // to them below rely on that.
  ASSERT_EQ(gone.CResult, &missing);
  ASSERT_EQ(altered.CResult, &changed);

  // The status picture is the status's own, the switched "not in target" and a temporal
  // difference have theirs.
  EXPECT_EQ(StatusImages(gone, false).Status, 2);
  EXPECT_EQ(StatusImages(gone, true).Status, 79);
  // The switch affects the "not in target" picture alone; a modified row keeps 3 either way.
  EXPECT_EQ(StatusImages(altered, true).Status, 3);
  EXPECT_EQ(StatusImages(same, false).Status, 0);
  // A badge of -1 means there is none.
  EXPECT_EQ(StatusImages(altered, false).Badge, -1);
  // The badge: drop and create first, else a schema-mapped source table's auto map state.
  auto* table = const_cast<TBaseTable*>(dynamic_cast<const TBaseTable*>(changed.Source()));
  ASSERT_NE(table, nullptr);
  // The flags are set one after another and none is taken back, so each new badge also proves its
  // rank: 87 for a mapping, 89 once it is stopped, and 60 for drop and create over both.
  table->IsSchemaMapped = true;
  EXPECT_EQ(StatusImages(altered, false).Badge, 87);
  changed.StopAutoMap = true;
  EXPECT_EQ(StatusImages(altered, false).Badge, 89);
  changed.ForceDropCreate = true;
  EXPECT_EQ(StatusImages(altered, false).Badge, 60);
  altered.Special = 1;
  // Special replaces the status picture, 3 before, and has no part in choosing the badge.
  EXPECT_EQ(StatusImages(altered, false).Status, 90);

  // The check cell: checked, an empty box, or no box for what cannot be checked.
  gone.Selected = true;
  EXPECT_EQ(CheckImage(gone), 6);
  gone.Selected = false;
  EXPECT_EQ(CheckImage(gone), 5);
  EXPECT_EQ(CheckImage(same), 7);
  EXPECT_EQ(CheckImage(order), 7);
  // The row could be checked a moment ago; the flag alone takes its box away.
  gone.NotSupported = true;
  EXPECT_EQ(CheckImage(gone), 7);
}

TEST(CompareRowsTest, AutoMapHintStopsAtTheFirstRecreatedColumn) {
  TSQLTable table;
  auto add = [&](const char* Name, bool Mapped, bool Recreate, const char* Reverse) {
    auto column = std::make_unique<TSQLColumn>();
    column->ColName = Name;
    column->IsSchemaMapped = Mapped;
    column->IsRecreate = Recreate;
    column->SetReverseName(Reverse);
    table.Columns().AddItem(std::move(column));
  };
  add("a", true, false, "old_a");
  // An unmapped column must leave no line in the hint.
  add("b", false, false, "");
  EXPECT_EQ(AutoMapHint(table, false), "Table contains auto mapped columns\r\na maps to old_a\r\nClick to disable");
  EXPECT_EQ(AutoMapHint(table, true),
            "Auto Map is Disabled\r\nTable contains auto mapped columns\r\na maps to old_a\r\nClick to enable");
  // One mapped column that is recreated replaces the whole text: the line about "a" disappears,
  // although "a" comes first and is still mapped.
  add("c", true, true, "old_c");
  EXPECT_EQ(AutoMapHint(table, false), "Table will be recreated using mapped column(s)");
  EXPECT_EQ(AutoMapHint(table, true), "Table will be recreated - Auto Map is Disabled\r\nSome data may not be copied.");
}

TEST(SchemaRunLogTest, SummaryLinesCountTheRealDifferences) {
  TSchemaCompareProject project;
  project.SetProjectName("P1");
  TResultTotals totals;
  // The parts add up: 7 equal, plus 1 in the source alone, 1 different and 1 in the target alone,
  // make 10. The "3 Different" in the log is the sum of the last three, not FDifferent.
  totals.FTotalTotal = 10;
  totals.FSame = 7;
  totals.FInSource = 1;
  totals.FDifferent = 1;
  totals.FInTarget = 1;
  // The first argument says that there is nothing to script; false gives the full summary, true
  // the short form of three lines.
  const std::vector<std::string> full = SchemaRunLogLines(false, project, totals);
  ASSERT_EQ(full.size(), 6U);
  EXPECT_EQ(full[0], "");
  EXPECT_EQ(full[1], "Schema Compare Project: P1 ");
  EXPECT_EQ(full[3], "Compare Complete: Located 10 Objects, 3 Different and 7 Equal");
  EXPECT_EQ(full[4], "Not found in Source Total: 1  Different Total: 1  Not found in Target Total: 1");
  EXPECT_EQ(full[5], "Total Source Alerts: 0  Total Target Alerts: 0 ");
  const std::vector<std::string> none = SchemaRunLogLines(true, project, totals);
  ASSERT_EQ(none.size(), 3U);
  EXPECT_EQ(none[0], "");
  // Nothing was checked, yet the differences are counted as they are.
  EXPECT_EQ(none[1], "Compare Complete: Located 10 Objects, 3 Different and 7 Equal");
  EXPECT_EQ(none[2], "Schema Compare Project: P1 has nothing to script");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST(DisplayTabsTest, CaptionsCountTheDifferencesOfEachPart) {
  // Declared ahead of the result, which keeps bare pointers to them, so they outlive it.
  TSQLTable source, target;
  TCompareResult result;
  result.SetStatus(S::osModified);
  result.SetSource(&source);
  result.SetTarget(&target);
  // Adds a part of the table as a group nested in the result, holding as many modified entries as
  // asked for. NamesList tells apart the two groups that are both named "Columns".
  auto add_group = [&](const char* Name, bool NamesList, int Different) {
    auto group = std::make_unique<TCompareResultGroup>(Name);
    group->ColNamesList = NamesList;
    for (int i = 0; i < Different; ++i) {
      auto r = std::make_unique<TCompareResult>();
      r->SetStatus(S::osModified);
      group->AddResult(std::move(r));
    }
    result.AddGroup(std::move(group));
  };
  add_group("Columns", false, 5); // the positional list is not counted
  add_group("Columns", true, 3);
  add_group("Constraints", false, 1);
  add_group("CheckConstraints", false, 2);
  add_group("Indexes", false, 0);
  const auto states = DisplayTabStates(&result, TTabsMode::tmoSQLSvr);
  EXPECT_EQ(states[dtSQL].Caption, "SQL");
  EXPECT_EQ(states[dtColumns].Caption, "Columns (3)");
  // Two groups feed this one tab: 1 from Constraints and 2 from CheckConstraints.
  EXPECT_EQ(states[dtConstraints].Caption, "Constraints (3)");
  // A count of zero is left out, not shown as "(0)".
  EXPECT_EQ(states[dtIndexes].Caption, "Indexes");
  for (const auto& state : states)
    EXPECT_TRUE(state.Visible);
  // The mode hides tabs by itself: the result is the same one that showed them all a moment ago.
  const auto mysql = DisplayTabStates(&result, TTabsMode::tmoMySQL);
  EXPECT_FALSE(mysql[dtForeignKeys].Visible);
  EXPECT_FALSE(mysql[dtProperties].Visible);
  EXPECT_FALSE(mysql[dtPermissions].Visible);
  EXPECT_TRUE(mysql[dtTriggers].Visible);

  TSQLView view;
  TCompareResult other;
  other.SetSource(&view);
  const auto view_states = DisplayTabStates(&other, TTabsMode::tmoSQLSvr);
  EXPECT_TRUE(view_states[dtSQL].Visible);
  // Starts at 1 because the SQL tab has the number 0; for a view it is the one tab left.
  for (int id = 1; id < kDisplayTabCount; ++id)
    EXPECT_FALSE(view_states[id].Visible) << id;
  TSQLFileTable file_table;
  TCompareResult file;
  file.SetSource(&file_table);
  // A file table is not treated as a table here, despite its class name.
  EXPECT_FALSE(IsTableResult(&file));
}

TEST(DisplayTabsTest, TitlesAndSidesFollowTheResultAndTheDirection) {
  TSQLTable source;
  source.SetName("orders");
  source.SetOwner("dbo");
  TCompareResult result;
  // osDeleted with no target set: the object exists in the source alone.
  result.SetStatus(S::osDeleted);
  result.SetSource(&source);
  TDisplayTitles titles = DisplayTitles(&result, false);
  EXPECT_EQ(titles.Source, "Source: dbo.orders");
  EXPECT_EQ(titles.Target, "Target: Object not in database");
  // A request for both sides narrows to the side that exists.
  EXPECT_EQ(CompareStateOf(&result, TLocalCompareState::lcsBoth), TLocalCompareState::lcsSource);
  titles = DisplayTitles(&result, true);
  // The direction swaps the words and not the sides: the Source title still describes the same
  // object but now calls it the target.
  EXPECT_EQ(titles.Source, "Target: dbo.orders");
  EXPECT_EQ(titles.Target, "Source: Object not in database");
  // Without a result there is nothing to narrow by, so the state passed in comes back.
  EXPECT_EQ(CompareStateOf(nullptr, TLocalCompareState::lcsTarget), TLocalCompareState::lcsTarget);
}

TEST(DisplayTabsTest, TabsOrderMovesEachTabToItsDigit) {
  const std::vector<int> natural{0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(ApplyTabsOrder(natural, "01234"), natural);
  // The character at place i is the new position of tab i. "1" moves tab 0 to position 1, which
  // pushes tab 1 to the front; tabs without a character keep their order.
  EXPECT_EQ(ApplyTabsOrder(natural, "1"), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ApplyTabsOrder(natural, "x0"), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7})) << "a non-digit stays";
  EXPECT_EQ(ApplyTabsOrder(natural, "9"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0})) << "past the end: last";
}

} // namespace
} // namespace orv
