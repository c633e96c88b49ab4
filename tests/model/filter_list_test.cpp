// Object filters: operators, chaining, regular expressions, result rows and files.

#include "model_test_support.h"

#include "model/filter_list.h"

namespace orv {
namespace {

using test::TModelTest;

// Evaluates filter rows against single subjects and against a filled set of compare values, then
// checks copying, files and the pattern matcher itself. AddRow appends a row to the list and
// returns a reference to it, so a test can still adjust its flags before evaluating. Action says
// how the row joins the one before it, which is why first rows keep fraNone. The tables of cases
// build a new list for each case, so no row carries over to the next.
TFilterItem& AddRow(TFilterList& List, TFilterObject Object, TFilterOperator Op,
                    const std::string& Value,
                    TFilterRowAction Action = TFilterRowAction::fraNone) {
  TFilterItem& row = *List.Add();
  row.FilterObject = Object;
  row.FilterOperator = Op;
  row.Value = Value;
  row.RowAction = Action;
  return row;
}

// An empty Value matches nothing, even for the negated operators: foNotContains and foNotInList
// with "" are both expected to be false. An empty subject is different, since foNotInList "orders"
// on "" is true.
TEST(FilterListTest, Operators) {
  using O = TFilterOperator;
  struct TCase {
    O Op;
    std::string Value, Subject;
    // IgnoreSpaces matters for lists: "orders, lines" splits at the comma, and the second entry
    // equals "lines" only when its leading blank is ignored.
    bool IgnoreCase, IgnoreSpaces, Expected;
  } cases[] = {
      {O::foContains, "ord", "dbo.Orders", true, false, true},
      {O::foStartsWith, "ORD", "Orders", true, false, true},
      {O::foStartsWith, "ORD", "Orders", false, false, false},
      {O::foEndsWith, "ers", "Orders", true, false, true},
      {O::foEqual, "ORDERS", "orders", true, false, true},
      {O::foNotEqual, "a", "b", true, false, true},
      {O::foNotContains, "", "anything", true, false, false},
      {O::foNotInList, "", "x", true, false, false},
      {O::foInList, "orders, lines", "lines", true, true, true},
      {O::foInList, "orders, lines", "lines", true, false, false},
      {O::foNotInList, "orders", "", true, false, true},
      {O::foRegEx, "^ord.*s$", "Orders", true, false, true},
      {O::foRegEx, "^\\D+$", "Orders", true, false, true}, // escapes keep their case
      {O::foRegEx, "^\\D+$", "Order5", true, false, false},
      {O::foRegEx, "ord(", "my ord( x", true, false, true}, // unusable: substring test
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Op) + " '" + c.Value + "' on '" + c.Subject + "'");
    TFilterList list;
    TFilterItem& row = AddRow(list, TFilterObject::fioObjectName, c.Op, c.Value);
    row.IgnoreCase = c.IgnoreCase;
    row.IgnoreSpaces = c.IgnoreSpaces;
    // EvalItem tests one row on a subject passed in directly, so neither chaining nor the choice
    // of compare value takes part here.
    EXPECT_EQ(row.EvalItem(c.Subject), c.Expected);
  }
}

// Rows are taken from left to right and the action of the next row decides whether to go on, so
// this is not ordinary boolean precedence. In the first case (A and B) or C would be true because
// C matches, yet the list answers false: A failed and an And follows.
TEST(FilterListTest, ChainingWithAndOr) {
  struct TCase {
    std::string A, B, C;
    bool Expected;
  } cases[] = {
      // A on ObjectName "x", B on SchemaName "s", C on Name "n".
      {"no", "s", "n", false}, // A false before an And ends at once
      {"x", "no", "n", true},  // A true, B false: C decides
      {"x", "no", "no", false},
      {"x", "s", "no", true}, // A and B true end before the Or
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.A + " " + c.B + " " + c.C);
    TFilterList list;
    AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, c.A);
    AddRow(list, TFilterObject::fioSchemaName, TFilterOperator::foEqual, c.B,
           TFilterRowAction::fraAnd);
    AddRow(list, TFilterObject::fioObject, TFilterOperator::foEqual, c.C, TFilterRowAction::fraOr);
    TFilterCompareValues v;
    v.ObjectName = "x";
    v.SchemaName = "s";
    v.Name = "n";
    EXPECT_EQ(list.Eval(v), c.Expected);
  }
}

