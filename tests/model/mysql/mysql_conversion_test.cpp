// Conversion of SQL Server objects into the MySQL classes. The translator of the SQL text layer
// is stood in for by a fake: type rows come from a small table, definitions get a marker.

#include "../model_test_support.h"

#include "model/extended_property.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_text.h"
#include "model/translator_services.h"

#include "core/object_copy.h"
#include "support/compare_marks.h"

#include <set>
#include <tuple>

namespace orv {

// Stand-ins for SQL Server classes: the conversion recognises them by "TSQL" in the name.
class TTSQLFakeColumn : public TColumn {
  ORV_CLASS(TTSQLFakeColumn, TColumn)
public:
  TTSQLFakeColumn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLFakeColumn, TOrigin::tdboSQLSvr)
void TTSQLFakeColumn::DeclareProperties(TClassBuilder<TTSQLFakeColumn>& B) {
  // DefaultValue is declared as a property under this name. The tests that set col.DefaultValue on
  // a fake column expect the conversion to read it, and a default such as "((0))" has to reach the
  // target through this entry.
  B.Field("DefaultValue", &TTSQLFakeColumn::DefaultValue);
}

class TTSQLFakeTable : public TBaseTable {
  ORV_CLASS(TTSQLFakeTable, TBaseTable)
public:
  // The inherited column list is switched to the fake column class, the same class AddColumn
  // creates. Stored columns and the columns added by hand are then of one kind, and the conversion
  // sees SQL Server columns in a SQL Server table.
  TTSQLFakeTable() { FColumns->ChangeStoreClass(TTSQLFakeColumn::StaticClass()); }
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLFakeTable, TOrigin::tdboSQLSvr)
void TTSQLFakeTable::DeclareProperties(TClassBuilder<TTSQLFakeTable>&) {}

class TTSQLFakeView : public TBaseView {
  ORV_CLASS(TTSQLFakeView, TBaseView)
public:
  TTSQLFakeView() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLFakeView, TOrigin::tdboSQLSvr)
void TTSQLFakeView::DeclareProperties(TClassBuilder<TTSQLFakeView>&) {}

// An Oracle constraint to set against a plain TConstraint: the key test passes one or the other as
// the source to SetTableView and so checks the Oracle path and the path for other dialects with
// the same code.
class TOraFakeConstraint : public TConstraint {
  ORV_CLASS(TOraFakeConstraint, TConstraint)
public:
  TOraFakeConstraint() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOraFakeConstraint, TOrigin::tdboOracle)
void TOraFakeConstraint::DeclareProperties(TClassBuilder<TOraFakeConstraint>&) {}

class TOraFakeView : public TBaseView {
  ORV_CLASS(TOraFakeView, TBaseView)
public:
  TOraFakeView() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOraFakeView, TOrigin::tdboOracle)
void TOraFakeView::DeclareProperties(TClassBuilder<TOraFakeView>&) {}

class TOraFakeTable : public TBaseTable {
  ORV_CLASS(TOraFakeTable, TBaseTable)
public:
  TOraFakeTable() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOraFakeTable, TOrigin::tdboOracle)
void TOraFakeTable::DeclareProperties(TClassBuilder<TOraFakeTable>&) {}

namespace {

// Looks a type up by exact, case-sensitive comparison and ignores the map it is given. Note the
// pair that is easy to mix up: "timestamp" becomes "binary", while "rowversion" becomes
// "timestamp". A type without a row, such as "decimal", "bit" or "int(11)", yields nullopt, and
// tests that use those types rely on the conversion coping with that.
std::optional<TDataItemMap> MySQLFakeMapSrc(const TDataMapList*, const std::string& Type) {
  static const std::pair<const char*, const char*> kRows[] = {
      {"int", "int"}, {"nvarchar", "varchar"}, {"varchar", "varchar"},
      {"datetime", "datetime"}, {"timestamp", "binary"}, {"rowversion", "timestamp"}};
  for (const auto& [src, dst] : kRows)
    if (Type == src) {
      // Just the two names are filled in; whatever else the row holds keeps its default value.
      TDataItemMap row;
      row.SrcName = src;
      row.NewName = dst;
      return row;
    }
  return std::nullopt;
}

std::string FakeCvt(const std::string& Script, TProcessStyle, TProcessStyle, const TDataMapList*) {
  return "/*mysql*/ " + Script;
}

// Installs the fake translator around each test. The services are set through a free function and
// outlive a single test object, so what SetUp installs has to be taken out again in TearDown.
class MySQLConversionTest : public test::TModelTest {
protected:
  void SetUp() override {
    TModelTest::SetUp();
    RegisterMySQLClasses();
    // Two services are enough for most tests here; the one on computed expressions adds a third on
    // top of these.
    TTranslatorServices services;
    services.MapSrc = &MySQLFakeMapSrc;
    services.CvtSrcToTgtDef = &FakeCvt;
    SetTranslatorServices(services);
  }
  void TearDown() override {
    // An empty set of services replaces the fakes before the base class tears down, so no later
    // test finds the function pointers of this one.
    SetTranslatorServices(TTranslatorServices{});
    TModelTest::TearDown();
  }
  // The fake never reads the map; the conversion only needs one to be given.
  TDataMapList* Map() { return reinterpret_cast<TDataMapList*>(&FMapStandIn); }

private:
  // Nothing but the address of this int is used, as a map pointer that is not null. There is no
  // TDataMapList behind it, so a service that read the map would read foreign memory; a new fake
  // has to leave its map argument alone as well.
  int FMapStandIn = 0;
};

// Builds a nullable column at the end of the table and returns a reference to it, so a test can go
// on setting Identity, Collation or DefaultValue. The table's list owns the column, and the
// reference holds as long as the column stays in that list.
TTSQLFakeColumn& AddColumn(TBaseTable& Table, const std::string& Name, const std::string& Type) {
  auto col = std::make_unique<TTSQLFakeColumn>();
  col->ColName = Name;
  // Positions start at 1: the count is read before the column is added, so the first column gets 0
  // + 1 and the second 1 + 1.
  col->ColPos = Table.Columns().Count() + 1;
  col->SetDataType(Type);
  col->BaseType = Type;
  // Starting from true makes a false in the target meaningful: it must come from the conversion,
  // as for the "ts" case, where a timestamp turned binary ends up not nullable.
  col->Nullable = true;
  // The reference is taken before the move, because the unique_ptr is empty once the list has
  // taken the column.
  auto& ref = *col;
  Table.Columns().Add(std::move(col));
  return ref;
}

TEST_F(MySQLConversionTest, SQLServerColumnsBecomeMySQLColumns) {
  struct TCase {
    const char* Name;
    const char* Type;
    const char* Default;
    bool Identity;
    const char* ExpectedType;
    const char* ExpectedDefault;
    const char* ExpectedExtra;
    bool ExpectedNullable;
  };
  // Traced by row: "(getdate())" is a function call and leaves no default; "(it's)" loses its
  // parentheses, gets quoted as text and has its inner quote doubled to 'it''s'; "(-1)" is a
  // number and stays bare even on a varchar; "(abc)" on an int is neither number nor literal and
  // is dropped. A rowversion gains a default and an ON UPDATE clause that its source never had.
  const TCase cases[] = {
      {"id", "int", "", true, "int", "", "auto_increment", true},
      {"created", "datetime", "(getdate())", false, "datetime", "", "", true},
      {"word", "varchar", "(it's)", false, "varchar", "'it''s'", "", true},
      {"minus", "varchar", "(-1)", false, "varchar", "-1", "", true},
      {"bare", "int", "(abc)", false, "int", "", "", true},
      {"stamp", "rowversion", "", false, "timestamp", "CURRENT_TIMESTAMP",
       "ON UPDATE CURRENT_TIMESTAMP", true},
      {"ts", "timestamp", "", false, "binary", "", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTSQLFakeTable source;
    TTSQLFakeColumn& col = AddColumn(source, c.Name, c.Type);
    col.DefaultValue = c.Default;
    col.Identity = c.Identity;
    // The identity gets settings on the source so that the check for empty IdentitySettings on the
    // target proves they were dropped. MySQL has no seed and step per column; the identity shows
    // up as auto_increment in Extra instead.
    col.IdentitySettings = c.Identity ? "(1,1)" : "";
    TMySQLColumn target;
    // The column is converted on its own, without a table and without SetTableView, so everything
    // expected below is the work of the property copy and its hooks alone.
    ASSERT_TRUE(ConvertObjectProperties(&col, &target, false, Map()));
    EXPECT_EQ(target.GetDataType(), c.ExpectedType);
    EXPECT_EQ(target.DefaultValue, c.ExpectedDefault);
    EXPECT_EQ(target.Extra, c.ExpectedExtra);
    EXPECT_EQ(target.Nullable, c.ExpectedNullable);
    EXPECT_TRUE(target.IdentitySettings.empty());
  }
}

// Only the outer parentheses and an N prefix go; what sits inside a literal stays.
TEST_F(MySQLConversionTest, SQLServerDefaultsKeepTheirLiteralsWhole) {
  struct TCase {
    const char* Type;
    const char* Default;
    const char* ExpectedDefault;
  };
  // The parentheses come off in layers: "((0))" to "(0)" to "0". With "(('a(b)'))" the peeling
  // stops at the quote, and "(N'(x)')" loses the N but keeps the inner pair. The quoted
  // 'getdate()' survives although the bare call does not, since inside quotes it is just text. The
  // same "((0))" gives "0" on bit or varchar and nothing on datetime or date, so the column type
  // takes part in the decision.
  const TCase cases[] = {
      {"varchar", "(('a(b)'))", "'a(b)'"},
      {"nvarchar", "(N'x')", "'x'"},
      {"nvarchar", "(N'(x)')", "'(x)'"},
      {"varchar", "('it''s (here)')", "'it''s (here)'"},
      {"int", "((0))", "0"},
      {"int", "((-1))", "-1"},
      {"decimal", "((2.50))", "2.50"},
      {"datetime", "(getdate())", ""},
      {"varchar", "('getdate()')", "'getdate()'"},
      {"int", "(abc)", ""},
      // A date or time column takes no plain number: DEFAULT 0 on a DATETIME is refused
      // under NO_ZERO_DATE and means another date elsewhere.
      {"datetime", "((0))", ""},
      {"date", "((0))", ""},
      {"time", "((1))", ""},
      {"datetime", "('2020-01-01')", "'2020-01-01'"},
      {"bit", "((0))", "0"},
      {"varchar", "((0))", "0"},
      {"decimal", "((-1.5))", "-1.5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Default);
    TTSQLFakeTable source;
    TTSQLFakeColumn& col = AddColumn(source, "c", c.Type);
    col.DefaultValue = c.Default;
    TMySQLColumn target;
    ASSERT_TRUE(ConvertObjectProperties(&col, &target, false, Map()));
    EXPECT_EQ(target.DefaultValue, c.ExpectedDefault);
    // HasDefault has to agree with the text: "((0))" on an int gives "0" and true, while on a
    // datetime it gives "" and false. A flag left at true beside an empty text would claim a
    // default that is not there.
    EXPECT_EQ(target.HasDefault, std::string(c.ExpectedDefault) != "");
  }
}

TEST_F(MySQLConversionTest, NationalColumnsGetUtf8AndIntegersLoseTheirWidth) {
  TTSQLFakeTable source;
  TTSQLFakeColumn& text = AddColumn(source, "name", "nvarchar");
  // A SQL Server collation name means nothing to MySQL, so it must not come through. For a
  // national type the target takes utf8_general_ci whatever the source said, and the character set
  // follows from it.
  text.Collation = "SQL_Latin1_General_CP1_CI_AS";
  TMySQLColumn target;
  ConvertObjectProperties(&text, &target, false, Map());
  EXPECT_EQ(target.Collation, "utf8_general_ci");
  EXPECT_EQ(target.CharSetName, "utf8");

  TTSQLFakeColumn& number = AddColumn(source, "n", "int(11)");
  TMySQLColumn int_target;
  ConvertObjectProperties(&number, &int_target, false, Map());
  // The column is finished in a second step that gets the source column. The checks on the bare
  // "int" and the empty size come after it, because they describe the finished column and not the
  // state right after the property copy.
  int_target.SetTableView(nullptr, &number);
  EXPECT_EQ(int_target.GetDataType(), "int");
  EXPECT_EQ(int_target.Size(), "");
}

// One column object is reused for three types. The raw size shows for varchar, gives way to
// precision and scale for decimal (9 is set, "10, 2" is shown) and does not show at all for int.
TEST_F(MySQLConversionTest, RawSizeShowsWhatTheTypeCarries) {
  TMySQLColumn col;
  col.SetDataType("varchar");
  col.SetRawSize(20);
  EXPECT_EQ(col.Size(), "20");
  col.SetDataType("decimal");
  col.Precision = 10;
  col.Scale = 2;
  col.SetRawSize(9);
  EXPECT_EQ(col.Size(), "10, 2");
  col.SetDataType("int");
  col.SetRawSize(4);
  EXPECT_EQ(col.Size(), "");
}

TEST_F(MySQLConversionTest, AnIdentityColumnLeadsAKeyInTheConvertedTable) {
  TTSQLFakeTable source;
  source.SetName("orders");
  AddColumn(source, "id", "int").Identity = true;
  AddColumn(source, "total", "int");
  // The source table carries a constraint and no index. The empty constraint list at the end and
  // the single index therefore both have to come from the conversion.
  source.Constraints().Add(std::make_unique<TConstraint>());

  TMySQLSchema schema;
  TMySQLTable table;
  ASSERT_TRUE(ConvertObjectProperties(&source, &table, false, Map()));
  // Converting a table takes two steps in this order: ConvertObjectProperties copies the values
  // and columns, then SetTableView with the target schema and the source object settles what
  // concerns the table as a whole. The key for the identity column is such a matter, since MySQL
  // requires an AUTO_INCREMENT column to be part of a key.
  table.SetTableView(&schema, &source);
  EXPECT_EQ(table.Engine, "InnoDB");
  EXPECT_TRUE(table.Constraints().Empty());
  ASSERT_EQ(table.Indexes().Count(), 1);
  auto* pk = dynamic_cast<TMySQLIndex*>(table.Indexes()[0]);
  EXPECT_EQ(pk->IndexName(), "PRIMARY");
  EXPECT_TRUE(pk->IsUnique);
  EXPECT_EQ(pk->DisplayColumns(nullptr, true, false), "`id`");
  // These values arise from the conversion or depend on the server's own settings, so a difference
  // in them must not make two tables count as different.
  for (const char* name : {"AutoInc", "BaseCollation", "BaseCharSet", "Engine"})
    EXPECT_FALSE(IsCompared(table, name)) << name;
}

// Older servers give TIMESTAMP columns defaults nobody wrote. With the columns a (not null), b
// (nullable) and c (not null), a gets the current time and the ON UPDATE clause, b gets nothing,
// and c, not being the first, gets the zero date.
TEST_F(MySQLConversionTest, OldServersGetImplicitTimestampDefaults) {
  TMySQLTable source;
  TMySQLTable target;
  for (const auto& [name, nullable] :
       {std::pair{"a", false}, std::pair{"b", true}, std::pair{"c", false}}) {
    // Both tables get columns of their own, because a list owns what is added to it and one object
    // cannot sit in two lists.
    for (TMySQLTable* t : {&source, &target}) {
      auto col = std::make_unique<TMySQLColumn>();
      col->ColName = name;
      col->BaseType = "timestamp";
      col->Nullable = nullable;
      t->Columns().Add(std::move(col));
    }
  }
  TMySQLSchema schema;
  // The version is set before SetTableView receives the schema, since the implicit defaults depend
  // on the server version found there.
  schema.SchemaVersion = TMySQLVersion::svMy57;
  target.SetTableView(&schema, &source);
  auto col = [&](int k) { return dynamic_cast<TMySQLColumn*>(target.Columns()[k]); };
  EXPECT_EQ(col(0)->DefaultValue, "CURRENT_TIMESTAMP");
  EXPECT_EQ(col(0)->Extra, "ON UPDATE CURRENT_TIMESTAMP");
  EXPECT_EQ(col(1)->DefaultValue, "");
  EXPECT_EQ(col(2)->DefaultValue, "'0000-00-00 00:00:00'");
  EXPECT_TRUE(col(2)->HasDefault);
}

TEST_F(MySQLConversionTest, TimestampDefaultsBetweenMariaDBAndMySQL8) {
  TMySQLMariaColumn maria;
  maria.DefaultValue = "current_timestamp()";
  TMySQL8Column mysql8;
  // The map is null here: between two MySQL classes there are no types to map and no definitions
  // to translate. MariaDB writes the function with parentheses and MySQL 8 without, so the text is
  // changed in both directions, and its case is raised to capitals on the way.
  ConvertObjectProperties(&maria, &mysql8, false, nullptr);
  EXPECT_EQ(mysql8.DefaultValue, "CURRENT_TIMESTAMP");

  TMySQLColumn mysql;
  mysql.DefaultValue = "CURRENT_TIMESTAMP";
  TMySQLMariaColumn back;
  ConvertObjectProperties(&mysql, &back, false, nullptr);
  EXPECT_EQ(back.DefaultValue, "CURRENT_TIMESTAMP()");
}

TEST_F(MySQLConversionTest, IndexKeyPartsDisplayWithPrefixAndDirection) {
  TMySQL8Index index;
  auto a = std::make_unique<TMySQL8ConstraintCol>();
  a->ColName = "a";
  a->Size = "10";
  a->SortDir = TSortDirection::sdDesc;
  // This part has an expression and no column name, which makes it a functional key part. It is
  // shown as written, without backquotes, and it is what makes HasExpr true.
  auto expr = std::make_unique<TMySQL8ConstraintCol>();
  expr->Expression = "(lower(b))";
  index.Columns().Add(std::move(a));
  index.Columns().Add(std::move(expr));
  // The two calls differ in both flags: (true, false) gives backquotes and the direction, (false,
  // true) gives neither. The prefix length (10) stays in both, since it belongs to what the index
  // covers.
  EXPECT_EQ(index.DisplayColumns(nullptr, true, false), "`a`(10) DESC, (lower(b))");
  EXPECT_EQ(index.DisplayColumns(nullptr, false, true), "a(10), (lower(b))");
  EXPECT_TRUE(index.HasExpr());
}

TEST_F(MySQLConversionTest, DefinitionsFromSQLServer) {
  TTSQLFakeView view;
  view.SetOwner("dbo");
  // The trailing line break matters: the semicolon has to land after the statement and before the
  // break, "select 1;\r\n", not on a line of its own. The owner "dbo" is dropped because a MySQL
  // view has no schema to live in.
  view.SetDefinition("select 1\r\n");
  TMySQLView target;
  ConvertObjectProperties(&view, &target, false, Map());
  EXPECT_EQ(target.GetOwner(), "");
  EXPECT_EQ(target.Definition(), "/*mysql*/ select 1;\r\n");

  TMySQLTrigger trigger;
  // TransStr is the hook a single property value passes through, called here directly with the
  // property name and the source object. A trigger's text comes back with a closing GO line, which
  // SplitTranslatedTriggers later has to cope with.
  EXPECT_EQ(trigger.TransStr("x", "Definition", &view, Map()), "/*mysql*/ x\r\nGO");
  TMySQLStoredProcedure proc;
  EXPECT_EQ(proc.TransStr("create procedure `db`.`p`()", "Definition", &view, Map()),
            "/*mysql*/ create procedure `p`()");
  // Besides returning the text, the hook keeps it in MappedDef. The `db` qualifier is gone in
  // both, so the script does not tie the procedure to one database.
  EXPECT_EQ(proc.MappedDef, "/*mysql*/ create procedure `p`()");
}

// A view taken over from SQL Server keeps its translated query as its OriginalDefinition, the
// text the MySQL view writer rebuilds and scripts the view from; the query starts after the
// AS that ends the header, not at an AS in a column list, a comment or a quoted name.
TEST_F(MySQLConversionTest, AViewFromSQLServerKeepsItsTranslatedQuery) {
  TTSQLFakeView view;
  view.SetOwner("dbo");
  // Three false candidates stand before the real AS: the view's name, a name in the column list
  // and the comment. The result also lacks the translator's marker, because that sits in front of
  // the header and goes with it, and the line break at the end is trimmed.
  view.SetDefinition("CREATE VIEW [as] (a, [as]) -- as\r\nAS\r\n  SELECT 1 AS a, 2 AS [as]\r\n");
  TMySQLView target;
  ConvertObjectProperties(&view, &target, false, Map());
  EXPECT_EQ(target.OriginalDefinition, "SELECT 1 AS a, 2 AS [as]");

  // The closing semicolon and line break are not part of the query. The last two calls give the
  // empty results: a text without a CREATE VIEW header has no query to find even though it
  // contains an AS, and a header with nothing after its AS has an empty one.
  EXPECT_EQ(ViewQueryOf("create view `v` as select 1;\r\n"), "select 1");
  EXPECT_EQ(ViewQueryOf("create view v /* as */ as\r\nselect 'as' as x"), "select 'as' as x");
  EXPECT_EQ(ViewQueryOf("select 1 as x"), "");
  EXPECT_EQ(ViewQueryOf("create view v as"), "");
}

// A trigger translated from SQL Server holds one CREATE TRIGGER statement per event: each
// becomes a trigger of its own with its timing, event and body, as a MySQL load gives them.
TEST_F(MySQLConversionTest, TranslatedTriggersBecomeOneTriggerPerEvent) {
  struct TCase {
    const char* Definition;
    const char* Expected; // name timing event [body] per trigger, in the list's order
  };
  // In the first case GO and the blank lines between the statements belong to neither body. In the
  // second, the doubled backquote in `a``b` is read as one, giving a`b, and FOR counts as AFTER.
  // INSTEAD OF, which MySQL lacks, becomes AFTER with an empty body. Where no CREATE TRIGGER is
  // found the trigger keeps its name, timing and empty event, hence the two spaces after BEFORE.
  const TCase cases[] = {
      {"CREATE TRIGGER `trg_ins` AFTER INSERT ON `orders`\r\nFOR EACH ROW\r\nBEGIN\r\n  SET @a = "
       "NEW.id;\r\nEND\r\n\r\n\r\nCREATE TRIGGER `trg_upd` AFTER UPDATE ON `orders`\r\nFOR EACH "
       "ROW\r\nBEGIN\r\n  SET @a = NEW.id;\r\nEND\r\nGO",
       "trg_ins AFTER INSERT [BEGIN\r\n  SET @a = NEW.id;\r\nEND]\n"
       "trg_upd AFTER UPDATE [BEGIN\r\n  SET @a = NEW.id;\r\nEND]\n"},
      {"create TRIGGER `a``b` FOR DELETE ON `t`\r\nFOR EACH ROW\r\nBEGIN\r\nEND\r\nGO",
       "a`b AFTER DELETE [BEGIN\r\nEND]\n"},
      {"CREATE TRIGGER `v_ins` INSTEAD OF INSERT ON `v`\r\nFOR EACH ROW\r\nBEGIN\r\nEND",
       "v_ins AFTER INSERT []\n"},
      // A body as a MySQL load gives it stays as it is.
      {"BEGIN\r\n  SET @a = 1;\r\nEND", "tr BEFORE  [BEGIN\r\n  SET @a = 1;\r\nEND]\n"},
      {"", "tr BEFORE  []\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Definition);
    TMySQLTable table;
    auto trigger = std::make_unique<TMySQLTrigger>();
    trigger->SetName("tr");
    // The owner is deliberately not the table named in every definition (`t` and `v` occur too),
    // so the check in the loop shows that split triggers inherit OwnerName from the original and
    // do not read it from the text.
    trigger->OwnerName = "orders";
    trigger->SetDefinition(c.Definition);
    table.Triggers().Add(std::move(trigger));
    // The list is changed in place: one trigger goes in and, for the first case, two come out, in
    // the order of their statements.
    SplitTranslatedTriggers(table.Triggers());
    std::string got;
    for (TObject* item : table.Triggers()) {
      const auto& t = *static_cast<TMySQLTrigger*>(item);
      got += t.GetName() + (t.TriggerBefore ? " BEFORE " : " AFTER ") + t.TriggerEvent + " [" +
             t.Definition() + "]\n";
      EXPECT_EQ(t.OwnerName, "orders");
      if (!t.MappedDef.empty()) {
        EXPECT_EQ(t.MappedDef, t.Definition()) << "the script writes the body alone";
      }
    }
    EXPECT_EQ(got, c.Expected);
  }
}

TEST_F(MySQLConversionTest, WhatMySQLCannotTakeIsNotCopied) {
  TUserFunction table_valued;
  table_valued.FunctionType = TFunctionType::ftTable;
  TMySQLUserFunction target;
  // A refusal is reported by the return value. The scalar function that follows is the counterpart
  // that must still pass, so the test would notice a conversion that turned every function away.
  EXPECT_FALSE(ConvertObjectProperties(&table_valued, &target, false, nullptr));

  TUserFunction scalar;
  scalar.FunctionType = TFunctionType::ftScalar;
  TMySQLUserFunction scalar_target;
  EXPECT_TRUE(ConvertObjectProperties(&scalar, &scalar_target, false, nullptr));

  TPermission grant;
  TMySQLPermission permission;
  EXPECT_FALSE(ConvertObjectProperties(&grant, &permission, false, nullptr));

  TConstraint check;
  check.ConstraintType = TConstraintType::ctCheck;
  TMySQLConstraint constraint;
  EXPECT_FALSE(ConvertObjectProperties(&check, &constraint, false, nullptr));

  TIndex bitmap;
  bitmap.IndexType = TIndexType::itBitmap;
  TMySQLIndex index;
  EXPECT_FALSE(ConvertObjectProperties(&bitmap, &index, false, nullptr));
}

TEST_F(MySQLConversionTest, KeysReadFromASnapshotAddNoIndexes) {
  TMySQLTable table;
  TMySQLConstraint unique;
  unique.ConstraintName = "uk";
  // A null source marks an object read back from a snapshot. Its indexes were stored with the
  // table, so making one for the key again would duplicate it; that is why neither call may add
  // anything.
  unique.SetTableView(&table, nullptr);
  TMySQLForeignKey key;
  key.KeyName = "fk";
  key.SetTableView(&table, nullptr);
  EXPECT_TRUE(table.Indexes().Empty());

  // A key on customer_id, converted from the source's key.
  TForeignKey source;
  source.KeyName = "fk_orders_customer";
  // Adds the column first and calls SetTableView after it, since the key's columns are what the
  // index is built from and looked up by. The non-null source is what tells this call from the
  // snapshot case above.
  const auto convert_on_customer = [&](TMySQLForeignKey& Key) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = "customer_id";
    Key.Columns().Add(std::move(col));
    Key.SetTableView(&table, &source);
  };
  // The same key object is used again, now with a column and a source. MySQL needs an index on the
  // referencing columns of a foreign key, and the one made here takes the name of the key, "fk",
  // not that of the source key.
  convert_on_customer(key);
  ASSERT_EQ(table.Indexes().Count(), 1);
  EXPECT_EQ(dynamic_cast<TIndex*>(table.Indexes()[0])->IndexName(), "fk");

  // A second key on the same columns finds that index and adds none.
  TMySQLForeignKey same_columns;
  same_columns.KeyName = "fk_other";
  convert_on_customer(same_columns);
  EXPECT_EQ(table.Indexes().Count(), 1);
}

TEST_F(MySQLConversionTest, SchemaAnswers) {
  TMySQLSchema schema;
  EXPECT_TRUE(schema.ObjectIDPartofSchema(Ord(TObjectType::otUDT)));
  EXPECT_TRUE(schema.ObjectIDPartofSchema(Ord(TObjectType::otUser)));
  EXPECT_FALSE(schema.ObjectIDPartofSchema(Ord(TObjectType::otTrigger)));
  EXPECT_FALSE(schema.ObjectIDPartofSchema(16));
  // An empty SchemasList must give an empty list, not a list with one empty name; "a,b" then
  // splits at the comma into two.
  EXPECT_EQ(schema.GetSchemaList()->Count(), 0);
  schema.SchemasList = "a,b";
  EXPECT_EQ(schema.GetSchemaList()->Count(), 2);
  EXPECT_EQ(schema.GetSchemaType(), TLoadType::ltMySQL);
}

// Returns the base type for any column class, so all instances share one signature and can stand
// as function pointers in the case table below.
template <class C> std::unique_ptr<TMySQLColumn> MakeMySQLColumn() { return std::make_unique<C>(); }

// Between the MySQL classes the spatial reference is never carried over, and a generated column
// stays generated only where the target server has generated columns.
TEST_F(MySQLConversionTest, GeneratedColumnsAndSpatialIdsBetweenMySQLClasses) {
  struct TCase {
    const char* Label;
    std::unique_ptr<TMySQLColumn> (*Make)();
    bool ExpectedComputed;
  };
  const TCase cases[] = {
      {"into MySQL 5", &MakeMySQLColumn<TMySQLColumn>, false},
      {"into MariaDB", &MakeMySQLColumn<TMySQLMariaColumn>, true},
      {"into MySQL 8", &MakeMySQLColumn<TMySQL8Column>, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TMySQLMariaColumn source;
    source.ColName = "area";
    source.SetDataType("int");
    source.BaseType = "int";
    source.Computed = true;
    source.SRS_ID = 4326;
    // The target is built anew per case through the pointer in the table, and the checks go
    // through the base class. The source stays a MariaDB column throughout, so a different result
    // for Computed can come from nothing but the target's class.
    std::unique_ptr<TMySQLColumn> target = c.Make();
    ASSERT_TRUE(ConvertObjectProperties(&source, target.get(), false, Map()));
    EXPECT_EQ(target->SRS_ID, -1);
    EXPECT_EQ(target->Computed, c.ExpectedComputed);
  }
}

// After a load the MySQL root orders each table's indexes by type, uniqueness and name (a
// MySQL index has no clustering of its own to sort by), its full-text indexes by name and its
// triggers by name; clearing also empties the database properties.
TEST_F(MySQLConversionTest, TheRootSortsEachTablesIndexesAndTriggersAndClearsItsProperties) {
  TMySQLSchema schema;
  auto owned = std::make_unique<TMySQLTable>();
  // The reference is taken before ownership moves into the schema's table list. It is good until
  // ClearLists empties that list, which is why the checks after that call look at the schema
  // alone.
  TMySQLTable& table = *owned;
  table.SetName("t");
  schema.Tables().AddDict("t", std::move(owned));
  struct TIx {
    const char* Name;
    TIndexType Type;
    bool Unique, Clustered;
  };
  // The input is out of order on purpose. PRIMARY comes first by type though it was added last,
  // z_unique beats a_plain because uniqueness outranks the name, and b_plain is the clustered one,
  // so it would betray a sort that still looked at clustering.
  for (const TIx& ix : {TIx{"b_plain", TIndexType::itIndex, false, true},
                        TIx{"z_unique", TIndexType::itIndex, true, false},
                        TIx{"a_plain", TIndexType::itIndex, false, false},
                        TIx{"PRIMARY", TIndexType::itPrimary, true, false}}) {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName(ix.Name);
    index->IndexType = ix.Type;
    index->IsUnique = ix.Unique;
    index->IsClustered = ix.Clustered;
    table.Indexes().Add(std::move(index));
  }
  for (const char* name : {"tr_b", "tr_a"}) {
    auto trigger = std::make_unique<TMySQLTrigger>();
    trigger->SetName(name);
    table.Triggers().Add(std::move(trigger));
  }
  for (const char* name : {"fti_b", "fti_a"}) {
    auto fti = std::make_unique<TMySQLFullTextIndex>();
    fti->IndexName = name;
    table.FullTextIndexes().Add(std::move(fti));
  }
  schema.SortTables();
  std::string order;
  for (TObject* item : table.Indexes())
    order += static_cast<TIndex*>(item)->IndexName() + " ";
  EXPECT_EQ(order, "PRIMARY z_unique a_plain b_plain ") << "clustering plays no part";
  EXPECT_EQ(table.Triggers().As<TMySQLTrigger>(0)->GetName(), "tr_a");
  EXPECT_EQ(table.FullTextIndexes().As<TMySQLFullTextIndex>(0)->IndexName, "fti_a");

  schema.Properties().Add(std::make_unique<TExtendedProperty>());
  EXPECT_TRUE(schema.ClearLists());
  EXPECT_EQ(schema.Properties().Count(), 0);
  EXPECT_EQ(schema.Tables().Count(), 0);
  // Clearing must leave the lists in hash mode, so that a following load can go on finding objects
  // by name in the same way.
  EXPECT_TRUE(schema.Tables().UseHashList());
  EXPECT_TRUE(schema.Procedures().UseHashList());
}

// Function maps as the mapping layer would give them: each a distinct token; a filled map
// knows the comparison's schema names.
std::set<const TDataMapList*>& FilledMaps() {
  // One set is shared by all the fake map functions. It stores bare pointers to say which maps
  // count as filled and owns none of them; the create and destroy functions below look after the
  // memory.
  static std::set<const TDataMapList*> maps;
  return maps;
}
TDataMapList* FakeMapCreate(TProcessStyle Style, TSchema*) {
  // Every map is an int of its own on the heap, so two schemas never share an address and can be
  // told apart in the set. The pointer is a token and must not be used as a real TDataMapList.
  return reinterpret_cast<TDataMapList*>(new int(Ord(Style)));
}
void FakeMapDestroy(TDataMapList* Map) {
  // The pointer leaves the set before the memory is freed; otherwise a later map given the same
  // address would pass for a filled one. The delete casts back to int, the type it was allocated
  // as.
  FilledMaps().erase(Map);
  delete reinterpret_cast<int*>(Map);
}
std::vector<std::string> FakeSchemaNames(const TDataMapList* Map) {
  if (!FilledMaps().count(Map))
    return {};
  return {"util", "sales"};
}
bool FakeIsFilled(const TDataMapList* Map) { return FilledMaps().count(Map) > 0; }
// Does just enough for the test: brackets become backquotes one by one, so "[util].[fmt]([a])"
// turns into "`util`.`fmt`(`a`)". Taking out `util` is left to the code under test.
std::string FakeSSToMySQL(bool, const std::string& Script) {
  std::string out;
  for (char c : Script)
    out += (c == '[' || c == ']') ? '`' : c;
  return out;
}

// A computed column's expression loses the schema names of the map that knows them: a MySQL
// database has no schemas, so util.fmt would name a database util.
TEST_F(MySQLConversionTest, ComputedExpressionsLoseTheSchemaNamesOfTheFilledMap) {
  // The map services are installed before any schema of the loop exists, because the maps the
  // schemas hand out by GetFuncMapList have to be the tokens made here.
  SetDataMapServices({&FakeMapCreate, &FakeMapDestroy, nullptr, nullptr, &FakeSchemaNames,
                      &FakeIsFilled});
  // Starts from the services already set, so the type rows and the definition marker from SetUp
  // stay in force and just the one function is added.
  TTranslatorServices services = TranslatorServices();
  services.ProcessFromSSTOMySQLDef = &FakeSSToMySQL;
  SetTranslatorServices(services);
  struct TCase {
    const char* Label;
    bool SourceFilled, TargetFilled;
    const char* Expected;
  };
  const TCase cases[] = {
      {"the source's map knows the names", true, false, "`fmt`(`a`)"},
      {"only the target schema's map knows them", false, true, "`fmt`(`a`)"},
      {"no map knows them", false, false, "`util`.`fmt`(`a`)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TBaseSchema source_schema;
    TTSQLFakeTable source;
    source.SetName("orders");
    source.SetOwner("sales");
    // The link to the source schema is the way from the source table to the map that may know the
    // names.
    source.ParentSchema = &source_schema;
    TTSQLFakeColumn& total = AddColumn(source, "total", "int");
    total.Computed = true;
    total.SetComputedValue("[util].[fmt]([a])");
    TMySQLMariaSchema schema;
    // Emptied per case, so that a pointer marked in an earlier round cannot make this round's map
    // look filled.
    FilledMaps().clear();
    if (c.SourceFilled)
      FilledMaps().insert(source_schema.GetFuncMapList());
    if (c.TargetFilled)
      FilledMaps().insert(schema.GetFuncMapList());
    ASSERT_NE(source_schema.GetFuncMapList(), nullptr);
    TMySQLMariaTable table;
    ASSERT_TRUE(ConvertObjectProperties(&source, &table, false, Map()));
    // The converted table first meets the target schema here, and with it the second map that may
    // know the names. With either map filled the `util` qualifier goes; with none it stays, as
    // nothing says that it is a schema.
    table.SetTableView(&schema, &source);
    auto* converted = dynamic_cast<TMySQLColumn*>(table.Columns()[0]);
    ASSERT_NE(converted, nullptr);
    EXPECT_TRUE(converted->Computed);
    EXPECT_EQ(converted->ComputedValue(), c.Expected);
  }
  FilledMaps().clear();
  // The reset waits until the loop is over and the schemas of all cases are gone, so their maps
  // were created and released under the same set of services.
  SetDataMapServices(TDataMapServices{});
}

// An identity column that no index leads: with a primary key elsewhere it stops being an
// identity; varchar columns that were another type take the table's first collation.
TEST_F(MySQLConversionTest, ATableFromSQLServerKeepsOneAutoIncrementAndOneCollation) {
  TTSQLFakeTable source;
  AddColumn(source, "id", "int").Identity = true;
  AddColumn(source, "code", "int");
  TMySQLTable table;
  ASSERT_TRUE(ConvertObjectProperties(&source, &table, false, Map()));
  // The primary key on the other column is put in between the two conversion steps, so
  // SetTableView finds it there. MySQL allows one primary key per table and wants an
  // auto-increment column in a key; here the identity gives way and no second key is made.
  auto primary = std::make_unique<TMySQLIndex>();
  primary->SetIndexName("PRIMARY");
  primary->IndexType = TIndexType::itPrimary;
  auto key_col = std::make_unique<TMySQLConstraintCol>();
  key_col->ColName = "code";
  primary->Columns().Add(std::move(key_col));
  table.Indexes().Add(std::move(primary));
  TMySQLSchema schema;
  table.SetTableView(&schema, &source);
  EXPECT_EQ(table.Indexes().Count(), 1) << "no second key";
  EXPECT_FALSE(dynamic_cast<TColumn*>(table.Columns()[0])->Identity);

  TMySQLTable texts;
  // All four are varchar now and differ in what they were. The first collation found is b's,
  // latin1_swedish_ci. c was text and has none, so it takes that one together with its character
  // set latin1; a was varchar already and d was national, so both stay empty.
  for (auto [name, org, collation] : {std::tuple{"a", "varchar", ""},
                                      std::tuple{"b", "char", "latin1_swedish_ci"},
                                      std::tuple{"c", "text", ""},
                                      std::tuple{"d", "nvarchar", ""}}) {
    auto col = std::make_unique<TMySQLColumn>();
    col->ColName = name;
    col->BaseType = "varchar";
    col->OrgDataType = org;
    col->Collation = collation;
    texts.Columns().Add(std::move(col));
  }
  texts.SetTableView(&schema, &source);
  auto col = [&](int k) { return dynamic_cast<TMySQLColumn*>(texts.Columns()[k]); };
  EXPECT_EQ(col(0)->Collation, "") << "a varchar that was a varchar keeps its own";
  EXPECT_EQ(col(2)->Collation, "latin1_swedish_ci");
  EXPECT_EQ(col(2)->CharSetName, "latin1");
  EXPECT_EQ(col(3)->Collation, "") << "a national column is left to its own rule";
}

TEST_F(MySQLConversionTest, TableValuesFromOtherDialects) {
  TTSQLFakeTable sql;
  TMySQLTable table;
  // Translating the collation also sets BaseCharSet as a side effect, latin1 in this case. A name
  // the hook cannot place comes back unchanged.
  EXPECT_EQ(table.TransStr("SQL_Latin1_General_CP1_CI_AS", "BaseCollation", &sql, nullptr),
            "latin1_swedish_ci");
  EXPECT_EQ(table.BaseCharSet, "latin1");
  EXPECT_EQ(table.TransStr("Latin1_General_CI_AS", "BaseCollation", &sql, nullptr),
            "Latin1_General_CI_AS") << "no MySQL character set to take";
  TOraFakeTable oracle;
  // Oracle's quotes around a name are removed when the source is an Oracle object. From another
  // MySQL table the same kind of text is kept, since there the quotes are part of the name.
  EXPECT_EQ(table.TransStr("\"HR\"", "Owner", &oracle, nullptr), "HR");
  TMySQLTable other;
  EXPECT_EQ(table.TransStr("\"x\"", "Name", &other, nullptr), "\"x\"");

  TMySQLTable from_oracle;
  from_oracle.Constraints().Add(std::make_unique<TMySQLConstraint>());
  // A null schema is accepted: the engine, the emptied constraints and the Converted flag depend
  // on the source object being there, not on a schema.
  from_oracle.SetTableView(nullptr, &oracle);
  EXPECT_EQ(from_oracle.Engine, "InnoDB");
  EXPECT_TRUE(from_oracle.Constraints().Empty());
  EXPECT_TRUE(from_oracle.Converted);

  TMySQLTablePartition partition;
  partition.SetOwner("db");
  EXPECT_EQ(partition.GetOwner(), "") << "a partition never has an owner";
}

TEST_F(MySQLConversionTest, KeysFromOtherDialectsBecomeMySQLIndexes) {
  // Seventy characters, six over MySQL's limit of 64, so that a name that was not shortened shows
  // up in every comparison below.
  const std::string long_name(70, 'k');
  TTSQLFakeTable sql_owner;
  // Index values as they pass the hooks.
  TIndex foreign;
  TMySQLIndex index;
  index.SetIndexName("pk_orders");
  // The type comes back unchanged, but the hook has a side effect: a primary type renames the
  // index from "pk_orders" to "PRIMARY", the fixed name MySQL gives a primary key.
  EXPECT_EQ(index.TransInt(Ord(TIndexType::itPrimary), "IndexType", &foreign, nullptr),
            Ord(TIndexType::itPrimary));
  EXPECT_EQ(index.IndexName(), "PRIMARY");
  EXPECT_EQ(index.TransStr("", "IndexStyle", &foreign, nullptr), "BTREE");
  EXPECT_EQ(index.TransStr(long_name, "IndexName", &foreign, nullptr), ShortenMySQLName(long_name));
  EXPECT_FALSE(index.AbortCopy);
  TMySQL8Index functional;
  auto expr = std::make_unique<TMySQL8ConstraintCol>();
  expr->Expression = "(lower(a))";
  functional.Columns().Add(std::move(expr));
  TMySQLIndex older;
  // The refusal is not visible in the returned name; the hook raises AbortCopy on the target
  // instead. The name from a plain index just above leaves the flag down.
  older.TransStr("ix", "IndexName", &functional, nullptr);
  EXPECT_TRUE(older.AbortCopy) << "only MySQL 8 holds functional key parts";

  // Key columns: a descending part from another dialect, and any part from MySQL 8, ascend.
  TConstraintCol neutral;
  TMySQL8ConstraintCol mysql8;
  TMySQLConstraintCol mysql;
  TMySQLConstraintCol col;
  const int64_t desc = Ord(TSortDirection::sdDesc), asc = Ord(TSortDirection::sdAsc);
  EXPECT_EQ(col.TransInt(desc, "SortDir", &neutral, nullptr), asc);
  EXPECT_EQ(col.TransInt(desc, "SortDir", &mysql8, nullptr), asc);
  EXPECT_EQ(col.TransInt(desc, "SortDir", &mysql, nullptr), desc);

  // Constraints become indexes of the table: an Oracle primary key a unique primary index, a
  // unique key of any other dialect a unique index; names are cut to MySQL's 64.
  struct TCase {
    const char* Label;
    bool Oracle;
    TConstraintType Type;
    TIndexType ExpectedType;
    bool ExpectedUnique;
  };
  const TCase cases[] = {
      {"Oracle primary key", true, TConstraintType::ctPrimary, TIndexType::itPrimary, true},
      {"Oracle unique key", true, TConstraintType::ctUnique, TIndexType::itIndex, true},
      {"SQL Server unique key", false, TConstraintType::ctUnique, TIndexType::itIndex, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TOraFakeConstraint oracle;
    TConstraint plain;
    TMySQLTable table;
    TMySQLConstraint key;
    key.ID = 7;
    key.ConstraintType = c.Type;
    // The name goes through the hook with the plain constraint as source in all cases. The source
    // that decides the kind of index is the one given to SetTableView.
    key.ConstraintName = key.TransStr(long_name, "ConstraintName", &plain, nullptr);
    auto key_col = std::make_unique<TMySQLConstraintCol>();
    key_col->ColName = "a";
    // Descending on purpose: the index made from the key must show plain "a", so the direction has
    // to be dropped while the key's columns are carried over.
    key_col->SortDir = TSortDirection::sdDesc;
    key.Columns().Add(std::move(key_col));
    key.SetTableView(&table, c.Oracle ? static_cast<TObject*>(&oracle) : &plain);
    ASSERT_EQ(table.Indexes().Count(), 1);
    auto* made = dynamic_cast<TMySQLIndex*>(table.Indexes()[0]);
    EXPECT_EQ(made->IndexName(), ShortenMySQLName(long_name));
    EXPECT_EQ(made->IndexType, c.ExpectedType);
    EXPECT_EQ(made->IsUnique, c.ExpectedUnique);
    EXPECT_EQ(made->IndexStyle, "BTREE");
    EXPECT_EQ(made->IndexID, 7);
    EXPECT_EQ(made->DisplayColumns(nullptr, false, false), "a") << "key parts ascend";
  }

  TForeignKey source_key;
  TMySQLForeignKey key;
  EXPECT_EQ(key.TransStr(long_name, "KeyName", &source_key, nullptr), ShortenMySQLName(long_name));
  // A name from another MySQL key passes untouched, all 70 characters of it; shortening is for
  // names that come from a different dialect.
  EXPECT_EQ(key.TransStr(long_name, "KeyName", &key, nullptr), long_name);
}

TEST_F(MySQLConversionTest, FullTextIndexesTakeTheTableNameAndSortTheirColumnsByPosition) {
  TMySQLTable table;
  table.SetName("articles");
  TMySQLFullTextIndex copied;
  TFullTextIndex source;
  // With a source given, the index is named after its table: "FTI_DX_" plus "articles". The null
  // source further down again marks an object read from a snapshot, whose stored name must win.
  copied.SetTableView(&table, &source);
  EXPECT_EQ(copied.IndexName, "FTI_DX_articles");
  EXPECT_EQ(copied.OwnerName, "articles");
  EXPECT_EQ(copied.InTable, &table);
  TMySQLFullTextIndex read_back;
  read_back.IndexName = "ft_body";
  read_back.SetTableView(&table, nullptr);
  EXPECT_EQ(read_back.IndexName, "ft_body") << "one read from a snapshot keeps its name";

  // Nine and ten are chosen because the two orders disagree: as numbers 9 comes first, as text
  // "10" would. The second call goes through the member form with the arguments swapped, so its
  // sign is reversed.
  TMySQLFullTextColumn ninth, tenth;
  ninth.ColPos = 9;
  tenth.ColPos = 10;
  EXPECT_LT(TMySQLFullTextColumn::SortFullTextCol(&ninth, &tenth), 0) << "by number, not text";
  EXPECT_GT(ninth.SortFTColumn(&tenth, &ninth), 0);
}

// Definitions from Oracle: a view becomes a whole CREATE VIEW statement under its bare name,
// quoted names lose their quotes; from MySQL a view takes the stored text.
TEST_F(MySQLConversionTest, DefinitionsFromOracleAndFromMySQL) {
  TOraFakeView oracle;
  oracle.SetName("\"EMP_V\"");
  TMySQLView view;
  // Oracle stores the bare query, so the header is built from the source view's name with its
  // quotes replaced by backquotes, and all of it is then translated. The target's own name, still
  // empty here, plays no part.
  EXPECT_EQ(view.TransStr("SELECT 1 FROM DUAL", "Definition", &oracle, Map()),
            "/*mysql*/ CREATE VIEW `EMP_V` AS\r\nSELECT 1 FROM DUAL");
  EXPECT_EQ(view.TransStr("\"HR\"", "Owner", &oracle, Map()), "HR");
  TMySQLStoredProcedure proc;
  EXPECT_EQ(proc.TransStr("\"RAISE_PAY\"", "Name", &oracle, Map()), "RAISE_PAY");
  // A text that does not begin with PROCEDURE or FUNCTION gets no CREATE. Where one is added
  // below, it goes right before that word, after any leading line break and whatever the word's
  // case; a text that already has its CREATE is left alone.
  EXPECT_EQ(proc.TransStr("begin null; end", "Definition", &oracle, Map()),
            "/*mysql*/ begin null; end");
  EXPECT_EQ(proc.MappedDef, "/*mysql*/ begin null; end");
  // Oracle's catalog keeps a routine from its kind on: the translation gets a CREATE to keep.
  EXPECT_EQ(proc.TransStr("\r\nPROCEDURE p (a IN NUMBER) IS\r\nBEGIN NULL; END;", "Definition",
                          &oracle, Map()),
            "/*mysql*/ \r\nCREATE PROCEDURE p (a IN NUMBER) IS\r\nBEGIN NULL; END;");
  TMySQLUserFunction function;
  EXPECT_EQ(function.TransStr("function f return number is begin return 1; end;", "Definition",
                              &oracle, Map()),
            "/*mysql*/ CREATE function f return number is begin return 1; end;");
  EXPECT_EQ(function.TransStr("CREATE OR REPLACE FUNCTION f", "Definition", &oracle, Map()),
            "/*mysql*/ CREATE OR REPLACE FUNCTION f");

  TMySQLView source;
  source.SetDefinition("create view v as select 1");
  // The value handed in is ignored: between MySQL views the text comes from the source object
  // itself, and it carries no marker because nothing needs translating.
  EXPECT_EQ(view.TransStr("something filled in", "Definition", &source, Map()),
            "create view v as select 1");

  for (TFunctionType type : {TFunctionType::ftCLRScalar, TFunctionType::ftAggregate}) {
    SCOPED_TRACE(EnumName(type));
    TUserFunction clr;
    clr.FunctionType = type;
    TMySQLUserFunction target;
    EXPECT_FALSE(ConvertObjectProperties(&clr, &target, false, nullptr));
  }
  // An inline function is accepted, unlike the table-valued one refused in the earlier test, so
  // the two function types must not be treated as one.
  TUserFunction inline_fn;
  inline_fn.FunctionType = TFunctionType::ftInline;
  TMySQLUserFunction inline_target;
  EXPECT_TRUE(ConvertObjectProperties(&inline_fn, &inline_target, false, nullptr));

  EXPECT_EQ(TMySQLView().ScriptClass(), "TMySQLViewScript");
  EXPECT_EQ(TMySQLTrigger().ScriptClass(), "TMySQLTriggerScript");
  EXPECT_EQ(TMySQLStoredProcedure().ScriptClass(), "TMySQLSPScript");
  EXPECT_EQ(TMySQLUserFunction().ScriptClass(), "TMySQLFuncScript");
  // BEFORE is the state of a fresh trigger, which is why the bodies without a CREATE TRIGGER
  // header in the splitting test are listed as BEFORE.
  EXPECT_TRUE(TMySQLTrigger().TriggerBefore);
  for (const char* name : {"OriginalDefinition", "ColumnList"})
    EXPECT_FALSE(IsCompared(TMySQLView(), name)) << name;
}

} // namespace
} // namespace orv
