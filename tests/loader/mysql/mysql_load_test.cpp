/*
 * Tests the MySQL and MariaDB catalog loader from two sides. MySQLLoadTest creates objects in a
 * test database on a live MariaDB server, loads them through TMySQLPhysicalConnect and TMySQLLoad,
 * or through TServer for a whole side, and checks the model, the alerts and the error texts.
 * MySQL8RecordedLoad runs the same loader over recorded statements and rows, some replaced per
 * test, for catalog contents the live server cannot give. In both, the connection description is
 * set on the physical connection before the load starts, and the model is read while the loader
 * still exists. Filters and options also have to be in place before the load.
 */
#include "loader/mysql/mysql_load.h"

#include "core/larch_stream.h"
#include "core/pf_xml.h"
#include "core/text_compare.h"
#include "db/connection_factory.h"
#include "db/fixture_file.h"
#include "db/recorded_connection.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_trigger_text.h"
#include "model/snapshot_connection.h"
#include "model/data_map.h"
#include "model/map_name.h"
#include "mysql_test_database.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "support/fixtures.h"
#include "support/mysql_fixture_ddl.h"
#include "support/snapshot_text.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv {
using test::FirstDifference;
using test::ReadFile;
using test::WithoutCreated;



// Compares names exactly, case included, which the tests with tables T and t depend on. The first
// object with the name decides: if it is not a T the result is null, and the search does not go on
// to a later namesake. List items that are no TBaseObject are passed over.
template <class T> static T* Find(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List) {
    if (auto* object = dynamic_cast<TBaseObject*>(item); object && object->GetName() == Name)
      return dynamic_cast<T*>(item);
  }
  return nullptr;
}

// Returns null when the table has no such column. Many checks below dereference the result at
// once, so a column that was not loaded ends the test program there instead of failing one
// expectation; loops over case tables assert the pointer first.
static TMySQLColumn* Column(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.Columns())
    if (auto* column = dynamic_cast<TMySQLColumn*>(item); column && column->ColName == Name)
      return column;
  return nullptr;
}

// Searches the ordinary indexes only. Full-text indexes are kept in a list of their own, so
// looking one up here gives null, and one test uses just that to show that ft was not filed twice.
static TMySQLIndex* Index(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.Indexes())
    if (auto* index = dynamic_cast<TMySQLIndex*>(item); index && index->IndexName() == Name)
      return index;
  return nullptr;
}

// Sees only keys whose referenced table was resolved. A key without its table is kept in
// DanglingForeignKeys, so null here can also mean that the key was read but could not be attached.
static TMySQLForeignKey* Key(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.ForeignKeys())
    if (auto* key = dynamic_cast<TMySQLForeignKey*>(item); key && key->KeyName == Name)
      return key;
  return nullptr;
}

