// SQL Server columns: size texts, scriptable data, no-compare names, the snapshot fix-up, and
// the conversion of columns from other generations and dialects.

#include "sql_test_support.h"

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"

#include "core/class_registry.h"
#include "core/object_copy.h"
#include "core/text_compare.h"
#include "support/compare_marks.h"

namespace orv {
namespace {

// Stand-ins for the other dialects' columns; the hooks recognise a dialect by class name.
class TMySQLColumn : public TColumn {
  ORV_CLASS(TMySQLColumn, TColumn)
public:
  TMySQLColumn() = default;
};
// Ties the class to its dialect as well as registering its name.
ORV_IMPLEMENT_DIALECT_CLASS(TMySQLColumn, TOrigin::tdboMySQL)
void TMySQLColumn::DeclareProperties(TClassBuilder<TMySQLColumn>& B) {
  // The member is inherited; declaring it here publishes it, so that code working property by
  // property can read it from this class.
  B.Field("DefaultValue", &TMySQLColumn::DefaultValue);
}

class TOracleColumn : public TColumn {
  ORV_CLASS(TOracleColumn, TColumn)
public:
  TOracleColumn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleColumn, TOrigin::tdboOracle)
void TOracleColumn::DeclareProperties(TClassBuilder<TOracleColumn>& B) {
  B.Field("DefaultValue", &TOracleColumn::DefaultValue);
  // The owner of a user-defined type is published too, because the conversion has to recognise
  // such a column and name its type in an alert.
  B.Field("UDTOwner", &TOracleColumn::UDTOwner);
}

class SQLServerColumnTest : public test::TSQLServerModelTest {};

// Makes a column whose data type and base type are the same word. Tests that need them to differ,
// as in "int(10) unsigned" over "int", set them by hand. The -1 defaults stand for no precision,
// no scale and no user-defined type; the raw size is left for the caller to set.
template <class C> std::unique_ptr<C> Column(const std::string& BaseType, int32_t Precision = -1,
                                             int32_t Scale = -1, int32_t UDTType = -1) {
  auto col = std::make_unique<C>();
  col->SetDataType(BaseType);
  col->BaseType = BaseType;
  col->Precision = Precision;
  col->Scale = Scale;
  col->UDTType = UDTType;
  return col;
}

TEST_F(SQLServerColumnTest, SizeTextsFollowTheBaseTypeAndTheGeneration) {
  // Raw sizes are in bytes, so an nvarchar of 100 shows as 50. A raw -1 stays -1 from 2005 on, but
  // the 2000 column gives the largest plain size, 4000 or 8000. A decimal ignores its raw size and
  // shows "18, 2". Time shows its scale, 7, while the 2016 column with scale 0 shows the raw 5.
  struct TCase {
    std::string Class, Type;
    int32_t Raw, Precision, Scale, UDT;
    std::string Size, BaseSize;
  } cases[] = {
      {"TSQL2005Column", "nvarchar", 100, -1, -1, -1, "50", "50"},
      {"TSQL2005Column", "nvarchar", -1, -1, -1, -1, "-1", "-1"},
      {"TSQL2000Column", "nvarchar", -1, -1, -1, -1, "4000", "4000"},
      {"TSQL2000Column", "varchar", -1, -1, -1, -1, "8000", "8000"},
      {"TSQL2005Column", "varchar", 20, -1, -1, 7, "", "20"}, // of a user-defined type
      {"TSQL2005Column", "decimal", 9, 18, 2, -1, "18, 2", "18, 2"},
      {"TSQL2005Column", "time", 5, 16, 7, -1, "7", "7"},
      {"TSQL2000Column", "time", 5, 16, 7, -1, "7", "7"},
      {"TSQLBaseColumn", "time", 5, 16, 7, -1, "", ""},
      {"TSQL2016Column", "time", 5, 16, 0, -1, "5", "5"},
      {"TSQL2005Column", "int", 4, 10, 0, -1, "", ""},
      {"TSQL2005Column", "NVARCHAR", 100, -1, -1, -1, "", ""}, // the type lists are exact
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class + " " + c.Type + " " + std::to_string(c.Raw));
    // The class comes from the registry by name, so one table of cases can cover several
    // generations. The cast to a reference throws if a row names a class that is not a SQL Server
    // column.
    auto obj = GetClass(c.Class).Create();
    auto& col = dynamic_cast<TSQLBaseColumn&>(*obj);
    col.BaseType = c.Type;
    col.Precision = c.Precision;
    col.Scale = c.Scale;
    col.UDTType = c.UDT;
    col.SetRawSize(c.Raw);
    // The raw size is kept exactly as set, even where the size text is empty or shows another
    // number.
    EXPECT_EQ(col.RawSize(), c.Raw);
    EXPECT_EQ(col.Size(), c.Size);
    // The two texts part only for a column of a user-defined type: Size is empty there, while
    // BaseSize still gives the length of the underlying type.
    EXPECT_EQ(col.BaseSize(), c.BaseSize);
  }
}

// Tells whether a column's values can go into a data script. Those the server fills by itself are
// left out: timestamps, computed columns, column sets and generated-always columns.
TEST_F(SQLServerColumnTest, DataScriptableByGeneration) {
  auto timestamp = Column<TSQL2008Column>("timestamp");
  EXPECT_FALSE(timestamp->ColIsDataScriptable());
  // The 2000 column is the exception and still counts as scriptable when computed; the newer class
  // below does not.
  auto computed2000 = Column<TSQL2000Column>("int");
  computed2000->Computed = true;
  EXPECT_TRUE(computed2000->ColIsDataScriptable());
  auto computed = Column<TSQLColumn>("int");
  computed->Computed = true;
  EXPECT_FALSE(computed->ColIsDataScriptable());
  auto column_set = Column<TSQL2008Column>("xml");
  column_set->IsColumnSet = true;
  EXPECT_FALSE(column_set->ColIsDataScriptable());
  auto generated = Column<TSQL2016Column>("datetime2");
  // Any plain datetime2 would be scriptable; the non-zero generated-always type is what excludes
  // this one.
  generated->GenAlwaysType = 1;
  EXPECT_FALSE(generated->ColIsDataScriptable());
  EXPECT_TRUE(Column<TSQL2016Column>("int")->ColIsDataScriptable());
}

TEST_F(SQLServerColumnTest, NoCompareNamesByGeneration) {
  // Whether a property is compared can depend on the column's type, not just its class. Precision
  // and scale are skipped for an int, where they say nothing, but count for a decimal of the same
  // generation.
  const auto int_column = Column<TSQL2005Column>("int");
  for (const char* name : {"DefaultNameIsSys", "AnsiPadded", "Precision", "Scale"})
    EXPECT_FALSE(IsCompared(*int_column, name)) << name;
  const auto dec_column = Column<TSQL2005Column>("decimal");
  EXPECT_TRUE(IsCompared(*dec_column, "Precision"));
  EXPECT_TRUE(IsCompared(*dec_column, "Scale"));
  // The 2000 column has no type owner at all; Azure 12 skips the rule's name, not its owner.
  EXPECT_EQ(Column<TSQL2000Column>("int")->ClassType().FindPublished("UDTOwner"), nullptr);
  const auto azure12 = Column<TSQLAzure12Column>("int");
  EXPECT_FALSE(IsCompared(*azure12, "RuleID"));
  EXPECT_FALSE(IsCompared(*azure12, "RuleName"));
  EXPECT_TRUE(IsCompared(*azure12, "RuleOwner"));
}

TEST_F(SQLServerColumnTest, ComputedColumnReadFromASnapshotHasNoSize) {
  TSQL2008Table table;
  auto col = Column<TSQL2008Column>("varchar");
  col->ColName = "total";
  col->Computed = true;
  col->SetRawSize(30);
  table.Columns().Add(std::move(col));
  TSQL2008Schema schema;
  TPFXML xml;
  schema.Tables().Add(std::make_unique<TSQL2008Table>());
  auto& held = dynamic_cast<TSQL2008Table&>(*schema.Tables()[0]);
  // A varchar shows its raw length as its size, so the 30 would be visible after the load if it
  // were not cleared.
  auto computed = Column<TSQL2008Column>("varchar");
  computed->Computed = true;
  computed->SetRawSize(30);
  held.Columns().Add(std::move(computed));
  // The schema that comes back owns the table and column referred to below, so it has to stay in
  // scope until the last check.
  auto back = RoundTrip(schema, "computed.snp");
  auto& back_table = dynamic_cast<TSQL2008Table&>(*dynamic_cast<TSQL2008Schema&>(*back).Tables()[0]);
  auto& back_col = dynamic_cast<TSQL2008Column&>(*back_table.Columns()[0]);
  // The raw size itself is reset, not just its text, and the text is then "0" rather than empty.
  EXPECT_EQ(back_col.RawSize(), 0);
  EXPECT_EQ(back_col.Size(), "0");
}

// ---- Between generations ------------------------------------------------------------------

// Copies Source into a new column of class Target through the conversion hooks.
std::unique_ptr<TObject> Convert(const TObject& Source, const std::string& Target,
                                 TDataMapList* Map = nullptr) {
  // The target class is chosen by name at run time, so one helper serves every pair of generations
  // and dialects.
  auto made = GetClass(Target).Create();
  // Map may be null for conversions within SQL Server. The MySQL and Oracle cases need one for
  // their type names, and it also leads to the target schema that receives alerts.
  ConvertObjectProperties(&Source, made.get(), false, Map);
  return made;
}

TEST_F(SQLServerColumnTest, NewTypesBecomeTheirOlderEquivalents) {
  // The source is a 2008 column in every row and the target class alone decides: xml turns into
  // ntext for 2000 but passes unchanged into 2005. A date becomes a datetime of 8 bytes, while
  // datetime2 keeps its raw 10.
  struct TCase {
    std::string Type, Target, DataType;
    int32_t Raw, Precision, Scale;
  } cases[] = {
      {"datetime2", "TSQL2005Column", "datetime", 10, 23, 3},
      {"geography", "TSQL2005Column", "varchar", 50, -1, -1},
      {"date", "TSQL2005Column", "datetime", 8, 23, 3},
      {"xml", "TSQL2000Column", "ntext", 16, -1, -1},
      {"xml", "TSQL2005Column", "xml", 16, -1, -1},
      {"datetimeoffset", "TSQL2000Column", "datetime", 10, 23, 3}, // only date and time take 8
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type + " into " + c.Target);
    // Precision 27 and scale 7 differ from the 23 and 3 of datetime, so values merely carried over
    // from the source would fail the checks.
    auto source = Column<TSQL2008Column>(c.Type, c.Type == "xml" ? -1 : 27,
                                         c.Type == "xml" ? -1 : 7);
    source->SetRawSize(c.Type == "xml" ? 16 : 10);
    // Geography has neither precision nor scale, and the -1 in both must still be there after it
    // has become a varchar of 50.
    if (c.Type == "geography")
      source->Precision = source->Scale = -1;
    auto made = Convert(*source, c.Target);
    auto& col = dynamic_cast<TSQLBaseColumn&>(*made);
    EXPECT_EQ(col.GetDataType(), c.DataType);
    // Both type fields have to change together. Size texts go by the base type, so a stale one
    // would give the size of the old type.
    EXPECT_EQ(col.BaseType, c.DataType);
    EXPECT_EQ(col.RawSize(), c.Raw);
    EXPECT_EQ(col.Precision, c.Precision);
    EXPECT_EQ(col.Scale, c.Scale);
  }
}

