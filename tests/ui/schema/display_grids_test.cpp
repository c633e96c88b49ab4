// The side-by-side display's grids without a grid: where each mode's rows come from, the row
// states, the cell texts, the difference test, the row colours and centre icons, the column
// widths and the font steps.

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "script/script_manager.h"
#include "ui/schema/display_grids.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using S = TObjectStatus;
using G = TGridDisplayMode;
// Short names for the two sides, passed to nearly every cell lookup and colour check below.
constexpr TGridSide kSrc = TGridSide::gsSource;
constexpr TGridSide kTgt = TGridSide::gsTarget;

/// Describes a column's data type by its type name, and nothing else: the grids' texts that
/// come from a script manager are told apart from the ones they read themselves.
class TGridsTestManager : public TScriptManager {
public:
  // The base gets only null pointers, so a test may use this manager just for the two answers
  // overridden below.
  TGridsTestManager() : TScriptManager(nullptr, nullptr, nullptr, false) {}
  // Gives an empty text for a null object and for one that is no column, since the cast yields
  // null in both cases.
  std::string DescribeDataType(TBasicObject* Object) override {
    auto* column = dynamic_cast<TColumn*>(Object);
    return column ? column->GetDataType() : std::string();
  }
  // A fixed text, whatever the index: a cell that shows it can only have asked the manager.
  std::string DescribeIndexCompareInfo(TBasicObject*) override { return "FILLFACTOR = 90"; }
};

/// A table pair with its property groups in the engine's order: columns by position, columns
/// by name, indexes, constraints, check constraints, foreign keys, properties, permissions.
class TGridsFixture {
public:
  // The place in this list is the number the tests hand to Pair: 0 columns by position, 1 columns
  // by name, 2 indexes, 3 constraints, 4 check constraints, 5 foreign keys, 6 properties, 7
  // permissions. Moving a name changes the meaning of those numbers and of the expected GroupIndex
  // values.
  TGridsFixture() {
    Source.SetName("orders");
    Target.SetName("orders");
    Result.SetStatus(S::osModified);
    Result.SetSource(&Source);
    Result.SetTarget(&Target);
    // Result owns the groups; Groups keeps plain pointers to them so that Pair can reach a group
    // by its number.
    for (const char* name : {"Columns", "Columns", "Indexes", "Constraints", "CheckConstraints", "ForeignKeys",
                             "Properties", "Permissions"})
      Groups.push_back(&Result.AddGroup(std::make_unique<TCompareResultGroup>(name)));
    // The two column groups share one name, so this flag is what marks the second as the list
    // ordered by name.
    Groups[1]->ColNamesList = true;
  }
  // Creates an object the fixture owns until the test ends, because the pairs are given plain
  // pointers. The pointer is taken before the move, which leaves the local one null. T must derive
  // from TObject.
  template <class T> T* Make() {
    auto object = std::make_unique<T>();
    T* raw = object.get();
    Objects.push_back(std::move(object));
    return raw;
  }
  TSQLColumn* Column(const std::string& Name, const std::string& Type, bool Nullable) {
    auto* column = Make<TSQLColumn>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->Nullable = Nullable;
    return column;
  }
  /// A pair in a group; a nil side stays empty.
  TCompareResult& Pair(int Group, S Status, const TBasicObject* A, const TBasicObject* B) {
    // The group takes the pair over and hands back a reference to it. Group is used as an index
    // without a check, so it must lie between 0 and 7. Rows appear in the order of these calls
    // within one group.
    auto pair = std::make_unique<TCompareResult>();
    pair->SetStatus(Status);
    pair->SetSource(A);
    pair->SetTarget(B);
    return Groups[static_cast<size_t>(Group)]->AddResult(std::move(pair));
  }
  // Appends to the key, so the order of the calls is the order in the cell text. It takes the
  // common base, which lets constraints and foreign keys share it.
  static void AddKeyColumn(TConstraintObject& Object, const std::string& Name, bool Descending = false) {
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = Name;
    column->SortDir = Descending ? TSortDirection::sdDesc : TSortDirection::sdAsc;
    Object.Columns().Add(std::move(column));
  }

  // The tables are declared before Result, so they are destroyed after it and outlive the pointers
  // it holds to them.
  TSQLTable Source, Target;
  TCompareResult Result;
  std::vector<TCompareResultGroup*> Groups;
  std::vector<std::unique_ptr<TObject>> Objects;
};

