// SQL Server tables, keys and indexes: index order, which indexes a lower generation drops,
// keys and indexes converted from Oracle and MySQL, and the questions script writers ask.

#include "sql_test_support.h"

#include "model/constraint_col.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"

#include "core/class_registry.h"
#include "core/object_copy.h"
#include "support/compare_marks.h"

namespace orv {
namespace {

// A bare Oracle-side table used as a conversion source. It adds no data of its own; what matters
// to the conversions is that it is a table whose class is tied to the Oracle origin.
class TOracleTable : public TBaseTable {
  ORV_CLASS(TOracleTable, TBaseTable)
public:
  TOracleTable() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleTable, TOrigin::tdboOracle)
void TOracleTable::DeclareProperties(TClassBuilder<TOracleTable>& B) {
  // The constraint list is published here as a property of this class. The Oracle constraint and
  // the MySQL index below leave their declarations empty and add nothing to their bases.
  B.Field("Constraints", &TOracleTable::FConstraints);
}

class TOracleConstraint : public TConstraint {
  ORV_CLASS(TOracleConstraint, TConstraint)
public:
  TOracleConstraint() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleConstraint, TOrigin::tdboOracle)
void TOracleConstraint::DeclareProperties(TClassBuilder<TOracleConstraint>&) {}

// A MySQL-side index, needed because the conversion rules differ by origin: a key called "primary"
// and a spatial index without a bounding box are handled in the MySQL test below.
class TMySQLIndex : public TIndex {
  ORV_CLASS(TMySQLIndex, TIndex)
public:
  TMySQLIndex() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TMySQLIndex, TOrigin::tdboMySQL)
void TMySQLIndex::DeclareProperties(TClassBuilder<TMySQLIndex>&) {}

class SQLServerTableIndexTest : public test::TSQLServerModelTest {};

// Builds an index with just the four values that the sort looks at first. The caller owns the
// result and can still set more on it, such as the XML kind, before moving it into a list.
std::unique_ptr<TSQL2014Index> Index(const std::string& Name, TIndexType Type, bool Clustered,
                                     bool Unique) {
  auto index = std::make_unique<TSQL2014Index>();
  index->SetIndexName(Name);
  index->IndexType = Type;
  index->IsClustered = Clustered;
  index->IsUnique = Unique;
  return index;
}

// Six indexes go in unsorted, starting with the one that must end up last. The primary key comes
// first, then the hash index, then the plain ones, then the primary XML index and finally the
// secondary one. Among the plain indexes "uq" precedes "ix" although its name sorts later, which
// shows that uniqueness is weighed before the name.
TEST_F(SQLServerTableIndexTest, IndexesSortByKindThenClusteredUniqueAndName) {
  TBaseList list("Indexes", TSQL2014Index::StaticClass());
  auto secondary = Index("xml2", TIndexType::itXML, false, false);
  secondary->XML_Index_Type = 1;
  secondary->XMLSecondaryType = "P";
  list.Add(std::move(secondary));
  list.Add(Index("xml1", TIndexType::itPXML, false, false));
  list.Add(Index("uq", TIndexType::itIndex, false, true));
  list.Add(Index("hash", TIndexType::itHashIndex, false, false));
  list.Add(Index("pk", TIndexType::itPrimary, true, true));
  list.Add(Index("ix", TIndexType::itIndex, false, false));
  // The comparison function belongs to the 2005 class but is applied to 2014 items, so one
  // ordering serves the later generations as well.
  list.Sort(&TSQL2005Index::SortIndex);
  std::vector<std::string> order;
  for (TObject* item : list)
    order.push_back(dynamic_cast<TIndex*>(item)->IndexName());
  EXPECT_EQ(order, (std::vector<std::string>{"pk", "hash", "uq", "ix", "xml1", "xml2"}));
}

// One conversion from Source to Target. Kept says whether the target may hold the index at all;
// XMLKind is copied into XML_Index_Type and is 0 for the rows that are not about XML.
struct TDowngrade {
  std::string Source;
  TIndexType Type;
  int XMLKind;
  std::string Target;
  bool Kept;
};

TEST_F(SQLServerTableIndexTest, LowerGenerationsDropTheIndexesTheyCannotHold) {
  using enum TIndexType;
  // Being a later release is not enough to keep a type. A columnstore index gets into 2012 but not
  // into 2008 or TSQLAZIndex, and the clustered form is refused by 2012 as well. A JSON index is
  // dropped by 2019 and 2014 but kept by TSQLAZ12Index.
  const TDowngrade cases[] = {
      {"TSQL2014Index", itHashIndex, 0, "TSQL2012Index", false},
      {"TSQL2014Index", itClusterColumnStore, 0, "TSQL2012Index", false},
      {"TSQL2014Index", itClusterColumnStore, 0, "TSQL2008Index", false},
      {"TSQL2014Index", itColumnStore, 0, "TSQL2012Index", true},
      {"TSQL2014Index", itColumnStore, 0, "TSQL2008Index", false},
      {"TSQL2014Index", itColumnStore, 0, "TSQLAZIndex", false},
      {"TSQL2025Index", itJson, 0, "TSQL2019Index", false},
      {"TSQL2025Index", itJson, 0, "TSQL2014Index", false},
      {"TSQL2025Index", itJson, 0, "TSQLAZ12Index", true},
      {"TSQL2014Index", itXML, 2, "TSQL2012Index", false},
      {"TSQL2008Index", itSpatial, 0, "TSQL2005Index", false},
      {"TSQL2008Index", itSpatial, 0, "TSQL2008Index", true},
      {"TSQL2014Index", itIndex, 0, "TSQL2005Index", true},
      // 2014 and later hold clustered columnstore and hash indexes: nothing is dropped or
      // turned into a plain index between them.
      {"TSQL2019Index", itClusterColumnStore, 0, "TSQL2014Index", true},
      {"TSQL2019Index", itHashIndex, 0, "TSQL2014Index", true},
  };
  for (const TDowngrade& c : cases) {
    SCOPED_TRACE(c.Source + " " + EnumName(c.Type) + " into " + c.Target);
    auto source_obj = GetClass(c.Source).Create();
    // The cast needs every Source class in the table to derive from TSQL2005Index, since
    // XML_Index_Type is set through it. A new row with an older class would throw here.
    auto& source = dynamic_cast<TSQL2005Index&>(*source_obj);
    source.IndexType = c.Type;
    source.XML_Index_Type = c.XMLKind;
    auto target = GetClass(c.Target).Create();
    const bool copied = ConvertObjectProperties(&source, target.get(), false, nullptr);
    // A conversion can refuse in two ways, by returning false or by setting AbortCopy on the
    // target. The index counts as kept only if neither happened, so a caller has to look at both.
    EXPECT_EQ(copied && !dynamic_cast<TIndex&>(*target).AbortCopy, c.Kept);
    if (c.Kept) {
      // Being kept is not sufficient: an index that was quietly turned into a plain one would pass
      // the check above and fail this one.
      EXPECT_EQ(dynamic_cast<TIndex&>(*target).IndexType, c.Type);
    }
  }
}

// The list stores raw names, and brackets are added only for display. The name a]b therefore
// becomes [a]]b], with its closing bracket doubled so that it does not end the quoted name early.
// An empty list gives an empty string, without stray brackets or commas.
TEST_F(SQLServerTableIndexTest, IncludedColumnsAreCarriedOverAndBracketed) {
  TSQL2008Index source;
  source.Included().Add("a]b");
  source.Included().Add("c");
  TSQL2005Index target;
  ConvertObjectProperties(&source, &target, false, nullptr);
  EXPECT_EQ(target.DisplayIncColumns(), "[a]]b], [c]");
  TSQL2005Index empty;
  EXPECT_EQ(empty.DisplayIncColumns(), "");
}

// A key column may hold an expression instead of a name. The text lower(x) must come out
// unbracketed, because [lower(x)] would mean a column with that literal name. A column whose
// direction was never set is printed without a direction word.
TEST_F(SQLServerTableIndexTest, KeyColumnListsDoubleTheClosingBracket) {
  TSQL2008Index index;
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "odd]name";
  col->SortDir = TSortDirection::sdDesc;
  index.Columns().Add(std::move(col));
  auto expr = std::make_unique<TConstraintCol>();
  expr->ColName = "lower(x)";
  index.Columns().Add(std::move(expr));
  EXPECT_EQ(index.DisplayColumns(nullptr, true, false), "[odd]]name] DESC, lower(x)");
  TSQL2005Constraint key;
  auto kc = std::make_unique<TConstraintCol>();
  kc->ColName = "a]";
  key.Columns().Add(std::move(kc));
  // Read from the left: the opening bracket, the letter a, the doubled bracket that belongs to the
  // name, and the bracket that closes it.
  EXPECT_EQ(key.DisplayColumns(nullptr, true, true), "[a]]]");
}

TEST_F(SQLServerTableIndexTest, OldSnapshotXmlIndexAndGridsWhileComparing) {
  TSQL2005Index xml;
  xml.IndexType = TIndexType::itXML;
  // The index is typed itXML but names no primary XML index, so the fix-up makes it a primary one.
  // Attaching to a table performs the opposite correction, which is tested at the end of this
  // group of files' index rules.
  xml.FixUpSnapshot();
  EXPECT_EQ(xml.IndexType, TIndexType::itPXML);
  TSQL2008Index spatial;
  // Only level 2 is set. Level 3 reads as not set in normal use, but as medium once IsComparing is
  // on, so an unset grid and an explicit medium one do not show up as a difference. The explicit
  // high value is never replaced.
  spatial.SetLvl2Grid(TGridLevel::glHigh);
  EXPECT_EQ(spatial.Lvl3Grid(), TGridLevel::glNotSet);
  spatial.IsComparing = true;
  EXPECT_EQ(spatial.Lvl3Grid(), TGridLevel::glMedium);
  EXPECT_EQ(spatial.Lvl2Grid(), TGridLevel::glHigh);
}

// A 2016 schema converted from an Oracle table whose primary key is a constraint.
TEST_F(SQLServerTableIndexTest, OraclePrimaryKeyBecomesAClusteredPrimaryKeyIndex) {
  // The source names carry Oracle's double quotes. The checks below expect T, PK_T and A without
  // them.
  TOracleTable source;
  source.SetName("\"T\"");
  auto pk = std::make_unique<TOracleConstraint>();
  pk->ConstraintName = "\"PK_T\"";
  pk->ConstraintType = TConstraintType::ctPrimary;
  for (auto [name, dir] : {std::pair{"\"A\"", TSortDirection::sdAsc},
                           std::pair{"\"B\"", TSortDirection::sdDesc}}) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = name;
    col->SortDir = dir;
    pk->Columns().Add(std::move(col));
  }
  source.Constraints().Add(std::move(pk));
  auto check = std::make_unique<TOracleConstraint>();
  check->ConstraintName = "CK";
  check->ConstraintType = TConstraintType::ctCheck;
  check->CheckClause = "a > 0";
  source.Constraints().Add(std::move(check));
  // This check has no name and says only that a column is not null. It must not arrive as a
  // constraint, unlike CK, which holds a real condition.
  auto not_null = std::make_unique<TOracleConstraint>();
  not_null->ConstraintType = TConstraintType::ctCheck;
  not_null->CheckClause = "\"A\" IS NOT NULL";
  source.Constraints().Add(std::move(not_null));

