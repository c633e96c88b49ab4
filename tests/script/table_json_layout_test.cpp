// The JSON layout of a table: the SQL Server generations' blocks, the index kinds' constraint
// pairs, escaping and "." decimals, and the selections that open no tab.

#include "view_text_golden.h"

#include "script/table_json_layout.h"

#include "model/constraint_col.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"
#include "model/view.h"

#include <nlohmann/json.hpp>

#include <clocale>
#include <cstdlib>

namespace orv::test {
namespace {

// Builds a column of the concrete type TCol, so one helper serves the SQL Server and MySQL tables
// alike. The table takes ownership, and the returned reference lets a test set the dialect's own
// fields afterwards; it is good for as long as the table keeps the column.
template <class TCol>
TCol& AddLayoutColumn(TBaseTable& Table, const std::string& Name, const std::string& Type,
                      int32_t Size, bool Nullable) {
  auto column = std::make_unique<TCol>();
  column->ColName = Name;
  // Positions start at 1 and follow the order of the calls: the count is read before the column is
  // added, so the third column gets 2 + 1 = 3.
  column->ColPos = Table.Columns().Count() + 1;
  column->BaseType = Type;
  column->SetDataType(Type);
  column->SetRawSize(Size);
  column->Nullable = Nullable;
  column->InTable = &Table;
  // Taken before the move below, which leaves the unique_ptr empty.
  TCol& raw = *column;
  Table.Columns().Add(std::move(column));
  return raw;
}

// The index counterpart of AddLayoutColumn: the table owns the result and the caller gets a
// reference for setting options. Columns are given by name alone, and nothing here checks that the
// table has them.
template <class TIdx>
TIdx& AddLayoutIndex(TBaseTable& Table, const std::string& Name, TIndexType Kind,
                     std::initializer_list<const char*> Columns, int32_t ID) {
  auto index = std::make_unique<TIdx>();
  index->SetIndexName(Name);
  index->IndexType = Kind;
  index->ID = ID;
  // Positions count within the index, not the table: "total" is the table's third column but gets
  // position 1 in HX_Orders.
  int pos = 1;
  for (const char* name : Columns) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = name;
    col->ColPos = pos++;
    index->Columns().Add(std::move(col));
  }
  TIdx& raw = *index;
  Table.Indexes().Add(std::move(index));
  return raw;
}

// A SQL Server 2016 table: every column block, a primary key, a filtered spatial index with a
// bounding box and an in-memory hash index.
std::unique_ptr<TBaseTable> Sql2016Table() {
  auto table = std::make_unique<TSQL2016Table>();
  table->SetName("Orders");
  table->SetOwner("dbo");
  table->SetPrincipal("app");
  auto& id = AddLayoutColumn<TSQL2016Column>(*table, "id", "int", 4, false);
  id.Identity = true;
  id.IdentitySettings = "1, 1";
  auto& note = AddLayoutColumn<TSQL2016Column>(*table, "note", "nvarchar", 200, true);
  // The inner quotes must come out escaped, or the default would end its JSON string early.
  note.DefaultValue = "(N'say \"hi\"')";
  note.SetDefaultName("DF_note");
  note.SetDefaultOwner("dbo");
  note.IsMasked = true;
  note.MaskFunction = "default()";
  note.IsSparse = true;
  auto& total = AddLayoutColumn<TSQL2016Column>(*table, "total", "decimal", 9, false);
  total.Precision = 10;
  total.Scale = 2;
  total.EncType = 1;
  total.EncName = "DETERMINISTIC";
  total.ColEncKey = "CEK1";
  total.GenAlwaysType = 0;
  AddLayoutIndex<TSQL2014Index>(*table, "PK_Orders", TIndexType::itPrimary, {"id"}, 1)
      .IsClustered = true;
  // Second in the index list, so the parsed layout shows it as Indexes[1]. It has two key columns
  // and lists "note" once more as an included column, which must not raise the key column count.
  auto& spatial = AddLayoutIndex<TSQL2014Index>(*table, "SX_Orders", TIndexType::itSpatial,
                                                {"note", "total"}, 2);
  spatial.FilterDefinition = "([total]>(0))";
  // Fractional bounds make the decimal separator visible in the text: this one is written as
  // -1.50, which a comma locale could turn into -1,50 and so break the JSON.
  spatial.BoxXMin = -1.5;
  spatial.BoxYMin = 0.25;
  spatial.BoxXMax = 100;
  spatial.BoxYMax = 2.125;
  spatial.SetLvl1Grid(TGridLevel::glHigh);
  spatial.CellsPerObject = 16;
  spatial.Included().Add("note");
  auto& hash = AddLayoutIndex<TSQL2014Index>(*table, "HX_Orders", TIndexType::itHashIndex,
                                             {"total"}, 3);
  hash.Bucket_count = 1024;
  return table;
}

TEST(TableJsonLayout, SqlServer2016TableGolden) {
  const std::string text = TableJsonLayout(*Sql2016Table());
  ExpectViewTextGolden("json_layout_sql2016.txt", text);
  // Each 2016 column carries the base, 2008 and 2016 blocks.
  for (const char* key : {"\"identitysettings\"", "\"isxmldocument\"", "\"genalwaystype\""}) {
    // Counts every occurrence by restarting the search one character past the last hit. The table
    // has three columns and each must write the key once, so 3 is expected; the key in the failure
    // message names the block that went missing or was doubled.
    std::size_t count = 0;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
      ++count;
    EXPECT_EQ(count, 3u) << key;
  }
}

// Uses the base TSQLIndex rather than a later generation's class. The options of later generations
// appear as empty strings, while the file group block is absent altogether. A unique itFunction
// index gives the pair 0 and 1.
TEST(TableJsonLayout, SqlServer2000IndexGolden) {
  auto table = std::make_unique<TSQL2000Table>();
  table->SetName("Legacy");
  table->SetOwner("dbo");
  AddLayoutColumn<TSQL2000Column>(*table, "code", "char", 10, false);
  AddLayoutIndex<TSQLIndex>(*table, "UX_code", TIndexType::itFunction, {"code"}, 7).IsUnique =
      true;
  const std::string text = TableJsonLayout(*table);
  ExpectViewTextGolden("json_layout_sql2000_index.txt", text);
  EXPECT_NE(text.find("\"Included\":\"\",\"XMLPrimaryIndex\":\"\",\"XMLSecondaryType\":\"\","
                      "\"PartitionCol\":\"\""),
            std::string::npos);
  EXPECT_EQ(text.find("DefaultFileGroup"), std::string::npos);
  EXPECT_NE(text.find("\"ConstraintType\":0,\"ComputedIndexType\":1"), std::string::npos);
}

// Compares the whole text, so line ends and key order count too. With no index there is no
// "Indexes" key: the columns array closes and the object closes after it. Precision and scale that
// were not set are written as -1, and unset texts as empty strings.
TEST(TableJsonLayout, TableWithoutIndexesEndsAfterColumns) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("t");
  AddLayoutColumn<TMySQLColumn>(*table, "only", "int", 4, true);
  EXPECT_EQ(TableJsonLayout(*table),
            "/**\r\n/* JSON Layout of the table\r\n*/\r\n"
            "{\"table\":\"t\",\"ownername\":\"\",\"principal\":\"\",\"columns\":[\r\n"
            "{\"colpos\":1,\"name\":\"only\",\"datatype\":\"int\",\"rawsize\":4,\"size\":\"\","
            "\"precision\":-1,\"scale\":-1,\"nullable\":1,\"defaultname\":\"\","
            "\"defaultowner\":\"\",\"defaultvalue\":\"\",\"rulename\":\"\",\"ruleowner\":\"\","
            "\"identitysettings\":\"\"}\r\n]\r\n}\r\n");
}