TEST(DisplayGridRowsTest, TheGridStateTable) {
  TGridsFixture f;
  // Row by row: both sides modified, both the same, source only, target only.
  f.Pair(0, S::osModified, f.Column("placed", "datetime", false), f.Column("placed", "date", false));
  // Two separate but equal objects: the row counts as the same although the pointers differ.
  f.Pair(0, S::osSame, f.Column("id", "int", false), f.Column("id", "int", false));
  f.Pair(0, S::osDeleted, f.Column("note", "varchar", true), nullptr);
  f.Pair(0, S::osAdded, nullptr, f.Column("entry", "varchar", false));
  // A pair whose status says modified but whose target is no column shows as source only.
  f.Pair(0, S::osModified, f.Column("odd", "int", false), f.Make<TIndex>());
  TDisplayGridRows rows;
  // Without name order the rows come from group 0, the only group filled here.
  rows.Reset(&f.Result, G::gdmColumn, /*UseNameOrder=*/false);
  ASSERT_EQ(5, rows.RowCount());
  // The state follows the objects present, not the status alone. Row 4 is marked osModified, but
  // its target is an index, which the Columns grid cannot show, so only the source counts and the
  // row is grsSourceOnly.
  const int states[] = {grsModified, grsSame, grsSourceOnly, grsTargetOnly, grsSourceOnly};
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(states[row], rows.RowState(row)) << "row " << row;

  struct TColourCase {
    int State;
    TGridRowColor Source, Target;
    int Icon;
  };
  // The side that lacks the object gets the Empty colour and the side that has it the Different
  // colour. Icon 0 stands for no picture, 1 for the cross, 2 for the right arrow and 3 for the
  // double arrow.
  const TColourCase colours[] = {
      {grsSame, TGridRowColor::grcNormal, TGridRowColor::grcNormal, 0},
      {grsTargetOnly, TGridRowColor::grcEmpty, TGridRowColor::grcDifferent, 1},
      {grsSourceOnly, TGridRowColor::grcDifferent, TGridRowColor::grcEmpty, 2},
      {grsModified, TGridRowColor::grcDifferent, TGridRowColor::grcDifferent, 3},
  };
  for (const TColourCase& c : colours) {
    SCOPED_TRACE(c.State);
    EXPECT_EQ(c.Source, GridRowColor(c.State, kSrc));
    EXPECT_EQ(c.Target, GridRowColor(c.State, kTgt));
    EXPECT_EQ(c.Icon, GridCentreIcon(c.State));
  }
}

TEST(DisplayGridRowsTest, ColumnCellsAndWhichOfThemDiffer) {
  TGridsFixture f;
  TGridsTestManager manager;
  // Both sides are nullable, so the "Null" cells compare "1" with "1" and the data type is left as
  // the sole difference.
  f.Pair(0, S::osModified, f.Column("placed", "datetime", true), f.Column("placed", "date", true));
  f.Pair(0, S::osDeleted, f.Column("note", "varchar", true), nullptr);
  TDisplayGridRows rows;
  rows.Reset(&f.Result, G::gdmColumn, false);
  // A nullable column whose type differs: only the data type differs, and "Null" compares
  // its 1/0 value without showing it.
  EXPECT_EQ("placed", rows.CellText(0, 0, kSrc, &manager));
  EXPECT_EQ("datetime", rows.CellText(0, 1, kSrc, &manager));
  EXPECT_EQ("date", rows.CellText(0, 1, kTgt, &manager));
  EXPECT_EQ("", rows.CellText(0, 1, kTgt, nullptr)) << "no script manager, no data type";
  // Column 2 is drawn as a picture: CellText stays empty so that nothing is written over it, while
  // CellValue still gives "1" for the comparison.
  EXPECT_TRUE(rows.IsImageColumn(2));
  EXPECT_EQ("", rows.CellText(0, 2, kSrc, &manager));
  EXPECT_EQ("1", rows.CellValue(0, 2, kSrc, &manager));
  // One entry for each grid column, in the order Name, Data Type, Null, Default, Other Details.
  const bool differs[] = {false, true, false, false, false};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(differs[column], rows.CellDiffers(0, column, false, &manager, &manager)) << "column " << column;
  // A column only the source has: every cell differs, the target side is empty.
  for (int column = 0; column < 5; ++column) {
    // The missing target decides, not the texts: cells the fixture never filled, such as Default,
    // count as different too.
    EXPECT_TRUE(rows.CellDiffers(1, column, false, &manager, &manager)) << "column " << column;
    EXPECT_EQ("", rows.CellValue(1, column, kTgt, &manager));
  }
  EXPECT_EQ("note", rows.CellText(1, 0, kSrc, &manager));
}