  TSQL2016Schema schema;
  TBaseList& tables = schema.Tables();
  auto made = std::make_unique<TSQL2016Table>();
  // The reference is taken before ownership moves into the schema's list. It stays valid
  // afterwards because moving the pointer does not move the table itself.
  TSQL2016Table& table = *made;
  ConvertObjectProperties(&source, made.get(), false, nullptr);
  tables.Add(std::move(made));
  // Attaching comes last: the properties have been converted and the table already sits in its
  // schema, and the Oracle source is passed once more. The checks below describe the state after
  // both steps, not after the conversion alone.
  table.SetTableView(&schema, &source);

  EXPECT_EQ(table.GetName(), "T");
  // Three constraints go in and one is left. PK_T has turned into an index, the NOT NULL check has
  // disappeared, and CK stays with its condition wrapped in parentheses.
  ASSERT_EQ(table.Constraints().Count(), 1) << "the key and the NOT NULL check are gone";
  EXPECT_EQ(dynamic_cast<TConstraint&>(*table.Constraints()[0]).CheckClause, "(a > 0)");
  ASSERT_EQ(table.Indexes().Count(), 1);
  auto* index = dynamic_cast<TSQL2014Index*>(table.Indexes()[0]);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->IndexName(), "PK_T");
  EXPECT_EQ(index->IndexType, TIndexType::itPrimary);
  EXPECT_TRUE(index->IsClustered);
  EXPECT_TRUE(index->IsUnique);
  // Both the order and the direction of the key columns must survive the change from constraint to
  // index: A comes first and B is still descending.
  ASSERT_EQ(index->Columns().Count(), 2);
  EXPECT_EQ(dynamic_cast<TConstraintCol&>(*index->Columns()[0]).ColName, "A");
  EXPECT_EQ(dynamic_cast<TConstraintCol&>(*index->Columns()[1]).SortDir, TSortDirection::sdDesc);
  EXPECT_EQ(table.FindPKName(), "PK_T");
}

