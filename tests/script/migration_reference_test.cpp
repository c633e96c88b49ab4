// The migration reference: the builder call of each column type, its modifiers, multi-column
// indexes, the morph note, and the selections that open no document.

#include "view_text_golden.h"

#include "script/migration_reference.h"

#include "model/constraint_col.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/view.h"

namespace orv::test {
namespace {

// The cases fill this by position, as in {"id", "bigint", 8, false, "", true, true}, where the
// last two are Identity and Unsigned. A field added or moved in the middle would silently shift
// the values of the existing cases; add new ones at the end, with a default.
struct TMigrationCol {
  const char* Name;
  const char* Type;
  int32_t Size = 4;
  bool Nullable = false;
  const char* Default = "";
  bool Identity = false;
  bool Unsigned = false;
  // Precision and Scale stay at -1 for types that have neither; the decimal, double and float
  // cases set both.
  int32_t Precision = -1;
  int32_t Scale = -1;
};

// Adds one column to Table, which takes ownership, and returns a reference to it. The reference
// survives the move into the list because only the pointer changes hands, not the column object.
TMySQLColumn& AddMigrationColumn(TBaseTable& Table, const TMigrationCol& Spec) {
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = Spec.Name;
  // Counted before the column is added, so the first column gets position 1.
  column->ColPos = Table.Columns().Count() + 1;
  column->BaseType = Spec.Type;
  column->SetDataType(Spec.Type);
  column->SetRawSize(Spec.Size);
  column->Nullable = Spec.Nullable;
  column->DefaultValue = Spec.Default;
  column->Identity = Spec.Identity;
  column->IsUnsigned = Spec.Unsigned;
  column->Precision = Spec.Precision;
  column->Scale = Spec.Scale;
  column->InTable = &Table;
  // Has to be taken before the move below, which leaves the local pointer empty.
  TMySQLColumn& raw = *column;
  Table.Columns().Add(std::move(column));
  return raw;
}

// Columns are added in the order given, and that order shows in the generated call: {"tenant",
// "code"} becomes unique(['tenant','code']). Unique is passed apart from Kind, since a unique
// index and a plain one share itIndex here.
void AddMigrationIndex(TBaseTable& Table, const std::string& Name, TIndexType Kind, bool Unique,
                       std::initializer_list<const char*> Columns) {
  auto index = std::make_unique<TMySQLIndex>();
  index->SetIndexName(Name);
  index->IndexType = Kind;
  index->IsUnique = Unique;
  for (const char* name : Columns) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = name;
    index->Columns().Add(std::move(col));
  }
  Table.Indexes().Add(std::move(index));
}

// The shop's accounts table of a MySQL database.
TBaseTable& AddAccounts(TMySQLSchema& Schema) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("accounts");
  table->SetOwner("shop");
  // Taken while the local pointer still owns the table. It stays valid after the move into Schema,
  // for as long as the schema keeps the table.
  TBaseTable& t = *table;
  // Identity and unsigned on a bigint together lead to bigIncrements('id').
  AddMigrationColumn(t, {"id", "bigint", 8, false, "", true, true});
  AddMigrationColumn(t, {"name", "varchar", 100, true, "guest"});
  // A tinyint of size 1 is treated as a boolean, so the default "1" is written as true.
  AddMigrationColumn(t, {"flag", "tinyint", 1, false, "1"});
  AddMigrationColumn(t, {"email", "varchar", 200});
  AddMigrationColumn(t, {"tenant", "int", 4, false, "0", false, true});
  AddMigrationColumn(t, {"code", "char", 8});
  AddMigrationColumn(t, {"total", "decimal", 10, false, "0.00", false, false, 10, 2});
  // This column and the next form a type and id pair standing side by side, which triggers the
  // morph note. Another column put between them would stop the note.
  AddMigrationColumn(t, {"owner_type", "varchar", 50, true});
  AddMigrationColumn(t, {"owner_id", "bigint", 8, true, "", false, true});
  AddMigrationColumn(t, {"tags", "set", 20, true});
  // No builder call is written for this type, and the test checks that the name is absent from the
  // text.
  AddMigrationColumn(t, {"shape", "point", 0, true});
  // Together with the next column this becomes the single call timestamps().
  AddMigrationColumn(t, {"created_at", "timestamp", 4, true});
  AddMigrationColumn(t, {"updated_at", "timestamp", 4, true});
  AddMigrationIndex(t, "PRIMARY", TIndexType::itPrimary, true, {"id"});
  AddMigrationIndex(t, "ux_email", TIndexType::itIndex, true, {"email"});
  AddMigrationIndex(t, "ux_tenant_code", TIndexType::itIndex, true, {"tenant", "code"});
  AddMigrationIndex(t, "ix_owner", TIndexType::itIndex, false, {"owner_type", "owner_id"});
  Schema.Tables().Add(std::move(table));
  return t;
}