TEST(DisplayGridRowsTest, NameOrderTakesTheNameOrderedGroupAndAnEqualTableStillListsItsColumns) {
  TGridsFixture f;
  // Position order is "b", then "a", the reverse of the name order used further down, so the first
  // cell tells which group was read.
  f.Pair(0, S::osSame, f.Column("b", "int", false), f.Column("b", "int", false));
  f.Pair(0, S::osModified, f.Column("a", "int", false), f.Column("a", "bigint", false));
  TDisplayGridRows rows;
  rows.Reset(&f.Result, G::gdmColumn, /*UseNameOrder=*/true);
  ASSERT_EQ(2, rows.RowCount()) << "the name group is empty: the columns come by position";
  EXPECT_EQ(0, rows.GroupIndex());
  // The name group gets a third column, "c", that the position group lacks. A count of 3 instead
  // of 2 therefore shows that the rows now come from group 1.
  f.Pair(1, S::osModified, f.Column("a", "int", false), f.Column("a", "bigint", false));
  f.Pair(1, S::osSame, f.Column("b", "int", false), f.Column("b", "int", false));
  f.Pair(1, S::osAdded, nullptr, f.Column("c", "int", false));
  // The group is chosen anew on each Reset: group 1 has pairs now, so the fall back to group 0 no
  // longer applies.
  rows.Reset(&f.Result, G::gdmColumn, true);
  ASSERT_EQ(3, rows.RowCount());
  EXPECT_EQ(1, rows.GroupIndex());
  // A column's name is read from the column itself, so it needs no script manager, unlike its data
  // type.
  EXPECT_EQ("a", rows.CellText(0, 0, kSrc, nullptr));
  EXPECT_EQ(grsModified, rows.RowState(0));
  EXPECT_EQ(grsTargetOnly, rows.RowState(2));
  rows.Reset(&f.Result, G::gdmColumn, false);
  EXPECT_EQ("b", rows.CellText(0, 0, kSrc, nullptr)) << "position order";
}

TEST(DisplayGridRowsTest, ConstraintTextsAndTheirDetails) {
  TGridsFixture f;
  auto* check = f.Make<TConstraint>();
  check->ConstraintName = "ck_qty";
  check->ConstraintType = TConstraintType::ctCheck;
  check->CheckClause = "([qty]>(0))";
  // These two flags make up the "Not Trusted,Disabled" text expected in the last cell.
  check->NotTrusted = true;
  check->Disabled = true;
  auto* key = f.Make<TConstraint>();
  key->ConstraintName = "pk_orders";
  key->ConstraintType = TConstraintType::ctPrimary;
  // The cell lists the key columns in the order added, in brackets, and marks only the descending
  // one: "[id], [placed] DESC".
  TGridsFixture::AddKeyColumn(*key, "id");
  TGridsFixture::AddKeyColumn(*key, "placed", /*Descending=*/true);
  // Constraints come first, the check constraints after them.
  f.Pair(4, S::osSame, check, check);
  // Added after the check constraint but expected in row 0: the rows follow the order of the
  // groups, 3 before 4, not the order in which the pairs were made.
  f.Pair(3, S::osSame, key, key);
  TDisplayGridRows rows;
  rows.Reset(&f.Result, G::gdmConstraint, false);
  ASSERT_EQ(2, rows.RowCount());
  struct TCase {
    int Row, Column;
    std::string Text;
  };
  // The third cell depends on the kind: a primary key lists its columns, a check shows its clause.
  const TCase cases[] = {
      {0, 0, "pk_orders"}, {0, 1, "Primary Key"}, {0, 2, "[id], [placed] DESC"}, {0, 3, ""},
      {1, 0, "ck_qty"},    {1, 1, "Check"},       {1, 2, "([qty]>(0))"},         {1, 3, "Not Trusted,Disabled"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Text, rows.CellText(c.Row, c.Column, kSrc, nullptr));
  }

  struct TDetailCase {
    bool NotTrusted, NotReplicated, Disabled;
    std::string Text;
  };
  // Each flag that is set adds its phrase, in a fixed order and joined by a comma without a space.
  // With none set the text is empty.
  const TDetailCase details[] = {
      {false, false, false, ""},
      {true, false, true, "Not Trusted,Disabled"},
      {false, true, false, "Not Replicated"},
      {true, true, true, "Not Trusted,Not Replicated,Disabled"},
  };
  for (const TDetailCase& c : details)
    EXPECT_EQ(c.Text, ConstraintDetails(c.NotTrusted, c.NotReplicated, c.Disabled));
}