TEST_F(SQLServerTableIndexTest, MySQLPrimaryKeyAndSpatialIndex) {
  test::TFakeTranslator fake;
  TSQL2016Schema schema;
  test::TFakeDataMap map{&schema, {}};
  TSQL2016Table table;
  table.SetName("shapes");
  table.SetOwner("dbo");
  auto geo = std::make_unique<TSQL2016Column>();
  geo->ColName = "g";
  geo->SetDataType("geometry");
  table.Columns().Add(std::move(geo));

  TMySQLIndex primary;
  primary.SetIndexName("primary");
  primary.IndexType = TIndexType::itPrimary;
  auto pk = std::make_unique<TSQL2014Index>();
  ConvertObjectProperties(&primary, pk.get(), false, map.AsMap());
  // The list takes ownership on the next line, so a plain pointer is kept for setting and checking
  // the key later on.
  TSQL2014Index* pk_index = pk.get();
  table.Indexes().Add(std::move(pk));
  // Cleared on purpose before attaching, so that the check further down proves the flag was
  // switched on again. SQL Server demands a clustered primary key on a table that carries a
  // spatial index.
  pk_index->IsClustered = false;
  pk_index->SetTableView(&table, &primary);
  // The name "primary" is what MySQL calls each primary key. It is replaced by PK_ followed by the
  // table name, here PK_shapes.
  EXPECT_EQ(pk_index->IndexName(), "PK_shapes");

  TMySQLIndex spatial;
  spatial.SetIndexName("sp");
  spatial.IndexType = TIndexType::itSpatial;
  auto col = std::make_unique<TConstraintCol>();
  // The table declares this column as g in lower case, so matching the two has to ignore case.
  col->ColName = "G";
  spatial.Columns().Add(std::move(col));
  auto sp = std::make_unique<TSQL2014Index>();
  ConvertObjectProperties(&spatial, sp.get(), false, map.AsMap());
  TSQL2014Index& sp_index = *sp;
  table.Indexes().Add(std::move(sp));
  sp_index.SetTableView(&table, &spatial);
  EXPECT_EQ(sp_index.SpatialIndexType, TSpatialIndexType::siGeometry);
  // The MySQL index sets neither cells, box nor grids, yet SQL Server needs a bounding box for a
  // geometry index. The values checked here are therefore filled in during conversion and
  // attaching: 16 cells per object, a box reaching to 500 by 200, and medium grids.
  EXPECT_EQ(sp_index.CellsPerObject, 16);
  EXPECT_DOUBLE_EQ(sp_index.BoxXMin, 0);
  EXPECT_DOUBLE_EQ(sp_index.BoxXMax, 500.0);
  EXPECT_DOUBLE_EQ(sp_index.BoxYMax, 200.0);
  EXPECT_EQ(sp_index.Lvl4Grid(), TGridLevel::glMedium);
  EXPECT_TRUE(pk_index->IsClustered);
  EXPECT_EQ(sp_index.Partitions().Count(), 1);
  // Both indexes together leave exactly one alert on the schema. Its text names the table with its
  // owner, which is why the owner was set at the start.
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  EXPECT_NE(schema.SchemaAlerts().Items(0)->Msg.find("for Table dbo.shapes"), std::string::npos);
}

