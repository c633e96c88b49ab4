// Keys, indexes and foreign keys: column lists, sort orders and translations.

#include "model_test_support.h"

#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_keys.h"
#include "model/postgres/pg_model_keys.h"
#include "model/sqlserver/sql_index.h"
#include "model/table.h"

#include "db/db_error.h"

#include <functional>

namespace orv {

// A foreign key that adds nothing to TForeignKey but its MySQL origin. Used as a copy source, it
// shows which translations depend on the origin alone.
class TTestMySQLKey : public TForeignKey {
  ORV_CLASS(TTestMySQLKey, TForeignKey)
public:
  TTestMySQLKey() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestMySQLKey, TOrigin::tdboMySQL)
void TTestMySQLKey::DeclareProperties(TClassBuilder<TTestMySQLKey>&) {}

// The Oracle counterpart, again without properties of its own. The copy test fills in the
// inherited reference fields and expects them to be handed over because of the origin.
class TTestOraForeignKey : public TForeignKey {
  ORV_CLASS(TTestOraForeignKey, TForeignKey)
public:
  TTestOraForeignKey() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestOraForeignKey, TOrigin::tdboOracle)
void TTestOraForeignKey::DeclareProperties(TClassBuilder<TTestOraForeignKey>&) {}

// Stands for a key column read from Oracle. TransStr receives it as the source object and looks at
// its origin and its Expression.
class TTestOraKeyCol : public TConstraintCol {
  ORV_CLASS(TTestOraKeyCol, TConstraintCol)
public:
  TTestOraKeyCol() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestOraKeyCol, TOrigin::tdboOracle)
void TTestOraKeyCol::DeclareProperties(TClassBuilder<TTestOraKeyCol>&) {}

namespace {

using test::TModelTest;

// Also serves the row key test at the end of the file, in the reopened unnamed namespace.
class ConstraintTest : public TModelTest {};

// Appends a neutral column, so the order of calls is the order of the key. The list takes
// ownership. Columns that need a prefix length are built by hand in the tests, since this helper
// makes no TMySQLConstraintCol.
void AddKeyColumn(TConstraintObject& Key, const std::string& Name, TSortDirection Dir) {
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = Name;
  col->SortDir = Dir;
  Key.Columns().Add(std::move(col));
}

TEST_F(ConstraintTest, DisplayColumns) {
  // The four columns cover a plain name, a descending one, an expression and an empty name. The
  // expression is never put in brackets, and the empty name is left out together with its comma.
  TIndex index;
  AddKeyColumn(index, "a", TSortDirection::sdAsc);
  AddKeyColumn(index, "b", TSortDirection::sdDesc);
  AddKeyColumn(index, "lower(c)", TSortDirection::sdAsc);
  AddKeyColumn(index, "", TSortDirection::sdAsc);
  // The second argument turns quoting on, the third suppresses the sort direction. A null list
  // means the index's own columns.
  EXPECT_EQ(index.DisplayColumns(nullptr, true, false), "[a], [b] DESC, lower(c)");
  EXPECT_EQ(index.DisplayColumns(nullptr, true, true), "[a], [b], lower(c)");
  EXPECT_EQ(index.DisplayColumns(nullptr, false, false), "a, b DESC, lower(c)");
  // A list that is passed in replaces the index's own columns even when it is empty, so the result
  // is empty and does not fall back to the four above.
  TBaseList empty("e", TConstraintCol::StaticClass());
  EXPECT_EQ(index.DisplayColumns(&empty, true, false), "");
  // This form keeps a comma after the last name as well, and shows neither quotes nor sort
  // direction.
  EXPECT_EQ(index.ColsAsText(), "a,b,lower(c),");
}

// A key column named with its dialect's closing quote cannot end the name early: each dialect's
// key, index and foreign key doubles it, the MySQL index with its prefix length too.
TEST_F(ConstraintTest, DisplayColumnsDoubleTheClosingQuote) {
  struct TCase {
    std::unique_ptr<TConstraintObject> Key;
    std::string Column;
    std::string Expected;
  };
  // Filled with push_back because the rows hold a unique_ptr and can only be moved; a braced list
  // would have to copy them.
  std::vector<TCase> cases;
  cases.push_back({std::make_unique<TIndex>(), "a]b", "[a]]b], [x]"});
  // Each closing bracket is doubled on its own: the two in the name become four, and the one that
  // ends the name makes five. In the same way a single backtick gives four in the MySQL row.
  cases.push_back({std::make_unique<TConstraint>(), "a]]", "[a]]]]], [x]"});
  cases.push_back({std::make_unique<TForeignKey>(), "]", "[]]], [x]"});
  cases.push_back({std::make_unique<TMySQLForeignKey>(), "a`b", "`a``b`, `x`"});
  cases.push_back({std::make_unique<TMySQLConstraint>(), "`", "````, `x`"});
  cases.push_back({std::make_unique<TPostgreSQLModelIndex>(), "a\"b", "\"a\"\"b\", \"x\""});
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Key->ClassName() + " " + c.Column);
    AddKeyColumn(*c.Key, c.Column, TSortDirection::sdAsc);
    // A second column shows that the first name ends where it should and the list goes on after
    // it.
    AddKeyColumn(*c.Key, "x", TSortDirection::sdAsc);
    EXPECT_EQ(c.Key->DisplayColumns(nullptr, true, false), c.Expected);
    // Without quoting the name is given back unchanged, with nothing doubled.
    EXPECT_EQ(c.Key->DisplayColumns(nullptr, false, false), c.Column + ", x");
  }