TEST(DisplayGridRowsTest, TheConstraintsGridTakesTheConstraintListsByNameNotByPlace) {
  // A MySQL table's groups: its foreign keys stand where a SQL Server table has its checks.
  TSQLTable source, target;
  TCompareResult result;
  result.SetStatus(S::osModified);
  result.SetSource(&source);
  result.SetTarget(&target);
  std::vector<TCompareResultGroup*> groups;
  // Place 4 holds the foreign keys here and the check constraints stand at 6. Taking place 4 for
  // the checks, as the fixture's order would suggest, would bring the foreign key into the
  // constraints grid.
  for (const char* name : {"Columns", "Columns", "Indexes", "Constraints", "Foreign Keys", "Permissions", "CheckConstraints"})
    groups.push_back(&result.AddGroup(std::make_unique<TCompareResultGroup>(name)));
  TForeignKey key;
  key.KeyName = "fk_customer";
  TConstraint check;
  check.ConstraintName = "ck_total";
  check.ConstraintType = TConstraintType::ctCheck;
  // Puts one object on both sides and sets no status, as this test looks only at which group
  // supplies the rows.
  auto pair = [](TCompareResultGroup& Group, const TBasicObject* Object) {
    auto made = std::make_unique<TCompareResult>();
    made->SetSource(Object);
    made->SetTarget(Object);
    Group.AddResult(std::move(made));
  };
  pair(*groups[4], &key);
  pair(*groups[6], &check);
  TDisplayGridRows rows;
  rows.Reset(&result, G::gdmConstraint, false);
  ASSERT_EQ(1, rows.RowCount()) << "no blank row for the foreign key";
  EXPECT_EQ("ck_total", rows.CellText(0, 0, kSrc, nullptr));
  // The group is called "Foreign Keys" here and "ForeignKeys" in the fixture, and the grid finds
  // its rows under either spelling.
  rows.Reset(&result, G::gdmForeignKey, false);
  ASSERT_EQ(1, rows.RowCount());
  EXPECT_EQ("fk_customer", rows.CellText(0, 0, kTgt, nullptr));
}