TEST_F(SQLServerTableIndexTest, WriterQuestions) {
  TSQL2016Table table;
  for (auto [name, type] : {std::pair{"id", "int"}, std::pair{"g1", "uniqueidentifier"},
                            std::pair{"g]2", "UNIQUEIDENTIFIER"}}) {
    auto col = std::make_unique<TSQL2016Column>();
    col->ColName = name;
    col->SetDataType(type);
    table.Columns().Add(std::move(col));
  }
  // Two columns qualify and the first in list order is returned, already bracketed for use in a
  // script.
  EXPECT_EQ(table.FindUniqIdentInCols(), "[g1]");
  // Position 1 is g1, since id sits at 0. With it gone the search has to reach the column whose
  // type is written in capitals, which shows that the type name is matched without regard to case.
  table.Columns().Delete(1);
  EXPECT_EQ(table.FindUniqIdentInCols(), "[g]]2]") << "a bracketed name doubles its \"]\"";
  TSQL2016Table plain;
  EXPECT_EQ(plain.FindUniqIdentInCols(), "");

  // The first row has capitals and blanks around MAX, so the type text has to be read loosely. A
  // sized varchar is not large-object data and must give false.
  struct TCase {
    std::string DataType;
    bool TextImage;
  } cases[] = {{"NVARCHAR ( MAX )", true}, {"varchar(50)", false}, {"xml", true}, {"int", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.DataType);
    TSQL2012Table t;
    auto col = std::make_unique<TSQL2008Column>();
    col->SetDataType(c.DataType);
    t.Columns().Add(std::move(col));
    EXPECT_EQ(t.CanHaveTextImage(), c.TextImage);
  }
  TSQL2014Table memory;
  // The same xml column that gives true on an ordinary table gives false here: memory-optimized
  // tables have no text file group to name.
  memory.IsMemoryOpt = true;
  auto lob = std::make_unique<TSQL2008Column>();
  lob->SetDataType("xml");
  memory.Columns().Add(std::move(lob));
  EXPECT_FALSE(memory.CanHaveTextImage());
}

TEST_F(SQLServerTableIndexTest, GraphTablesWithOnlyInternalColumnsHaveNoColumns) {
  TSQL2017Table node2017;
  TSQL2016Table node2016;
  // Both tables receive the same kind of column through their common base. The different answers
  // can thus only come from the table class: the 2017 one ignores graph-internal columns, while
  // the 2016 one still counts them.
  for (TSQL2008Table* t : {static_cast<TSQL2008Table*>(&node2017),
                           static_cast<TSQL2008Table*>(&node2016)}) {
    t->IsGraphNode = true;
    auto col = std::make_unique<TSQL2017Column>();
    col->GraphType = 1;
    t->Columns().Add(std::move(col));
  }
  EXPECT_FALSE(node2017.HasColumns());
  EXPECT_TRUE(node2016.HasColumns());
}