// Gives each live-server test a scratch folder and a list of failure texts. LoadSide takes the
// route of the whole program through TServer; tests that need the loader's alerts, filters or
// callbacks build TMySQLLoad themselves.
class MySQLLoadTest : public ::testing::Test {
protected:
  // The loader and option classes are registered before a test builds TOptions or a TServer, which
  // have to find them.
  void SetUp() override {
    RegisterMySQLLoader();
    RegisterOptionClasses();
    // The process id separates test processes that run at the same time, and the test's name
    // separates the tests within one process, so TearDown can remove the whole folder without
    // touching another test's files.
    dir = fs::temp_directory_path() /
          ("orv-myload-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Loads the side through TServer; the schema, or nullptr with the failure texts in errors.
  std::unique_ptr<TSchema> LoadSide(TBaseConnection& Connection, TOptions& Options) {
    // The server object lives only for this call. It keeps pointers to the caller's connection and
    // options, which therefore have to outlive the load but not the returned schema's owner.
    TServer side(&Connection, TConnectSide::csiSource, nullptr, &Options);
    // Both done states count as success, the one without dependencies included. The command text
    // of a report with another status is collected, so that a null schema can be explained in the
    // assertion's message.
    side.OnCallback = [this](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                             TStatusResult Status, bool&) {
      if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
        errors.push_back(CommandText(Data));
    };
    side.LoadSchema(/*AsDataLoad=*/false);
    // Ownership passes to the caller before side is destroyed at the end of the function; a plain
    // pointer to the schema would be left dangling.
    return side.TakeSchema();
  }

  fs::path dir;
  // Filled by LoadSide and not emptied by it, so a test that loads twice clears it in between to
  // keep the first load's texts out of the second one's message.
  std::vector<std::string> errors;
};

// Follows one database through the whole round trip: DDL, load through TServer, checks of each
// object family, snapshot, reload, second snapshot. At the end the same database goes through a
// data load, whose results differ on purpose in class, routines and referential actions.
TEST_F(MySQLLoadTest, AFixtureDatabaseLoadsCompletelyAndReloadsFromItsSnapshot) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll(test::kMySqlFixtureDdl);
  auto connection = database.Connection();
  TOptions options;
  std::unique_ptr<TSchema> loaded = LoadSide(*connection, options);
  ASSERT_NE(loaded, nullptr) << (errors.empty() ? "" : errors.front());
  // The cast to a reference is a check of its own: it throws std::bad_cast unless the load built
  // the MariaDB class of schema. The lists and version fields below are then read through that
  // class.
  auto& schema = dynamic_cast<TMySQLMariaSchema&>(*loaded);
  EXPECT_EQ(schema.SchemaVersion, TMySQLVersion::svMaria);
  EXPECT_EQ(schema.DatabaseName, database.Name);
  EXPECT_EQ(schema.DefaultCharSet, "utf8mb4");
  EXPECT_EQ(schema.DatabaseCollation(), "utf8mb4_unicode_ci");
  EXPECT_TRUE(SameText(schema.DefaultEngine, "InnoDB"));
  EXPECT_GT(schema.Engines().Count(), 1);
  EXPECT_TRUE(ContainsText(schema.ServerVersion, "MariaDB"));

  // Tables, in name order, with engines and partitions.
  std::vector<std::string> table_names;
  for (TObject* item : schema.Tables())
    table_names.push_back(dynamic_cast<TMySQLMariaTable&>(*item).GetName());
  EXPECT_EQ(table_names, (std::vector<std::string>{"aria_t", "child", "kinds", "memory_t",
                                                   "more_kinds", "myisam_t", "parent", "parted"}));
  auto* kinds = Find<TMySQLMariaTable>(schema.Tables(), "kinds");
  auto* more = Find<TMySQLMariaTable>(schema.Tables(), "more_kinds");
  auto* parted = Find<TMySQLTable>(schema.Tables(), "parted");
  auto* child = Find<TMySQLTable>(schema.Tables(), "child");
  // These four pointers are used without further checks in the rest of the test, so it stops here
  // if a table was not found.
  ASSERT_TRUE(kinds && more && parted && child);
  struct TEngineCase {
    const char* Table;
    const char* Engine;
  } engines[] = {{"kinds", "InnoDB"}, {"myisam_t", "MyISAM"}, {"aria_t", "Aria"},
                 {"memory_t", "MEMORY"}};
  for (const TEngineCase& c : engines)
    EXPECT_EQ(Find<TMySQLTable>(schema.Tables(), c.Table)->Engine, c.Engine) << c.Table;
  EXPECT_EQ(kinds->TableComment, "kinds table");
  EXPECT_EQ(kinds->BaseCharSet, "utf8mb4");
  EXPECT_EQ(kinds->BaseCollation, "utf8mb4_unicode_ci");
  EXPECT_EQ(Find<TMySQLTable>(schema.Tables(), "aria_t")->BaseCharSet, "latin1");
  EXPECT_EQ(Find<TMySQLTable>(schema.Tables(), "aria_t")->BaseCollation, "latin1_swedish_ci");
  EXPECT_EQ(kinds->AutoInc, 1u);
  EXPECT_TRUE(parted->HasPartitions);
  ASSERT_EQ(parted->Partitions().Count(), 4);
  // INFORMATION_SCHEMA.PARTITIONS has one row per subpartition, and the list follows it. A table
  // with the range partitions p0 and p1 therefore has four entries: entry 0 is named p0, and entry
  // 3 belongs to p1. The subpartition method stands in each entry, next to the range bound in
  // Description.
  auto* first = parted->Partitions().As<TMySQLTablePartition>(0);
  EXPECT_EQ(first->GetName(), "p0");
  EXPECT_EQ(first->PMethod, "RANGE");
  EXPECT_EQ(first->SubPMethod, "HASH");
  EXPECT_EQ(first->Description, "2000");
  EXPECT_EQ(parted->Partitions().As<TMySQLTablePartition>(3)->GetName(), "p1");

  // Columns in ordinal order with their kinds and defaults as MariaDB reports them.
  ASSERT_EQ(kinds->Columns().Count(), 21);
  EXPECT_EQ(kinds->Columns().As<TMySQLColumn>(0)->ColName, "id");
  EXPECT_TRUE(Column(*kinds, "id")->Identity);
  // MariaDB reports a default as the text of an expression: strings come with their quotes and
  // inner quotes doubled, numbers and function calls come bare. The model keeps that form, so an
  // empty string is the two characters '' and differs from having no default.
  struct TDefaultCase {
    const char* Column;
    const char* Default;
  } defaults[] = {
      {"c_char", "'abc'"},       {"c_quote", "'O''Neil'"}, {"c_empty", "''"},
      {"c_dec", "0.00"},         {"c_small", "5"},         {"c_date", "'2020-01-01'"},
      {"c_ts", "current_timestamp()"}, {"c_dt", "current_timestamp(3)"},
      {"c_expr", "(1 + 2)"},       {"c_enum", "'b'"},        {"c_bit", "b'101'"},
  };
  for (const TDefaultCase& c : defaults) {
    SCOPED_TRACE(c.Column);
    TMySQLColumn* column = Column(*kinds, c.Column);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->HasDefault);
    EXPECT_EQ(column->DefaultValue, c.Default);
  }
  EXPECT_FALSE(Column(*kinds, "c_text")->HasDefault);
  EXPECT_TRUE(Column(*kinds, "c_small")->IsUnsigned);
  EXPECT_EQ(Column(*kinds, "c_quote")->RawSize(), 20);
  EXPECT_EQ(Column(*kinds, "c_long")->RawSize(), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(ContainsText(Column(*kinds, "c_ts")->Extra, "on update"));
  TMySQLColumn* virtual_column = Column(*kinds, "c_gen_v");
  EXPECT_TRUE(virtual_column->Computed);
  EXPECT_FALSE(virtual_column->IsStored);
  EXPECT_EQ(virtual_column->ComputedValue(), "`c_small` * 2");
  TMySQLColumn* stored = Column(*kinds, "c_gen_s");
  EXPECT_TRUE(stored->Computed);
  EXPECT_TRUE(stored->IsStored);
  // Two spellings of the quote inside the literal are accepted, doubled or single, because the
  // text is taken from what the server reports for the generated column.
  EXPECT_TRUE(ContainsText(stored->ComputedValue(), "'x''y'") ||
              ContainsText(stored->ComputedValue(), "'x'y'"))
      << stored->ComputedValue();
  EXPECT_TRUE(dynamic_cast<TMySQLMariaColumn*>(Column(*kinds, "c_hidden"))->Hidden);
  // -1 means that the column states no spatial reference id. The recorded MySQL 8 load shows the
  // other case, where pos has 4326 and the plain column qty again has -1.
  EXPECT_EQ(Column(*kinds, "c_geo")->SRS_ID, -1);

  // The other column kinds, with their types, sizes, character sets and defaults.
  ASSERT_EQ(more->Columns().Count(), 28);
  // Default holds the expected text, and its being null is a separate expectation: b_double has
  // nullptr and must report HasDefault as false with an empty DefaultValue, while b_bool has the
  // text 1 and must report true.
  struct TKindCase {
    const char* Column;
    const char* DataType;
    const char* Default; // nullptr: no default
    const char* Extra;
  } kind_cases[] = {
      {"b_bool", "tinyint(1)", "1", ""},
      {"b_tiny", "tinyint(4)", "-1", ""},
      {"b_medium", "mediumint(8) unsigned", nullptr, ""},
      {"b_big", "bigint(20) unsigned", "18446744073709551615", ""},
      {"b_float", "float", "1.5", ""},
      {"b_double", "double", nullptr, ""},
      {"b_dec", "decimal(5,0)", nullptr, ""},
      // MariaDB reports a year default as the number it is.
      {"b_year", "year(4)", "2024", ""},
      {"b_time", "time(2)", "'10:11:12.13'", ""},
      {"b_dt", "datetime", "'2001-02-03 04:05:06'", ""},
      {"b_now", "datetime", "current_timestamp()", ""},
      {"b_ts6", "timestamp(6)", "current_timestamp(6)", "on update current_timestamp(6)"},
      {"b_latin", "char(2)", "'x'", ""},
      {"b_bin", "binary(4)", nullptr, ""},
      {"b_varbin", "varbinary(8)", nullptr, ""},
      {"b_tinytext", "tinytext", nullptr, ""},
      {"b_mediumtext", "mediumtext", nullptr, ""},
      {"b_tinyblob", "tinyblob", nullptr, ""},
      {"b_mediumblob", "mediumblob", nullptr, ""},
      {"b_longblob", "longblob", nullptr, ""},
      {"b_set", "set('x','y')", "'x,y'", ""},
      {"b_str_expr", "varchar(10)", "concat('a','b')", ""},
      {"b_uuid", "uuid", nullptr, ""},
      {"b_inet", "inet6", nullptr, ""},
      {"b_line", "linestring", nullptr, ""},
      {"b_poly", "polygon", nullptr, ""},
  };
  for (const TKindCase& c : kind_cases) {
    SCOPED_TRACE(c.Column);
    TMySQLColumn* column = Column(*more, c.Column);
    ASSERT_NE(column, nullptr);
    // Each column has to be of the MariaDB class, not merely of the common base that Column
    // returns; the hidden flag of kinds was read through that class above.
    EXPECT_NE(dynamic_cast<TMySQLMariaColumn*>(column), nullptr);
    EXPECT_EQ(column->GetDataType(), c.DataType);
    EXPECT_EQ(column->HasDefault, c.Default != nullptr);
    EXPECT_EQ(column->DefaultValue, c.Default ? c.Default : "");
    EXPECT_EQ(column->Extra, c.Extra);
  }
  EXPECT_TRUE(Column(*more, "b_medium")->IsUnsigned);
  EXPECT_EQ(Column(*more, "b_dec")->Precision, 5);
  EXPECT_EQ(Column(*more, "b_dec")->Scale, 0);
  EXPECT_EQ(Column(*more, "b_varbin")->RawSize(), 8);
  EXPECT_EQ(Column(*more, "b_latin")->CharSetName, "latin1");
  EXPECT_EQ(Column(*more, "b_latin")->Collation, "latin1_bin");
  EXPECT_EQ(Column(*more, "b_str_expr")->CharSetName, "utf8mb4");
  TMySQLColumn* persistent = Column(*more, "b_persist");
  EXPECT_TRUE(persistent->Computed);
  EXPECT_TRUE(persistent->IsStored);
  EXPECT_EQ(persistent->ComputedValue(), "`b_tiny` + 1");

  // Indexes: primary, unique, prefix descending, spatial; full-text apart.
  TMySQLIndex* primary = Index(*Find<TMySQLTable>(schema.Tables(), "parent"), "PRIMARY");
  // A null here stops the test, as the pointer is used at once. The primary key is an index like
  // the others, found under the server's fixed name PRIMARY, and it counts as unique as well.
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->IndexType, TIndexType::itPrimary);
  EXPECT_TRUE(primary->IsUnique);
  ASSERT_EQ(primary->Columns().Count(), 2);
  EXPECT_EQ(primary->Columns().As<TMySQLConstraintCol>(1)->ColName, "code");
  EXPECT_TRUE(Index(*kinds, "u")->IsUnique);
  TMySQLIndex* prefix = Index(*kinds, "k");
  ASSERT_NE(prefix, nullptr);
  EXPECT_FALSE(prefix->IsUnique);
  // The prefix length is kept as text, 10 for a key on the first ten characters. An empty text
  // means the whole column, and that is also what a spatial key part must have, whatever length
  // the catalog states for it.
  EXPECT_EQ(prefix->Columns().As<TMySQLConstraintCol>(0)->Size, "10");
  EXPECT_EQ(prefix->Columns().As<TMySQLConstraintCol>(0)->SortDir, TSortDirection::sdDesc);
  TMySQLIndex* spatial = Index(*kinds, "sp");
  ASSERT_NE(spatial, nullptr);
  EXPECT_EQ(spatial->IndexType, TIndexType::itSpatial);
  EXPECT_EQ(spatial->Columns().As<TMySQLConstraintCol>(0)->Size, "");
  // Proves the split between the two lists: the full-text index must be absent from the ordinary
  // indexes and appear exactly once among the full-text ones.
  EXPECT_EQ(Index(*kinds, "ft"), nullptr);
  ASSERT_EQ(kinds->FullTextIndexes().Count(), 1);
  auto* full_text = kinds->FullTextIndexes().As<TMySQLFullTextIndex>(0);
  EXPECT_EQ(full_text->IndexName, "ft");
  EXPECT_EQ(full_text->FullTextColumns().Count(), 1);
  EXPECT_EQ(full_text->OwnerName, "kinds");
  ASSERT_EQ(more->FullTextIndexes().Count(), 1);
  EXPECT_EQ(more->FullTextIndexes().As<TMySQLFullTextIndex>(0)->FullTextColumns().Count(), 2);
  EXPECT_EQ(Find<TMySQLTable>(schema.Tables(), "myisam_t")->FullTextIndexes().Count(), 1);
  TMySQLIndex* two = Index(*more, "u_two");
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->IsUnique);
  ASSERT_EQ(two->Columns().Count(), 2);
  EXPECT_EQ(two->Columns().As<TMySQLConstraintCol>(1)->ColName, "b_medium");
  // Positions count from 1, so the second column, at list index 1, has position 2. The referenced
  // columns of a foreign key are numbered the same way.
  EXPECT_EQ(two->Columns().As<TMySQLConstraintCol>(1)->ColPos, 2);
  TMySQLIndex* hash = Index(*Find<TMySQLTable>(schema.Tables(), "memory_t"), "h");
  ASSERT_NE(hash, nullptr);
  EXPECT_EQ(hash->IndexStyle, "HASH");

  // Checks and foreign keys with their actions (RESTRICT reads as NO ACTION on InnoDB).
  // MariaDB adds a json_valid check of its own for the JSON column.
  ASSERT_EQ(kinds->CheckConstraints().Count(), 2);
  // The constraint is looked up by name because the table also has the check the server added for
  // its JSON column, and the test does not rely on which of the two comes first.
  TMySQLConstraint* check = nullptr;
  for (TObject* item : kinds->CheckConstraints())
    if (auto* constraint = dynamic_cast<TMySQLConstraint*>(item);
        constraint->ConstraintName == "chk_dec")
      check = constraint;
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->ConstraintName, "chk_dec");
  EXPECT_TRUE(ContainsText(check->CheckClause, "c_dec` >= 0"));
  EXPECT_FALSE(check->Disabled);
  ASSERT_EQ(more->CheckConstraints().Count(), 1);
  EXPECT_EQ(more->CheckConstraints().As<TMySQLConstraint>(0)->ConstraintName, "b_checked");
  EXPECT_TRUE(ContainsText(more->CheckConstraints().As<TMySQLConstraint>(0)->CheckClause,
                           "`b_checked` > 0"));
  ASSERT_EQ(child->ForeignKeys().Count(), 4);
  TMySQLForeignKey* cascade = Key(*child, "fk_casc");
  ASSERT_NE(cascade, nullptr);
  EXPECT_EQ(cascade->DeleteAction, TReferentialAction::raCascade);
  EXPECT_EQ(cascade->UpdateAction, TReferentialAction::raNone);
  // The reference is resolved to the very table object in this schema, not to a copy or a name.
  // RefTableID has to agree with it, since both describe the same link.
  EXPECT_EQ(cascade->RefTable, Find<TMySQLTable>(schema.Tables(), "parent"));
  EXPECT_EQ(cascade->RefTableID, cascade->RefTable->ID());
  ASSERT_EQ(cascade->Columns().Count(), 2);
  ASSERT_EQ(cascade->References().Count(), 2);
  EXPECT_EQ(cascade->References().As<TMySQLConstraintCol>(1)->ColName, "code");
  EXPECT_EQ(cascade->References().As<TMySQLConstraintCol>(1)->ColPos, 2);
  EXPECT_EQ(Key(*child, "fk_null")->DeleteAction, TReferentialAction::raSetNull);
  EXPECT_EQ(Key(*child, "fk_null")->UpdateAction, TReferentialAction::raNone);
  EXPECT_EQ(Key(*child, "fk_plain")->DeleteAction, TReferentialAction::raNone);
  EXPECT_EQ(Key(*child, "fk_upd")->UpdateAction, TReferentialAction::raSetNull);
  EXPECT_EQ(Key(*child, "fk_upd")->DeleteAction, TReferentialAction::raNone);

  // Routines keep their text with CR LF line ends; views their options and column lists.
  ASSERT_EQ(schema.Procedures().Count(), 2);
  auto* p1 = Find<TMySQLStoredProcedure>(schema.Procedures(), "p1");
  auto* p2 = Find<TMySQLStoredProcedure>(schema.Procedures(), "p2");
  EXPECT_TRUE(ContainsText(p1->Definition(), "BEGIN\r\n  SELECT x;\r\nEND"));
  // Guards against converting twice: a line end that already was CR LF must not come out as CR CR
  // LF.
  EXPECT_FALSE(ContainsText(p1->Definition(), "\r\r"));
  EXPECT_TRUE(ContainsText(p2->Definition(), "BEGIN\r\n  SELECT 1;\r\nEND"));
  // The two procedures get consecutive numbers in load order, with nothing else numbered between
  // them.
  EXPECT_EQ(p2->ID(), p1->ID() + 1);
  // True when the server handed over the routine's text. The tests with restricted accounts and
  // with a hidden routine expect false here, while the routine itself stays in the list.
  EXPECT_TRUE(p1->HasExtDef());
  ASSERT_EQ(schema.Functions().Count(), 2);
  EXPECT_TRUE(ContainsText(schema.Functions().As<TMySQLUserFunction>(0)->Definition(),
                           "RETURN a + 1"));
  const std::string f2 = schema.Functions().As<TMySQLUserFunction>(1)->Definition();
  EXPECT_TRUE(ContainsText(f2, "BEGIN\r\n  RETURN a * 2;\r\nEND")) << f2;
  EXPECT_FALSE(ContainsText(f2, "\r\r"));
  ASSERT_EQ(child->Triggers().Count(), 2);
  auto* before = Find<TMySQLTrigger>(child->Triggers(), "trg_bi");
  auto* after = Find<TMySQLTrigger>(child->Triggers(), "trg_au");
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(before->TriggerBefore);
  EXPECT_EQ(before->TriggerEvent, "INSERT");
  EXPECT_FALSE(after->TriggerBefore);
  EXPECT_EQ(after->TriggerEvent, "UPDATE");
  // A trigger's definition is only its body; event, timing and table are fields of their own.
  // Routines differ, as their definition is the full CREATE statement.
  EXPECT_EQ(before->Definition(), "SET NEW.c = 1");
  // What a data script needs to make a trigger again as it was: its account and its place.
  EXPECT_EQ(before->Definer.rfind(server.User + "@", 0), 0u) << before->Definer;
  EXPECT_EQ(before->ActionOrder, 1);
  ASSERT_EQ(schema.Views().Count(), 3);
  // MariaDB folds a view's column list into the aliases of its SELECT.
  EXPECT_EQ(Find<TMySQLView>(schema.Views(), "v_cols")->ColumnList, "");
  EXPECT_TRUE(ContainsText(Find<TMySQLView>(schema.Views(), "v_cols")->Definition(), "AS `y`"));
  EXPECT_EQ(Find<TMySQLView>(schema.Views(), "v_casc")->ColumnList, "");
  EXPECT_EQ(Find<TMySQLView>(schema.Views(), "v_casc")->CheckOption, TCheckOption::coCascaded);
  EXPECT_EQ(Find<TMySQLView>(schema.Views(), "v_local")->CheckOption, TCheckOption::coLocal);
  EXPECT_EQ(Find<TMySQLView>(schema.Views(), "v_cols")->CheckOption, TCheckOption::coNone);

  // The snapshot reloads into the same model: saving the reloaded schema gives the same file.
  bool ok = false;
  // SnapshotName chooses the file, and the message returned by the save repeats that path. Both
  // saves go through the same connection description, so what the files say about their origin is
  // equal and only the schema could make them differ.
  connection->SnapshotName = (dir / "first.xml").string();
  ASSERT_EQ(SaveSnapshotFile(loaded.get(), *connection, dir.string(), ok),
            "Snapshot " + (dir / "first.xml").string() + " saved");
  TSnapshotConnection snapshot;
  snapshot.Filename = (dir / "first.xml").string();
  // The first load may have left texts here, which would be shown as the reason for a failed
  // reload.
  errors.clear();
  std::unique_ptr<TSchema> reloaded = LoadSide(snapshot, options);
  ASSERT_NE(reloaded, nullptr) << (errors.empty() ? "" : errors.front());
  connection->SnapshotName = (dir / "second.xml").string();
  ASSERT_TRUE(ContainsText(SaveSnapshotFile(reloaded.get(), *connection, dir.string(), ok),
                           "saved"));
  // The creation time is taken out of both texts, since it differs from save to save.
  // FirstDifference returns an empty text when the rest is equal and otherwise shows where the two
  // part.
  EXPECT_EQ(FirstDifference(WithoutCreated(ReadFile(dir / "first.xml")),
                            WithoutCreated(ReadFile(dir / "second.xml"))),
            "");
  // The reloaded model holds what the load held, check constraints of MariaDB included.
  auto& again = dynamic_cast<TMySQLMariaSchema&>(*reloaded);
  ASSERT_EQ(again.Tables().Count(), 8);
  auto* kinds_again = Find<TMySQLMariaTable>(again.Tables(), "kinds");
  ASSERT_NE(kinds_again, nullptr);
  EXPECT_EQ(kinds_again->Columns().Count(), 21);
  EXPECT_EQ(kinds_again->Indexes().Count(), kinds->Indexes().Count());
  EXPECT_EQ(kinds_again->FullTextIndexes().Count(), 1);
  ASSERT_EQ(kinds_again->CheckConstraints().Count(), 2);
  EXPECT_EQ(Find<TMySQLTable>(again.Tables(), "more_kinds")->CheckConstraints().Count(), 1);
  EXPECT_EQ(Find<TMySQLTable>(again.Tables(), "child")->ForeignKeys().Count(), 4);
  EXPECT_EQ(Find<TMySQLTable>(again.Tables(), "child")->Triggers().Count(), 2);
  EXPECT_EQ(Find<TMySQLTable>(again.Tables(), "parted")->Partitions().Count(), 4);
  EXPECT_EQ(again.Procedures().Count(), 2);
  EXPECT_EQ(again.Functions().Count(), 2);
  EXPECT_EQ(again.Views().Count(), 3);

  // A data load keeps RESTRICT when the engine is not InnoDB, and reads no routines.
  TMySQLPhysicalConnect data_physical;
  data_physical.SetConnection(connection.get());
  TMySQLLoad data_loader(&data_physical, nullptr);
  // The live server runs InnoDB, so the other branch is reached by setting the engine type by hand
  // before the load. The data load has to respect it; if it worked the type out again, the checks
  // for RESTRICT below would see no action instead.
  data_loader.SetEngineType(TMySQLLoad::TEngineType::etOther);
  ASSERT_TRUE(data_loader.LoadDataSchema());
  auto& data = dynamic_cast<TMySQLSchema&>(*data_loader.Schema());
  // A data load builds the common MySQL schema class even on MariaDB, whereas the schema load of
  // the same database gave TMySQLMariaSchema.
  EXPECT_EQ(data.ClassName(), "TMySQLSchema");
  EXPECT_EQ(data.Procedures().Count(), 0);
  auto* data_child = Find<TMySQLTable>(data.Tables(), "child");
  ASSERT_NE(data_child, nullptr);
  // The same two keys were read as raNone by the schema load above. Only the engine type differs
  // here, so this shows that the folding of RESTRICT into no action belongs to InnoDB.
  EXPECT_EQ(Key(*data_child, "fk_casc")->UpdateAction, TReferentialAction::raRestrict);
  EXPECT_EQ(Key(*data_child, "fk_plain")->DeleteAction, TReferentialAction::raRestrict);
  EXPECT_EQ(data_child->Triggers().Count(), 2);
}