TEST(DisplayGridRowsTest, IndexTypesNamesAndCase) {
  TGridsFixture f;
  TGridsTestManager manager;
  // Fills in the name and type and returns the base pointer. Callers that need a field of the
  // derived class cast back to the type they passed to Make.
  auto index = [&](TIndex* Made, const std::string& Name, TIndexType Type) {
    Made->SetIndexName(Name);
    Made->IndexType = Type;
    return Made;
  };
  auto* filtered = static_cast<TSQL2008Index*>(index(f.Make<TSQL2008Index>(), "ix_open", TIndexType::itIndex));
  filtered->FilterDefinition = "([closed] IS NULL)";
  auto* statistic = static_cast<TSQL2008Index*>(index(f.Make<TSQL2008Index>(), "st_a", TIndexType::itIndex));
  // The type stays itIndex: this flag turns the text into a statistic, and the filter below puts
  // "Filtered" in front of it.
  statistic->Statistic = true;
  statistic->FilterDefinition = "([a]>(0))";
  auto* clustered = index(f.Make<TIndex>(), "cx", TIndexType::itIndex);
  clustered->IsClustered = true;
  // Uniqueness has a column of its own, so the type text stays "Clustered Index" without
  // mentioning it.
  clustered->IsUnique = true;
  auto* xml = static_cast<TSQL2005Index*>(index(f.Make<TSQL2005Index>(), "xml_2", TIndexType::itXML));
  xml->XMLSecondaryType = "PATH";
  struct TCase {
    TIndex* Index;
    std::string Type;
  };
  // The text depends on the object's class as well as its type: itPXML reads "Primary XML Index"
  // on a TSQL2005Index but stays empty on a plain TIndex. A bitmap index has no text either.
  const TCase cases[] = {
      {filtered, "Filtered Non Clustered Index"},
      {statistic, "Filtered Statistic"},
      {clustered, "Clustered Index"},
      {index(f.Make<TIndex>(), "pk", TIndexType::itPrimary), "Primary Key"},
      {xml, "Secondary XML Index on PATH"},
      {index(f.Make<TSQL2005Index>(), "xml_1", TIndexType::itPXML), "Primary XML Index"},
      {index(f.Make<TIndex>(), "xml_old", TIndexType::itPXML), ""},
      {index(f.Make<TIndex>(), "sp", TIndexType::itSpatial), "Spatial"},
      {index(f.Make<TIndex>(), "cs", TIndexType::itColumnStore), "Column Store"},
      {index(f.Make<TIndex>(), "ccs", TIndexType::itClusterColumnStore), "Clustered Column Store"},
      {index(f.Make<TIndex>(), "hx", TIndexType::itHashIndex), "Hash Index"},
      {index(f.Make<TIndex>(), "bm", TIndexType::itBitmap), ""},
  };
  for (const TCase& c : cases)
    f.Pair(2, S::osSame, c.Index, c.Index);
  TDisplayGridRows rows;
  rows.Reset(&f.Result, G::gdmIndex, false);
  // Row numbers double as places in the case table below, so the counts must agree before the loop
  // reads it.
  ASSERT_EQ(static_cast<int>(std::size(cases)), rows.RowCount());
  for (int row = 0; row < rows.RowCount(); ++row) {
    SCOPED_TRACE(cases[row].Index->IndexName());
    EXPECT_EQ(cases[row].Type, rows.CellText(row, 3, kSrc, &manager));
    EXPECT_EQ(cases[row].Index->IndexName(), rows.CellText(row, 0, kSrc, &manager));
  }
  // Row 2 is the clustered index, and its "Unique" cell carries the 1 set above.
  EXPECT_EQ("1", rows.CellValue(2, 2, kSrc, &manager));
  EXPECT_EQ("FILLFACTOR = 90", rows.CellText(0, 4, kSrc, &manager));
  EXPECT_EQ("", rows.CellText(0, 0, kSrc, nullptr)) << "index texts need the side's script manager";

  // Names that differ only in case differ unless the case is ignored.
  auto* upper = index(f.Make<TIndex>(), "IX_Orders", TIndexType::itIndex);
  auto* lower = index(f.Make<TIndex>(), "ix_orders", TIndexType::itIndex);
  // Joins the end of the same group, after the 12 cases, so this pair becomes row 12, the last
  // one.
  f.Pair(2, S::osModified, upper, lower);
  rows.Reset(&f.Result, G::gdmIndex, false);
  const int last = rows.RowCount() - 1;
  EXPECT_TRUE(rows.CellDiffers(last, 0, /*IgnoreCase=*/false, &manager, &manager));
  EXPECT_FALSE(rows.CellDiffers(last, 0, /*IgnoreCase=*/true, &manager, &manager));
}