// Values used to be copied unescaped, and the bounding box took the locale's decimal comma.
TEST(TableJsonLayout, ValuesAreEscapedAndDecimalsUseFullStops) {
  std::unique_ptr<TBaseTable> table = Sql2016Table();
  // Covers a quote, a backslash, a carriage return and a line feed, each of which has a
  // two-character escape in JSON.
  table->SetName("a\"b\\c\r\nd");
  auto* note = table->Columns().As<TSQL2016Column>(1);
  note->DefaultValue = "x\ty\x01";
  const char* old_locale = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string behind the returned
  // pointer.
  const std::string saved = old_locale ? old_locale : "C";
  // The German locale the test command compiles (ORV_TEST_LOCALE_DIR), or the machine's own.
  if (const char* made = std::getenv("ORV_TEST_LOCALE_DIR"); made && *made)
    setenv("LOCPATH", made, 1);
  // A null result means the locale could not be loaded and the current one stays in force. The
  // test then carries on and reports the gap at its end.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  // The variable is needed just for the setlocale call above, so it is removed before it can steer
  // a later locale lookup.
  unsetenv("LOCPATH");
  const std::string text = TableJsonLayout(*table);
  // Put back before the checks and the parse, so that an exception from the parser cannot leave
  // the decimal comma in force for other tests in this process.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_NE(text.find("\"table\":\"a\\\"b\\\\c\\r\\nd\""), std::string::npos);
  EXPECT_NE(text.find("\"defaultvalue\":\"x\\ty\\u0001\""), std::string::npos);
  EXPECT_NE(text.find("\"BoxXMin\":-1.50,\"BoxYMin\":0.25"), std::string::npos);
  // Without the comment header the text is one JSON object.
  const std::string body = text.substr(text.find("*/\r\n") + 4);
  // The end of the header is four characters long, so the body starts directly after it. The
  // parser throws on malformed text, which fails the test; getting the raw name back then proves
  // that the escaping loses nothing.
  const nlohmann::json parsed = nlohmann::json::parse(body);
  EXPECT_EQ(parsed["table"], "a\"b\\c\r\nd");
  EXPECT_EQ(parsed["Indexes"].size(), 3u);
  EXPECT_EQ(parsed["Indexes"][1]["Columns"].size(), 2u);
  // Comes last so that every check has already run. A failure recorded earlier still counts,
  // because a skip does not cover it.
  if (!german)
    GTEST_SKIP() << "no German locale on this machine: the numbers were written under the C locale only";
}

