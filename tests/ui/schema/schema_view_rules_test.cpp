// The schema view's rules without a window: the search box's "@" positions, the text size
// steps, index kind captions and constraint types, the properties list, the source text, the
// details tabs' order string and visibility, and the object tree's node model (both shapes,
// the object walk, finding and the filter).

#include "model/constraint.h"
#include "model/filter_list.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/view.h"
#include "ui/schema/schema_tree_nodes.h"
#include "ui/schema/schema_view_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace orv::ui {
namespace {

// A well-formed "@" text becomes a position: two numbers around a colon give line and column, a
// single number gives a character offset, and spaces around the numbers are ignored. Anything else
// falls back to a search for the whole text, "@" included. A leading backslash forces a search and
// is dropped, so \@12 looks for "@12".
TEST(SchemaViewPositionTest, AtTextsMovePositionsOrSearch) {
  struct TCase {
    std::string Text;
    TTextPositionKind Kind;
    int Line, Column, Character;
    std::string Search;
  } cases[] = {
      {"@3:2", TTextPositionKind::tpLineColumn, 3, 2, 0, "@3:2"},
      {"@ 3 : 2", TTextPositionKind::tpLineColumn, 3, 2, 0, "@ 3 : 2"},
      {"@500", TTextPositionKind::tpCharacter, 0, 0, 500, "@500"},
      {"\\@12", TTextPositionKind::tpSearch, 0, 0, 0, "@12"},
      {"@", TTextPositionKind::tpSearch, 0, 0, 0, "@"},
      {"@abc", TTextPositionKind::tpSearch, 0, 0, 0, "@abc"},
      {"@3:x", TTextPositionKind::tpSearch, 0, 0, 0, "@3:x"},
      {"orders", TTextPositionKind::tpSearch, 0, 0, 0, "orders"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TTextPosition p = ParseTextPosition(c.Text);
    EXPECT_EQ(c.Kind, p.Kind);
    EXPECT_EQ(c.Line, p.Line);
    EXPECT_EQ(c.Column, p.Column);
    EXPECT_EQ(c.Character, p.Character);
    // The search text is compared for search results alone, so the Search values in the three
    // position rows are not checked.
    if (c.Kind == TTextPositionKind::tpSearch) {
      EXPECT_EQ(c.Search, p.SearchText);
    }
  }
}

// Sizes stay within 3 to 21: an increase at 21 or a decrease at 3 returns the same size. A reset
// ignores the current size and gives 9, here from 15.
TEST(SchemaViewPositionTest, TextSizeStopsAtThreeAndTwentyOne) {
  EXPECT_EQ(21, StepTextSize(20, TTextSizeStep::tsIncrease));
  EXPECT_EQ(21, StepTextSize(21, TTextSizeStep::tsIncrease));
  EXPECT_EQ(3, StepTextSize(4, TTextSizeStep::tsDecrease));
  EXPECT_EQ(3, StepTextSize(3, TTextSizeStep::tsDecrease));
  EXPECT_EQ(9, StepTextSize(15, TTextSizeStep::tsReset));
}

// The table's class picks the set of captions and the index supplies type and clustering. The same
// plain, non-clustered type reads "Non Clustered Index" on the SQL Server table and gives an empty
// caption on the neutral one.
TEST(SchemaViewCaptionsTest, IndexKindsByDialect) {
  TOracleTable oracle;
  TSQL2000Table sql;
  TMySQLTable mysql;
  TBaseTable neutral;
  struct TCase {
    const char* Name;
    const TBaseTable* Table;
    TIndexType Type;
    bool Clustered;
    std::string Caption;
  } cases[] = {
      {"Oracle function bitmap", &oracle, TIndexType::itFunctionBitmap, false, "Functionm based Bitmap"},
      {"Oracle IOT", &oracle, TIndexType::itIOT, false, "IOT - Top"},
      {"Oracle primary key", &oracle, TIndexType::itPrimary, false, ""},
      {"Oracle reverse", &oracle, TIndexType::itReverse, false, "Reverse"},
      {"SQL Server clustered", &sql, TIndexType::itIndex, true, "Clustered Index"},
      {"SQL Server non clustered", &sql, TIndexType::itIndex, false, "Non Clustered Index"},
      {"SQL Server primary key", &sql, TIndexType::itPrimary, false, "Primary Key"},
      {"MySQL spatial", &mysql, TIndexType::itSpatial, false, "Spatial"},
      {"other dialect", &neutral, TIndexType::itIndex, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIndex index;
    index.IndexType = c.Type;
    index.IsClustered = c.Clustered;
    EXPECT_EQ(c.Caption, IndexKindCaption(*c.Table, index));
  }
  TMySQLIndex my_index;
  my_index.IndexType = TIndexType::itIndex;
  EXPECT_EQ("Index", IndexKindCaption(mysql, my_index));
  // The table is still the TSQL2000Table used above, so the "Filtered" prefix comes from the index
  // object and its filter text, not from the table's version.
  TSQL2008Index filtered;
  filtered.IndexType = TIndexType::itIndex;
  filtered.FilterDefinition = "([id]>(0))";
  EXPECT_EQ("Filtered Non Clustered Index", IndexKindCaption(sql, filtered));
}

// The text is the enumerator's number, not a word, so reordering TConstraintType would change what
// is shown.
TEST(SchemaViewCaptionsTest, ConstraintTypeIsTheKindsOrdinal) {
  TConstraint unique;
  unique.ConstraintType = TConstraintType::ctUnique;
  TConstraint check;
  check.ConstraintType = TConstraintType::ctCheck;
  EXPECT_EQ("0", ConstraintTypeText(unique));
  EXPECT_EQ("1", ConstraintTypeText(check));
}

// The row set depends on the index's own class, with no table passed in: 7 rows for Oracle and 8
// for SQL Server. Rows are checked by position, so inserting one in the middle shifts the indexes
// used here.
TEST(SchemaViewCaptionsTest, IndexPropsFollowTheIndexClass) {
  TPropsList list;
  TOracleIndex oracle;
  oracle.Compressed = true;
  FillIndexProps(list, oracle);
  ASSERT_EQ(7, list.CountNames());
  EXPECT_EQ("Disabled", list.GetItemName(0));
  EXPECT_EQ("Compressed", list.GetItemName(4));
  EXPECT_EQ("true", list.GetItemValue(4));
  // Starting again from an empty list lets the count of 8 stand for the SQL Server index alone.
  list.Clear();
  TSQLIndex sql;
  sql.FillFactor = 80;
  FillIndexProps(list, sql);
  EXPECT_EQ(8, list.CountNames());
  EXPECT_EQ("Fill Factor", list.GetItemName(5));
  EXPECT_EQ("80", list.GetItemValue(5));
}

namespace {
// Returns the names in list order, so a position in the vector is also a valid item index in the
// list. The tests below rely on this to get from a found name to its value.
std::vector<std::string> PropNames(const TPropsList& List) {
  std::vector<std::string> names;
  for (int i = 0; i < List.CountNames(); ++i)
    names.push_back(List.GetItemName(i));
  return names;
}
} // namespace

TEST(SchemaViewCaptionsTest, EachServerVersionAddsItsOwnPropsToAGridRow) {
  // The versions' own rows come last, in the order the properties pane lists them.
  TPropsList list;
  TSQL2014Index hash_index;
  hash_index.Bucket_count = 1024;
  FillIndexProps(list, hash_index);
  // The bucket count has to be the very last row, since the value is then read at CountNames() -
  // 1.
  ASSERT_EQ("Bucket Count", PropNames(list).back());
  EXPECT_EQ("1024", list.GetItemValue(list.CountNames() - 1));

  list.Clear();
  TConstraint constraint;
  constraint.SystemGeneratedName = true;
  FillConstraintProps(list, constraint);
  const std::vector<std::string> constraint_names = PropNames(list);
  const auto at = std::find(constraint_names.begin(), constraint_names.end(), "System Generated Name");
  // This must stop the test when the name is missing, because the next lines dereference the
  // iterator and its neighbours.
  ASSERT_NE(constraint_names.end(), at);
  EXPECT_EQ("Force Trusted", *(at - 1));
  EXPECT_EQ("Constraint Group", *(at + 1));
  // The distance from the start of the name vector is the row's index in the list.
  EXPECT_EQ("true", list.GetItemValue(int(at - constraint_names.begin())));

  TSQLTable sql_table;
  TMySQLTable mysql_table;
  TSQLColumn sql2000;
  TSQL2005Column sql2005;
  TSQL2008Column sql2008;
  sql2008.IsFilestream = true;
  TColumn plain;
  // Last holds the names expected at the end of the list and Count the total. The SQL Server rows
  // build on each other: 8 for the base column, 9 with "Is XML", then 12 with the three that
  // TSQL2008Column adds. The table matters too: a plain TColumn on a MySQL table gives 5 rows.
  struct TCase {
    const TBaseTable* Table;
    const TColumn* Column;
    std::vector<std::string> Last;
    size_t Count;
  };
  const std::vector<TCase> cases = {
      {&sql_table, &sql2000, {"Not for Replication", "Rule Name"}, 8},
      {&sql_table, &sql2005, {"Rule Name", "Is XML"}, 9},
      {&sql_table, &sql2008, {"Is XML", "Is Sparse", "Is File Stream", "Is Column Set"}, 12},
      {&mysql_table, &plain, {"Identity Details", "Collation"}, 5},
  };
  for (const TCase& c : cases) {
    list.Clear();
    FillColumnProps(list, *c.Table, *c.Column);
    const std::vector<std::string> names = PropNames(list);
    // Checking the total first also keeps the next line in range, as it steps back from the end by
    // the size of Last.
    ASSERT_EQ(c.Count, names.size()) << c.Last.back();
    EXPECT_EQ(c.Last, std::vector<std::string>(names.end() - long(c.Last.size()), names.end()));
  }
  list.Clear();
  FillColumnProps(list, sql_table, sql2008);
  // With 12 rows the last four sit at indexes 8 to 11: "Is XML", "Is Sparse", "Is File Stream",
  // "Is Column Set". Index 10 is therefore the file stream flag set above.
  EXPECT_EQ("true", list.GetItemValue(10)) << "Is File Stream";
}

// Bad indexes never fail loudly: texts come back empty, counts as 0 and images as -1. AddSubItem
// returns 0 both for the first sub item and for a missing owner, so its result alone does not tell
// whether anything was added; the count of 1 does.
TEST(SchemaViewCaptionsTest, PropsListGuardsItsRanges) {
  TPropsList list;
  EXPECT_EQ(0, list.AddItem("a", "1"));
  EXPECT_EQ(0, list.AddSubItem(0, "b", "2"));
  EXPECT_EQ(0, list.AddSubItem(5, "lost", "x")) << "an owner out of range adds nothing";
  EXPECT_EQ(1, list.CountSubs(0));
  EXPECT_EQ(0, list.CountSubs(5));
  EXPECT_EQ("b", list.GetSubName(0, 0));
  EXPECT_EQ("", list.GetSubValue(0, 1));
  EXPECT_EQ("", list.GetItemName(-1));
  EXPECT_EQ(-1, list.GetItemImage(3));
}

TEST(SchemaViewInfoTest, SourceTextByKind) {
  // The server name is trimmed and written with one leading capital, so "MYSRV" becomes "Mysrv"
  // and " orcl1 " becomes "Orcl1". The schema name keeps its case. With the flag set, a bracketed
  // list follows, and an empty list reads "All Schema".
  EXPECT_EQ("Mysrv:Sales", SourceText("MYSRV", "Sales", false, ""));
  EXPECT_EQ("Orcl1:HR (All Schema)", SourceText(" orcl1 ", "HR", true, ""));
  EXPECT_EQ("Orcl1:HR (HR,SCOTT)", SourceText("ORCL1", "HR", true, "HR,SCOTT"));
}

// The text and the vector are inverse to each other. Digit i of the text is the position of tab i,
// while element i of the vector is the tab shown at position i. In "1023" tab 0 sits at position 1
// and tab 1 at position 0, which gives 1, 0, 2, 3 and then the untouched tabs 4 to 7.
TEST(SchemaViewTabsTest, TabOrderTextRoundTrips) {
  struct TCase {
    std::string Text;
    std::vector<int> Order;
  } cases[] = {
      {"", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"01234567", {0, 1, 2, 3, 4, 5, 6, 7}},
      // "Data" dragged to the front: tab 7 at position 0, the others one further.
      {"12345670", {7, 0, 1, 2, 3, 4, 5, 6}},
      // Four digits cover four tabs; the rest go back to their creation positions.
      {"1023", {1, 0, 2, 3, 4, 5, 6, 7}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Order, TabOrderFromText(c.Text));
  }
  EXPECT_EQ("12345670", TabOrderToText({7, 0, 1, 2, 3, 4, 5, 6}));
}

// Last is the tab selected before and Select the one to show now. It is kept while still visible
// for the new kind. If it is hidden, the view and the other object fall back to tab 0, while a
// table gives -1. A file source takes away Data alone, and old SQL Server takes away FullText
// alone.
TEST(SchemaViewTabsTest, VisibilityAndSelectionByKind) {
  struct TCase {
    const char* Name;
    TDetailKind Kind;
    int Last;
    bool FileSource, OldSQL;
    int Select;
    bool Data, FullText, Columns;
  } cases[] = {
      {"table keeps Foreign Keys", TDetailKind::dkTable, 3, false, false, 3, true, true, true},
      {"view after a structure tab shows SQL", TDetailKind::dkView, 3, false, false, 0, true, false, false},
      {"view on Data stays on Data", TDetailKind::dkView, 7, false, false, 7, true, false, false},
      {"other object shows SQL", TDetailKind::dkOther, 7, false, false, 0, false, false, false},
      {"snapshot table has no Data", TDetailKind::dkTable, 7, true, false, -1, false, true, true},
      {"SQL Server 2000 never FullText", TDetailKind::dkTable, 6, false, true, -1, true, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDetailTabsState s = DetailTabs(c.Kind, c.Last, c.FileSource, c.OldSQL);
    EXPECT_EQ(c.Select, s.Select);
    // Tab 0 is visible in each case, which makes it a valid fallback. Of the others, 1 is Columns,
    // 6 is FullText and 7 is Data.
    EXPECT_TRUE(s.Visible[0]);
    EXPECT_EQ(c.Data, s.Visible[7]);
    EXPECT_EQ(c.FullText, s.Visible[6]);
    EXPECT_EQ(c.Columns, s.Visible[1]);
  }
}

// ---- The node model ----

template <class TTable> TTable* AddTable(TBaseSchema& Schema, const std::string& Owner, const std::string& Name) {
  auto table = std::make_unique<TTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  // The raw pointer is taken before the move, which leaves the local unique_ptr empty. The
  // schema's list holds the table from then on, so the returned pointer must not be deleted or
  // used after the schema is gone.
  TTable* raw = table.get();
  Schema.Tables().Add(std::move(table));
  return raw;
}

// Two owners with four objects that the tree shows, plus one nested table that it leaves out. JOBS
// is added before EMPLOYEES so that sorting can be seen, and SCOTT has no view so that an empty
// group appears.
std::unique_ptr<TOracleSchema> OracleSchema() {
  auto schema = std::make_unique<TOracleSchema>();
  AddTable<TOracleTable>(*schema, "SCOTT", "EMP");
  AddTable<TOracleTable>(*schema, "HR", "JOBS");
  AddTable<TOracleTable>(*schema, "HR", "EMPLOYEES");
  TOracleTable* nested = AddTable<TOracleTable>(*schema, "HR", "NESTED_PART");
  nested->Nested = true;
  auto view = std::make_unique<TBaseView>();
  view->SetName("EMP_V");
  view->SetOwner("HR");
  schema->Views().Add(std::move(view));
  return schema;
}

// Looks only at the direct children of Parent, where -1 stands for the top level, and returns the
// first exact, case-sensitive match or -1.
int RootByText(TSchemaTreeNodes& Nodes, int Parent, const std::string& Text) {
  for (int row = 0; row < Nodes.ChildCount(Parent); ++row)
    if (Nodes.Text(Nodes.Child(Parent, row)) == Text)
      return Nodes.Child(Parent, row);
  return -1;
}

TEST(SchemaTreeNodesTest, OracleShowsOwnersFirstWithEveryGroup) {
  auto schema = OracleSchema();
  TSchemaTreeNodes nodes;
  nodes.Build(schema.get());
  ASSERT_TRUE(nodes.OwnersFirst());
  // Levels count from 0: owner, group, then object.
  EXPECT_EQ(2, nodes.ObjectLevel());
  ASSERT_EQ(2, nodes.RootCount());
  const int scott = RootByText(nodes, -1, "SCOTT");
  const int hr = RootByText(nodes, -1, "HR");
  // A missing owner must stop the test here: passing -1 on as a parent would search the top level
  // instead.
  ASSERT_GE(scott, 0);
  ASSERT_GE(hr, 0);
  const int scott_views = RootByText(nodes, scott, "Views");
  ASSERT_GE(scott_views, 0) << "an owner with no view still shows the group";
  EXPECT_EQ(0, nodes.ChildCount(scott_views));
  EXPECT_FALSE(nodes.HasChildren(scott_views)) << "no expand button";
  const int hr_tables = RootByText(nodes, hr, "Tables");
  ASSERT_EQ(2, nodes.ChildCount(hr_tables)) << "the nested table is part of another";
  EXPECT_EQ("EMPLOYEES", nodes.Text(nodes.Child(hr_tables, 0))) << "sorted, bare names";
  EXPECT_EQ("HR.EMPLOYEES", nodes.SchemaObject(nodes.Child(hr_tables, 0))->DisplayName());
  // A group row has no model object behind it, so callers have to expect null from SchemaObject.
  EXPECT_EQ(nullptr, nodes.SchemaObject(hr_tables));
}

TEST(SchemaTreeNodesTest, SearchStopsAtTheLastObjectAndGoToItemDropsHash) {
  auto schema = OracleSchema();
  TSchemaTreeNodes nodes;
  nodes.Build(schema.get());
  // -1 means "before the first" here and "after the last" for PrevAtObjectLevel. The loop below
  // ends when the walk returns -1, having skipped owner and group rows.
  const int first = nodes.NextAtObjectLevel(-1);
  std::vector<std::string> order;
  for (int node = first; node >= 0; node = nodes.NextAtObjectLevel(node))
    order.push_back(nodes.SchemaObject(node)->DisplayName());
  // The lower-case text matches upper-case names, so the search ignores case.
  const int last_emp = nodes.FindObjectNode("emp", 0, {});
  ASSERT_GE(last_emp, 0);
  // From the last object on, a search finds nothing more: it does not wrap to the top.
  const int last = nodes.PrevAtObjectLevel(-1);
  EXPECT_EQ(-1, nodes.NextAtObjectLevel(last));
  EXPECT_EQ(-1, nodes.FindObjectNode("jobs", last, {})) << "the walk does not wrap";
  // FindItem takes owner and name together, in any case, and drops the leading "#". It returns
  // SCOTT.EMP although HR also has names that begin with EMP.
  const int emp = nodes.FindItem("#scott.emp");
  ASSERT_GE(emp, 0);
  EXPECT_EQ("SCOTT.EMP", nodes.SchemaObject(emp)->DisplayName());
  EXPECT_EQ(-1, nodes.FindItem("scott.nothing"));
  nodes.ForceRegEx = true;
  // The unclosed bracket makes this an invalid expression, so it is taken literally, and no name
  // contains "emp[".
  EXPECT_EQ(-1, nodes.FindObjectNode("emp[", 0, {}));
  // The fixture adds five objects and the walk visits four: EMP, EMPLOYEES, JOBS and EMP_V,
  // without the nested table.
  EXPECT_EQ(size_t(4), order.size());
}

// With regular expressions on, a value that is no valid expression is looked for as it stands.
TEST(SchemaTreeNodesTest, AnInvalidExpressionFindsTheTextThatHoldsItLiterally) {
  auto schema = std::make_unique<TMySQLSchema>();
  AddTable<TMySQLTable>(*schema, "", "orders");
  AddTable<TMySQLTable>(*schema, "", "odd(name");
  TSchemaTreeNodes nodes;
  nodes.Build(schema.get());
  nodes.ForceRegEx = true;
  // The unclosed bracket in "d(n" rules it out as an expression. In sorted order "odd(name" comes
  // before "orders", so the search starts on the very node it finds: the start node is itself
  // examined.
  const int found = nodes.FindObjectNode("d(n", nodes.NextAtObjectLevel(-1), {});
  ASSERT_GE(found, 0);
  EXPECT_EQ("odd(name", nodes.Text(found));
  // No name contains the characters "^odd", so a hit here shows that "^" was read as an anchor.
  EXPECT_EQ(nodes.Text(found), nodes.Text(nodes.FindObjectNode("^odd", nodes.NextAtObjectLevel(-1), {})))
      << "a valid expression is matched as one";
}

TEST(SchemaTreeNodesTest, TypesFirstFilterHidesObjectsAndCounts) {
  auto schema = std::make_unique<TMySQLSchema>();
  AddTable<TMySQLTable>(*schema, "", "orders");
  AddTable<TMySQLTable>(*schema, "", "customers");
  TSchemaTreeNodes nodes;
  nodes.Build(schema.get());
  ASSERT_FALSE(nodes.OwnersFirst());
  const int tables = RootByText(nodes, -1, "Tables");
  ASSERT_GE(tables, 0);
  ASSERT_EQ(2, nodes.ChildCount(tables));
  TFilterList filter;
  filter.FilterAction = TFilterAction::faExclude;
  // Add returns the new row by a more general type, hence the cast. The row stays in the filter's
  // list, and its fields are filled in before ApplyFilter reads them.
  auto* row = static_cast<TFilterItem*>(filter.Add());
  row->FilterObject = TFilterObject::fioObjectName;
  row->FilterOperator = TFilterOperator::foEqual;
  row->Value = "orders";
  nodes.ApplyFilter(&filter);
  EXPECT_TRUE(nodes.Node(tables).Visible) << "a filter without type rows never hides a group";
  // Filtering marks nodes as hidden but leaves them in place, so child indexes still count hidden
  // rows. Sorting puts customers at 0 although it was added second.
  const int customers = nodes.Child(tables, 0);
  const int orders = nodes.Child(tables, 1);
  EXPECT_TRUE(nodes.Node(customers).Visible);
  EXPECT_FALSE(nodes.Node(orders).Visible);
  EXPECT_EQ(1, nodes.TotalFiltered);
  // The level total still includes the hidden table.
  EXPECT_EQ(2, nodes.TotalLevel1());
  // The search starts at customers, just before orders, so the miss is due to the hidden mark and
  // not to the starting point.
  EXPECT_EQ(-1, nodes.FindObjectNode("orders", customers, {})) << "a hidden object is not found";
}

TEST(SchemaTreeNodesTest, ATypeFilterHidesWholeGroupsAndDeepSearchReadsOnlyGivenTexts) {
  auto schema = std::make_unique<TMySQLSchema>();
  AddTable<TMySQLTable>(*schema, "", "orders");
  auto view = std::make_unique<TBaseView>();
  view->SetName("recent");
  schema->Views().Add(std::move(view));
  TSchemaTreeNodes nodes;
  // Deep search reads tables' and definitions' texts only: the caller gives none for others.
  nodes.ObjectText = [](TBaseObject& Object) -> std::string {
    // Each table gets the same text whatever its name, and other objects get an empty one.
    return dynamic_cast<TBaseTable*>(&Object) ? "create table orders (placed date)" : std::string();
  };
  nodes.Build(schema.get());
  const int tables = RootByText(nodes, -1, "Tables");
  const int views = RootByText(nodes, -1, "Views");
  ASSERT_GE(tables, 0);
  ASSERT_GE(views, 0);
  // "placed" occurs in the supplied text but not in the name "orders", so a hit shows that the
  // text was read.
  EXPECT_EQ(nodes.Child(tables, 0), nodes.FindObjectNode("placed", 0, {TFindFeature::ffDeepSearch}));
  // The search starts on the view whose name is exactly "recent", so the miss also shows that the
  // name does not stand in for an empty text.
  EXPECT_EQ(-1, nodes.FindObjectNode("recent", nodes.Child(views, 0), {TFindFeature::ffDeepSearch}))
      << "a view without a given text never matches a deep search";
  TFilterList filter;
  filter.FilterAction = TFilterAction::faInclude;
  auto* row = static_cast<TFilterItem*>(filter.Add());
  row->FilterObject = TFilterObject::fioObjectType;
  row->FilterOperator = TFilterOperator::foEqual;
  // A type row is compared with the group's caption, so the value is the plural "Views" shown in
  // the tree.
  row->Value = "Views";
  nodes.ApplyFilter(&filter);
  EXPECT_FALSE(nodes.Node(tables).Visible) << "a type row hides the other groups";
  EXPECT_TRUE(nodes.Node(views).Visible);
}

} // namespace
} // namespace orv::ui