TEST(DisplayGridRowsTest, KeysPropertiesAndPermissionsComeFromTheirLocatedGroups) {
  TGridsFixture f;
  TGridsTestManager manager;
  // Placed on the target side only, so its texts are looked up there while the source cell must be
  // empty.
  auto* key = f.Make<TForeignKey>();
  key->KeyName = "fk_customer";
  key->RefTableName = "customers";
  TGridsFixture::AddKeyColumn(*key, "customer_id");
  auto ref = std::make_unique<TConstraintCol>();
  ref->ColName = "id";
  key->References().Add(std::move(ref));
  f.Pair(5, S::osAdded, nullptr, key);
  auto* property = f.Make<TExtendedProperty>();
  property->PropName = "MS_Description";
  property->TypeDesc = "COLUMN";
  property->OwnerName = "placed";
  property->PropValue = TVariant(std::string("When the order was placed"));
  f.Pair(6, S::osSame, property, property);
  auto* grant = f.Make<TPermission>();
  grant->ActionName = "SELECT";
  // Shown as "Grant" in the second cell.
  grant->ProtectType = 205;
  grant->User = "reporting";
  f.Pair(7, S::osSame, grant, grant);

  TDisplayGridRows rows;
  rows.Reset(&f.Result, G::gdmForeignKey, false);
  EXPECT_EQ(5, rows.GroupIndex());
  ASSERT_EQ(1, rows.RowCount());
  EXPECT_EQ(grsTargetOnly, rows.RowState(0));
  EXPECT_EQ("", rows.CellText(0, 0, kSrc, &manager));
  // Key and referenced columns are put in brackets, the referenced table is not. The last cell
  // stays empty even with a manager, so the index details text is not used for foreign keys.
  const std::vector<std::string> key_texts = {"fk_customer", "[customer_id]", "customers", "[id]", ""};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(key_texts[static_cast<size_t>(column)], rows.CellText(0, column, kTgt, &manager));

  rows.Reset(&f.Result, G::gdmProperty, false);
  EXPECT_EQ(6, rows.GroupIndex());
  // The cells take PropName, TypeDesc, OwnerName and PropValue, in that order.
  const std::vector<std::string> property_texts = {"MS_Description", "COLUMN", "placed", "When the order was placed"};
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(property_texts[static_cast<size_t>(column)], rows.CellText(0, column, kTgt, &manager));

  rows.Reset(&f.Result, G::gdmPermission, false);
  // The permission names no column, which leaves the last cell empty.
  const std::vector<std::string> grant_texts = {"SELECT", "Grant", "reporting", ""};
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(grant_texts[static_cast<size_t>(column)], rows.CellText(0, column, kSrc, &manager));
  // Permission texts need the script manager even for the action's name, whereas constraint texts
  // do without one.
  EXPECT_EQ("", rows.CellText(0, 0, kSrc, nullptr));
}

TEST(DisplayGridRowsTest, FindGroupIndexJudgesEachGroupByItsFirstObject) {
  TGridsFixture f;
  f.Pair(0, S::osSame, f.Column("id", "int", false), f.Column("id", "int", false));
  auto* index = f.Make<TIndex>();
  f.Pair(2, S::osAdded, nullptr, index); // judged by its target
  auto* constraint = f.Make<TConstraint>();
  f.Pair(3, S::osSame, constraint, constraint);
  // Group 4 (check constraints) and 5 (keys) stay empty: each takes the previous sample.
  auto* grant = f.Make<TPermission>();
  f.Pair(7, S::osSame, grant, grant);
  struct TCase {
    G Mode;
    int Group;
  };
  // Group 4 is empty but inherits the constraint sampled in group 3, so gdmCheckCons finds it.
  // Group 5 inherits a constraint as well, which is no foreign key, hence -1. Columns give 0, the
  // first match, although the empty group 1 follows it.
  const TCase cases[] = {
      {G::gdmColumn, 0},     {G::gdmIndex, 2},      {G::gdmConstraint, 3}, {G::gdmCheckCons, 4},
      {G::gdmForeignKey, -1}, {G::gdmProperty, -1}, {G::gdmPermission, 7}, {G::gdmFullText, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    EXPECT_EQ(c.Group, FindGroupIndex(&f.Result, c.Mode));
  }
  // A null result is allowed and answers like a group that was not found.
  EXPECT_EQ(-1, FindGroupIndex(nullptr, G::gdmColumn));
}

TEST(DisplayGridRowsTest, AOneSidedTableFillsOnlyItsOwnGrid) {
  TSQLTable table;
  // The result gets no groups in this test: the rows have to come from the table's own lists.
  for (const char* name : {"id", "entry"}) {
    auto column = std::make_unique<TSQLColumn>();
    column->ColName = name;
    table.Columns().Add(std::move(column));
  }
  auto unique = std::make_unique<TConstraint>();
  unique->ConstraintName = "uq_entry";
  table.Constraints().Add(std::move(unique));
  auto check = std::make_unique<TConstraint>();
  check->ConstraintName = "ck_entry";
  check->ConstraintType = TConstraintType::ctCheck;
  // The table keeps check constraints in a list apart from the others, so the constraints grid has
  // to join both.
  table.CheckConstraints().Add(std::move(check));
  TCompareResult result;
  result.SetStatus(S::osAdded);
  // The source is never set, which makes this a table that only the target has.
  result.SetTarget(&table);

  TDisplayGridRows rows;
  rows.Reset(&result, G::gdmColumn, false);
  ASSERT_EQ(2, rows.RowCount());
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(grsTargetOnly, rows.RowState(row));
    // The row exists, yet its source object is null, and callers must expect that on a one-sided
    // table.
    EXPECT_EQ(nullptr, rows.Object(row, kSrc));
    EXPECT_EQ(1, GridCentreIcon(rows.RowState(row))) << "a red cross beside every row";
  }
  EXPECT_EQ("entry", rows.CellText(1, 0, kTgt, nullptr));
  // The table's constraints come first and its checks after them, the same order as with groups.
  rows.Reset(&result, G::gdmConstraint, false);
  ASSERT_EQ(2, rows.RowCount());
  EXPECT_EQ("uq_entry", rows.CellText(0, 0, kTgt, nullptr));
  EXPECT_EQ("ck_entry", rows.CellText(1, 0, kTgt, nullptr));

  // A result that is no table pair has no rows.
  TSQLView view;
  TCompareResult other;
  other.SetSource(&view);
  other.SetTarget(&table);
  // The result does have a Columns group and a table as its target, but a view as its source is
  // enough to leave the grid without rows.
  other.AddGroup(std::make_unique<TCompareResultGroup>("Columns"));
  rows.Reset(&other, G::gdmColumn, false);
  EXPECT_EQ(0, rows.RowCount());
  // Resetting with a null result clears the rows instead of failing, which is the way to let go of
  // a result.
  rows.Reset(nullptr, G::gdmColumn, false);
  EXPECT_EQ(0, rows.RowCount());
}

