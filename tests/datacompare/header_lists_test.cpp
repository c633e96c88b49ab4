// The row grid's column lists: which columns a compared table shows, where their values stand
// in a stored row, and their captions and hints.
#include "datacompare/header_lists.h"

#include "project/dc_tables.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// id (the key), Name/name (a case-only difference), a lost column, price/cost compared through
// a conversion on both sides, and note (mapped but not compared).
class HeaderListsTest : public ::testing::Test {
protected:
  // The order of the Add calls fixes each column's index in MappedCols(): the lost column holds
  // index 2, so price is Items(3). CalcIndexCols comes last, once the key mark and the flags are
  // set.
  void SetUp() override {
    Add("id", "id", "int", "INT", /*Key=*/0);
    Add("Name", "name", "varchar(10)", "varchar(20)");
    TDCColumn& lost = Add("gone", "gone", "int", "int");
    lost.SrcLost = true;
    TDCColumn& price = Add("price", "cost", "money", "money");
    price.SrcOC = price.TgtOC = true;
    price.SrcCvt = "CAST(price AS INT)";
    price.TgtCvt = "CAST(cost AS INT)";
    TDCColumn& note = Add("note", "note", "text", "text");
    note.Selected = false;
    FTable.CalcIndexCols();
  }

  // A Key of -1 leaves the column out of the key; 0 makes it the first key column. The caller
  // changes the returned column in place, before the next Add.
  TDCColumn& Add(const char* Src, const char* Tgt, const char* SrcType, const char* TgtType, int Key = -1) {
    TDCColumn& column = *FTable.MappedCols().Add();
    column.SrcCol = Src;
    column.TgtCol = Tgt;
    column.SetSrcType(SrcType);
    column.SetTgtType(TgtType);
    column.Selected = true;
    column.IndexPos = Key;
    return column;
  }

  TDCTable FTable;
};

// The part of a THeadInfo that the layout tests compare as a whole. IsInternalGen and HintVal are
// not in it and are checked apart.
struct THeadRow {
  std::string Caption;
  int OriginalPos;
  int SbsOriginalPos;
  bool IsIndex;
  bool TgtCol;
  bool NotCompared;
  bool CompDiff;
  bool operator==(const THeadRow&) const = default;
};

// The values are listed in the member order of THeadRow; two flags swapped here would still
// compile.
std::vector<THeadRow> Rows(const std::vector<THeadInfo>& List) {
  std::vector<THeadRow> rows;
  for (const THeadInfo& head : List)
    rows.push_back({head.Caption, head.OriginalPos, head.SbsOriginalPos, head.IsIndex, head.TgtCol, head.NotCompared,
                    head.CompDiff});
  return rows;
}

// Lets a failed comparison print readable rows. The four flags run together as digits, so
// price/cost of the standard layout reads {price/cost 5 2 0001}.
std::ostream& operator<<(std::ostream& Out, const THeadRow& Row) {
  return Out << "{" << Row.Caption << " " << Row.OriginalPos << " " << Row.SbsOriginalPos << " " << Row.IsIndex << Row.TgtCol
             << Row.NotCompared << Row.CompDiff << "}";
}

// OriginalPos counts the shown columns, SbsOriginalPos restarts at 0 with the first data column.
// The lost column uses up neither: Name has 4 and 1, price/cost follows with 5 and 2.
TEST_F(HeaderListsTest, StandardLayoutPutsTheKeyFirstAndSkipsLostColumns) {
  const std::vector<THeadInfo> list = StandardHeaderList(FTable);
  const std::vector<THeadRow> expected{
      {"Inc", 0, 0, false, false, false, false},
      {"Side", 1, 1, false, false, false, false},
      {"Status", 2, 2, false, false, false, false},
      {"id", 3, 0, true, false, false, false},
      {"Name", 4, 1, false, false, false, false},
      {"price/cost", 5, 2, false, false, false, true},
      // The conversion pair stores two values: the next column's bit is two further on.
      {"note", 6, 4, false, false, true, false},
  };
  EXPECT_EQ(Rows(list), expected);
  EXPECT_TRUE(list[0].IsInternalGen);
  EXPECT_EQ(list[0].HintVal, "Include in script");
  EXPECT_EQ(list[1].HintVal, "A = Source and B = Target row");
  EXPECT_FALSE(list[3].IsInternalGen);
}

// There is no Side column here, so data starts at 2. Both halves of a pair share one
// SbsOriginalPos and differ in TgtCol: price/cost, the third pair, stands at 2 + 2 * 2 = 6 and at
// 7.
TEST_F(HeaderListsTest, SideBySideLayoutPairsEachColumn) {
  const std::vector<THeadRow> expected{
      {"Inc", 0, 0, false, false, false, false},
      {"Status", 1, 1, false, false, false, false},
      {"id", 2, 0, true, false, false, false},
      {"id", 3, 0, true, true, false, false},
      {"Name", 4, 1, false, false, false, false},
      {"Name", 5, 1, false, true, false, false},
      {"price/cost", 6, 2, false, false, false, true},
      {"price/cost", 7, 2, false, true, false, true},
      {"note", 8, 4, false, false, true, false},
      {"note", 9, 4, false, true, true, false},
  };
  EXPECT_EQ(Rows(SideBySideHeaderList(FTable)), expected);
}

TEST_F(HeaderListsTest, HintsNameTheTypesAndTheComparingConversions) {
  const TDC_Columns& columns = FTable.MappedCols();
  EXPECT_EQ(CalcHint(*columns.Items(0)), "Data Type: int") << "types equal but for letter case";
  EXPECT_EQ(CalcHint(*columns.Items(1)), "Data Type Src: varchar(10)  Tgt: varchar(20)");
  EXPECT_EQ(CalcHint(*columns.Items(3)),
            "Data Type: money\r\nCompared using \r\nCAST(price AS INT)\r\nCAST(cost AS INT)");
  // Names that differ only in case give the source's spelling alone, not a pair such as
  // price/cost.
  EXPECT_EQ(HeadCaption(*columns.Items(1)), "Name");
}

// What remains is Inc, Side and Status in the standard layout, Inc and Status side by side.
TEST(HeaderListsEmptyTest, ATableWithoutColumnsHasTheActionColumnsOnly) {
  TDCTable table;
  table.CalcIndexCols();
  EXPECT_EQ(StandardHeaderList(table).size(), 3u);
  EXPECT_EQ(SideBySideHeaderList(table).size(), 2u);
}

} // namespace
} // namespace orv
