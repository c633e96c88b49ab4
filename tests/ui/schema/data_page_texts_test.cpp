/*
 * Checks the exact results of the data page's text and sizing helpers, from the select statement
 * and row limit through column widths, clipboard and status texts to completion and search. The
 * helpers take plain values, callbacks or a bare object, so no window or connection is set up
 * here. Table-driven tests loop over their cases and tag them with SCOPED_TRACE; since EXPECT
 * macros do not abort, one failing case still lets the rest run. The tests share no state and can
 * run in any order.
 */
#include "ui/schema/data_page_texts.h"

#include "core/base_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

std::unique_ptr<TBaseObject> DataObject(TObjectType Type, const std::string& Owner,
                                        const std::string& Name) {
  auto object = std::make_unique<TBaseObject>();
  object->SetObjectType(Type);
  object->SetOwner(Owner);
  object->SetName(Name);
  return object;
}

// A view's or a file table's select text once pasted the bare display name: a blank broke
// the query, and a crafted name changed it.
TEST(DataPageTextsTest, SelectTextQuotesEveryNameByTheDialectsRule) {
  // Quoting doubles the closing quote character inside a name, so v]x becomes [v]]x]. An empty
  // owner drops the prefix and its dot. A stored procedure or a blank name gives an empty text
  // rather than a broken query.
  const struct {
    TLoadType dialect;
    TObjectType type;
    const char* owner;
    const char* name;
    const char* expected;
  } cases[] = {
      {TLoadType::ltPostgres, TObjectType::otView, "public", "v x",
       "SELECT * FROM \"public\".\"v x\"\r\n"},
      {TLoadType::ltPostgres, TObjectType::otView, "public", "v;drop table t",
       "SELECT * FROM \"public\".\"v;drop table t\"\r\n"},
      {TLoadType::ltPostgres, TObjectType::otTable, "", "a\"b", "SELECT * FROM \"a\"\"b\"\r\n"},
      {TLoadType::ltMySQL, TObjectType::otTable, "sales", "or`ders",
       "SELECT * FROM `sales`.`or``ders`\r\n"},
      {TLoadType::ltSQLServer, TObjectType::otView, "dbo", "v]x",
       "SELECT * FROM [dbo].[v]]x]\r\n"},
      {TLoadType::ltSQLServer, TObjectType::otSP, "dbo", "p", ""},
      {TLoadType::ltSQLServer, TObjectType::otTable, "dbo", "  ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DataSelectText(*DataObject(c.type, c.owner, c.name), c.dialect), c.expected);
  }
}

// Limiting switched off gives -1, which keeps it distinct from a typed 0. Text that is not wholly
// a number after trimming falls back to filter_rows when that is positive, otherwise to 1000;
// "12x" is therefore not read as 12.
TEST(DataPageTextsTest, RowLimit) {
  const struct {
    bool on;
    const char* text;
    int32_t filter_rows;
    int32_t expected;
  } cases[] = {
      {false, "50", 1000, -1}, {true, "50", 1000, 50},  {true, "0", 1000, 0},
      {true, " 7 ", 1000, 7},  {true, "abc", 250, 250}, {true, "", 0, 1000},
      {true, "12x", -5, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DataRowLimit(c.on, c.text, c.filter_rows), c.expected);
  }
}

TEST(DataPageTextsTest, ColumnCapGrowsWithTheLogOfTheColumnCount) {
  // k is log2 of the column count rounded to tenths, then truncated: log2 31 = 4.95 gives 5,
  // log2 30 = 4.91 gives 4.
  const struct {
    int columns;
    int cap;
  } cases[] = {
      {1, 0}, {2, 1 * 500}, {8, 3 * 125}, {30, 4 * 33}, {31, 5 * 32}, {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    // The cap is k times an even share of the width less 16, with the share truncated first: for
    // 30 columns 1000 / 30 gives 33, and 4 * 33 is 132. One column has log 0 and so cap 0, and
    // zero columns must not divide.
    EXPECT_EQ(ColumnSizeCap(c.columns, 1016), c.cap);
  }
}

TEST(DataPageTextsTest, ColumnWidthSamplesFirstLastAndTheFirstTwentyRows) {
  std::vector<int> asked;
  // Records the rows asked for, so the test can check how few are measured as well as the
  // resulting width.
  auto widths = [&](int Row) {
    asked.push_back(Row);
    return Row == 30 ? 400 : 10 * Row;
  };
  // A cap of 0 means no cap. Row 30 measures 400, and 16 of padding makes 416.
  EXPECT_EQ(ColumnWidthFromData(20, 0, 31, widths), 416); // the last row is the widest
  EXPECT_EQ(asked.size(), 21u);                           // first, last, rows 2 to 20
  EXPECT_EQ(asked[1], 30);
  asked.clear();
  // The last row is measured second, so its 416 reaches the cap of 300 at once and no further rows
  // are read.
  EXPECT_EQ(ColumnWidthFromData(20, 300, 31, widths), 300); // capped at the last row
  EXPECT_EQ(asked.size(), 2u);
  // With no rows the starting width comes back unchanged.
  EXPECT_EQ(ColumnWidthFromData(50, 0, 0, widths), 50);
}

// Copy Rows once dropped empty values (1, "", 3 gave "1,3"), so columns shifted, and quoted
// nothing.
TEST(DataPageTextsTest, CopyRowsKeepsEveryFieldAndQuotesByRfc4180) {
  const std::vector<std::string> header = {"id", "note, long"};
  const std::vector<std::vector<std::string>> rows = {{"1", "", "3"}, {"a\"b", "x\r\ny", ""}};
  // The second row ends in a comma because its last field is empty; no line break follows the
  // final row.
  EXPECT_EQ(CopyRowsText("", false, nullptr, rows), "1,,3\r\n\"a\"\"b\",\"x\r\ny\",");
  EXPECT_EQ(CopyRowsText("old", false, &header, {rows[0]}), "id,\"note, long\"\r\n1,,3");
  // Append with the header: the header follows the clipboard's text directly.
  EXPECT_EQ(CopyRowsText("old", true, &header, {rows[0]}), "oldid,\"note, long\"\r\n1,,3");
  // Without a header, a line break parts the old text from the first row.
  EXPECT_EQ(CopyRowsText("old", true, nullptr, {rows[0]}), "old\r\n1,,3");
}

TEST(DataPageTextsTest, CopyCells) {
  EXPECT_EQ(CopyCellsText("x", false, {"a", "b", "c"}), "a\r\nb\r\nc");
  // Appending puts a blank and a line break after the old text, but only when there is some.
  EXPECT_EQ(CopyCellsText("x", true, {"a", "b"}), "x \r\na\r\nb");
  EXPECT_EQ(CopyCellsText("", true, {"a"}), "a");
  EXPECT_EQ(CopyCellsText("", false, {"", "b", ""}), "\r\nb\r\n");
}

TEST(DataPageTextsTest, EndStartAndAgeTexts) {
  const std::string t = "orders";
  // Cancelling wins over errors, and both win over the table name.
  EXPECT_EQ(LoadEndText(true, true, &t, 0), "Query execution cancelled");
  EXPECT_EQ(LoadEndText(false, true, &t, 0), "Query execution complete with errors");
  EXPECT_EQ(LoadEndText(false, false, nullptr, 0), "Query execution complete");
  EXPECT_EQ(LoadEndText(false, false, &t, 0), "Finished loading orders");
  EXPECT_EQ(LoadEndText(false, false, &t, 2), "Finished loading orders and still loading 2 more");
  EXPECT_EQ(LoadStartText("Loading", &t), "Loading orders...");
  EXPECT_EQ(LoadStartText("Running Query ", nullptr), "Running Query ...");
  EXPECT_EQ(StaleDataText(&t), "orders data is more than 5 minutes old - use Refersh to update");
  EXPECT_EQ(StaleDataText(nullptr), "The data is more than 5 minutes old - use Refersh to update");
  const double minute = 1.0 / 1440.0, second = minute / 60.0;
  EXPECT_TRUE(DataIsStale(100.0, 100.0 + 6 * minute));
  // Stale begins after 5 minutes 59 seconds and no later than 6 minutes; times are in days, hence
  // 1 / 1440 for a minute.
  EXPECT_FALSE(DataIsStale(100.0, 100.0 + 5 * minute + 59 * second));
}

TEST(DataPageTextsTest, CellCutsAndBinaryTypes) {
  const std::string long_value(2000, 'x');
  EXPECT_EQ(CellText(long_value).size(), 512u);
  EXPECT_EQ(CellHint(long_value), std::string(100, 'x') + "...");
  EXPECT_EQ(CellHint("short"), "short");
  // Cut at a character, not inside one.
  std::string accents;
  for (int i = 0; i < 600; ++i)
    accents += "\xC3\xA9";
  // 512 characters of two bytes each make 1024 bytes.
  EXPECT_EQ(CellText(accents).size(), 1024u);
  for (const char* type : {"Blob", "VARBINARY", "long raw", "image"})
    EXPECT_TRUE(IsBinaryColumnType(type)) << type;
  // Type names match whole and in any case, so neither "b" nor "raw x" counts.
  for (const char* type : {"String", "Memo", "", "b", "raw x"})
    EXPECT_FALSE(IsBinaryColumnType(type)) << type;
}

TEST(DataPageTextsTest, AutoCompleteOffersTheRestsAfterAQualifier) {
  const std::vector<std::string> items = {"dbo.Orders", "sales.Cust"};
  EXPECT_EQ(AutoCompList({"dbo.Orders", "sales.Cust"}, {"dbo.V"}), "dbo.Orders,sales.Cust,dbo.V");
  EXPECT_EQ(QualifiedCandidates("dbo", items), "Orders");
  EXPECT_EQ(QualifiedCandidates("DBO", items), "Orders");
  // The first name does not continue with a dot after the qualifier: rests keep theirs.
  EXPECT_EQ(QualifiedCandidates("sales", {"salesx", "sales.Cust"}), "x,.Cust");
  EXPECT_EQ(QualifiedCandidates("", items), "dbo.Orders,sales.Cust");
  EXPECT_EQ(QualifiedCandidates("zz", items), "");
}

TEST(DataPageTextsTest, CompletionOfferAtTheCaret) {
  // One comma-separated list, the form AutoCompList returns.
  const char* names = "dbo.Orders,dbo.OrderLines,sales.Cust";
  const struct {
    const char* line;
    size_t caret;
    std::vector<std::string> items;
    size_t replace_from;
  } cases[] = {
      {"select * from dbo.", 18, {"Orders", "OrderLines"}, 18},
      {"select * from dbo.orderl", 24, {"OrderLines"}, 18},
      {"select * from sa", 16, {"sales.Cust"}, 14},
      {"select * from (x", 16, {}, 15},
      {"select * from ", 14, {"dbo.Orders", "dbo.OrderLines", "sales.Cust"}, 14},
      {"zz.", 3, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // ReplaceFrom is where the typed word starts, after a dot, blank or parenthesis. For
    // "dbo.orderl" it is 18, just past the dot, and the rest matches OrderLines in any case but
    // not Orders.
    const TCompletionOffer offer = CompletionOffer(c.line, c.caret, names);
    EXPECT_EQ(offer.Items, c.items);
    EXPECT_EQ(offer.ReplaceFrom, c.replace_from);
  }
}

TEST(DataPageTextsTest, FindInRowsStartsAfterTheFocusedCell) {
  const std::vector<std::vector<std::string>> rows = {{"abc", "xabc"}, {"ABC", "q"}};
  auto values = [&](int Row) { return &rows[static_cast<size_t>(Row)]; };
  // The third argument is the zero-based column tried first in the starting row; later rows begin
  // at 0. Starting at 1 finds "xabc", as a match may sit inside a cell.
  EXPECT_EQ(FindInRows(2, 0, 1, "abc", values), std::make_pair(0, 1));
  EXPECT_EQ(FindInRows(2, 0, 2, "abc", values), std::make_pair(1, 0));
  // Only "q" is left to try, and the search does not wrap round to row 0.
  EXPECT_EQ(FindInRows(2, 1, 1, "abc", values), std::nullopt);
  EXPECT_EQ(FindInRows(2, 0, 0, "", values), std::nullopt);
}

} // namespace
} // namespace orv::ui