TEST(DisplayGridLayoutTest, ColumnWidthsShareTheClientWidth) {
  const std::vector<std::string> columns = {"Name", "Data Type", "Null", "Default", "Other Details"};
  const std::vector<std::string> properties = {"Item", "Type", "Property Name", "Value"};
  struct TCase {
    int Width;
    const std::vector<std::string>* Captions;
    std::optional<std::vector<int>> Expected;
  };
  // In the first case each of the five columns has a share of 600 / 5 = 120. "Null" takes a fixed
  // 50, and the 70 it leaves go to the last column: 120 + 70 = 190. At 250 the share is exactly
  // 50, the smallest accepted; 249 / 5 gives 49, so no widths are returned.
  const TCase cases[] = {
      {600, &columns, std::vector<int>{120, 120, 50, 120, 190}},
      {250, &columns, std::vector<int>{50, 50, 50, 50, 50}},
      {249, &columns, std::nullopt}, // 49 a column: left as they are
      {400, &properties, std::vector<int>{100, 100, 100, 150}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    EXPECT_EQ(c.Expected, GridColumnWidths(c.Width, *c.Captions));
  }
  // With no captions there is nothing to share the width among, so the answer is again no widths.
  EXPECT_EQ(std::nullopt, GridColumnWidths(600, {}));
  EXPECT_EQ(5U, GridColumns(G::gdmColumn).size());
  // The caption is a C string, so its content has to be compared, not its address.
  EXPECT_STREQ("Null", GridColumns(G::gdmColumn)[2].Caption);
  EXPECT_TRUE(GridColumns(G::gdmIndex)[2].Centred);
  EXPECT_EQ(G::gdmPermission, GridModeOfTab(dtPermissions));
  // The triggers tab has no grid, and gdmNA says so.
  EXPECT_EQ(G::gdmNA, GridModeOfTab(dtTriggers));
}

TEST(DisplayGridLayoutTest, FontStepsStopAtTheirEnds) {
  struct TCase {
    int Current;
    TGridFontStep Step;
    int Next;
  };
  // Sizes run from 2 to 20 points, and a step at either end leaves the size unchanged. A reset
  // gives 9 whatever the current size, here from 17.
  const TCase cases[] = {
      {9, TGridFontStep::gfsLarger, 10},  {19, TGridFontStep::gfsLarger, 20}, {20, TGridFontStep::gfsLarger, 20},
      {9, TGridFontStep::gfsSmaller, 8},  {3, TGridFontStep::gfsSmaller, 2},  {2, TGridFontStep::gfsSmaller, 2},
      {17, TGridFontStep::gfsReset, 9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Current);
    EXPECT_EQ(c.Next, GridFontSize(c.Current, c.Step));
  }
}

} // namespace
} // namespace orv