TEST(FilterListTest, SpecialRows) {
  TFilterCompareValues v;
  v.ObjectType = "Table";
  v.ObjectName = "orders";
  {
    TFilterList empty;
    // A list without rows accepts everything, whereas a list whose rows are all skipped rejects,
    // as the next block shows.
    EXPECT_TRUE(empty.Eval(v));
  }
  {
    TFilterList list;
    AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, "orders");
    // With ObjectTypeOnly set, the row on the object name is passed over, although its value would
    // match.
    v.ObjectTypeOnly = true;
    EXPECT_FALSE(list.Eval(v)) << "every row skipped";
    v.ObjectTypeOnly = false;
    // The name still matches, but the row applies to views and the values describe a table, so it
    // does not count.
    list.GetItem(0)->ApplyTo = "View";
    EXPECT_FALSE(list.Eval(v)) << "limited to another type";
  }
  {
    TFilterList list;
    // ForceRegEx makes even foEqual rows use patterns. "ord.rs" therefore matches "orders", while
    // "Tab.e", which would match "Table" as a pattern, is compared as plain text because the row
    // looks at the object type.
    list.ForceRegEx = true;
    AddRow(list, TFilterObject::fioObjectType, TFilterOperator::foEqual, "Tab.e");
    EXPECT_FALSE(list.Eval(v)) << "object types are never patterns";
    AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foEqual, "ord.rs",
           TFilterRowAction::fraOr);
    // The first row is still false, but the added row is joined by Or, so evaluation goes on to it
    // and its match decides.
    EXPECT_TRUE(list.Eval(v));
  }
  // Ordinary rows do not compare the value with the result number directly: "0" accepts result 3
  // but not 2, "3" accepts 1, and "7" accepts 7. System rows leave Value empty and go by the
  // flags: "1000" accepts both 5 and 1, and result 3 needs the third flag, so "0010" accepts it
  // and "0100" does not.
  struct TCase {
    bool System;
    std::string Value, Flags;
    int Result;
    bool Expected;
  } results[] = {
      {false, "0", "0000", 3, true}, {false, "0", "0000", 2, false}, {false, "3", "0000", 1, true},
      {false, "7", "0000", 7, true}, {true, "", "1000", 5, true},    {true, "", "1000", 1, true},
      {true, "", "0100", 3, false},  {true, "", "0010", 3, true},
  };
  for (const TCase& c : results) {
    SCOPED_TRACE(c.Value + "/" + c.Flags + "/" + std::to_string(c.Result));
    TFilterList list;
    TFilterItem& row = AddRow(list, TFilterObject::fioResult, TFilterOperator::foInList, c.Value);
    row.SystemFilter = c.System;
    row.SetResultFilterItems(c.Flags);
    TFilterCompareValues r;
    r.Result = c.Result;
    EXPECT_EQ(list.Eval(r), c.Expected);
  }
}

TEST(FilterListTest, ResultFlags) {
  TFilterItem row;
  EXPECT_FALSE(row.HasResultFilters());
  // Flags are numbered from one, so 3 sets the third character and gives "0010".
  row.SetResultFilters(3, true);
  // Nine lies beyond the four flags. It is ignored and does not lengthen the text.
  row.SetResultFilters(9, true);
  EXPECT_EQ(row.ResultFilterItems(), "0010");
  EXPECT_TRUE(row.GetResultFilters(3));
  // There is no flag zero, and asking for it answers false.
  EXPECT_FALSE(row.GetResultFilters(0));
  // Longer flag texts are cut: of these 300 characters 255 are kept.
  row.SetResultFilterItems(std::string(300, '1'));
  EXPECT_EQ(row.ResultFilterItems().size(), 255u);
}