// Walks through index kinds on a SQL Server 2005 table and checks the two numbers derived from
// each kind.
TEST(TableJsonLayout, IndexKindsGiveTheirConstraintPairs) {
  struct TCase {
    TIndexType Kind;
    bool Unique;
    const char* Pair;
  };
  // Here itPrimary gives constraint type 2 and itFunction gives 0, while the other kinds give -1.
  // A computed type of 1 does not depend on uniqueness alone: the unique itIndex gets it, and so
  // does the itBitmap row, which is not unique.
  const TCase cases[] = {
      {TIndexType::itPrimary, true, "\"ConstraintType\":2,\"ComputedIndexType\":0"},
      {TIndexType::itIndex, true, "\"ConstraintType\":-1,\"ComputedIndexType\":1"},
      {TIndexType::itPXML, false, "\"ConstraintType\":-1,\"ComputedIndexType\":2"},
      {TIndexType::itColumnStore, false, "\"ConstraintType\":-1,\"ComputedIndexType\":12"},
      {TIndexType::itClusterColumnStore, false, "\"ConstraintType\":-1,\"ComputedIndexType\":13"},
      {TIndexType::itXML, false, "\"ConstraintType\":-1,\"ComputedIndexType\":15"},
      {TIndexType::itFunction, true, "\"ConstraintType\":0,\"ComputedIndexType\":1"},
      {TIndexType::itBitmap, false, "\"ConstraintType\":-1,\"ComputedIndexType\":1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    // A new table for each case leaves one index in the text, so the searched pair cannot be found
    // in an entry left over from an earlier kind.
    auto table = std::make_unique<TSQL2005Table>();
    AddLayoutColumn<TSQL2005Column>(*table, "a", "int", 4, false);
    AddLayoutIndex<TSQL2005Index>(*table, "ix", c.Kind, {"a"}, 1).IsUnique = c.Unique;
    const std::string text = TableJsonLayout(*table);
    EXPECT_NE(text.find(c.Pair), std::string::npos) << text;
    // A 2005 index has the file group block but no filter block.
    EXPECT_NE(text.find("\"DefaultFileGroup\""), std::string::npos);
    EXPECT_EQ(text.find("\"FilterDefinition\""), std::string::npos);
  }
}

// An index of another dialect has none of the SQL Server options: its entry keeps the keys
// every index has, and the layout stays one JSON object.
TEST(TableJsonLayout, AnIndexOfAnotherDialectCarriesTheCommonKeys) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("t");
  AddLayoutColumn<TMySQLColumn>(*table, "a", "int", 4, false);
  AddLayoutColumn<TMySQLColumn>(*table, "b", "int", 4, true);
  AddLayoutIndex<TMySQLIndex>(*table, "ix_ab", TIndexType::itIndex, {"a", "b"}, 4).IsUnique = true;
  const std::string text = TableJsonLayout(*table);
  EXPECT_EQ(text.find("IsPrimaryKey"), std::string::npos);
  EXPECT_EQ(text.find("DefaultFileGroup"), std::string::npos);
  // Pins the spacing as well: the first column follows the bracket on the same line, later ones
  // start a new line, and each has three leading spaces.
  EXPECT_NE(text.find("\"Columns\":[   {\"colpos\":1,\"name\":\"a\"},\r\n   {\"colpos\":2,\"name\":\"b\"}]}"),
            std::string::npos)
      << text;
  const nlohmann::json parsed = nlohmann::json::parse(text.substr(text.find("*/\r\n") + 4));
  const nlohmann::json& index = parsed["Indexes"][0];
  EXPECT_EQ(index["Name"], "ix_ab");
  EXPECT_EQ(index["IsUnique"], 1);
  EXPECT_EQ(index["ConstraintType"], -1);
  EXPECT_EQ(index["ComputedIndexType"], 1);
  // Checks that the key is there, whatever its value, since the index was given no fill factor.
  EXPECT_TRUE(index.contains("FillFactor"));
}

// The first argument decides which hint appears: false asks for an object, while true with a view
// or with null asks for a table. A table is accepted even without a name, columns or indexes, and
// its text opens under the title "Query".
TEST(TableJsonLayout, SelectionsThatOpenNoTab) {
  EXPECT_EQ(TableJsonLayoutFor(false, nullptr).Toast, "Select an object from the Schema tree");
  TBaseView view;
  EXPECT_EQ(TableJsonLayoutFor(true, &view).Toast, "Select a table from the Schema tree");
  EXPECT_EQ(TableJsonLayoutFor(true, nullptr).Toast, "Select a table from the Schema tree");
  TMySQLTable table;
  const TViewText shown = TableJsonLayoutFor(true, &table);
  EXPECT_TRUE(shown.Ok());
  EXPECT_EQ(shown.Title, "Query");
}

} // namespace
} // namespace orv::test