// The program's own session reads the large catalog statements ahead on sessions beside it; a
// connection given to the loader (a recording one) reads every statement itself, in turn. Both
// load the same objects: the schema written out is the same text.
TEST_F(MySQLLoadTest, CatalogStatementsReadAheadLoadTheSameSchemaAsReadInTurn) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll(test::kMySqlFixtureDdl);
  auto connection = database.Connection();
  TOptions options;
  // Loads the database once and returns the schema as XML text. A null driver leaves the physical
  // connection to open its own session, which is the case that reads ahead; a driver passed in is
  // used for the statements in turn. The checks are EXPECTs because an ASSERT needs a function
  // that returns nothing.
  const auto written = [&](std::unique_ptr<db::TDbConnection> Driver) {
    TMySQLPhysicalConnect physical(std::move(Driver));
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    loader.LoadOptions = &options;
    EXPECT_TRUE(loader.LoadSchema()) << loader.ErrorMsg();
    TLarchStream text = TLarchStream::FromText("");
    TPFXML xml;
    EXPECT_TRUE(xml.SaveObjectToStream("Schema", loader.Schema(), text));
    return text.ToString();
  };
  const std::string ahead = written(nullptr);
  const std::string in_turn = written(db::CreateConnection(db::TDbProvider::dpMySQL));
  // Two empty or nearly empty schemas would also be equal, so the size shows first that the
  // fixture's objects really were written.
  EXPECT_GT(ahead.size(), 10000u) << "the fixture's objects";
  // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both texts in full,
  // each over ten thousand characters.
  EXPECT_TRUE(ahead == in_turn) << "the schema read ahead differs from the one read in turn";
}

// With owners switched on, tables are filed under database and name together, while the rows of
// columns, keys, checks and triggers still have to find them. The counts show that each family was
// attached to its table under the longer key.
TEST_F(MySQLLoadTest, OwnersNameEveryObjectAndChecksStillAttach) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, v INT, CONSTRAINT chk_v CHECK (v > 0))",
                    "CREATE TABLE r (id INT, CONSTRAINT fk_r FOREIGN KEY (id) REFERENCES t (id))",
                    "CREATE VIEW vw AS SELECT id FROM t",
                    "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.v = 1"});
  auto connection = database.Connection();
  TOptions options;
  // The options type is chosen before the load options are asked for; the assertion on the next
  // line makes sure that this type has such a group before it is changed.
  options.SetOptionsType(TOptionsType::otMySQLComp);
  ASSERT_NE(options.LoadOptions(), nullptr);
  options.LoadOptions()->UseMySQLOwner = true;
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  // The loader keeps a pointer, so options is declared before the loader and outlives it.
  loader.LoadOptions = &options;
  ASSERT_TRUE(loader.LoadSchema());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  // The dictionary key is owner, dot and table name. Here the owner is the database, so for a
  // database named d the table t is found as d.t.
  auto* table = dynamic_cast<TMySQLTable*>(schema.Tables().GetDict(database.Name + ".t"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetOwner(), database.Name);
  EXPECT_EQ(table->Columns().Count(), 2);
  EXPECT_EQ(table->Indexes().Count(), 1);
  EXPECT_EQ(table->CheckConstraints().Count(), 1);
  EXPECT_EQ(table->Triggers().Count(), 1);
  EXPECT_EQ(schema.Views().As<TMySQLView>(0)->GetOwner(), database.Name);
  auto* referencing = dynamic_cast<TMySQLTable*>(schema.Tables().GetDict(database.Name + ".r"));
  ASSERT_NE(referencing, nullptr);
  EXPECT_EQ(referencing->ForeignKeys().Count(), 1);
}

// Several cases hide a type name where it must not be touched: print and paint contain int, yearly
// contains year, and so does the type name point contain int. Only a real integer or year type at
// the start may lose its width, and quoted values must come through unchanged.
TEST_F(MySQLLoadTest, IgnoringWidthsDropsOnlyTheDisplayWidthOfIntegerTypes) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE w (i INT(11), s SMALLINT(5) UNSIGNED, y YEAR(4), b TINYINT(1),"
                    " e ENUM('print','x'), st SET('yearly','paint'), p POINT, c CHAR(4))"});
  auto connection = database.Connection();
  TOptions options;
  options.SetOptionsType(TOptionsType::otMySQLComp);
  ASSERT_NE(options.GetTableOptions(), nullptr);
  options.GetTableOptions()->IgnoreWidthAttribute = true;
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  loader.LoadOptions = &options;
  ASSERT_TRUE(loader.LoadSchema());
  auto* table = Find<TMySQLTable>(loader.Schema()->Tables(), "w");
  ASSERT_NE(table, nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"i", "int"},
      {"s", "smallint unsigned"},
      {"y", "year"},
      {"b", "tinyint(1)"},
      {"e", "enum('print','x')"},
      {"st", "set('yearly','paint')"},
      {"p", "point"},
      {"c", "char(4)"},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    ASSERT_NE(Column(*table, name), nullptr);
    EXPECT_EQ(Column(*table, name)->GetDataType(), type);
  }
}

// A system-versioned table holds current rows like any table: a data load reads it, its named
// period columns marked as computed (the server's). A schema load, which cannot yet write its
// versioning back, leaves it out as before and names it in a warning.
TEST_F(MySQLLoadTest, ADataLoadReadsSystemVersionedTablesWithTheirPeriodsComputed) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE sv (id INT PRIMARY KEY, v TEXT) WITH SYSTEM VERSIONING",
                    "CREATE TABLE named (id INT PRIMARY KEY, rs TIMESTAMP(6) GENERATED ALWAYS AS ROW START, "
                    "re TIMESTAMP(6) GENERATED ALWAYS AS ROW END, PERIOD FOR SYSTEM_TIME (rs, re)) WITH SYSTEM VERSIONING",
                    "CREATE TABLE plain (id INT PRIMARY KEY)",
                    // A trigger whose body holds a quote is read again from its statement; that
                    // of a table the load leaves out once was, after it had been freed.
                    "CREATE TRIGGER sv_guard BEFORE INSERT ON sv FOR EACH ROW SET NEW.v = CONCAT('it''s ', NEW.v)"});
  auto connection = database.Connection();
  // Both kinds of load run against the same database, each with a physical connection and loader
  // of its own, so alerts from the schema load cannot be counted in the data load.
  for (const bool data : {false, true}) {
    SCOPED_TRACE(data ? "data load" : "schema load");
    TMySQLPhysicalConnect physical;
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    ASSERT_TRUE(data ? loader.LoadDataSchema() : loader.LoadSchema());
    const TBaseList& tables = loader.Schema()->Tables();
    ASSERT_NE(Find<TMySQLTable>(tables, "plain"), nullptr);
    EXPECT_FALSE(Find<TMySQLTable>(tables, "plain")->SystemVersioned);
    if (!data) {
      EXPECT_EQ(Find<TMySQLTable>(tables, "sv"), nullptr);
      // Left out, but named: a comparison that finds no difference does not cover them.
      std::vector<std::string> told;
      // The texts are gathered first so that the checks can search them in either order and a
      // failure can print the whole list.
      for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i)
        told.push_back(loader.SchemaAlerts()->Items(i)->Msg);
      // The whole message is compared, not a part of it. It is built as Within:, the table's name,
      // a dash and the reason, so the table sv must give the text that starts with Within:sv.
      for (const char* name : {"named", "sv"})
        EXPECT_NE(std::find(told.begin(), told.end(),
                            std::string("Within:") + name +
                                " - A system-versioned table is left out of schema comparisons: its versioning is "
                                "not scripted"),
                  told.end())
            << name << ": " << ::testing::PrintToString(told);
      // Exactly two messages mention versioning: one for each versioned table. A third would mean
      // that the plain table was named or that one table was reported twice.
      EXPECT_EQ(std::count_if(told.begin(), told.end(),
                              [](const std::string& T) { return T.find("system-versioned") != std::string::npos; }),
                2)
          << "a plain table is not named";
      // The schema load has left both versioned tables out, so the pointers needed by the
      // remaining checks exist only for the data load.
      continue;
    }
    ASSERT_NE(Find<TMySQLTable>(tables, "sv"), nullptr);
    ASSERT_EQ(Find<TMySQLTable>(tables, "sv")->Triggers().Count(), 1);
    auto* sv = Find<TMySQLTable>(tables, "sv");
    auto* named = Find<TMySQLTable>(tables, "named");
    ASSERT_TRUE(sv && named);
    EXPECT_TRUE(sv->SystemVersioned);
    EXPECT_EQ(sv->Columns().Count(), 2) << "the implicit period columns are hidden from the catalog";
    // These two period columns were declared by name in the DDL, so the catalog lists them, unlike
    // the implicit ones of sv. They have to be marked computed, because their values come from the
    // server and cannot be written by a script.
    for (const char* period : {"rs", "re"}) {
      ASSERT_NE(Column(*named, period), nullptr) << period;
      EXPECT_TRUE(Column(*named, period)->Computed) << period;
    }
  }
}