TEST_F(SQLServerColumnTest, JsonAndVectorColumnsOf2025) {
  auto json = Column<TSQL2025Column>("json");
  // A raw -1 means the max size, and it must survive the change to nvarchar instead of being
  // doubled or cut to a fixed length.
  json->SetRawSize(-1);
  auto into2022 = Convert(*json, "TSQL2022Column");
  auto& c2022 = dynamic_cast<TSQL2022Column&>(*into2022);
  EXPECT_EQ(c2022.GetDataType(), "nvarchar");
  EXPECT_EQ(c2022.RawSize(), -1);
  EXPECT_EQ(c2022.Size(), "-1");
  // Azure 12 knows the json type, so the column passes through unchanged where the 2022 target had
  // to replace it.
  auto into_azure = Convert(*json, "TSQLAzure12Column");
  EXPECT_EQ(dynamic_cast<TSQLAzure12Column&>(*into_azure).GetDataType(), "json");

  auto vector = Column<TSQL2025Column>("vector");
  vector->VectorDims = 3;
  vector->VectorBaseType = 1;
  // The raw 20 is not carried over: the varbinary that replaces a vector gets the max size. The
  // 2022 column publishes no dimensions or element type, so those two have nowhere to go.
  vector->SetRawSize(20);
  auto v = Convert(*vector, "TSQL2022Column");
  auto& cv = dynamic_cast<TSQL2022Column&>(*v);
  EXPECT_EQ(cv.GetDataType(), "varbinary");
  EXPECT_EQ(cv.RawSize(), -1);
}

