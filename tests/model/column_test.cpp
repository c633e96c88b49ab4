// Tables and columns: size conversion between dialects, key lists, column lookup.

#include "model_test_support.h"

#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/data_map.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/table.h"
#include "support/compare_marks.h"

namespace orv {

// Stand-ins for the dialect column classes: the conversion looks at the class names.
class TTestSQLColumn : public TColumn {
  ORV_CLASS(TTestSQLColumn, TColumn)
public:
  TTestSQLColumn() = default;
};
// The tag given here is what Dialect() style checks can read; the class adds no properties to
// those of TColumn, so its DeclareProperties stays empty.
ORV_IMPLEMENT_DIALECT_CLASS(TTestSQLColumn, TOrigin::tdboSQLSvr)
void TTestSQLColumn::DeclareProperties(TClassBuilder<TTestSQLColumn>&) {}

class TTestMySQLColumn : public TColumn {
  ORV_CLASS(TTestMySQLColumn, TColumn)
public:
  TTestMySQLColumn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestMySQLColumn, TOrigin::tdboMySQL)
void TTestMySQLColumn::DeclareProperties(TClassBuilder<TTestMySQLColumn>&) {}

class TTestOracleColumn : public TColumn {
  ORV_CLASS(TTestOracleColumn, TColumn)
public:
  TTestOracleColumn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestOracleColumn, TOrigin::tdboOracle)
void TTestOracleColumn::DeclareProperties(TClassBuilder<TTestOracleColumn>&) {}

namespace {

using test::TModelTest;

class ColumnTest : public TModelTest {};

// The column under test is the SQL Server target, and the other column passed to SizeConversion is
// the source. The source's dialect decides how the incoming number is read: 200 for an nvarchar
// becomes 100 from SQL Server, at two bytes a character, but stays 200 from MySQL.
TEST_F(ColumnTest, RawSizeConversion) {
  TDataItemMap plain;
  TDataItemMap capped;
  // The cap applies to values above MaxValue: 5000 exceeds 4000, so the result is the number held
  // as text in NewMaxSz. The test checks only this returned size, not the type named in
  // NewMaxType.
  capped.HasMaxSz = true;
  capped.MaxValue = 4000;
  capped.WantSize = true;
  capped.NewMaxType = "nvarchar2";
  capped.NewMaxSz = "4000";
  TDataItemMap fixed;
  // Only NewMaxSz is set here, with no cap switched on, and it replaces the incoming value
  // outright: 4 becomes 16.
  fixed.NewMaxSz = "16";
  struct TCase {
    std::string Label;
    std::string OrgType, BaseType;
    std::string OtherKind; // "sql", "mysql", "oracle"
    std::string OtherSizeType;
    // May be null. The value then comes back as it went in, so even the SQL Server nvarchar size
    // of 200 is not halved.
    const TDataItemMap* Map;
    int32_t Value;
    // -1 stands for the max size. In the Oracle CHAR rows 1000 characters give 4000, four for each
    // character, while 2001 characters give -1.
    int32_t Expected;
  } cases[] = {
      {"nvarchar bytes become characters", "nvarchar", "nvarchar", "sql", "", &plain, 200, 100},
      {"MySQL sizes are characters already", "nvarchar", "nvarchar", "mysql", "", &plain, 200, 200},
      {"no map item, no change", "nvarchar", "nvarchar", "sql", "", nullptr, 200, 200},
      {"Oracle CHAR semantics: 1000 chars", "varchar2", "nvarchar", "oracle", "CHAR", &plain, 1000,
       4000},
      {"Oracle CHAR semantics: above 4000 bytes is max", "varchar2", "nvarchar", "oracle", "CHAR",
       &plain, 2001, -1},
      {"above the cap takes the maximum type", "varchar", "varchar", "sql", "", &capped, 5000,
       4000},
      {"a fixed size replaces the value", "int", "int", "sql", "", &fixed, 4, 16},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Each case needs a fresh column, because SizeConversion can change the type of the column it
    // is called on, as the precision test below shows.
    TTestSQLColumn col;
    col.OrgDataType = c.OrgType;
    col.BaseType = c.BaseType;
    std::unique_ptr<TColumn> other;
    if (c.OtherKind == "mysql")
      other = std::make_unique<TTestMySQLColumn>();
    else if (c.OtherKind == "oracle")
      other = std::make_unique<TTestOracleColumn>();
    else
      other = std::make_unique<TTestSQLColumn>();
    other->SizeType = c.OtherSizeType;
    EXPECT_EQ(col.SizeConversion(c.Value, "RawSize", other.get(), c.Map), c.Expected);
  }
}

TEST_F(ColumnTest, PrecisionAndScaleConversion) {
  TDataItemMap plain;
  TDataItemMap forced;
  forced.NewPrec = 18;
  TTestOracleColumn number;
  number.SetDataType("NUMBER");
  // This scale on a NUMBER, together with the same value as its precision, marks a number without
  // a fixed scale, which has to become a float.
  number.Scale = -99;

  TTestSQLColumn col;
  // The call does more than return 53: it also rewrites the target's data type and base type to
  // float, so the two checks after it depend on it having run.
  EXPECT_EQ(col.SizeConversion(-99, "Precision", &number, &plain), 53);
  EXPECT_EQ(col.GetDataType(), "float");
  EXPECT_EQ(col.BaseType, "float");

  TTestSQLColumn wide;
  TTestOracleColumn scaled;
  scaled.Scale = 2;
  // SQL Server allows at most 38 digits of precision, so 40 is cut down to 38.
  EXPECT_EQ(wide.SizeConversion(40, "Precision", &scaled, &plain), 38);
  // A precision set in the map item wins over the source's own: 5 becomes 18.
  EXPECT_EQ(wide.SizeConversion(5, "Precision", &scaled, &forced), 18);
  // Oracle accepts a negative scale and SQL Server does not, so -3 is raised to 0.
  EXPECT_EQ(wide.SizeConversion(-3, "Scale", &scaled, &plain), 0);
  // A property name that is not a size, precision or scale passes its value through unchanged.
  EXPECT_EQ(wide.SizeConversion(7, "Identity", &scaled, &plain), 7);
}

TEST_F(ColumnTest, SetRawSizeAndCompareLists) {
  TColumn col;
  // One call fills both texts, the size and the base size, from the number.
  col.SetRawSize(42);
  EXPECT_EQ(col.Size(), "42");
  EXPECT_EQ(col.BaseSize(), "42");
  // What is compared follows the current BaseType, so changing the type on the same column
  // switches Precision and Scale on and off.
  col.BaseType = "decimal";
  EXPECT_TRUE(IsCompared(col, "Precision"));
  EXPECT_TRUE(IsCompared(col, "Scale"));
  col.BaseType = "int";
  EXPECT_FALSE(IsCompared(col, "Precision"));
  EXPECT_FALSE(IsCompared(col, "Scale"));
  // With AllowDefaultName off, a default name that was set still reads back as empty.
  col.AllowDefaultName = false;
  col.SetDefaultName("df_x");
  EXPECT_EQ(col.GetDefaultName(), "");
}

// The texts most columns leave empty are held apart; each one still reads back as last set,
// an emptied one included, and setting one leaves the others as they were.
TEST_F(ColumnTest, RarelySetTextsReadBackAsLastSet) {
  TColumn col;
  EXPECT_EQ(col.ComputedValue(), "");
  EXPECT_EQ(col.ReverseName(), "");
  // Setting an empty text on an untouched column must leave the other texts readable as empty.
  col.SetComputedValue("");
  EXPECT_EQ(col.GetDefaultName(), "");
  col.SetReverseName("old_name");
  col.SetComputedValue("a + b");
  col.SetDefaultName("df_a");
  col.SetDefaultOwner("dbo");
  col.SetPendingDefault("(sysdatetime())");
  col.SetOrgDefaultValue("0");
  // Emptied last, after its neighbours were filled, so the checks below would catch a reset that
  // wiped them too.
  col.SetComputedValue("");
  EXPECT_EQ(col.ComputedValue(), "");
  EXPECT_EQ(col.ReverseName(), "old_name");
  EXPECT_EQ(col.GetDefaultName(), "df_a");
  EXPECT_EQ(col.GetDefaultOwner(), "dbo");
  EXPECT_EQ(col.PendingDefault(), "(sysdatetime())");
  EXPECT_EQ(col.OrgDefaultValue(), "0");
}

TEST_F(ColumnTest, TableKeyListsAndLookups) {
  TBaseTable table;
  table.SetName("orders");
  auto add_constraint = [&](const std::string& name, TConstraintType type) {
    auto c = std::make_unique<TConstraint>();
    c->ConstraintName = name;
    c->ConstraintType = type;
    table.Constraints().Add(std::move(c));
  };
  // The check constraint is there to be left out: GetIndexList is expected to give only the keys
  // and the index.
  add_constraint("ck", TConstraintType::ctCheck);
  add_constraint("pk", TConstraintType::ctPrimary);
  add_constraint("uq", TConstraintType::ctUnique);
  auto index = std::make_unique<TIndex>();
  index->SetIndexName("ix");
  index->IndexType = TIndexType::itPrimary;
  auto key_col = std::make_unique<TConstraintCol>();
  key_col->ColName = "ID";
  index->Columns().Add(std::move(key_col));
  // The reference is taken before the pointer is moved into the table. The table then owns the
  // index, which stays at the same address.
  TIndex& ix = *index;
  table.Indexes().Add(std::move(index));

  std::string names;
  // The list mixes constraints and indexes, so each item is cast to find its name. Constraints
  // come first, then indexes, each in the order added.
  for (TObject* item : table.GetIndexList())
    names += (dynamic_cast<TConstraint*>(item) ? static_cast<TConstraint*>(item)->ConstraintName
                                                : static_cast<TIndex*>(item)->IndexName()) + " ";
  EXPECT_EQ(names, "pk uq ix ");
  // The primary key constraint added above does not make HasPK true either; it turns true once the
  // primary index is clustered.
  EXPECT_FALSE(table.HasPK()) << "a primary index that is not clustered";
  ix.IsClustered = true;
  EXPECT_TRUE(table.HasPK());
  EXPECT_EQ(table.PK(), &ix);

  auto col = std::make_unique<TColumn>();
  col->ColName = "Émile";
  TColumn& emile = *col;
  table.Columns().Add(std::move(col));
  TColumn id;
  id.ColName = "id";
  // The index holds the key column as "ID" and the column is named "id", so this lookup ignores
  // case.
  EXPECT_EQ(table.GetIndexFromColumn(id), &ix);
  // The accented first letter shows that ignoring case reaches beyond ASCII.
  EXPECT_EQ(table.GetAColumn("émile", /*IgnoreCase=*/true), &emile);
  EXPECT_EQ(table.GetAColumn("émile", /*IgnoreCase=*/false), nullptr);
  EXPECT_EQ(table.GetColList().Count(), 1);
  EXPECT_EQ(table.CombinedConstraints().Count(), 3);
}

// What the script writers and views look up on a table beside its keys: the extended
// properties of one sub-object, the storage names against the default, the full-text index.
TEST_F(ColumnTest, TableSubObjectLookupsAndStorageNames) {
  TBaseTable table;
  // Two properties share the owner col_a to test duplicates, and COL_A differs from it only in
  // case.
  for (auto [owner, name] : {std::pair{"", "MS_Description"}, std::pair{"col_a", "first"},
                             std::pair{"col_a", "second"}, std::pair{"COL_A", "other case"}}) {
    auto p = std::make_unique<TExtendedProperty>();
    p->OwnerName = owner;
    p->PropName = name;
    table.Properties().Add(std::move(p));
  }
  ASSERT_NE(table.GetExtendedProperty("col_a"), nullptr);
  // With several properties for one owner, the single lookup returns the first one added.
  EXPECT_EQ(table.GetExtendedProperty("col_a")->PropName, "first");
  EXPECT_EQ(table.GetExtendedProperty("col_b"), nullptr);
  const TExtPropArray list = table.GetExtendedPropertyList("col_a");
  ASSERT_EQ(list.size(), 2u) << "the owner name is compared exactly";
  EXPECT_EQ(list[1]->PropName, "second");
  EXPECT_TRUE(table.GetExtendedPropertyList("none").empty());

  // Both the table's file group and its text file group are measured against this one default; a
  // name equal to it reads back as empty.
  table.DefaultFileGroup = "PRIMARY";
  table.FileGroup = "PRIMARY";
  table.TextFileGroup = "PRIMARY";
  EXPECT_EQ(table.GetFileGroup(), "") << "the default storage is not named";
  EXPECT_EQ(table.GetTextFileGroup(), "");
  table.FileGroup = "FG_DATA";
  table.TextFileGroup = "FG_LOB";
  EXPECT_EQ(table.GetFileGroup(), "FG_DATA");
  EXPECT_EQ(table.GetTextFileGroup(), "FG_LOB");

  // A table without a full-text index gives null, so callers have to check.
  EXPECT_EQ(table.GetFTI(), nullptr);
  auto fti = std::make_unique<TFullTextIndex>();
  TFullTextIndex* made = fti.get();
  table.FullTextIndexes().Add(std::move(fti));
  EXPECT_EQ(table.GetFTI(), made);

  table.ForeignKeys().Add(std::make_unique<TForeignKey>());
  table.ClearForeignKeys();
  EXPECT_EQ(table.ForeignKeys().Count(), 0);

  TColumn upper, lower;
  upper.ColName = "B";
  lower.ColName = "a";
  // In plain byte order "B" (66) would sort before "a" (97); the positive result shows that case
  // is folded first.
  EXPECT_GT(TColumn::SortColumnName(&upper, &lower), 0) << "names compare without case";
  // When one of the two objects is not a column, the comparison yields 0 and treats them as equal.
  EXPECT_EQ(TColumn::SortColumnName(&upper, &table), 0);
}

// Precision and scale are compared only for the types that have a scale: the type is matched
// whole, never as a part of a longer or shorter name.
TEST_F(ColumnTest, OnlyScaledTypesHaveTheirScaleCompared) {
  struct Case {
    const char* BaseType;
    bool Unscaled;
  };
  // "ime" is part of "time" and the empty text is part of every name, yet both count as unscaled.
  // Case matters as well: "DECIMAL" is not taken for "decimal".
  const Case cases[] = {{"decimal", false},  {"numeric", false},        {"time", false},
                        {"datetime2", false}, {"datetimeoffset", false}, {"datetime", true},
                        {"date", true},       {"ime", true},             {"decimal,numeric", false},
                        {"int", true},        {"", true},                {"DECIMAL", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BaseType);
    TColumn column;
    column.BaseType = c.BaseType;
    EXPECT_EQ(column.HasUnscaledType(), c.Unscaled);
  }
}

} // namespace
} // namespace orv