// A data load keeps each trigger's statement as the server has it (its head as typed) and the
// character set it was sent in, from which a data script makes it again; a schema load reads the
// statement only where the catalog's text would lose an escape. A trigger a stopped data
// deployment left guarded is kept as it is, so that a comparison shows it, and named.
TEST_F(MySQLLoadTest, TriggersKeepTheirStatementsAndAGuardLeftBehindIsNamed) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  // The body is wrapped by the same function a deployment uses, and UnguardedTriggerBody below has
  // to find the original text in what the server gives back.
  const std::string guarded = GuardedTriggerBody("SET NEW.v = NEW.v + 1");
  // The server stores with a trigger the client character set in force when it was created. The
  // first SET NAMES therefore has to stand before t_plain, and the second puts utf8mb4 back for
  // t_left; the order of this list is part of the test.
  database.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, v INT)", "SET NAMES latin1",
                    "create trigger t_plain before insert on t for each row   set NEW.v = NEW.v * 2",
                    "SET NAMES utf8mb4",
                    "CREATE TRIGGER t_left BEFORE UPDATE ON t FOR EACH ROW " + guarded});
  auto connection = database.Connection();
  for (const bool data : {false, true}) {
    SCOPED_TRACE(data ? "data load" : "schema load");
    TMySQLPhysicalConnect physical;
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    ASSERT_TRUE(data ? loader.LoadDataSchema() : loader.LoadSchema());
    auto* table = Find<TMySQLTable>(loader.Schema()->Tables(), "t");
    ASSERT_NE(table, nullptr);
    const auto* plain = Find<TMySQLTrigger>(table->Triggers(), "t_plain");
    const auto* left = Find<TMySQLTrigger>(table->Triggers(), "t_left");
    ASSERT_TRUE(plain && left);
    EXPECT_EQ("latin1", plain->CharacterSetClient);
    // A data load expects the server's own statement: the head is completed with CREATE and the
    // DEFINER account, and the rest, with its lower case and its three blanks before set, stays as
    // typed. The body has no quote or escape, so the schema load does not read the statement and
    // leaves it empty.
    EXPECT_EQ(data ? "CREATE DEFINER=`" + server.User + "`@`127.0.0.1` trigger t_plain before insert on t for each "
                     "row   set NEW.v = NEW.v * 2"
                   : std::string(),
              plain->Statement);
    EXPECT_EQ("set NEW.v = NEW.v * 2", plain->Definition());
    // UnguardedTriggerBody returns an optional that is empty for a body without the guard. The
    // substitute text can equal no real body, so an unrecognised guard fails the check with a
    // readable value.
    EXPECT_EQ("SET NEW.v = NEW.v + 1", UnguardedTriggerBody(left->Definition()).value_or("<not guarded>"));
    // Counts the alerts that hold both the guard text and the trigger's name. It has to be exactly
    // one per load, and the ordinary trigger must not be named in an alert.
    int named = 0;
    for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i) {
      const std::string& text = loader.SchemaAlerts()->Items(i)->Msg;
      named += ContainsText(text, kTriggerGuardLeftText) && ContainsText(text, "t_left") ? 1 : 0;
      EXPECT_FALSE(ContainsText(text, "t_plain")) << text;
    }
    EXPECT_EQ(1, named);
  }
}

// MySQL lets a unique key and a foreign key of one table share a name, and KEY_COLUMN_USAGE lists
// the columns of both under it. Here k has the rows a and b as a unique key and a as a foreign
// key. Matching by name alone would give the foreign key three columns instead of one.
TEST_F(MySQLLoadTest, AForeignKeyNamedLikeAUniqueKeyHasOnlyItsOwnColumns) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE p (id INT PRIMARY KEY)",
                    "CREATE TABLE c (a INT, b INT, UNIQUE KEY k (a, b),"
                    " CONSTRAINT k FOREIGN KEY (a) REFERENCES p (id)) ENGINE=InnoDB"});
  auto connection = database.Connection();
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema());
  auto* table = Find<TMySQLTable>(loader.Schema()->Tables(), "c");
  ASSERT_NE(table, nullptr);
  TMySQLForeignKey* key = Key(*table, "k");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->Columns().Count(), 1);
  EXPECT_EQ(key->Columns().As<TMySQLConstraintCol>(0)->ColName, "a");
  EXPECT_EQ(key->References().Count(), 1);
}

// The account may run the routines but is not their definer, so the server lists them without
// their text. Such a routine has to stay in the model, as dropping it would make a comparison
// report it as not existing.
TEST_F(MySQLLoadTest, RoutinesHiddenFromTheUserAreKeptWithAnAlert) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE t (id INT)", "CREATE PROCEDURE p_seen() SELECT 1",
                    "CREATE FUNCTION f_hidden() RETURNS INT DETERMINISTIC RETURN 1"});
  // User accounts belong to the server and not to the test database, so the process id in the name
  // keeps parallel runs from creating or dropping each other's account.
  const std::string user = "orv_ro_" + std::to_string(::getpid());
  const std::string account = database.Admin().QuoteLiteral(user) + "@'127.0.0.1'";
  // Registered before the account is created, so it is dropped even if a later step fails; IF
  // EXISTS covers the case that it was never made.
  database.AtEnd("DROP USER IF EXISTS " + account);
  database.Exec("CREATE USER " + account + " IDENTIFIED BY 'ro-pass-1'");
  database.Exec("GRANT SELECT, EXECUTE ON " + database.Admin().QuoteIdentifier(database.Name) +
                ".* TO " + account);
  auto connection = database.Connection();
  // The description so far holds the account that created the objects. It is replaced before the
  // physical connection is opened, so the load sees the catalog with the restricted rights.
  connection->SetUserName(user);
  connection->SetPassword("ro-pass-1");
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  ASSERT_EQ(schema.Functions().Count(), 1);
  // False because the text was not available, while the count above shows that the function itself
  // was kept. The alert searched for below tells the user which one it is.
  EXPECT_FALSE(schema.Functions().As<TMySQLUserFunction>(0)->HasExtDef());
  EXPECT_EQ(schema.Procedures().Count(), 1);
  bool alerted = false;
  for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i)
    alerted |= ContainsText(loader.SchemaAlerts()->Items(i)->Msg, "f_hidden");
  EXPECT_TRUE(alerted);
}

// A user who may select from a view but not see its text (no SHOW VIEW) once failed the
// whole load on SHOW CREATE VIEW: the view is kept, without its text, and the alert says why.
TEST_F(MySQLLoadTest, ViewsHiddenFromTheUserAreKeptWithAnAlert) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  // Two views are used so that the load is seen to go on after the first one whose text it cannot
  // read.
  database.ExecAll({"CREATE TABLE t (id INT)", "CREATE VIEW v_hidden AS SELECT id FROM t",
                    "CREATE VIEW v_after (n) AS SELECT id FROM t"});
  const std::string user = "orv_rv_" + std::to_string(::getpid());
  const std::string account = database.Admin().QuoteLiteral(user) + "@'127.0.0.1'";
  database.AtEnd("DROP USER IF EXISTS " + account);
  database.Exec("CREATE USER " + account + " IDENTIFIED BY 'rv-pass-1'");
  // SELECT alone lets the account see that the views exist and read their rows, but SHOW CREATE
  // VIEW also needs the SHOW VIEW privilege.
  database.Exec("GRANT SELECT ON " + database.Admin().QuoteIdentifier(database.Name) + ".* TO " +
                account);
  auto connection = database.Connection();
  connection->SetUserName(user);
  connection->SetPassword("rv-pass-1");
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema()) << (loader.SchemaAlerts()->Count()
                                           ? loader.SchemaAlerts()->Items(0)->Msg
                                           : loader.ErrorMsg());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  ASSERT_EQ(schema.Views().Count(), 2);
  // Counts the alerts that name one of the two views and requires each to be a warning: an
  // incomplete view must not count as an error that ends the load.
  int alerts = 0;
  for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i) {
    const TAlertListItem* alert = loader.SchemaAlerts()->Items(i);
    if (ContainsText(alert->Msg, "v_hidden") || ContainsText(alert->Msg, "v_after")) {
      ++alerts;
      EXPECT_EQ(alert->AlertType, TErrorState::esWarning) << alert->Msg;
    }
  }
  EXPECT_EQ(alerts, 2) << "each view whose text is hidden is named";
}

// Host and port are those of the live server, so the network part succeeds and it is the login
// that is refused. The database name plays no part, as the load does not get that far.
TEST_F(MySQLLoadTest, AnUnreachableServerFailsWithAFatalAlert) {
  ORV_REQUIRE_MARIADB(server);
  TMySQLConnection connection;
  connection.SetServerName(server.Host);
  connection.Port = server.Port;
  connection.SetUserName(server.User);
  connection.SetPassword("wrong-password-x");
  connection.SetDatabase("none");
  TMySQLPhysicalConnect physical;
  physical.SetConnection(&connection);
  TMySQLLoad loader(&physical, nullptr);
  EXPECT_FALSE(loader.LoadDataSchema());
  // The first alert carries the connection failure at the fatal level, and at least one more
  // follows it. The order matters, because callers that show only the first message would
  // otherwise show a consequence and not the cause.
  ASSERT_GE(loader.SchemaAlerts()->Count(), 2);
  EXPECT_EQ(loader.SchemaAlerts()->Items(0)->AlertType, TErrorState::esFatal);
  // Alerts may be shown or saved, so the password tried must not appear in the text.
  EXPECT_FALSE(ContainsText(loader.SchemaAlerts()->Items(0)->Msg, "wrong-password-x"));
}

// The filter list mixes three forms: a bare pattern, which here removes tmp_t, a pattern for one
// family in angle brackets, which removes v_old1 but would not touch a table, and a family in
// braces, which removes the functions altogether. The counts below take one remaining object from
// each family to show that nothing else was lost.
TEST_F(MySQLLoadTest, ObjectFiltersLeaveOutObjectsAndFamilies) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE keep_t (id INT PRIMARY KEY, audit_x INT, v INT)",
                    "CREATE TABLE tmp_t (id INT)", "CREATE VIEW v_old1 AS SELECT 1 AS a",
                    "CREATE VIEW v_new AS SELECT 1 AS a",
                    "CREATE TRIGGER tr BEFORE INSERT ON keep_t FOR EACH ROW SET NEW.v = 1",
                    "CREATE TRIGGER tr_tmp BEFORE INSERT ON tmp_t FOR EACH ROW SET NEW.id = 1",
                    "CREATE PROCEDURE p() SELECT 1",
                    "CREATE FUNCTION f() RETURNS INT DETERMINISTIC RETURN 1"});
  auto connection = database.Connection();
  // A stored description may carry a system-schema list; the families of one MySQL database
  // have no owner column for it, so it must add nothing (it once made the SQL invalid).
  connection->SystemSchemaFilter = "'mysql','sys'";
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  // The last pattern ends in a backslash and a quote: escaped by the connection's own rules it
  // stays one pattern; with quotes doubled only it would end the string literal early.
  physical.SetObjFilter("tmp%,<View>v_old%,{Function},zz\\'");
  // Removes audit_x from the middle of keep_t. The remaining columns close up, so v is expected at
  // index 1 and the count is 2.
  physical.SetColFilter("audit_%");
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema()) << (loader.SchemaAlerts()->Count() > 0
                                           ? loader.SchemaAlerts()->Items(0)->Msg
                                           : std::string());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  ASSERT_EQ(schema.Tables().Count(), 1);
  auto* table = schema.Tables().As<TMySQLTable>(0);
  EXPECT_EQ(table->GetName(), "keep_t");
  ASSERT_EQ(table->Columns().Count(), 2);
  EXPECT_EQ(table->Columns().As<TMySQLColumn>(1)->ColName, "v");
  // tr_tmp belongs to a table that was filtered out and has to go with it silently; it is neither
  // attached elsewhere nor reported.
  ASSERT_EQ(table->Triggers().Count(), 1);
  EXPECT_EQ(table->Triggers().As<TMySQLTrigger>(0)->GetName(), "tr");
  ASSERT_EQ(schema.Views().Count(), 1);
  EXPECT_EQ(schema.Views().As<TMySQLView>(0)->GetName(), "v_new");
  EXPECT_EQ(schema.Procedures().Count(), 1);
  EXPECT_EQ(schema.Functions().Count(), 0);
  // What the user filtered out on purpose is no reason for an alert, and that includes the trigger
  // whose table is absent.
  EXPECT_EQ(loader.SchemaAlerts()->Count(), 0);
}