TEST_F(SQLServerTableIndexTest, TableValuesAcrossGenerations) {
  TSQL2016Table source;
  source.FileGroup = "FG1";
  source.HistoryRetentionUnit = "Infinite";
  TSQL2000Table old;
  ConvertObjectProperties(&source, &old, false, nullptr);
  // The file group is cleared rather than carried down, although the 2000 table does publish a
  // property of that name.
  EXPECT_EQ(old.FileGroup, "");
  TSQL2017Table retention;
  retention.HistoryRetentionUnit = "Infinite";
  TSQLAzure12Table azure;
  ConvertObjectProperties(&retention, &azure, false, nullptr);
  // The word "Infinite" is dropped on the way into an Azure 12 table and leaves an empty unit.
  EXPECT_EQ(azure.HistoryRetentionUnit, "");
  // The default period depends on the class: 2017 starts at -1 and 2016 at 0. Code that tests for
  // an unset period cannot use one value for both.
  EXPECT_EQ(TSQL2017Table().HistoryRetentionPeriod, -1);
  EXPECT_EQ(TSQL2016Table().HistoryRetentionPeriod, 0);
  // Whether this property takes part in a comparison depends on the object and not just on its
  // class. It counts only once the table is memory-optimized.
  EXPECT_FALSE(IsCompared(TSQL2014Table(), "DuraDesc"));
  TSQL2014Table memory;
  memory.IsMemoryOpt = true;
  EXPECT_TRUE(IsCompared(memory, "DuraDesc"));
}