  TMySQLIndex index;
  auto col = std::make_unique<TMySQLConstraintCol>();
  col->ColName = "a`b";
  // The prefix length belongs to the column, not to its name, so it follows the closing quote and
  // comes before DESC.
  col->Size = "10";
  col->SortDir = TSortDirection::sdDesc;
  index.Columns().Add(std::move(col));
  EXPECT_EQ(index.DisplayColumns(nullptr, true, false), "`a``b`(10) DESC");

  TIndex nul;
  // The length is given explicitly because a string built from the bare literal would stop at the
  // NUL and hold only "a".
  AddKeyColumn(nul, std::string("a\0b", 3), TSortDirection::sdAsc);
  try {
    nul.DisplayColumns(nullptr, true, false);
    ADD_FAILURE() << "a NUL character was quoted";
  } catch (const db::EDbError& e) {
    // The message has to show the NUL as a backslash and a zero, so that the rejected name can be
    // read in it.
    EXPECT_NE(std::string(e.what()).find("a\\0b"), std::string::npos) << e.what();
  }
}

TEST_F(ConstraintTest, SortOrders) {
  TConstraint pk, uq;
  pk.ConstraintName = "A";
  pk.ConstraintType = TConstraintType::ctPrimary;
  uq.ConstraintName = "B";
  uq.ConstraintType = TConstraintType::ctUnique;
  // A positive result puts the primary key after the unique one. The names A and B run the other
  // way, so the two comparers cannot be mistaken for each other.
  EXPECT_GT(TConstraint::SortConstraint(&pk, &uq), 0);
  EXPECT_LT(TConstraint::SortConstraintName(&pk, &uq), 0);

  TIndex clustered, plain;
  // The names are chosen against the expected order: by name "a" would come before "z". Both
  // indexes are unique, so only IsClustered can decide.
  clustered.SetIndexName("z");
  clustered.IsClustered = true;
  clustered.IsUnique = true;
  plain.SetIndexName("a");
  plain.IsUnique = true;
  EXPECT_LT(TIndex::SortIndex(&clustered, &plain), 0) << "clustered first, whatever the name";
  EXPECT_EQ(TIndex::SortIndex(&clustered, &pk), 0) << "another class compares equal";
}