TEST_F(SQLServerColumnTest, AzureDefaultsAndStorageFlags) {
  auto source = Column<TSQL2008Column>("uniqueidentifier");
  // Written in capitals to show that the function is recognised in any case; the replacement is
  // written in lower case.
  source->DefaultValue = "(NEWSEQUENTIALID())";
  source->IsSparse = true;
  auto azure = Convert(*source, "TSQLAzureColumn");
  EXPECT_EQ(dynamic_cast<TSQLAzureColumn&>(*azure).DefaultValue, "(newid())");
  auto az12 = Convert(*source, "TSQLAzure12Column");
  // The Azure 12 column does publish IsSparse, so the flag would be copied if the conversion did
  // not switch it off.
  EXPECT_FALSE(dynamic_cast<TSQLAzure12Column&>(*az12).IsSparse);

  auto bound = Column<TSQL2008Column>("int");
  // The default here is a bound default object, given by its qualified name, not an expression.
  // Azure 12 gets neither the value nor the name; clearing just one would leave half a reference.
  bound->DefaultValue = "[dbo].[zero]";
  bound->SetDefaultName("zero");
  auto az12b = Convert(*bound, "TSQLAzure12Column");
  auto& b = dynamic_cast<TSQLAzure12Column&>(*az12b);
  EXPECT_EQ(b.DefaultValue, "");
  EXPECT_EQ(b.GetDefaultName(), "");
}