TEST_F(SQLServerTableIndexTest, ScriptClassesOfTables) {
  // The script class does not follow the table class one to one. A 2025 table is written by the
  // 2012 script class and a table type by the 2005 one, so a changed override in a base class can
  // reach several generations.
  struct TCase {
    std::string Class, Script;
  } cases[] = {{"TSQL2000Table", "TSQLSvrTableScript"},
               {"TUDTTable", "TSQLSvr2005TableScript"},
               {"TSQLAzureTable", "TSQLSvr2005TableScript"},
               {"TSQLAzure12Table", "TSQLSvr2008TableScript"},
               {"TSQL2025Table", "TSQLSvr2012TableScript"},
               {"TSQLAzure12MTable", "TSQLSvr2012TableScript"},
               {"TSQLFileTable", "TSQLSvrFileTableScript"}};
  for (const TCase& c : cases) {
    auto obj = GetClass(c.Class).Create();
    EXPECT_EQ(dynamic_cast<TBaseObject&>(*obj).ScriptClass(), c.Script) << c.Class;
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Lists the published names that follow After, each with a comma behind it, including the last.
// With properties A, B, C and After set to B the result is "C,". An empty After lists everything,
// and a name that does not occur gives an empty string.
std::string PublishedTail(const TClass& Class, const std::string& After) {
  std::string names;
  bool on = After.empty();
  for (const TPropInfo* p : Class.PublishedProperties()) {
    // The name is appended before the match is tested, so After itself stays out of the result.
    // Swapping the two steps would include it.
    if (on)
      names += p->Name() + ",";
    if (p->Name() == After)
      on = true;
  }
  return names;
}

// What each generation's table writes to a snapshot, after the neutral list "Indexes", and the
// classes its lists make: a snapshot of one generation must read into the same classes.
TEST_F(SQLServerTableIndexTest, EachGenerationsTableHasItsFileFormAndItemClasses) {
  // Each string extends the one before it, in the order in which the properties are published. A
  // property inserted in an early string therefore changes the expectation for all the generations
  // built on it.
  const std::string sql = "Constraints,CheckConstraints,ForeignKeys,Permissions,Triggers,";
  const std::string y2005 = sql + "PartitionCol,FullTextIndexes,Properties,FileGroup,TextFileGroup,";
  const std::string y2008 = y2005 + "Filestream,LockEscalation,Partitions,ChangesTrack,ChangesTrackColumn,";
  const std::string y2014 = y2008 + "IsMemoryOpt,Durability,DuraDesc,";
  const std::string y2016 = y2014 + "TemporalType,HistoryTableName,HistoryTableOwner,Is_RDA_Enabled,"
                                    "IsExternal,RDTableName,FilterPredicate,MigrationDir,"
                                    "MigrationState,PeriodName,PeriodType,PerColumnStart,PerColumnEnd,";
  const std::string y2017 = y2016 + "HistoryRetentionPeriod,HistoryRetentionUnit,IsGraphNode,IsGraphEdge,";
  const std::string ledger = "LedgerType,LedgerViewName,TransactionName,SeqName,OperationName,"
                             "OperationDescName,";
  // Published is the property tail; the other members name the class that each of the table's
  // lists creates for its items.
  struct TCase {
    const char* Class;
    std::string Published;
    const char *Columns, *Indexes, *Triggers, *Permissions, *Constraints;
  };
  // The lists do not always follow the table's own generation. The 2012 table makes 2008 columns,
  // and the 2022 table still makes 2014 indexes. Azure 12 builds on the 2008 string rather than
  // the 2016 one, because it lacks the memory and remote-data properties that sit in between.
  const TCase cases[] = {
      {"TSQL2000Table", sql + "Properties,FileGroup,TextFileGroup,", "TSQL2000Column", "TSQLIndex",
       "TSQLTrigger", "TSQLPermission", "TSQL2000Constraint"},
      {"TSQL2005Table", y2005, "TSQL2005Column", "TSQL2005Index", "TSQL2005Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQLAzureTable", sql, "TSQLAzureColumn", "TSQLAZIndex", "TSQLTrigger", "TSQL2005Permission",
       "TSQL2005Constraint"},
      {"TSQL2008Table", y2008, "TSQL2008Column", "TSQL2008Index", "TSQL2008Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQL2012Table", y2008, "TSQL2008Column", "TSQL2012Index", "TSQL2008Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQL2014Table", y2014, "TSQL2008Column", "TSQL2014Index", "TSQL2014Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQL2016Table", y2016, "TSQL2016Column", "TSQL2014Index", "TSQL2014Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQL2022Table", y2017 + ledger, "TSQL2022Column", "TSQL2014Index", "TSQL2014Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQL2025Table", y2017 + ledger, "TSQL2025Column", "TSQL2025Index", "TSQL2014Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
      {"TSQLAzure12Table",
       y2008 + "TemporalType,HistoryTableName,HistoryTableOwner,FilterPredicate,MigrationDir,"
               "MigrationState,PeriodName,PeriodType,PerColumnStart,PerColumnEnd,"
               "HistoryRetentionPeriod,HistoryRetentionUnit,IsGraphNode,IsGraphEdge," + ledger,
       "TSQLAzure12Column", "TSQLAZ12Index", "TSQLAZTrigger", "TSQL2005Permission",
       "TSQL2005Constraint"},
      {"TSQLFileTable",
       y2008 + "IsEnabled,Directory,FTCollation,PrimaryKey,StreamIDConstraintName,"
               "FullPathConstraintName,",
       "TSQL2008Column", "TSQL2008Index", "TSQL2008Trigger", "TSQL2005Permission",
       "TSQL2005Constraint"},
      {"TUDTTable", y2005 + "IsMemoryOpt,", "TSQL2008Column", "TSQL2008Index", "TSQL2005Trigger",
       "TSQL2005Permission", "TSQL2005Constraint"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    const TClass& cls = GetClass(c.Class);
    EXPECT_EQ(PublishedTail(cls, "Indexes"), c.Published);
    auto made = cls.Create();
    auto& table = dynamic_cast<TBaseTable&>(*made);
    EXPECT_EQ(table.Columns().StoreClass().Name(), c.Columns);
    EXPECT_EQ(table.Indexes().StoreClass().Name(), c.Indexes);
    EXPECT_EQ(table.Triggers().StoreClass().Name(), c.Triggers);
    EXPECT_EQ(table.Permissions().StoreClass().Name(), c.Permissions);
    EXPECT_EQ(table.Constraints().StoreClass().Name(), c.Constraints);
    // Check constraints live in a list of their own but must create the same class as the general
    // constraint list, so both are held to one expected name.
    EXPECT_EQ(table.CheckConstraints().StoreClass().Name(), c.Constraints);
  }
  EXPECT_EQ(PublishedTail(TSQLTablePartition::StaticClass(), "Modified"),
            "Properties,Permissions,Partition,Compression,");
}

TEST_F(SQLServerTableIndexTest, TheQuestionsTheWritersAskOfATable) {
  TSQL2017Table table;
  EXPECT_FALSE(table.HasFullTextIndex());
  EXPECT_FALSE(table.HasSparseCols());
  EXPECT_FALSE(table.HasFileStream());
  for (auto [name, pos] : {std::pair{"id", 1}, std::pair{"valid_from", 2}, std::pair{"valid_to", 3}}) {
    auto col = std::make_unique<TSQL2017Column>();
    col->ColName = name;
    col->ColPos = pos;
    table.Columns().Add(std::move(col));
  }
  EXPECT_EQ(table.GetPeriodCol(false), "") << "no period columns yet";
  // The period fields hold column positions, not list indexes. The value 2 matches the column
  // whose ColPos is 2, valid_from, which sits at index 1; read as an index it would give valid_to.
  // The name is returned without brackets, unlike the result of FindUniqIdentInCols.
  table.PerColStart = 2;
  table.PerColEnd = 3;
  EXPECT_EQ(table.GetPeriodCol(false), "valid_from");
  EXPECT_EQ(table.GetPeriodCol(true), "valid_to");
  // One flag on one column is enough for the table to answer yes, and the column need not be the
  // first.
  dynamic_cast<TSQL2008Column*>(table.Columns()[1])->IsSparse = true;
  dynamic_cast<TSQL2008Column*>(table.Columns()[2])->IsFilestream = true;
  EXPECT_TRUE(table.HasSparseCols());
  EXPECT_TRUE(table.HasFileStream());
  table.FullTextIndexes().Add(std::make_unique<TSQL2012FullTextIndex>());
  EXPECT_TRUE(table.HasFullTextIndex());

  for (const char* name : {"pk_first", "pk_second"}) {
    auto index = std::make_unique<TSQL2014Index>();
    index->SetIndexName(name);
    index->IndexType = TIndexType::itPrimary;
    table.Indexes().Add(std::move(index));
  }
  EXPECT_EQ(table.FindPKName(), "pk_second") << "the last primary-key index wins";
}

TEST_F(SQLServerTableIndexTest, TableHooksForMemoryTablesHistoryAndNames) {
  TSQL2014Table memory;
  memory.IsMemoryOpt = true;
  TSQL2014Table disk;
  // The call asks which text the target should store for a named property, given the source
  // object. The text file group is emptied when either side is memory-optimized, and the second
  // call shows that the property name is matched without regard to case.
  EXPECT_EQ(disk.TransStr("LOB_FG", "TextFileGroup", &memory, nullptr), "")
      << "a memory-optimized source has no text storage";
  EXPECT_EQ(memory.TransStr("LOB_FG", "textfilegroup", &disk, nullptr), "");
  EXPECT_EQ(disk.TransStr("LOB_FG", "TextFileGroup", &disk, nullptr), "LOB_FG");
  TSQL2016Table history_source;
  history_source.HistoryTable_ID = 77;
  TSQL2016Table target;
  // The text comes back unchanged, but the call has a side effect: it also copies the source's
  // HistoryTable_ID into the target. Skipping the call for this property would lose the 77.
  EXPECT_EQ(target.TransStr("hist", "HistoryTableName", &history_source, nullptr), "hist");
  EXPECT_EQ(target.HistoryTable_ID, 77);
  TOracleTable oracle;
  EXPECT_EQ(target.TransStr("\"EMP\"", "Name", &oracle, nullptr), "EMP");

  // The 2000 generation leaves the principal out of comparisons, while the 2005 one includes it.
  EXPECT_FALSE(IsCompared(TSQL2000Table(), "Principal"));
  EXPECT_TRUE(IsCompared(TSQL2005Table(), "Principal"));
  // A table type's inner table has these properties but does not compare them, so a difference in
  // one of them is not reported for the table itself.
  for (const char* name : {"Name", "Columns", "Indexes", "Constraints", "ForeignKeys", "Properties"})
    EXPECT_FALSE(IsCompared(TUDTTable(), name)) << name;

  TSQLTablePartition source;
  source.Partition = 3;
  source.Compression = TDataCompression::dcPage;
  TSQLTablePartition copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.Partition, 3);
  EXPECT_EQ(copy.Compression, TDataCompression::dcPage);
  EXPECT_EQ(copy.ScriptClass(), "TSQLSvrPartitionSchemeScript");
  // A partition made directly starts at -1, which is not a usable partition number; SQL Server
  // counts partitions from 1.
  EXPECT_EQ(TSQLTablePartition().Partition, -1);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// An Oracle-side index without extra properties. Its origin is what makes the conversion apply the
// Oracle rules for function, reverse and bitmap indexes.
class TOracleIndex : public TIndex {
  ORV_CLASS(TOracleIndex, TIndex)
public:
  TOracleIndex() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleIndex, TOrigin::tdboOracle)
void TOracleIndex::DeclareProperties(TClassBuilder<TOracleIndex>&) {}

// The snapshot form of each generation's keys and indexes, after the neutral properties.
TEST_F(SQLServerTableIndexTest, EachGenerationsKeysAndIndexesHaveTheirFileForm) {
  // These strings also build on one another. The 2008, TSQLAZIndex and 2012 rows share one form,
  // and TSQLAZ12Index shares the 2025 form, so a property added for one of them has to be right
  // for its partners as well.
  const std::string y2000 = "IsClustered,FillFactor,PadIndex,NoRecompute,IgnoreDupKey,Statistic,"
                            "Disabled,IndexGroup,IndexID,";
  const std::string y2005 = y2000 + "AllowRowLocks,AllowPageLocks,Included,XMLPrimaryIndex,"
                                    "XMLSecondaryType,PartitionCol,";
  const std::string y2008 = y2005 + "FilterDefinition,SpatialIndexType,Partitions,BoxXMin,BoxYMin,"
                                    "BoxXMax,BoxYMax,Lvl1Grid,Lvl2Grid,Lvl3Grid,Lvl4Grid,"
                                    "CellsPerObject,";
  const std::string y2014 = y2008 + "Bucket_count,IsPrimaryKey,XML_Index_Type,XML_Path_ID,"
                                    "XML_Second_ID,XML_Second_Name,XML_URI,XML_NS_Prefix,XMLPaths,"
                                    "InternalNodeCol,";
  const std::string y2019 = y2014 + "Optimize_for_sequential_key,XMLCompression,";
  const std::string y2025 = y2019 + "IsJson,JSONPaths,Optimize_for_array_search,VMetric,VTypeDesc,";
  const std::string key = "FillFactor,NotTrusted,NotReplicated,ConstraintGroup,ForceTrusted,"
                          "NoRecompute,AllowRowLocks,AllowPageLocks,PadIndex,PartitionCol,"
                          "IgnoreDupKey,ID,";
  // After is the last neutral property, and it differs by family: indexes continue after ID,
  // constraints after Disabled. The match is on the whole name, so IndexID is not mistaken for ID.
  struct TCase {
    const char* Class;
    const char* After;
    std::string Published;
  };
  const TCase cases[] = {
      {"TSQLIndex", "ID", y2000},           {"TSQL2005Index", "ID", y2005},
      {"TSQL2008Index", "ID", y2008},       {"TSQLAZIndex", "ID", y2008},
      {"TSQL2012Index", "ID", y2008},       {"TSQL2014Index", "ID", y2014},
      {"TSQL2019Index", "ID", y2019},       {"TSQL2025Index", "ID", y2025},
      {"TSQLAZ12Index", "ID", y2025},       {"TSQL2000Constraint", "Disabled", key},
      {"TSQL2005Constraint", "Disabled", key}, {"TSQL2008Constraint", "Disabled", key + "Partitions,"},
      {"TSQLXMLPath", "Modified",
       "PathID,PathType,PathName,Path,XQ_TypeDesc,XQ_MaxLen,DataType,MaxLen,Precision,Scale,"
       "Collation,IsNode,IsSingleton,"},
      {"TSQLJSONPath", "Modified", "PathID,Path,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    EXPECT_EQ(PublishedTail(GetClass(c.Class), c.After), c.Published);
  }
  // The path number is written to the snapshot but left out of comparisons, so two paths that
  // differ in nothing else count as equal. The same holds for the two XML numbers of an index
  // below.
  EXPECT_FALSE(IsCompared(*GetClass("TSQLXMLPath").Create(), "PathID"));
  EXPECT_FALSE(IsCompared(*GetClass("TSQLJSONPath").Create(), "PathID"));
  for (const char* name : {"XML_Path_ID", "XML_Second_ID"})
    EXPECT_FALSE(IsCompared(TSQL2014Index(), name)) << name;
  EXPECT_EQ(TSQL2008Index().ObjectScriptPosition(), 35);
  EXPECT_EQ(TSQL2005Index().ObjectScriptPosition(), 36);
}

TEST_F(SQLServerTableIndexTest, IndexesFromOracleAndAttachingRules) {
  using enum TIndexType;
  struct TCase {
    TIndexType Type;
    bool Kept;
    TIndexType Expected;
  };
  // A function-based index is accepted but becomes a plain one. Reverse and bitmap indexes are
  // refused, and their Expected value is not looked at.
  const TCase cases[] = {{itIndex, true, itIndex},
                         {itFunction, true, itIndex},
                         {itReverse, false, itReverse},
                         {itBitmap, false, itBitmap}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type));
    TOracleIndex oracle;
    oracle.IndexType = c.Type;
    TSQL2016Table table;
    TSQL2014Index target;
    ConvertObjectProperties(&oracle, &target, false, nullptr);
    EXPECT_EQ(!target.AbortCopy, c.Kept);
    if (c.Kept) {
      EXPECT_EQ(target.IndexType, c.Expected);
    }
  }

  // A columnstore or hash index reaches an Azure 12 table only when that table is one of the
  // memory-optimized kind.
  for (TIndexType type : {itColumnStore, itClusterColumnStore, itHashIndex}) {
    SCOPED_TRACE(EnumName(type));
    TSQL2014Index source;
    // Only the source is given the type; the targets keep their default. The refusal must
    // therefore come from looking at the source passed to SetTableView.
    source.IndexType = type;
    TSQLAzure12Table disk;
    TSQLAZ12Index into_disk;
    into_disk.SetTableView(&disk, &source);
    EXPECT_TRUE(into_disk.AbortCopy);
    // No flag is set on this table. Its class alone tells the index that it is memory-optimized.
    TSQLAzure12MTable memory_table;
    TSQLAZ12Index into_memory;
    into_memory.SetTableView(&memory_table, &source);
    EXPECT_FALSE(into_memory.AbortCopy);
  }
  // The counterpart to the loop: an ordinary index enters the same disk table without being
  // refused, so it is the type that decides and not the Azure 12 table as such.
  TSQL2014Index plain_source;
  TSQLAzure12Table disk;
  TSQLAZ12Index plain;
  plain.SetTableView(&disk, &plain_source);
  EXPECT_FALSE(plain.AbortCopy);

  // A primary XML index that names a primary index is a secondary one.
  TSQL2016Table table;
  TSQL2014Index source;
  TSQL2014Index xml;
  xml.IndexType = itPXML;
  xml.XMLPrimaryIndex = "pxml";
  // Attaching sees that XMLPrimaryIndex is filled and changes the type from primary to secondary.
  // The index also gains its first partition in this step.
  xml.SetTableView(&table, &source);
  EXPECT_EQ(xml.IndexType, itXML);
  EXPECT_EQ(xml.Partitions().Count(), 1);
  TSQL2014Index statistic;
  statistic.Statistic = true;
  statistic.SetTableView(&table, &source);
  EXPECT_EQ(statistic.Partitions().Count(), 0) << "a statistic has no partitions";

  // The type says plain index, yet IsPK must answer yes once the flag is set. Code that looks for
  // a primary key by IndexType alone would miss such a key.
  TSQL2014Index memory_key;
  memory_key.IndexType = itIndex;
  EXPECT_FALSE(memory_key.IsPK());
  memory_key.IsPrimaryKey = true;
  EXPECT_TRUE(memory_key.IsPK());
}

} // namespace
} // namespace orv