TEST_F(ConstraintTest, PrimaryKeyPlaceholderNameTakesTheTableName) {
  TBaseTable table;
  table.SetName("orders");
  TIndex index;
  // The percent signs stand where the table name belongs. SetTableView puts it in, turning PK_%%%%
  // into PK_orders, and clears NeedsNameFixup.
  index.SetIndexName("PK_%%%%");
  index.NeedsNameFixup = true;
  index.SetTableView(&table, nullptr);
  EXPECT_EQ(index.IndexName(), "PK_orders");
  EXPECT_FALSE(index.NeedsNameFixup);
  EXPECT_EQ(index.InTableView, &table);
}

TEST_F(ConstraintTest, KeysCopiedFromOtherDialects) {
  TBaseTable table;
  TTestMySQLKey mysql_key;
  TForeignKey key;
  key.DeleteAction = TReferentialAction::raRestrict;
  key.UpdateAction = TReferentialAction::raCascade;
  // The second argument is the object the key was copied from. With a MySQL source raRestrict
  // turns into raNone, while raCascade is kept.
  key.SetTableView(&table, &mysql_key);
  EXPECT_EQ(key.DeleteAction, TReferentialAction::raNone);
  EXPECT_EQ(key.UpdateAction, TReferentialAction::raCascade);
  EXPECT_EQ(key.FKTable, &table);

  TIndex index;
  // Checked for its side effect: translating the IndexType value also sets IsClustered on the
  // index that receives it.
  index.TransInt(Ord(TIndexType::itPrimary), "IndexType", &mysql_key, nullptr);
  EXPECT_TRUE(index.IsClustered) << "a MySQL primary key is the clustered index";

  TTestOraKeyCol oracle;
  TConstraintCol col;
  // Only a value enclosed in a pair of quotes is unwrapped, and doubled quotes inside it become
  // single. A lone quote has no partner and stays as it is.
  struct TCase {
    std::string Value, Expected;
  } cases[] = {{"\"Name\"", "Name"}, {"\"a\"\"b\"", "a\"b"}, {"plain", "plain"}, {"\"", "\""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(col.TransStr(c.Value, "ColName", &oracle, nullptr), c.Expected);
  }
  // With an empty name the source's Expression steps in, but only if it is nothing more than a
  // quoted name. A real expression such as upper("X") gives an empty name.
  oracle.Expression = "\"EXPR\"";
  EXPECT_EQ(col.TransStr("", "ColName", &oracle, nullptr), "EXPR");
  oracle.Expression = "upper(\"X\")";
  EXPECT_EQ(col.TransStr("", "ColName", &oracle, nullptr), "");
  EXPECT_EQ(col.TransStr("\"x\"", "ColName", &col, nullptr), "\"x\"") << "not from Oracle";
}

// An Oracle key names the key and table it references; the copy keeps both by name, since
// its referenced table is resolved again by name in the target schema.
TEST_F(ConstraintTest, AForeignKeyCopiedFromOracleKeepsWhatItReferences) {
  TBaseTable referenced;
  referenced.SetName("DEPT");
  referenced.SetOwner("SCOTT");
  TTestOraForeignKey oracle;
  oracle.RefConstraintName = "PK_DEPT";
  oracle.RefConstraintOwner = "SCOTT";
  // A plain pointer into the source side. The copy takes the name and owner out of it as text,
  // DEPT and SCOTT.
  oracle.RefTable = &referenced;
  TBaseTable holder;
  TForeignKey copy;
  copy.SetTableView(&holder, &oracle);
  EXPECT_EQ(copy.RefConstraintName, "PK_DEPT");
  EXPECT_EQ(copy.RefConstraintOwner, "SCOTT");
  EXPECT_EQ(copy.RefTableName, "DEPT");
  EXPECT_EQ(copy.RefTableOwner, "SCOTT");
  EXPECT_EQ(copy.FKTable, &holder);

  TForeignKey from_elsewhere;
  // Set beforehand to show that a source of another origin neither overwrites nor clears the
  // field, although its RefTable points to DEPT.
  from_elsewhere.RefTableName = "kept";
  TForeignKey plain_source;
  plain_source.RefConstraintName = "PK_OTHER";
  plain_source.RefTable = &referenced;
  from_elsewhere.SetTableView(&holder, &plain_source);
  EXPECT_EQ(from_elsewhere.RefConstraintName, "") << "only an Oracle key hands these over";
  EXPECT_EQ(from_elsewhere.RefTableName, "kept");
}

} // namespace
} // namespace orv