// The golden file pins the whole text; the checks after it name the lines that matter, so a
// failure tells which rule broke.
TEST(MigrationReference, MySqlTableGolden) {
  TMySQLSchema schema;
  TBaseTable& table = AddAccounts(schema);
  const TViewText doc = MigrationReferenceFor(true, &table, "accounts", &schema);
  ASSERT_TRUE(doc.Ok());
  EXPECT_EQ(doc.Title, "Laravel 13 Doc - accounts");
  ExpectViewTextGolden("migration_mysql_accounts.txt", doc.Text);
  const std::vector<std::string> lines = CrLfLines(doc.Text);
  // Compares complete lines, so the indentation and the closing semicolon count as well.
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("    $table->bigIncrements('id');"));
  EXPECT_TRUE(has("    $table->string('name', 100)->nullable()->default('guest');"));
  EXPECT_TRUE(has("    $table->boolean('flag')->default(true);"));
  EXPECT_TRUE(has("    $table->string('email', 200)->unique();"));
  EXPECT_TRUE(has("    $table->timestamps();"));
  EXPECT_TRUE(has("    $table->unique(['tenant','code']);"));
  EXPECT_TRUE(has("    $table->index(['owner_type','owner_id']);"));
  EXPECT_TRUE(has("// Note: possible morph columns in shop.accounts were not converted "
                  "automatically."));
  // The name must not appear at all, because timestamps() already stands for both columns.
  EXPECT_EQ(doc.Text.find("updated_at"), std::string::npos);
  EXPECT_EQ(doc.Text.find("shape"), std::string::npos);
}

// Checks the bare call for one column, without the "$table->" in front and the semicolon behind.
// An empty expected text means that the column produces no call.
TEST(MigrationReference, ColumnCalls) {
  struct TCase {
    TMigrationCol Col;
    const char* Call;
  };
  // Some neighbouring cases differ in one value to show a limit. A tinyint of size 1 turns default
  // "0" into false but keeps "7" as a number, while a bit column quotes its "1". Decimal 10,2 is
  // written out, whereas 8,2 is dropped because those are the builder's own defaults. Float passes
  // on its scale alone, so 7,4 gives 4. For "Created_At" the match ignores case, and the nullable
  // flag and the default now() disappear into timestamps().
  const TCase cases[] = {
      {{"a", "NVARCHAR", -1}, "text('a')"},
      {{"a", "tinyint", 1, false, "0"}, "boolean('a')->default(false)"},
      {{"a", "tinyint", 1, false, "7"}, "boolean('a')->default(7)"},
      {{"a", "tinyint", 3, false, "", true}, "tinyIncrements('a')"},
      {{"a", "tinyint", 3, false, "", false, true}, "unsignedTinyInteger('a')"},
      {{"a", "smallint", 2, false, "", false, true}, "unsignedSmallInteger('a')"},
      {{"a", "int", 4, false, "", true}, "increments('a')"},
      {{"a", "int", 4, false, "", false, true}, "unsignedInteger('a')"},
      {{"a", "mediumint", 3}, "mediumInteger('a')"},
      {{"a", "bigint", 8, false, "", false, true}, "unsignedBigInteger('a')"},
      {{"a", "enum", 10, true}, "enum('a', ['..values required..'])->nullable()"},
      // The model keeps the total digits in Precision, the places in Scale.
      {{"a", "decimal", 9, false, "", false, false, 10, 2}, "decimal('a', 10, 2)"},
      {{"a", "decimal", 9, false, "", false, false, 8, 2}, "decimal('a')"},
      {{"a", "numeric", 9, false, "", false, true, 12, 4}, "unsignedDecimal('a', 12, 4)"},
      {{"a", "double", 8, false, "1.5", false, false, 10, 3}, "double('a', 10, 3)->default(1.5)"},
      {{"a", "float", 4, false, "", false, false, 7, 4}, "float('a', 4)"},
      {{"a", "datetime2", 8}, "dateTime('a')"},
      {{"a", "year", 1, false, "2024"}, "year('a')->default('2024')"},
      {{"a", "json", 0}, "json('a')"},
      {{"a", "geometrycollection", 0}, "geometryCollection('a')"},
      {{"Created_At", "datetime", 8, true, "now()"}, "timestamps()"},
      {{"a'b", "varchar", 5, false, "it's"}, "string('a\\'b', 5)->default('it\\'s')"},
      {{"a", "uniqueidentifier", 16}, ""},
      // The later type checks apply to "updated_at" too; a numeric default goes unquoted.
      {{"updated_at", "json", 0, true}, "json('updated_at')->nullable()"},
      {{"updated_at", "datetime", 8}, ""},
      {{"a", "SET", 0}, "set('a', ['..values required..'])"},
      {{"a", "bigint", 8, false, "5"}, "bigInteger('a')->default(5)"},
      {{"a", "bit", 1, false, "1"}, "boolean('a')->default('1')"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Col.Type) + " " + c.Col.Name);
    // A fresh table for every case, so no index or neighbouring column can add a modifier to the
    // call.
    TMySQLTable table;
    const TMySQLColumn& column = AddMigrationColumn(table, c.Col);
    EXPECT_EQ(LaravelColumn(table, column), c.Call);
  }
}