// Covers both ways to stop. StopLoad set beforehand makes the load fail without leaving a session
// open; a cancel given by the progress handler ends it at that report. In both cases LoadSchema
// returns false and the connection is closed.
TEST_F(MySQLLoadTest, ACancelStopsTheLoadBeforeAndDuringIt) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE t (id INT)", "CREATE VIEW v AS SELECT id FROM t",
                    "CREATE PROCEDURE p() SELECT 1"});
  auto connection = database.Connection();
  {
    // The braces end the life of this first loader and its connection before the second pair with
    // the same names is declared.
    TMySQLPhysicalConnect physical;
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    loader.StopLoad = true;
    EXPECT_FALSE(loader.LoadSchema());
    EXPECT_FALSE(physical.DB()->Connected());
  }
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  // Each report comes a second after the last, so the throttle lets every one through.
  uint32_t clock = 0;
  // Each call moves the clock on by 1000 ms, well beyond the 300 ms and 20 ms gaps between
  // reports. With the real clock a fast load could drop the very report at which the handler
  // cancels.
  loader.TickCount = [&] { return clock += 1000; };
  std::vector<std::string> reports;
  loader.OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
    reports.push_back(Msg);
    if (Msg == "Loading Views")
      Status = TRunStatus::rsCancel;
  };
  EXPECT_FALSE(loader.LoadSchema());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "Loading Tables");
  // The last report is the one that was cancelled, so no later family was begun.
  EXPECT_EQ(reports.back(), "Loading Views");
  EXPECT_FALSE(physical.DB()->Connected());
}

// T and t are two tables where the server keeps names apart by case. Each gets something the other
// lacks, a primary key and a trigger for T and the index kk for t, so objects attached to the
// wrong one would show in the counts.
TEST_F(MySQLLoadTest, OnACaseSensitiveServerTablesDifferingInCaseStayApart) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE T (id INT PRIMARY KEY)", "CREATE TABLE t (id INT, k INT, KEY kk (k))",
                    "CREATE TABLE r (id INT, CONSTRAINT fk_upper FOREIGN KEY (id) REFERENCES T (id))",
                    "CREATE TRIGGER tr BEFORE INSERT ON T FOR EACH ROW SET NEW.id = 1"});
  auto connection = database.Connection();
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  // The rest of the test makes sense only with lower_case_table_names 0; on a server that folds
  // names, the two CREATE TABLE statements would collide.
  ASSERT_EQ(schema.LowercaseNames, 0) << "the test server folds table names";
  ASSERT_EQ(schema.Tables().Count(), 3);
  auto* upper = Find<TMySQLTable>(schema.Tables(), "T");
  auto* lower = Find<TMySQLTable>(schema.Tables(), "t");
  ASSERT_TRUE(upper && lower && upper != lower);
  ASSERT_EQ(upper->Indexes().Count(), 1);
  EXPECT_EQ(upper->Indexes().As<TMySQLIndex>(0)->IndexName(), "PRIMARY");
  ASSERT_EQ(lower->Indexes().Count(), 1);
  EXPECT_EQ(lower->Indexes().As<TMySQLIndex>(0)->IndexName(), "kk");
  EXPECT_EQ(upper->Triggers().Count(), 1);
  EXPECT_EQ(lower->Triggers().Count(), 0);
  TMySQLForeignKey* key = Key(*Find<TMySQLTable>(schema.Tables(), "r"), "fk_upper");
  ASSERT_NE(key, nullptr);
  // The reference has to lead to T by its exact spelling. A lookup without case could just as well
  // return t, which has no key that could be referenced.
  EXPECT_EQ(key->RefTable, upper);
}

TEST_F(MySQLLoadTest, NamesWithQuotesAndBackslashesStayNames) {
  ORV_REQUIRE_MARIADB(server);
  // The database name reaches every catalog query as a literal, the object names the SHOW
  // statements as identifiers: each must stay one value, backslash and quotes included.
  test::TMySQLTestDatabase database(server, "q'\\`");
  // Each C++ double backslash is one backslash in the SQL. Inside backticks it is an ordinary
  // character, and a doubled backtick stands for one, so the view is named v, backtick, q, quote,
  // backslash. A foreign escape rule would change or cut one of these names.
  database.ExecAll({"CREATE TABLE `t'\\` (id INT PRIMARY KEY)",
                    "CREATE VIEW `v``q'\\` AS SELECT id FROM `t'\\`",
                    "CREATE PROCEDURE `p'\\``x`() SELECT 1",
                    "CREATE TRIGGER `tr'` BEFORE INSERT ON `t'\\` FOR EACH ROW SET NEW.id = 1"});
  auto connection = database.Connection();
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema()) << (loader.SchemaAlerts()->Count() > 0
                                           ? loader.SchemaAlerts()->Items(0)->Msg
                                           : std::string());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  // The name comes back unchanged from a catalog query in which it was a string literal, so the
  // quote and the backslash were both escaped there.
  EXPECT_EQ(schema.DatabaseName, database.Name);
  EXPECT_EQ(schema.DefaultCharSet, "utf8mb4");
  ASSERT_EQ(schema.Tables().Count(), 1);
  auto* table = schema.Tables().As<TMySQLTable>(0);
  EXPECT_EQ(table->GetName(), "t'\\");
  EXPECT_EQ(table->Columns().Count(), 1);
  EXPECT_EQ(table->Indexes().Count(), 1);
  EXPECT_EQ(table->Triggers().Count(), 1);
  ASSERT_EQ(schema.Views().Count(), 1);
  EXPECT_EQ(schema.Views().As<TMySQLView>(0)->GetName(), "v`q'\\");
  ASSERT_EQ(schema.Procedures().Count(), 1);
  auto* procedure = schema.Procedures().As<TMySQLStoredProcedure>(0);
  EXPECT_EQ(procedure->GetName(), "p'\\`x");
  // The text was read with a SHOW statement that names the procedure as an identifier, so its
  // backtick was doubled there.
  EXPECT_TRUE(procedure->HasExtDef());
  // No alerts means that no object failed to find its table or its text because of its name.
  EXPECT_EQ(loader.SchemaAlerts()->Count(), 0);
}

// A table filed under its trimmed display name and looked up by the server's spelling loaded
// with no columns, no keys and no check constraints, and no alert said so.
TEST_F(MySQLLoadTest, ATableNameWithALeadingBlankKeepsItsColumnsAndChecks) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE ` lead` (id INT PRIMARY KEY, qty INT, CONSTRAINT qty_pos "
                    "CHECK (qty > 0))",
                    "CREATE TABLE `lead` (k INT)",
                    "CREATE VIEW ` v` AS SELECT id FROM ` lead`"});
  // Both settings are tried because owners change the key under which tables are filed. The blank
  // has to survive in the bare name as well as behind the database name.
  for (const bool use_owner : {false, true}) {
    SCOPED_TRACE(use_owner ? "with owners" : "without owners");
    auto connection = database.Connection();
    TOptions options;
    options.SetOptionsType(TOptionsType::otMySQLComp);
    ASSERT_NE(options.LoadOptions(), nullptr);
    options.LoadOptions()->UseMySQLOwner = use_owner;
    TMySQLPhysicalConnect physical;
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    loader.LoadOptions = &options;
    ASSERT_TRUE(loader.LoadSchema());
    auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
    ASSERT_EQ(schema.Tables().Count(), 2);
    // The two tables differ only in the leading blank. If it were trimmed in one place, they would
    // share a key and the columns of one would turn up in the other; hence the counts of 2 and 1
    // columns and of 1 and 0 checks.
    auto* blank = Find<TMySQLTable>(schema.Tables(), " lead");
    auto* plain = Find<TMySQLTable>(schema.Tables(), "lead");
    ASSERT_TRUE(blank && plain);
    EXPECT_EQ(blank->Columns().Count(), 2);
    EXPECT_EQ(blank->Indexes().Count(), 1);
    EXPECT_EQ(blank->CheckConstraints().Count(), 1);
    EXPECT_EQ(plain->Columns().Count(), 1);
    EXPECT_EQ(plain->CheckConstraints().Count(), 0);
    EXPECT_EQ(schema.Views().Count(), 1);
    EXPECT_EQ(loader.SchemaAlerts()->Count(), 0);
  }
}

// Looks for Text inside the alert messages and does not regard their level. Tests that care
// whether something is a warning or an error read the alert itself.
static bool HasAlert(const TLoad& Loader, const std::string& Text) {
  for (int i = 0; i < Loader.SchemaAlerts()->Count(); ++i)
    if (ContainsText(Loader.SchemaAlerts()->Items(i)->Msg, Text))
      return true;
  return false;
}

// Both databases have a table p with the same column, so resolving the reference by table name
// alone would seem to work and link the key to the wrong table. The key must be absent from the
// foreign keys and be named in an alert.
TEST_F(MySQLLoadTest, AForeignKeyToAnotherDatabaseDoesNotReferToALocalNamesake) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  // The suffix gives the second database a name of its own on the same server. Its table is
  // created first, since the foreign key in the other database needs it to exist.
  test::TMySQLTestDatabase other(server, "_o");
  other.ExecAll({"CREATE TABLE p (id INT PRIMARY KEY) ENGINE=InnoDB"});
  database.ExecAll({"CREATE TABLE p (id INT PRIMARY KEY) ENGINE=InnoDB",
                    "CREATE TABLE c (a INT, CONSTRAINT fk_far FOREIGN KEY (a) REFERENCES " +
                        database.Admin().QuoteIdentifier(other.Name) + ".p (id)) ENGINE=InnoDB"});
  auto connection = database.Connection();
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema());
  auto* table = Find<TMySQLTable>(loader.Schema()->Tables(), "c");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Key(*table, "fk_far"), nullptr) << "the key refers to the local table p";
  EXPECT_TRUE(HasAlert(loader, "fk_far"));
}