// Data rows search the searchable text only for the contains and pattern tests; the other
// tests look at the names. The list's questions and Reset are what the views ask before they
// fill any values.
TEST(FilterListTest, DataRowsAndTheListsQuestions) {
  TFilterCompareValues v;
  v.ObjectName = "orders";
  v.SchemaName = "sales";
  // The text contains "orders" but not "orders_x", so the two contains cases differ only by what
  // the data holds.
  v.Data = "create table orders (note varchar(10))";
  struct TCase {
    TFilterOperator Op;
    std::string Value;
    bool Expected;
  } cases[] = {
      {TFilterOperator::foContains, "varchar", true},
      {TFilterOperator::foContains, "orders_x", false},
      {TFilterOperator::foRegEx, "note\\s+varchar", true},
      {TFilterOperator::foEqual, "sales", true},   // the schema name
      {TFilterOperator::foEqual, "orders", true},  // the object name
      {TFilterOperator::foEqual, "varchar", false}, // never the data itself
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Op) + " " + c.Value);
    TFilterList list;
    AddRow(list, TFilterObject::fioData, c.Op, c.Value);
    // Both questions are answered from the object each row looks at, before any value is
    // evaluated.
    EXPECT_TRUE(list.HasDataFilter());
    EXPECT_FALSE(list.HasObjectTypeFilter());
    EXPECT_EQ(list.Eval(v), c.Expected);
  }

  TFilterList list;
  EXPECT_FALSE(list.HasFilters());
  AddRow(list, TFilterObject::fioObjectType, TFilterOperator::foInList, "Table");
  EXPECT_TRUE(list.HasFilters());
  EXPECT_TRUE(list.HasObjectTypeFilter());
  EXPECT_FALSE(list.HasDataFilter());
  // All three actions are moved off the values that Reset restores, so the checks below can tell
  // that it ran.
  list.FilterAction = TFilterAction::faSelection;
  list.PreSelectAction = TSelectAction::saDoCheck;
  list.PostSelectAction = TSelectAction::saClearCheck;
  list.Reset();
  EXPECT_EQ(list.FilterAction, TFilterAction::faInclude);
  EXPECT_EQ(list.PreSelectAction, TSelectAction::saNone);
  EXPECT_EQ(list.PostSelectAction, TSelectAction::saNone);
  EXPECT_EQ(list.Count(), 1) << "the rows stay";

  // The values still hold the names and the text used in the loop above, so the empty strings show
  // that they were cleared.
  TFilterList::EmptySearchValues(v);
  EXPECT_EQ(v.ObjectName, "");
  EXPECT_EQ(v.Data, "");
  EXPECT_EQ(v.Result, 0);
  EXPECT_FALSE(v.ObjectTypeOnly);
}

// Assign copies chosen fields, not everything. The list's ForceRegEx and the row's RemoteFilter
// are set in the source and expected to be false in the copy, so an Assign that took over every
// field would fail here.
TEST(FilterListTest, ACopyTakesTheRowsAndTheActionsButNotThePatternSwitch) {
  TFilterList source;
  source.FilterAction = TFilterAction::faExclude;
  source.Persist = true;
  source.ForceRegEx = true;
  source.GlobalCaseSensitive = true;
  TFilterItem& row = AddRow(source, TFilterObject::fioSchemaName, TFilterOperator::foEqual, "dbo",
                            TFilterRowAction::fraOr);
  row.ApplyTo = "View";
  row.IgnoreSpaces = true;
  row.RemoteFilter = true;
  row.SetResultFilterItems("0101");
  TFilterList copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.FilterAction, TFilterAction::faExclude);
  EXPECT_TRUE(copy.Persist);
  EXPECT_TRUE(copy.GlobalCaseSensitive);
  EXPECT_FALSE(copy.ForceRegEx) << "the list's pattern switch is not copied";
  // A fatal check, because the row is dereferenced right after it.
  ASSERT_EQ(copy.Count(), 1);
  const TFilterItem& copied = *copy.GetItem(0);
  EXPECT_EQ(copied.Value, "dbo");
  EXPECT_EQ(copied.RowAction, TFilterRowAction::fraOr);
  EXPECT_EQ(copied.ApplyTo, "View");
  EXPECT_TRUE(copied.IgnoreSpaces);
  EXPECT_EQ(copied.ResultFilterItems(), "0101");
  EXPECT_FALSE(copied.RemoteFilter) << "not copied";
}