TEST_F(SQLServerColumnTest, JsonFunctionsInto2014KeepTheirTextAndWarn) {
  test::TFakeTranslator fake;
  TSQL2014Schema target;
  // No type rows are needed between SQL Server generations. The map is passed for its target
  // schema, which is where the alert is stored.
  test::TFakeDataMap map{&target, {}};
  TSQL2016Table source_table;
  source_table.SetName("t");
  source_table.SetOwner("dbo");
  auto source = Column<TSQL2016Column>("nvarchar");
  source->ColName = "doc";
  // The alert names the column's table, so the source column must be linked to one. The column is
  // not added to the table; this is a plain pointer, and the table must outlive the conversion.
  source->InTable = &source_table;
  source->DefaultValue = "(JSON_VALUE(x,'$.a'))";
  auto made = Convert(*source, "TSQL2008Column", map.AsMap());
  // The expression is left as it was and the user is told, since the older target has no function
  // to put in its place.
  EXPECT_EQ(dynamic_cast<TSQL2008Column&>(*made).DefaultValue, "(JSON_VALUE(x,'$.a'))");
  ASSERT_EQ(target.SchemaAlerts().Count(), 1);
  EXPECT_EQ(target.SchemaAlerts().Items(0)->Msg,
            "Column doc in dbo.t contains a target unsupported json_ function");
  EXPECT_EQ(target.SchemaAlerts().Items(0)->AlertType, TErrorState::esWarning);
}