// A MySQL 8 server as recorded rows: the branches the MariaDB test server cannot show (the
// MySQL 8 classes, functional and descending key parts, check constraints with ENFORCED,
// default expressions, invisible and spatial columns) and lower_case_table_names 1 and 2.
class MySQL8RecordedLoad : public ::testing::Test {
protected:
  /// A loader on the recorded server, which reports LowerCaseNames for lower_case_table_names
  /// and answers with First before the fixture file's entries.
  std::unique_ptr<TMySQLLoad> Loader(int LowerCaseNames, std::vector<db::TFixtureEntry> First = {},
                                     const std::string& Version = "8.0.36") {
    // The driver is built here and not by the physical connection, so that entries can be added to
    // it before the load and its statement list can be read afterwards.
    auto recorded = std::make_unique<db::TRecordedConnection>();
    // These go in ahead of the entry below and the fixture file, so an entry with the same
    // statement text answers instead of the file's one. This is how a test replaces a single
    // catalog query and keeps the rest.
    recorded->AddEntries(std::move(First));
    // The doubled braces are fmt's way to write one brace, and the single pair takes the number.
    // With 2 the statement is answered by one row holding the variable's name and the text 2.
    recorded->AddEntries(db::ParseFixture(
        fmt::format(R"([{{"sql": "SHOW VARIABLES LIKE 'lower_case_table_names'",
                         "columns": [{{"name": "Variable_name"}}, {{"name": "Value"}}],
                         "rows": [["lower_case_table_names", "{}"]]}}])",
                    LowerCaseNames),
        "lower_case_table_names"));
    // The plain pointer is taken before the move on the next line, after which the physical
    // connection owns the driver.
    this->recorded = recorded.get();
    // Assigning a new connection destroys the one before it, together with the driver that
    // recorded points to. A loader from an earlier call must be gone by then, which is why the
    // loops below keep theirs inside the loop body.
    physical = std::make_unique<TMySQLPhysicalConnect>(std::move(recorded));
    physical->DriverOptions = {{"fixture", test::FixturePath("db/mysql8_catalog.json").string()},
                               {"dialect", "MySQL"},
                               {"server_version", Version}};
    info.SetServerName("mysql8");
    info.SetDatabase("shop");
    // Passes the address of the fixture's member, so a test may still change info before it calls
    // LoadSchema, or read from it what the load has written back.
    physical->SetConnection(&info);
    return std::make_unique<TMySQLLoad>(physical.get(), nullptr);
  }

  /// The fixture's entry whose statement starts with Start.
  static db::TFixtureEntry Entry(const std::string& Start) {
    // Returns a copy of the first match, which the test may change freely without affecting the
    // file or another test. An unknown start throws, so a catalog query whose text has changed is
    // reported by name and does not quietly leave the original rows in use.
    for (db::TFixtureEntry& entry :
         db::LoadFixtureFile(test::FixturePath("db/mysql8_catalog.json")))
      if (entry.Sql.starts_with(Start))
        return entry;
    throw std::logic_error("no fixture entry " + Start);
  }

  /// RowsJson (a JSON array of rows) as rows of Like's columns.
  static std::vector<db::TDbRow> Rows(const db::TFixtureEntry& Like,
                                           const std::string& RowsJson) {
    // Makes up one column per column of Like, named c0, c1 and so on, only because the parser
    // wants a column list. With three columns the text is made of the names c0, c1 and c2.
    std::string columns;
    for (std::size_t i = 0; i < Like.Columns.size(); ++i)
      columns += fmt::format("{}{{\"name\": \"c{}\"}}", i ? ", " : "", i);
    // Only the rows are taken from the parsed entry. The caller puts them under the real columns
    // of Like, so each row must list its values in the order of those columns.
    return db::ParseFixture(
               fmt::format(R"([{{"sql": "rows", "columns": [{}], "rows": {}}}])", columns, RowsJson),
               "rows")
        .front()
        .Rows;
  }

  // Tells whether the load sent a statement that contains Part. Tests use it for queries that must
  // not be sent, to an older server or after a failure. It may be called only after Loader, which
  // sets recorded.
  bool Sent(const std::string& Part) const {
    for (const db::TRecordedStatement& statement : recorded->Statements())
      if (ContainsText(statement.Sql, Part))
        return true;
    return false;
  }

  // The physical connection holds a pointer to this description. As members are destroyed in
  // reverse order, info declared first is still there when physical goes.
  TMySQLConnection info;
  std::unique_ptr<TMySQLPhysicalConnect> physical;
  // Not owned: it points into the driver held by physical and is valid only until the next call of
  // Loader replaces that.
  db::TRecordedConnection* recorded = nullptr;
};

// Loads the unchanged fixture with lower_case_table_names 2 and goes through the families in turn.
// Where the same feature exists on MariaDB, the expected value often differs because MySQL 8
// reports it in another form.
TEST_F(MySQL8RecordedLoad, MySQL8BranchesLoadIntoTheMySQL8Classes) {
  std::unique_ptr<TMySQLLoad> loader = Loader(2);
  ASSERT_TRUE(loader->LoadSchema());
  auto* schema = dynamic_cast<TMySQL8Schema*>(loader->Schema());
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(schema->SchemaVersion, TMySQLVersion::svMy8);
  EXPECT_EQ(schema->ServerVersion, "8.0.36");
  // The load writes the version it found back into the connection description, not only into the
  // schema.
  EXPECT_EQ(info.ActualVersion, "8.0.36");
  EXPECT_EQ(schema->DefaultCharSet, "utf8mb4");
  EXPECT_EQ(schema->DatabaseCollation(), "utf8mb4_0900_ai_ci");
  EXPECT_EQ(schema->LowercaseNames, 2);
  EXPECT_EQ(loader->GetLowercaseNames(), 2);

  // Engines: NO, DISABLED and a null SUPPORT are left out; null TRANSACTIONS reads as none.
  ASSERT_EQ(schema->Engines().Count(), 3);
  EXPECT_EQ(schema->DefaultEngine, "InnoDB");
  // Follows from the default engine in the list. When the engines are not read at all, as for the
  // oldest server in a later test, the type is etOther.
  EXPECT_EQ(loader->EngineType(), TMySQLLoad::TEngineType::etInno);
  auto* innodb = schema->Engines().As<TMySQLEngines>(0);
  EXPECT_TRUE(innodb->IsDefault && innodb->HasTransactions);
  EXPECT_FALSE(schema->Engines().As<TMySQLEngines>(1)->HasTransactions);
  EXPECT_FALSE(schema->Engines().As<TMySQLEngines>(2)->HasTransactions);

  // Tables: the row without an engine is not a table; compression and checksum from options.
  ASSERT_EQ(schema->Tables().Count(), 2);
  auto* orders = Find<TMySQL8Table>(schema->Tables(), "Orders");
  auto* items = Find<TMySQL8Table>(schema->Tables(), "items");
  ASSERT_TRUE(orders && items);
  EXPECT_EQ(orders->ID(), 1);
  // orders takes 42 from its row. The other table shows 1, the value a table also has without a
  // counter of its own.
  EXPECT_EQ(orders->AutoInc, 42u);
  EXPECT_EQ(items->AutoInc, 1u);
  EXPECT_EQ(orders->BaseCharSet, "utf8mb4");
  EXPECT_EQ(orders->Compression, "KEY_BLOCK_SIZE=8");
  EXPECT_TRUE(orders->CheckSum);
  EXPECT_FALSE(items->CheckSum);
  ASSERT_EQ(orders->Partitions().Count(), 2);
  EXPECT_EQ(orders->Partitions().As<TMySQLTablePartition>(1)->Description, "MAXVALUE");
  EXPECT_EQ(orders->Partitions().As<TMySQLTablePartition>(1)->Comment, "last");

  // Columns, with MySQL 8's default texts quoted by the loader.
  ASSERT_EQ(orders->Columns().Count(), 12);
  EXPECT_NE(dynamic_cast<TMySQL8Column*>(Column(*orders, "id")), nullptr);
  EXPECT_TRUE(Column(*orders, "id")->Identity);
  EXPECT_TRUE(Column(*orders, "id")->IsUnsigned);
  // MySQL 8 gives string defaults without quotes, so the loader has to add them and double the
  // inner ones: O'Neil becomes 'O''Neil' and an empty text becomes ''. Expressions such as rand()
  // and CURRENT_TIMESTAMP must stay bare, or they would turn into strings. HasDefault is separate,
  // as id has an empty text and no default.
  struct TDefaultCase {
    const char* Column;
    bool HasDefault;
    const char* Default;
    const char* Extra;
  } defaults[] = {
      {"id", false, "", "auto_increment"},
      {"status", true, "'new'", ""},
      {"note", true, "'O''Neil'", ""},
      {"created", true, "CURRENT_TIMESTAMP", "on update CURRENT_TIMESTAMP"},
      {"ratio", true, "rand()", ""},
      {"qty", true, "1", ""},
      {"due", true, "'2020-01-01'", ""},
      {"blank", true, "''", ""},
  };
  for (const TDefaultCase& c : defaults) {
    SCOPED_TRACE(c.Column);
    TMySQLColumn* column = Column(*orders, c.Column);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->HasDefault, c.HasDefault);
    EXPECT_EQ(column->DefaultValue, c.Default);
    EXPECT_EQ(column->Extra, c.Extra);
  }
  EXPECT_TRUE(Column(*orders, "twice")->Computed);
  EXPECT_TRUE(Column(*orders, "twice")->IsStored);
  EXPECT_EQ(Column(*orders, "twice")->ComputedValue(), "(`qty` * 2)");
  EXPECT_TRUE(Column(*orders, "label")->Computed);
  EXPECT_FALSE(Column(*orders, "label")->IsStored);
  EXPECT_EQ(Column(*orders, "label")->ComputedValue(), "concat(`status`,_utf8mb4'-x')");
  EXPECT_TRUE(Column(*orders, "secret")->Hidden);
  // An invisible column is hidden but holds ordinary data, so it must not be taken for a generated
  // one.
  EXPECT_FALSE(Column(*orders, "secret")->Computed);
  EXPECT_EQ(Column(*orders, "pos")->SRS_ID, 4326);
  EXPECT_EQ(Column(*orders, "qty")->SRS_ID, -1);
  EXPECT_EQ(Column(*orders, "note")->Comment, "the note");

  // Indexes: MySQL 8 classes, descending and prefix parts, a functional key part.
  ASSERT_EQ(orders->Indexes().Count(), 4);
  auto* descending = dynamic_cast<TMySQL8Index*>(Index(*orders, "idx_desc"));
  ASSERT_NE(descending, nullptr);
  ASSERT_EQ(descending->Columns().Count(), 2);
  // Size and direction belong to the key part, not to the index: the first part has a prefix of 10
  // and descends, the second ascends.
  EXPECT_EQ(descending->Columns().As<TMySQL8ConstraintCol>(0)->Size, "10");
  EXPECT_EQ(descending->Columns().As<TMySQL8ConstraintCol>(0)->SortDir, TSortDirection::sdDesc);
  EXPECT_EQ(descending->Columns().As<TMySQL8ConstraintCol>(1)->SortDir, TSortDirection::sdAsc);
  EXPECT_FALSE(descending->HasExpr());
  auto* functional = dynamic_cast<TMySQL8Index*>(Index(*orders, "idx_func"));
  ASSERT_NE(functional, nullptr);
  EXPECT_TRUE(functional->HasExpr());
  // A functional key part has no column name. Its expression is kept with the outer parentheses
  // that MySQL requires around it in an index definition, so it can be written back as it stands.
  EXPECT_EQ(functional->Columns().As<TMySQL8ConstraintCol>(0)->Expression, "(lower(`status`))");
  EXPECT_EQ(Index(*orders, "sp_pos")->IndexType, TIndexType::itSpatial);
  EXPECT_EQ(Index(*orders, "sp_pos")->Columns().As<TMySQLConstraintCol>(0)->Size, "");
  EXPECT_EQ(orders->FullTextIndexes().Count(), 1);
  EXPECT_EQ(Index(*items, "idx_order")->Comment, "by order");

  // Check constraints from CHECK_CONSTRAINTS: NOT ENFORCED is disabled; unknown tables skipped.
  ASSERT_EQ(orders->CheckConstraints().Count(), 2);
  auto* not_enforced = orders->CheckConstraints().As<TMySQLConstraint>(0);
  EXPECT_EQ(not_enforced->ConstraintName, "chk_note");
  EXPECT_TRUE(not_enforced->Disabled);
  EXPECT_EQ(not_enforced->ConstraintType, TConstraintType::ctCheck);
  EXPECT_FALSE(orders->CheckConstraints().As<TMySQLConstraint>(1)->Disabled);

  // The foreign key names its table in lower case, as such a server may: it still resolves.
  ASSERT_EQ(items->ForeignKeys().Count(), 1);
  // The pointer is used at once; the count before it guarantees that one key was attached. The
  // match without case depends on the value 2 passed to Loader, and the next test shows the other
  // side.
  TMySQLForeignKey* key = Key(*items, "fk_order");
  EXPECT_EQ(key->RefTable, orders);
  EXPECT_EQ(key->DeleteAction, TReferentialAction::raCascade);
  EXPECT_EQ(key->UpdateAction, TReferentialAction::raNone);

  // MySQL 8 keeps a view's column list; routines get CR LF; a hidden routine is kept.
  ASSERT_EQ(schema->Views().Count(), 1);
  // The list is kept as text with its parentheses. On MariaDB the same field is empty, because
  // there the names move into the aliases of the SELECT.
  EXPECT_EQ(schema->Views().As<TMySQLView>(0)->ColumnList, "(`x`)");
  EXPECT_EQ(schema->Views().As<TMySQLView>(0)->CheckOption, TCheckOption::coNone);
  EXPECT_EQ(schema->Procedures().As<TMySQLStoredProcedure>(0)->Definition(),
            "CREATE DEFINER=`root`@`%` PROCEDURE `p1`()\r\nBEGIN\r\n  SELECT 1;\r\nEND");
  ASSERT_EQ(schema->Functions().Count(), 1);
  EXPECT_FALSE(schema->Functions().As<TMySQLUserFunction>(0)->HasExtDef());
  EXPECT_TRUE(HasAlert(*loader, "f_hidden"));
  ASSERT_EQ(orders->Triggers().Count(), 1);
  EXPECT_EQ(orders->Triggers().As<TMySQLTrigger>(0)->ID(), 6);
  // Each routine and trigger keeps the sql_mode it was created under, as the server lists it;
  // a routine whose text is hidden has none to keep.
  EXPECT_EQ(schema->Procedures().As<TMySQLStoredProcedure>(0)->SqlMode, "STRICT_TRANS_TABLES");
  EXPECT_EQ(schema->Functions().As<TMySQLUserFunction>(0)->SqlMode, "");
  EXPECT_EQ(orders->Triggers().As<TMySQLTrigger>(0)->SqlMode, "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION");
}