// Brings in the registration of the model classes and a temporary folder for each test, which is
// removed again at the end.
class FilterFileTest : public TModelTest {};

TEST_F(FilterFileTest, ExportAndImport) {
  TFilterList list;
  list.FilterAction = TFilterAction::faSelection;
  AddRow(list, TFilterObject::fioSchemaName, TFilterOperator::foRegEx, "^dbo$");
  AddRow(list, TFilterObject::fioObjectName, TFilterOperator::foContains, "tmp",
         TFilterRowAction::fraAnd);
  const auto file = File("f.xml");
  // FAIL returns from the test, so execution gets past this block only if the expected exception
  // was thrown and its text checked.
  try {
    list.ExportList("");
    FAIL() << "an empty name is refused";
  } catch (const EFilterFile& e) {
    EXPECT_STREQ(e.what(), "Cannot Save Filter with empty filename");
  }
  // Two ways of failing exist side by side: an empty name throws, while this call reports through
  // its return value and LastError.
  ASSERT_TRUE(list.ExportList(file)) << list.LastError();
  const std::string text = ReadText(file);
  // The action is stored as its ordinal, so faSelection appears as 2. Reordering the enumeration
  // would change the meaning of saved filters.
  EXPECT_NE(text.find("<FilterList Class=\"FilterList\"><FilterList><FilterAction>2"),
            std::string::npos)
      << text.substr(0, 120);
  EXPECT_NE(text.find("<FilterListItem Class=\"FilterItem\">"), std::string::npos);

  TFilterList back;
  try {
    // The refused import leaves the list usable, since the same object reads the real file next
    // and ends with exactly two rows.
    back.ImportList(File("none.xml"));
    FAIL() << "a missing file is refused";
  } catch (const EFilterFile& e) {
    EXPECT_STREQ(e.what(), "unknown file");
  }
  ASSERT_TRUE(back.ImportList(file)) << back.LastError();
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.FilterAction, TFilterAction::faSelection);
  // Row order must survive the file, because an action refers to the row before it.
  EXPECT_EQ(back.GetItem(1)->RowAction, TFilterRowAction::fraAnd);
  EXPECT_EQ(back.GetItem(0)->Value, "^dbo$");
}

} // namespace
} // namespace orv

#include "model/regex_matcher.h"

namespace orv {

// The nested repeats can divide forty letters in 2^39 ways, and the final "b" makes each of them
// fail at the end anchor. The matcher has to give up after a bounded number of steps, and it
// reports this as a result of false with an explanation in LastError, not as an empty optional.
TEST(RegExMatcherTest, ACatastrophicPatternEndsAsNoMatch) {
  TRegExMatcher matcher;
  const std::string subject = std::string(40, 'a') + "b";
  auto result = matcher.Matches("(a+)+$", subject, false);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_NE(matcher.LastError().find("too many steps"), std::string::npos) << matcher.LastError();
  // The same matcher is used again, so giving up once must not spoil later matches on the same
  // subject.
  EXPECT_EQ(matcher.Matches("^a+b$", subject, false), std::optional<bool>(true));
}

} // namespace orv