// ---- From MySQL and Oracle ----------------------------------------------------------------

struct TMySQLCase {
  // DataType is the full MySQL text with size and attributes, while BaseType is the bare word. The
  // conversion needs both: "int(10) unsigned" is mapped as "int unsigned".
  std::string DataType, BaseType, Default;
  std::string ExpectType, ExpectDefault;
};

TEST_F(SQLServerColumnTest, MySQLDefaultsAreWrittenTheSQLServerWay) {
  test::TFakeTranslator fake;
  TSQL2016Schema target;
  // The map is not the last word. Its "INT" comes out in lower case, its datetime ends as
  // datetime2, and its varchar for a national varchar ends as nvarchar. A type with no row, such
  // as blob, keeps its name.
  test::TFakeDataMap map{&target,
                         {test::MapRow("int", "INT"), test::MapRow("varchar", "varchar"),
                          test::MapRow("national varchar", "varchar"),
                          test::MapRow("datetime", "datetime"),
                          test::MapRow("timestamp", "datetime2"),
                          test::MapRow("int unsigned", "bigint")}};
  // Numbers get two pairs of brackets and strings one, with an N prefix for national types. A
  // datetime takes getdate and a timestamp sysdatetime, the latter even when no default is given.
  // An empty default on another type stays empty.
  const TMySQLCase cases[] = {
      // The map sees the unsigned attribute, so that it can widen the type.
      {"int(10) unsigned", "int", "0", "bigint", "((0))"},
      // T-SQL's CURRENT_TIMESTAMP takes no precision: current_timestamp(6) was refused.
      {"datetime(6)", "datetime", "current_timestamp(6)", "datetime2", "(getdate())"},
      {"datetime", "datetime", "CURRENT_TIMESTAMP", "datetime2", "(getdate())"},
      {"int", "int", "0", "int", "((0))"},
      {"varchar(10)", "varchar", "'x'", "varchar", "('x')"},
      {"national varchar(10)", "national varchar", "'x'", "nvarchar", "(N'x')"},
      // A MySQL datetime becomes datetime2, whose zero date SQL Server cannot hold.
      {"datetime", "datetime", "'0000-00-00 00:00:00'", "datetime2", "('1899-12-30')"},
      {"timestamp", "timestamp", "CURRENT_TIMESTAMP", "datetime2", "(sysdatetime())"},
      {"timestamp", "timestamp", "", "datetime2", "(sysdatetime())"},
      {"blob", "blob", "", "blob", ""},
  };
  for (const TMySQLCase& c : cases) {
    SCOPED_TRACE(c.DataType + " default " + c.Default);
    TMySQLColumn source;
    source.SetDataType(c.DataType);
    source.BaseType = c.BaseType;
    source.DefaultValue = c.Default;
    auto made = Convert(source, "TSQL2016Column", map.AsMap());
    auto& col = dynamic_cast<TSQL2016Column&>(*made);
    EXPECT_EQ(col.GetDataType(), c.ExpectType);
    // Compared as exact text, because the spelling of a default, brackets included, is part of
    // what is written to the target.
    EXPECT_EQ(col.DefaultValue, c.ExpectDefault);
  }
}