#include "model/catalog.h"
#include "model/extended_property.h"
#include "model/full_text.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/sequence.h"
#include "model/synonym.h"
#include "model/udt.h"
#include "model/xml_schema_collection.h"
#include "model/trigger.h"
#include "model/view.h"
#include "support/compare_marks.h"

namespace orv {
namespace {

// The names each neutral class leaves to the pairing (its own name, ids, positions) are not
// compared as values; what is compared differs per class.
TEST(NeutralCompareMarks, EachClassSkipsItsPairingNamesAndIds) {
  // Skipped must match exactly: a property that is skipped too many fails the row just as one that
  // is missing. Being a set, it does not care about order.
  struct TCase {
    const char* Class;
    std::unique_ptr<TObject> Object;
    std::set<std::string> Skipped;
  };
  TCase cases[] = {
      {"TConstraintCol", std::make_unique<TConstraintCol>(), {"ColPos", "ID"}},
      {"TConstraint", std::make_unique<TConstraint>(), {"ConstraintName"}},
      {"TIndex", std::make_unique<TIndex>(), {"IndexName", "ID"}},
      {"TForeignKey", std::make_unique<TForeignKey>(), {"ID", "RefTableID", "FKIndex", "ForceTrusted"}},
      {"TTrigger", std::make_unique<TTrigger>(), {"ID", "Modified", "HasExtDef", "ParentID"}},
      {"TSynonym", std::make_unique<TSynonym>(), {"ID", "Modified", "HasExtDef", "ReferenceID"}},
      {"TStoredProcedure", std::make_unique<TStoredProcedure>(), {"ID", "Modified", "HasExtDef"}},
      {"TPermission", std::make_unique<TPermission>(), {"ID"}},
      {"TExtendedProperty", std::make_unique<TExtendedProperty>(), {"TypeDesc"}},
      {"TFullTextColumn", std::make_unique<TFullTextColumn>(), {"Catalog"}},
      {"TCatalog", std::make_unique<TCatalog>(), {"ID", "Modified", "Path", "Principal"}},
      {"TRole", std::make_unique<TRole>(), {"ID", "Modified", "HasExtDef", "Password", "Definition"}},
      {"TUDT", std::make_unique<TUDT>(),
       {"ID", "Modified", "HasExtDef", "Precision", "Scale", "RawSize"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    EXPECT_EQ(SkippedProperties(*c.Object), c.Skipped);
  }
}

// The writer names and the "not read" markers of the neutral storage and sequence objects.
TEST(NeutralObjects, WriterNamesSizesAndUnreadSequenceValues) {
  TCatalog catalog;
  EXPECT_EQ(catalog.ScriptClass(), "TSQLSvrCatalogScript");
  // A file group equal to the catalog's default is reported as empty, and only a different one
  // such as FT_FG is returned by name.
  catalog.DefaultFileGroup = "PRIMARY";
  catalog.FileGroup = "PRIMARY";
  EXPECT_EQ(catalog.GetFileGroup(), "");
  catalog.FileGroup = "FT_FG";
  EXPECT_EQ(catalog.GetFileGroup(), "FT_FG");
  EXPECT_EQ(TBaseXMLSchemaCollection().ScriptClass(), "");

  TUDT type;
  // The size is handed out as text, and setting it leaves Precision at -1.
  type.SetRawSize(12);
  EXPECT_EQ(type.Size(), "12");
  EXPECT_EQ(type.Precision, -1);

  TBaseSequence sequence;
  // Text limits use NA and the cache and increment use -999999, so a value that was not read
  // differs from a real zero or an empty text.
  EXPECT_EQ(sequence.MinValue, "NA");
  EXPECT_EQ(sequence.MaxValue, "NA");
  EXPECT_EQ(sequence.LastNumber, "NA");
  EXPECT_EQ(sequence.Cache, "-999999");
  EXPECT_EQ(sequence.IncValue, "-999999");
  EXPECT_EQ(sequence.ObjectType(), TObjectType::otTable) << "left at the zero value";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A data comparison pairs rows by a key only when the server keeps the rows unique by the key's
// columns: a predicate or an expression part makes the values unique, not the columns'.
TEST_F(ConstraintTest, OnlyKeysOverPlainColumnsWithoutAPredicateAreRowKeys) {
  struct TCase {
    const char* What;
    // A factory and not a finished object: the braced list below copies its rows, which a
    // std::function allows and a unique_ptr would not.
    std::function<std::unique_ptr<TConstraintObject>()> Make;
    bool RowKey;
  };
  // Makes a PostgreSQL index of plain ascending columns. The rows start from it and change one
  // thing each, so a different answer can be traced to that change. The rows capture it by
  // reference, so it has to live as long as they do.
  auto index = [](bool Unique, std::initializer_list<const char*> Columns) {
    auto made = std::make_unique<TPostgreSQLModelIndex>();
    made->IndexType = TIndexType::itIndex;
    made->IsUnique = Unique;
    for (const char* name : Columns)
      AddKeyColumn(*made, name, TSortDirection::sdAsc);
    return made;
  };
  const std::vector<TCase> cases = {
      {"unique index", [&] { return index(true, {"code", "kind"}); }, true},
      {"index that is not unique", [&] { return index(false, {"code"}); }, false},
      {"unique index without columns", [&] { return index(true, {}); }, false},
      {"partial unique index", [&] {
         auto made = index(true, {"code"});
         made->Predicate = "active";
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, false},
      {"unique index over an expression", [&] {
         // The column has an empty name and carries only an expression, as a key part computed
         // from a column does. The cast relies on AddKeyColumn having put a TConstraintCol in the
         // list.
         auto made = index(true, {""});
         static_cast<TConstraintCol*>(made->Columns().Get(0))->Expression = "lower(email)";
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, false},
      {"unique index not yet valid", [&] {
         auto made = index(true, {"code"});
         // Being unique is not enough: a disabled index over the same column as a passing one is
         // refused.
         made->Disabled = true;
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, false},
      {"unique constraint", [&] {
         auto made = std::make_unique<TConstraint>();
         made->ConstraintType = TConstraintType::ctUnique;
         AddKeyColumn(*made, "code", TSortDirection::sdAsc);
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, true},
      {"check constraint", [&] {
         auto made = std::make_unique<TConstraint>();
         // Same column as the unique constraint before it, so the constraint type alone changes
         // the answer.
         made->ConstraintType = TConstraintType::ctCheck;
         AddKeyColumn(*made, "code", TSortDirection::sdAsc);
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, false},
      {"SQL Server filtered unique index", [&] {
         auto made = std::make_unique<TSQL2008Index>();
         made->IndexType = TIndexType::itIndex;
         made->IsUnique = true;
         AddKeyColumn(*made, "code", TSortDirection::sdAsc);
         // The counterpart of Predicate on this class. The index is otherwise unique over a plain
         // column and would qualify.
         made->FilterDefinition = "([active]=(1))";
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, false},
      // A prefix keeps the whole values unique as well: two values with the same prefix cannot
      // both be there.
      {"MariaDB unique index over a prefix", [&] {
         auto made = std::make_unique<TMySQLIndex>();
         made->IndexType = TIndexType::itIndex;
         made->IsUnique = true;
         // Built by hand because the prefix length sits in Size, which the helper does not set.
         // With 10, two rows with the same full name would also share their first ten characters
         // and be refused.
         auto part = std::make_unique<TMySQLConstraintCol>();
         part->ColName = "name";
         part->Size = "10";
         made->Columns().Add(std::move(part));
         return std::unique_ptr<TConstraintObject>(std::move(made));
       }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The object is built here and lives until the end of the statement, so no row can affect
    // another.
    EXPECT_EQ(c.RowKey, c.Make()->IsRowKey());
  }
}

} // namespace
} // namespace orv