// Runs the same rows under the three settings. With 1 and 2 the spelling orders finds Orders; with
// 0 it does not, so the indexes, the trigger and the reference of fk_order have no table to go to.
TEST_F(MySQL8RecordedLoad, LowerCaseTableNamesDecidesWhetherNamesMatchWithoutCase) {
  // The recorded server spells the table Orders in TABLES and orders in its statistics, key
  // and trigger rows.
  for (int value : {0, 1, 2}) {
    SCOPED_TRACE(value);
    std::unique_ptr<TMySQLLoad> loader = Loader(value);
    ASSERT_TRUE(loader->LoadSchema());
    auto& schema = dynamic_cast<TMySQLSchema&>(*loader->Schema());
    EXPECT_EQ(schema.LowercaseNames, value);
    auto* orders = Find<TMySQLTable>(schema.Tables(), "Orders");
    auto* items = Find<TMySQLTable>(schema.Tables(), "items");
    ASSERT_TRUE(orders && items);
    // The setting matters here only as zero or not zero: 1 and 2 differ in how the server stores
    // names, not in whether they match without case.
    const bool folds = value != 0;
    EXPECT_EQ(orders->Indexes().Count(), folds ? 4 : 0);
    EXPECT_EQ(orders->Triggers().Count(), folds ? 1 : 0);
    EXPECT_EQ(items->ForeignKeys().Count(), folds ? 1 : 0);
    EXPECT_EQ(HasAlert(*loader, "The reference table could not be located for the fk_order "
                                "foreign key"),
              !folds);
    // A key whose table was not found is not compared, but its name is still the server's.
    ASSERT_EQ(items->DanglingForeignKeys().Count(), folds ? 0 : 1);
    // The unresolved key keeps its name, its own table and its column, though its reference is
    // open. With folding the list is empty and entry 0 would not exist.
    if (!folds) {
      const auto* dangling = items->DanglingForeignKeys().As<TMySQLForeignKey>(0);
      EXPECT_EQ(dangling->KeyName, "fk_order");
      EXPECT_EQ(dangling->FKTable, items);
      EXPECT_EQ(dangling->Columns().Count(), 1);
    }
    // Exact names always match: the items table has its keys whatever the setting.
    EXPECT_EQ(items->Indexes().Count(), 2);
    // The check rows spell the table as Orders, so they are attached under each setting, unlike
    // the index rows of the same table.
    EXPECT_EQ(orders->CheckConstraints().Count(), 2);
  }
}

// The same unresolved key as with setting 0 above, but now the user has limited the schemas. The
// loader cannot tell whether the table is absent or just outside the selection, so the level drops
// to a warning and the text changes; the stricter message must then not appear as well.
TEST_F(MySQL8RecordedLoad, AMissingReferencedTableIsOnlyAWarningWhenSchemasAreNarrowed) {
  // The recorded server names the referenced table orders, which a case-sensitive server does
  // not find: with an include list the key may simply be outside it.
  info.SetSchemaToInclude("'shop'");
  std::unique_ptr<TMySQLLoad> loader = Loader(0);
  ASSERT_TRUE(loader->LoadSchema());
  bool warned = false;
  for (int i = 0; i < loader->SchemaAlerts()->Count(); ++i) {
    const TAlertListItem* alert = loader->SchemaAlerts()->Items(i);
    if (alert->Msg == "Within:fk_order - Foreign Key Reference fk_order has possibly been "
                      "excluded due to Schema filter. This FK is ignored.") {
      warned = true;
      EXPECT_EQ(alert->AlertType, TErrorState::esWarning);
    }
  }
  EXPECT_TRUE(warned);
  EXPECT_FALSE(HasAlert(*loader, "The reference table could not be located"));
}

// A key is made of several rows that are read until its name or table changes. Deciding that by
// the model's spelling Orders while the rows say orders would not take the rows off the list, so
// the test would hang or give the wrong number of columns.
TEST_F(MySQL8RecordedLoad, AForeignKeyRowNamingItsTableInAnotherCaseIsReadOnce) {
  // Orders' own key arrives under the folded name orders: the key's rows are still consumed
  // as one key, not read again and again.
  db::TFixtureEntry keys = Entry("select CONSTRAINT_NAME, TABLE_NAME, UPDATE_RULE");
  // One row for the key's rules and, below, two for its columns, in the column order of the copied
  // entries. The numbers 1 and 2 are the positions within the key and in the referenced key.
  keys.Rows = Rows(keys, R"([["fk_item", "orders", "NO ACTION", "NO ACTION", "items"]])");
  db::TFixtureEntry key_columns = Entry("select CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME");
  key_columns.Rows = Rows(key_columns, R"([["fk_item", "orders", "id", 1, 1, "shop", "id"],
                                          ["fk_item", "orders", "qty", 2, 2, "shop", "order_id"]])");
  // Setting 2 is needed so that orders in the rows is accepted for the table Orders.
  std::unique_ptr<TMySQLLoad> loader = Loader(2, {keys, key_columns});
  ASSERT_TRUE(loader->LoadSchema());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader->Schema());
  auto* orders = Find<TMySQLTable>(schema.Tables(), "Orders");
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->ForeignKeys().Count(), 1);
  TMySQLForeignKey* key = Key(*orders, "fk_item");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Columns().Count(), 2);
  EXPECT_EQ(key->References().Count(), 2);
}

// Under folding, an exact match has to win over one without case. The index, full-text, trigger
// and key rows say orders and belong to the lower table; the check rows say Orders and belong to
// the upper one.
TEST_F(MySQL8RecordedLoad, TablesDifferingOnlyInCaseKeepTheirOwnKeysWhenTheServerFolds) {
  // A data folder made case-sensitive and later started with lower_case_table_names 1 still
  // lists both spellings; rows naming one of them exactly belong to that one only.
  db::TFixtureEntry tables = Entry("Select TABLE_NAME");
  // Adds a second table row to those of the fixture. The other queries keep their recorded rows,
  // so what changes is only which of the two tables each row is given to.
  tables.Rows.push_back(
      Rows(tables, R"([["orders", "InnoDB", null, "utf8mb4_0900_ai_ci", "", "Dynamic", ""]])")
          .front());
  for (int value : {1, 2}) {
    SCOPED_TRACE(value);
    std::unique_ptr<TMySQLLoad> loader = Loader(value, {tables});
    ASSERT_TRUE(loader->LoadSchema());
    auto& schema = dynamic_cast<TMySQLSchema&>(*loader->Schema());
    auto* upper = Find<TMySQLTable>(schema.Tables(), "Orders");
    auto* lower = Find<TMySQLTable>(schema.Tables(), "orders");
    ASSERT_TRUE(upper && lower && upper != lower);
    EXPECT_EQ(lower->Indexes().Count(), 4);
    EXPECT_EQ(lower->FullTextIndexes().Count(), 1);
    EXPECT_EQ(upper->Indexes().Count(), 0);
    EXPECT_EQ(upper->FullTextIndexes().Count(), 0);
    EXPECT_EQ(lower->Triggers().Count(), 1);
    EXPECT_EQ(upper->Triggers().Count(), 0);
    // The two tables share the recorded objects out between them: one has the indexes, the other
    // the checks. A lookup that simply took the first match without case would give one table
    // both.
    EXPECT_EQ(upper->CheckConstraints().Count(), 2);
    EXPECT_EQ(lower->CheckConstraints().Count(), 0);
    EXPECT_EQ(Key(*Find<TMySQLTable>(schema.Tables(), "items"), "fk_order")->RefTable, lower);
  }
}

TEST_F(MySQL8RecordedLoad, ColumnsAreReadByNameWhateverTheirPlaceInTheSelectList) {
  // A server whose catalog views list their columns in another order loads the same model:
  // every entry of the fixture answers with its columns, and each row, reversed.
  std::vector<db::TFixtureEntry> reversed =
      db::LoadFixtureFile(test::FixturePath("db/mysql8_catalog.json"));
  // Columns and values are reversed together, so each value still stands under its own name and
  // only the position changes. Code that read a value by a fixed index would now get another
  // column's value.
  for (db::TFixtureEntry& entry : reversed) {
    std::reverse(entry.Columns.begin(), entry.Columns.end());
    for (db::TDbRow& row : entry.Rows)
      std::reverse(row.begin(), row.end());
  }
  const fs::path dir = fs::temp_directory_path() / ("orv-my-by-name-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Loads, saves under a fixed description and returns the file's text without its creation time.
  // The loader is taken by value and so is gone when the call ends, before the next call of Loader
  // destroys the physical connection it uses.
  auto saved = [&](std::unique_ptr<TMySQLLoad> Loader, const std::string& Name) {
    EXPECT_TRUE(Loader->LoadSchema());
    TMySQLConnection connection;
    connection.SetServerName("mysql8");
    connection.SetDatabase("shop");
    connection.SnapshotName = (dir / Name).string();
    bool ok = false;
    SaveSnapshotFile(Loader->Schema(), connection, dir.string(), ok);
    EXPECT_TRUE(ok);
    return WithoutCreated(ReadFile(dir / Name));
  };
  const std::string in_order = saved(Loader(2), "in_order.xml");
  // The reversed entries come ahead of the file, so they answer the load's statements; the file's
  // own ones in normal order are not reached.
  const std::string by_name = saved(Loader(2, reversed), "by_name.xml");
  fs::remove_all(dir);
  // Shows that the compared text really holds the schema, as two equally empty files would pass
  // the comparison below.
  EXPECT_NE(in_order.find("chk_note"), std::string::npos);
  EXPECT_EQ(FirstDifference(in_order, by_name), "");
}

// Whether a default needs quotes must not be guessed from its first character: a value may itself
// begin with a quote or be enclosed in them. For d3 the value is 'a' with its quotes, so three
// quotes are expected on either side.
TEST_F(MySQL8RecordedLoad, StringDefaultsAreQuotedWhateverCharacterTheyStartWith) {
  // As MariaDB writes them: quotes and backslashes doubled, always between quotes.
  db::TFixtureEntry columns = Entry("SELECT COLUMN_NAME");
  // The raw string has the delimiter json because values such as varchar(9) are followed by a
  // quote, and that pair would end a plain raw string. Inside it the JSON escapes still apply: the
  // two backslashes of d5 are one in the value.
  const std::vector<db::TDbRow> more = Rows(columns, R"json([
      ["d1", "items", 3, "varchar", 9, null, null, "x", "YES", "'abc", "", "varchar(9)", "", "x", "", null],
      ["d2", "items", 4, "varchar", 9, null, null, "x", "YES", "'", "", "varchar(9)", "", "x", "", null],
      ["d3", "items", 5, "varchar", 9, null, null, "x", "YES", "'a'", "", "varchar(9)", "", "x", "", null],
      ["d4", "items", 6, "char", 9, null, null, "x", "YES", "a'", "", "char(9)", "", "x", "", null],
      ["d5", "items", 7, "char", 9, null, null, "x", "YES", "a\\b", "", "char(9)", "", "x", "", null],
      ["d6", "items", 8, "text", null, null, null, "x", "YES", "x\\", "", "text", "", "x", "", null]])json");
  // Added behind the recorded rows, so the columns that the indexes and keys of the fixture refer
  // to are still there.
  columns.Rows.insert(columns.Rows.end(), more.begin(), more.end());
  std::unique_ptr<TMySQLLoad> loader = Loader(0, {columns});
  ASSERT_TRUE(loader->LoadSchema());
  auto* items = Find<TMySQLTable>(loader->Schema()->Tables(), "items");
  ASSERT_NE(items, nullptr);
  // Expected texts in C++ escapes: for d5 the value a\b becomes 'a\\b' with two backslashes, as
  // both quotes and backslashes are doubled in the result.
  const std::pair<const char*, const char*> cases[] = {
      {"d1", "'''abc'"}, {"d2", "''''"},     {"d3", "'''a'''"},
      {"d4", "'a'''"},   {"d5", "'a\\\\b'"}, {"d6", "'x\\\\'"}};
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    ASSERT_NE(Column(*items, name), nullptr);
    EXPECT_EQ(Column(*items, name)->DefaultValue, text);
  }
}