TEST_F(SQLServerColumnTest, MySQLSizesCollationsAndIdentity) {
  test::TFakeTranslator fake;
  TSQL2016Schema target;
  test::TFakeDataMap map{&target, {test::MapRow("enum", "nvarchar"), test::MapRow("varchar", "varchar")}};

  TMySQLColumn enumeration;
  // The size comes from the longest value in the list, not from the raw 4 set below. With its
  // quotes 'bbbb' has six characters, at two bytes each in nvarchar, which gives 12.
  enumeration.SetDataType("ENUM('a','bbbb')");
  enumeration.BaseType = "enum";
  enumeration.SetRawSize(4);
  auto e = Convert(enumeration, "TSQL2016Column", map.AsMap());
  EXPECT_EQ(dynamic_cast<TSQL2016Column&>(*e).RawSize(), 12);
  // A comma inside a value does not cut it short.
  enumeration.SetDataType("enum('a,b,c','d')");
  // The longest value is now 'a,b,c', seven characters with its quotes, so 14. Splitting at each
  // comma would leave shorter pieces and a smaller size.
  auto comma = Convert(enumeration, "TSQL2016Column", map.AsMap());
  EXPECT_EQ(dynamic_cast<TSQL2016Column&>(*comma).RawSize(), 14);

  // A utf8mb4 collation turns varchar into nvarchar although the map says varchar, and the raw
  // size doubles from 10 to 20 to hold the same number of characters. With latin1 both type and
  // size stay.
  struct TCase {
    std::string Collation, Expect, Type;
    int32_t Raw;
  } cases[] = {{"utf8mb4_general_ci", "Latin1_General_CI_AI", "nvarchar", 20},
               {"utf8mb4_bin2", "Latin1_General_CS_AS", "nvarchar", 20},
               {"latin1_general_cs", "Latin1_General_CS_AI", "varchar", 10}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Collation);
    TMySQLColumn source;
    source.SetDataType("varchar(10)");
    source.BaseType = "varchar";
    source.SetRawSize(10);
    source.Collation = c.Collation;
    // The source sets just the flag; the conversion has to supply the start and step, both 1, that
    // SQL Server's identity needs.
    source.Identity = true;
    auto made = Convert(source, "TSQL2016Column", map.AsMap());
    auto& col = dynamic_cast<TSQL2016Column&>(*made);
    EXPECT_EQ(col.Collation, c.Expect);
    EXPECT_EQ(col.GetDataType(), c.Type);
    EXPECT_EQ(col.BaseType, c.Type);
    EXPECT_EQ(col.RawSize(), c.Raw);
    EXPECT_EQ(col.IdentitySettings, "(1,1)");
  }
}