// The result is the zero-based position of the type column, or -1 without a pair. In the first
// case "owner_TYPE" stands at 1 with "owner_Id" right behind it, and case is ignored. Reversed
// order, a column in between and an empty table all give -1.
TEST(MigrationReference, MorphPairNeedsTypeThenId) {
  struct TCase {
    std::vector<const char*> Names;
    int Found;
  };
  const TCase cases[] = {
      {{"x", "owner_TYPE", "owner_Id"}, 1},
      {{"owner_id", "owner_type"}, -1},
      {{"owner_type", "x", "owner_id"}, -1},
      {{}, -1},
  };
  for (const TCase& c : cases) {
    TMySQLTable table;
    // Every column is an int, so the names and their order alone decide.
    for (const char* name : c.Names)
      AddMigrationColumn(table, {name, "int"});
    EXPECT_EQ(FindMorphColumns(table), c.Found);
  }
}

// The refusals come first because the message about missing tables needs a schema that is still
// empty; the accounts table is added after them.
TEST(MigrationReference, AllTablesAndRefusals) {
  TMySQLSchema schema;
  EXPECT_EQ(MigrationReferenceFor(false, nullptr, "", &schema).Toast,
            "Select an object from the Schema tree");
  EXPECT_EQ(MigrationReferenceFor(true, nullptr, "Tables", &schema).Toast,
            "No tables are available in the current schema");
  EXPECT_EQ(MigrationReferenceFor(true, nullptr, "Views", &schema).Toast,
            "Select the Tables group or a table from the Schema tree");
  // The label "tables" would match the group, yet a selected object that is not a table is refused
  // all the same.
  TBaseView view;
  EXPECT_EQ(MigrationReferenceFor(true, &view, "tables", &schema).Toast,
            "Select the Tables group or a table from the Schema tree");
  AddAccounts(schema);
  auto other = std::make_unique<TMySQLTable>();
  other->SetName("notes");
  AddMigrationColumn(*other, {"body", "longtext", -1, true});
  schema.Tables().Add(std::move(other));
  // The group's name is matched without regard to case, and with no object given every table of
  // the schema is written.
  const TViewText all = MigrationReferenceFor(true, nullptr, "TABLES", &schema);
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(all.Title, "Laravel 13 Doc - All Tables");
  const std::vector<std::string> lines = CrLfLines(all.Text);
  // These positions pin the comment block at the top: it closes at index 9 and one empty line
  // follows before the tables.
  EXPECT_EQ(lines[7], " * Mode: all 2 tables from the Tables group selection.");
  EXPECT_EQ(lines[9], " */");
  EXPECT_EQ(lines[10], "");
  EXPECT_NE(all.Text.find("Schema::create('notes', function(Blueprint $table) {\r\n"
                          "    $table->text('body')->nullable();\r\n});\r\n\r\n"),
            std::string::npos);
  // Tables keep their order in the schema. Had "notes" been missing, find would return npos and
  // this would still hold, but the check above already requires it.
  EXPECT_LT(all.Text.find("'accounts'"), all.Text.find("'notes'"));
}

} // namespace
} // namespace orv::test