// The columns of the foreign keys cannot be read. The load has to return false and not deliver a
// schema whose tables appear to have no foreign keys.
TEST_F(MySQL8RecordedLoad, AFailingForeignKeyReadFailsTheLoadWithAnAlert) {
  // Turns the copied entry into an error: the statement stays, so the load meets it at the usual
  // place, but columns and rows are removed and the error is returned instead.
  db::TFixtureEntry failing = Entry("select CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME");
  failing.Columns.clear();
  failing.Rows.clear();
  failing.Error = db::TDbErrorInfo{.Message = "Table 'KEY_COLUMN_USAGE' is marked as crashed",
                                   .Code = 145};
  std::unique_ptr<TMySQLLoad> loader = Loader(0, {failing});
  EXPECT_FALSE(loader->LoadSchema());
  ASSERT_GE(loader->SchemaAlerts()->Count(), 1);
  // The last alert is taken because families read earlier may have added alerts of their own. It
  // names the family and repeats the server's message.
  const TAlertListItem* alert = loader->SchemaAlerts()->Items(loader->SchemaAlerts()->Count() - 1);
  EXPECT_EQ(alert->AlertType, TErrorState::esBad);
  EXPECT_TRUE(ContainsText(alert->Msg, "Foreign Keys")) << alert->Msg;
  EXPECT_TRUE(ContainsText(alert->Msg, "marked as crashed")) << alert->Msg;
  // The views are read after the foreign keys, so this query must not have been sent; the failure
  // stops the load at once and closes the session.
  EXPECT_FALSE(Sent("INFORMATION_SCHEMA.VIEWS"));
  EXPECT_FALSE(physical->DB()->Connected());
}

// Both rows have a null column name. For a functional part that is normal, as its expression
// stands in the last value; a full-text part has no expression, so its null is reported. The load
// still succeeds.
TEST_F(MySQL8RecordedLoad, AFullTextIndexWithoutAColumnNameIsReportedAFunctionalKeyPartIsNot) {
  db::TFixtureEntry statistics = Entry("SELECT INDEX_NAME");
  // The delimiter js is needed because the expression ends in a parenthesis followed by a quote,
  // which would close a plain raw string.
  statistics.Rows = Rows(statistics, R"js([
      ["PRIMARY", "items", "id", 1, 0, "BTREE", null, "A", "", null],
      ["ft_note", "items", null, 1, 1, "FULLTEXT", null, null, "", null],
      ["idx_expr", "items", null, 1, 1, "BTREE", null, "A", "", "(`qty` * 2)"]])js");
  std::unique_ptr<TMySQLLoad> loader = Loader(0, {statistics});
  ASSERT_TRUE(loader->LoadSchema());
  int reported = 0;
  for (int i = 0; i < loader->SchemaAlerts()->Count(); ++i) {
    const TAlertListItem* alert = loader->SchemaAlerts()->Items(i);
    if (ContainsText(alert->Msg, "Index Column Name is null")) {
      ++reported;
      EXPECT_EQ(alert->AlertType, TErrorState::esBad);
    }
  }
  EXPECT_EQ(reported, 1);
}

// The version text alone decides which classes are built and which catalog queries are sent. Rows
// are emptied because only those two choices are tested, and objects in MySQL 8's layout would get
// in the way.
TEST_F(MySQL8RecordedLoad, OlderServersGetTheirClassesAndQueries) {
  // The same catalog without objects, with the index statements of servers before MySQL 8
  // and before 5.5.
  std::vector<db::TFixtureEntry> empty =
      db::LoadFixtureFile(test::FixturePath("db/mysql8_catalog.json"));
  // The engine rows stay, since the engine type checked at the end is worked out from them.
  for (db::TFixtureEntry& entry : empty)
    if (!ContainsText(entry.Sql, "INFORMATION_SCHEMA.ENGINES"))
      entry.Rows.clear();
  // Two forms of the index query without the EXPRESSION column: one reads the index comment, the
  // other puts an empty text in its place for servers whose catalog has no such column.
  for (const char* replacement : {" , INDEX_COMMENT", " , '' AS INDEX_COMMENT"}) {
    db::TFixtureEntry older = Entry("SELECT INDEX_NAME");
    older.Rows.clear();
    older.Columns.pop_back();
    // 29 is the length of the text searched for, 16 characters up to INDEX_COMMENT and 13 more for
    // EXPRESSION. The column list loses its last entry above to match, and with no rows there are
    // no values to cut.
    older.Sql.replace(older.Sql.find(" , INDEX_COMMENT , EXPRESSION"), 29, replacement);
    empty.push_back(older);
  }
  // Class is the version group and SchemaClass the model class, which do not change together: 5.7
  // already uses TMySQL8Schema but has no check constraint query. The three flags say which
  // catalog tables may be asked; 5.0 gets none of them.
  struct TCase {
    const char* Version;
    TMySQLVersion Class;
    const char* SchemaClass;
    bool Engines;
    bool Checks;
    bool ForeignKeys;
  } cases[] = {
      {"5.0.96", TMySQLVersion::svMy50, "TMySQLSchema", false, false, false},
      {"5.6.51", TMySQLVersion::svMy56, "TMySQLSchema", true, false, true},
      {"5.7.44", TMySQLVersion::svMy57, "TMySQL8Schema", true, false, true},
      {"8.0.36", TMySQLVersion::svMy8, "TMySQL8Schema", true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    // The entries are passed for each version and stand ahead of the file's, so the emptied ones
    // answer. Version goes to the driver as the server version it reports.
    std::unique_ptr<TMySQLLoad> loader = Loader(0, empty, c.Version);
    ASSERT_TRUE(loader->LoadSchema());
    auto& schema = dynamic_cast<TMySQLSchema&>(*loader->Schema());
    EXPECT_EQ(schema.SchemaVersion, c.Class);
    EXPECT_EQ(schema.ClassName(), c.SchemaClass);
    EXPECT_EQ(Sent("INFORMATION_SCHEMA.ENGINES"), c.Engines);
    EXPECT_EQ(Sent("CHECK_CONSTRAINTS"), c.Checks);
    EXPECT_EQ(Sent("REFERENTIAL_CONSTRAINTS"), c.ForeignKeys);
    // Without the engine query the default engine is not known, so the type is etOther; with it
    // the recorded default InnoDB gives etInno.
    EXPECT_EQ(loader->EngineType(), c.Engines ? TMySQLLoad::TEngineType::etInno
                                              : TMySQLLoad::TEngineType::etOther);
  }
}

// Map services that record what a load hands to the function map.
struct TNamesSeen {
  // The schema that asked for the map. The test compares it with the loaded schema, so a map made
  // for another one would be noticed.
  TSchema* Owner = nullptr;
  std::vector<std::pair<std::string, std::string>> Pairs;
  std::vector<std::string> Schemas;
  // The model treats the map as an opaque pointer and hands it back to the services, which lets
  // the test put its own object behind it. It is no real TDataMapList, so it may only be used
  // after casting it back.
  TDataMapList* AsMap() { return reinterpret_cast<TDataMapList*>(this); }
};

TEST_F(MySQL8RecordedLoad, TheLoadsNameMapReachesTheFunctionMap) {
  // Static, so that the lambdas can reach it without a capture.
  static std::vector<TNamesSeen*> made;
  TDataMapServices services;
  services.Create = [](TProcessStyle, TSchema* Owner) {
    made.push_back(new TNamesSeen{Owner, {}, {}});
    return made.back()->AsMap();
  };
  // Frees what Create made with new. The list made holds the same pointers without owning them, so
  // they must not be used once their schema is gone.
  services.Destroy = [](TDataMapList* Map) { delete reinterpret_cast<TNamesSeen*>(Map); };
  services.TakeNames = [](TDataMapList* Map, const TMapName* Names, const std::string& Schema) {
    auto* seen = reinterpret_cast<TNamesSeen*>(Map);
    // Pairs shows the latest call only, while Schemas grows with each one. The single entry
    // expected at the end therefore also proves that the names were handed over just once.
    seen->Pairs.clear();
    for (int i = 0; Names && i < Names->Count(); ++i)
      seen->Pairs.emplace_back(Names->Item(i)->SrcName, Names->Item(i)->TgtName);
    seen->Schemas.push_back(Schema);
  };
  SetDataMapServices(services);
  // Puts empty services back even when an ASSERT leaves the test early. It is declared before the
  // loader and so destroyed after it: the schema is freed while Destroy is still installed.
  struct TRestore {
    ~TRestore() { SetDataMapServices(TDataMapServices{}); }
  } restore;
  made.clear();
  std::unique_ptr<TMySQLLoad> loader = Loader(0);
  // The pair is entered before the load, because the names are handed to the function map while
  // the schema is being loaded.
  TMapNameItem* pair = loader->MapNames()->Add();
  pair->SrcName = "shop";
  pair->TgtName = "shop_copy";
  ASSERT_TRUE(loader->LoadSchema());
  TDataMapList* map = loader->Schema()->GetFuncMapList();
  ASSERT_NE(map, nullptr);
  // Casting back is valid because the pointer came from Create above, through AsMap.
  const auto& seen = *reinterpret_cast<TNamesSeen*>(map);
  EXPECT_EQ(seen.Owner, loader->Schema());
  ASSERT_EQ(seen.Pairs.size(), 1u);
  EXPECT_EQ(seen.Pairs[0].second, "shop_copy");
  EXPECT_EQ(seen.Schemas, std::vector<std::string>{"shop"});
}

// The list is what stands in parentheses between the view's name and AS. Quoted names are skipped
// as a whole, so parentheses, doubled backticks and keywords inside them do not count: after the
// name a(`b the list is (`c)`,`d`). Parentheses behind AS belong to the SELECT, and a text without
// a view gives an empty result.
TEST(MySQLViewColumnList, TakesTheListAfterTheViewsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"CREATE ALGORITHM=UNDEFINED VIEW `v` (`x`,`y`) AS select 1,2", "(`x`,`y`)"},
      {"CREATE VIEW `v` AS select max(a) from t", ""},
      // "as" and "view" inside names are no keywords.
      {"CREATE ALGORITHM=UNDEFINED DEFINER=`sebastian`@`%` SQL SECURITY DEFINER VIEW "
       "`customer_base` (`last_name`,`b`) AS select 1,2",
       "(`last_name`,`b`)"},
      {"CREATE DEFINER=`review`@`%` VIEW `overview` AS select (1) AS `x`", ""},
      {"CREATE VIEW `a(``b` (`c)`,`d`) AS select 1,2", "(`c)`,`d`)"},
      {"CREATE VIEW `db`.`v` (`x`) AS select 1", "(`x`)"},
      {"no view text", ""},
  };
  for (const auto& [text, list] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ViewColumnList(text), list);
  }
}

} // namespace orv