TEST_F(SQLServerColumnTest, OracleColumnOfAUserTypeBecomesVarcharWithoutChangingTheSource) {
  test::TFakeTranslator fake;
  TSQL2016Schema target;
  // ADDRESS_T has no row here, so the varchar in the result comes from the handling of user types
  // and not from a direct match.
  test::TFakeDataMap map{&target, {test::MapRow("varchar2", "varchar")}};
  TOracleColumn source;
  // The quotes belong to the name as the Oracle side holds it and are stripped on the way over.
  source.ColName = "\"ADDR\"";
  source.SetDataType("ADDRESS_T");
  source.BaseType = "ADDRESS_T";
  source.UDTOwner = "HR";
  // Too short for the converted values, so the size is raised to 8000 in the target. The source
  // must still read 1 afterwards, as one source schema may be converted more than once.
  source.SetRawSize(1);
  source.DefaultValue = "'x'";
  auto made = Convert(source, "TSQL2016Column", map.AsMap());
  auto& col = dynamic_cast<TSQL2016Column&>(*made);
  EXPECT_EQ(col.ColName, "ADDR");
  EXPECT_EQ(col.GetDataType(), "varchar");
  EXPECT_EQ(col.RawSize(), 8000);
  // The owner is cleared because varchar is a built-in type; keeping it would mark the new column
  // as one of a user-defined type.
  EXPECT_EQ(col.UDTOwner, "");
  EXPECT_EQ(col.DefaultValue, "('x')");
  EXPECT_EQ(source.RawSize(), 1) << "the source schema is read, never changed";
  // The user is told once, with the qualified type and its replacement, since the structure of the
  // type is lost.
  ASSERT_EQ(target.SchemaAlerts().Count(), 1);
  EXPECT_EQ(target.SchemaAlerts().Items(0)->Msg, "UDT HR.ADDRESS_T converted to varchar(8000)");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A column copied into an Azure table compares fewer of its properties; into any other table
// it compares them all. Without the object it was copied from nothing is set.
TEST_F(SQLServerColumnTest, AColumnCopiedIntoAnAzureTableSkipsTheAzureProperties) {
  const char* skipped[] = {"NotForReplication", "GUIDCol",  "DefaultName", "DefaultOwner",
                           "DefaultValue",      "RuleName", "RuleOwner",   "IsXMLDocument"};
  TSQLAzureTable azure;
  TSQL2005Table plain;
  TSQL2005Column original;
  // Skips and Linked are separate because the 2005 table sets the link without skipping anything.
  // The column class is the same in all rows, so the table and the original alone make the
  // difference.
  struct TCase {
    const char* Name;
    TObject* Table;
    TObject* Original;
    bool Skips;
    bool Linked;
  } cases[] = {
      {"into an Azure table", &azure, &original, true, true},
      {"into a 2005 table", &plain, &original, false, true},
      {"read from a file (no original)", &azure, nullptr, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh column for each row, so that properties marked as skipped in one case cannot carry
    // over into the next.
    TSQLAzureColumn column;
    column.SetTableView(c.Table, c.Original);
    // Without an original the call leaves even the table link unset, so a caller reading from a
    // file has to set it some other way.
    EXPECT_EQ(column.InTable != nullptr, c.Linked);
    for (const char* name : skipped) {
      SCOPED_TRACE(name);
      EXPECT_EQ(IsCompared(column, name), !c.Skips);
    }
    // A control: a property outside the list is still compared, so the skipping has not spread to
    // the whole column.
    EXPECT_TRUE(IsCompared(column, "Nullable"));
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A column's snapshot form after the neutral "Nullable", per generation.
TEST_F(SQLServerColumnTest, EachGenerationsColumnHasItsFileForm) {
  // The lists build on one another as the generations do, so a property added to a shared part
  // shows up in every later string. Each name ends in a comma, which keeps the pieces joinable.
  const std::string base = "DefaultID,DefaultName,DefaultOwner,DefaultValue,RuleID,RuleName,"
                           "RuleOwner,NotForReplication,Computed,ComputedValue,GUIDCol,";
  const std::string sql = base + "UDTOwner,DefaultNameIsSys,AnsiPadded,CollectionID,"
                                 "CollectionName,CollectionOwner,IsXMLDocument,";
  const std::string y2008 = sql + "Persisted,IsSparse,IsFilestream,IsColumnSet,";
  const std::string y2016 = y2008 + "GenAlwaysType,IsHidden,EncType,EncName,ColEncKey,ColKeyDB,"
                                    "IsMasked,MaskFunction,";
  struct TCase {
    const char* Class;
    std::string Published;
  };
  // Azure 12 is not simply the newest generation: it has the vector properties of 2025 but not
  // LedgerViewColType. The first Azure column has the same form as 2005.
  const TCase cases[] = {
      {"TSQL2000Column", base},
      {"TSQLParamColumn", sql + "ReturnParam,IsReadOnly,"},
      {"TSQL2005Column", sql + "Persisted,"},
      {"TSQLAzureColumn", sql + "Persisted,"},
      {"TSQL2008Column", y2008},
      {"TSQL2016Column", y2016},
      {"TSQL2017Column", y2016 + "GraphType,"},
      {"TSQL2022Column", y2016 + "GraphType,LedgerViewColType,"},
      {"TSQL2025Column", y2016 + "GraphType,LedgerViewColType,VectorDims,VectorBaseType,"},
      {"TSQLAzure12Column", y2016 + "GraphType,VectorDims,VectorBaseType,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    std::string names;
    bool on = false;
    for (const TPropInfo* p : GetClass(c.Class).PublishedProperties()) {
      if (on)
        names += p->Name() + ",";
      // The flag is set after the name is tested, so "Nullable" itself is left out and collecting
      // starts with the next property. A class that did not publish it would give an empty string
      // and fail.
      on = on || p->Name() == "Nullable";
    }
    // Order counts as well as content, because properties are written to a snapshot in the order
    // they are declared.
    EXPECT_EQ(names, c.Published);
  }
}

} // namespace
} // namespace orv
