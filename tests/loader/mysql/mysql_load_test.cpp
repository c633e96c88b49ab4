#include "loader/mysql/mysql_load.h"

#include "core/text_compare.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/snapshot_connection.h"
#include "mysql_test_database.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv {

static const std::vector<std::string> kFixture = {
    "CREATE TABLE parent (id INT NOT NULL, code VARCHAR(20) NOT NULL, PRIMARY KEY (id, code)) "
    "ENGINE=InnoDB",
    "CREATE TABLE kinds ("
    " id INT AUTO_INCREMENT PRIMARY KEY,"
    " c_char CHAR(3) DEFAULT 'abc',"
    " c_quote VARCHAR(20) DEFAULT 'O''Neil',"
    " c_empty VARCHAR(5) DEFAULT '',"
    " c_text TEXT,"
    " c_dec DECIMAL(10,2) DEFAULT 0,"
    " c_small SMALLINT UNSIGNED DEFAULT 5,"
    " c_date DATE DEFAULT '2020-01-01',"
    " c_ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,"
    " c_dt DATETIME(3) DEFAULT CURRENT_TIMESTAMP(3),"
    " c_expr INT DEFAULT (1 + 2),"
    " c_enum ENUM('a','b') DEFAULT 'b',"
    " c_set SET('x','y'),"
    " c_json JSON,"
    " c_blob BLOB,"
    " c_geo GEOMETRY NOT NULL,"
    " c_bit BIT(3) DEFAULT b'101',"
    " c_gen_v INT AS (c_small * 2) VIRTUAL,"
    " c_gen_s VARCHAR(30) AS (CONCAT(c_quote, 'x''y')) STORED,"
    " c_hidden INT INVISIBLE DEFAULT 7,"
    " c_long LONGTEXT,"
    " UNIQUE KEY u (c_char),"
    " KEY k (c_quote(10) DESC),"
    " FULLTEXT KEY ft (c_text),"
    " SPATIAL KEY sp (c_geo),"
    " CONSTRAINT chk_dec CHECK (c_dec >= 0)"
    ") ENGINE=InnoDB COMMENT='kinds table'",
    "CREATE TABLE myisam_t (id INT) ENGINE=MyISAM",
    "CREATE TABLE parted (id INT NOT NULL, y INT NOT NULL) ENGINE=InnoDB "
    "PARTITION BY RANGE (y) SUBPARTITION BY HASH (id) SUBPARTITIONS 2 "
    "(PARTITION p0 VALUES LESS THAN (2000), PARTITION p1 VALUES LESS THAN MAXVALUE)",
    "CREATE TABLE child (id INT PRIMARY KEY, pid INT, pcode VARCHAR(20), a INT, b INT, c INT,"
    " CONSTRAINT fk_casc FOREIGN KEY (pid, pcode) REFERENCES parent (id, code)"
    "   ON DELETE CASCADE ON UPDATE RESTRICT,"
    " CONSTRAINT fk_null FOREIGN KEY (a) REFERENCES kinds (id) ON DELETE SET NULL"
    "   ON UPDATE NO ACTION,"
    " CONSTRAINT fk_plain FOREIGN KEY (b) REFERENCES kinds (id)) ENGINE=InnoDB",
    "CREATE PROCEDURE p1(IN x INT)\r\nBEGIN\r\n  SELECT x;\r\nEND",
    "CREATE PROCEDURE p2()\nBEGIN\n  SELECT 1;\nEND",
    "CREATE FUNCTION f1(a INT) RETURNS INT DETERMINISTIC RETURN a + 1",
    "CREATE TRIGGER trg_bi BEFORE INSERT ON child FOR EACH ROW SET NEW.c = 1",
    "CREATE TRIGGER trg_au AFTER UPDATE ON child FOR EACH ROW SET @x = 1",
    "CREATE VIEW v_cols (x, y) AS SELECT id, code FROM parent",
    "CREATE VIEW v_casc AS SELECT id FROM parent WHERE id > 0 WITH CASCADED CHECK OPTION",
    "CREATE VIEW v_local AS SELECT id FROM v_casc WITH LOCAL CHECK OPTION",
};

template <class T> static T* Find(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List) {
    if (auto* object = dynamic_cast<TBaseObject*>(item); object && object->GetName() == Name)
      return dynamic_cast<T*>(item);
  }
  return nullptr;
}

static TMySQLColumn* Column(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.Columns())
    if (auto* column = dynamic_cast<TMySQLColumn*>(item); column && column->ColName == Name)
      return column;
  return nullptr;
}

static TMySQLIndex* Index(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.Indexes())
    if (auto* index = dynamic_cast<TMySQLIndex*>(item); index && index->IndexName() == Name)
      return index;
  return nullptr;
}

static TMySQLForeignKey* Key(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.ForeignKeys())
    if (auto* key = dynamic_cast<TMySQLForeignKey*>(item); key && key->KeyName == Name)
      return key;
  return nullptr;
}

static std::string ReadFile(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The snapshot text without its time of creation.
static std::string WithoutCreated(std::string Text) {
  const size_t start = Text.find("<Created>");
  const size_t end = Text.find("</Created>");
  if (start != std::string::npos && end != std::string::npos)
    Text.erase(start, end - start);
  return Text;
}

class MySQLLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMySQLLoader();
    RegisterOptionClasses();
    dir = fs::temp_directory_path() /
          ("orv-myload-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Loads the side through TServer; the schema, or nullptr with the failure texts in errors.
  std::unique_ptr<TSchema> LoadSide(TBaseConnection& Connection, TOptions& Options) {
    TServer side(&Connection, TConnectSide::csiSource, nullptr, &Options);
    side.OnCallback = [this](int, TCUAction, TConnectSide, void* Data, const TBaseProject*,
                             TStatusResult Status, bool&) {
      if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
        errors.push_back(*static_cast<std::string*>(Data));
    };
    side.LoadSchema(/*AsDataLoad=*/false);
    return side.TakeSchema();
  }

  fs::path dir;
  std::vector<std::string> errors;
};

TEST_F(MySQLLoadTest, AFixtureDatabaseLoadsCompletelyAndReloadsFromItsSnapshot) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll(kFixture);
  auto connection = database.Connection();
  TOptions options;
  std::unique_ptr<TSchema> loaded = LoadSide(*connection, options);
  ASSERT_NE(loaded, nullptr) << (errors.empty() ? "" : errors.front());
  auto& schema = dynamic_cast<TMySQLMariaSchema&>(*loaded);
  EXPECT_EQ(schema.SchemaVersion, TMySQLVersion::svMaria);
  EXPECT_EQ(schema.DatabaseName, database.Name);
  EXPECT_EQ(schema.DefaultCharSet, "utf8mb4");
  EXPECT_EQ(schema.DatabaseCollation(), "utf8mb4_unicode_ci");
  EXPECT_TRUE(SameText(schema.DefaultEngine, "InnoDB"));
  EXPECT_GT(schema.Engines().Count(), 1);
  EXPECT_TRUE(ContainsText(schema.ServerVersion, "MariaDB"));

  // Tables, in name order, with engines and partitions.
  ASSERT_EQ(schema.Tables().Count(), 5);
  auto* kinds = Find<TMySQLMariaTable>(schema.Tables(), "kinds");
  auto* parted = Find<TMySQLTable>(schema.Tables(), "parted");
  auto* child = Find<TMySQLTable>(schema.Tables(), "child");
  ASSERT_TRUE(kinds && parted && child);
  EXPECT_EQ(Find<TMySQLTable>(schema.Tables(), "myisam_t")->Engine, "MyISAM");
  EXPECT_EQ(kinds->TableComment, "kinds table");
  EXPECT_EQ(kinds->BaseCharSet, "utf8mb4");
  EXPECT_TRUE(parted->HasPartitions);
  ASSERT_EQ(parted->Partitions().Count(), 4);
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
  EXPECT_TRUE(ContainsText(stored->ComputedValue(), "'x''y'") ||
              ContainsText(stored->ComputedValue(), "'x'y'"))
      << stored->ComputedValue();
  EXPECT_TRUE(dynamic_cast<TMySQLMariaColumn*>(Column(*kinds, "c_hidden"))->Hidden);

  // Indexes: primary, unique, prefix descending, spatial; full-text apart.
  TMySQLIndex* primary = Index(*Find<TMySQLTable>(schema.Tables(), "parent"), "PRIMARY");
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->IndexType, TIndexType::itPrimary);
  EXPECT_TRUE(primary->IsUnique);
  ASSERT_EQ(primary->Columns().Count(), 2);
  EXPECT_EQ(primary->Columns().As<TMySQLConstraintCol>(1)->ColName, "code");
  EXPECT_TRUE(Index(*kinds, "u")->IsUnique);
  TMySQLIndex* prefix = Index(*kinds, "k");
  ASSERT_NE(prefix, nullptr);
  EXPECT_FALSE(prefix->IsUnique);
  EXPECT_EQ(prefix->Columns().As<TMySQLConstraintCol>(0)->Size, "10");
  EXPECT_EQ(prefix->Columns().As<TMySQLConstraintCol>(0)->SortDir, TSortDirection::sdDesc);
  TMySQLIndex* spatial = Index(*kinds, "sp");
  ASSERT_NE(spatial, nullptr);
  EXPECT_EQ(spatial->IndexType, TIndexType::itSpatial);
  EXPECT_EQ(spatial->Columns().As<TMySQLConstraintCol>(0)->Size, "");
  EXPECT_EQ(Index(*kinds, "ft"), nullptr);
  ASSERT_EQ(kinds->FullTextIndexes().Count(), 1);
  auto* full_text = kinds->FullTextIndexes().As<TMySQLFullTextIndex>(0);
  EXPECT_EQ(full_text->IndexName, "ft");
  EXPECT_EQ(full_text->FullTextColumns().Count(), 1);

  // Checks and foreign keys with their actions (RESTRICT reads as NO ACTION on InnoDB).
  // MariaDB adds a json_valid check of its own for the JSON column.
  ASSERT_EQ(kinds->CheckConstraints().Count(), 2);
  TMySQLConstraint* check = nullptr;
  for (TObject* item : kinds->CheckConstraints())
    if (auto* constraint = dynamic_cast<TMySQLConstraint*>(item);
        constraint->ConstraintName == "chk_dec")
      check = constraint;
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->ConstraintName, "chk_dec");
  EXPECT_TRUE(ContainsText(check->CheckClause, "c_dec` >= 0"));
  EXPECT_FALSE(check->Disabled);
  ASSERT_EQ(child->ForeignKeys().Count(), 3);
  TMySQLForeignKey* cascade = Key(*child, "fk_casc");
  ASSERT_NE(cascade, nullptr);
  EXPECT_EQ(cascade->DeleteAction, TReferentialAction::raCascade);
  EXPECT_EQ(cascade->UpdateAction, TReferentialAction::raNone);
  EXPECT_EQ(cascade->RefTable, Find<TMySQLTable>(schema.Tables(), "parent"));
  EXPECT_EQ(cascade->RefTableID, cascade->RefTable->ID());
  ASSERT_EQ(cascade->Columns().Count(), 2);
  ASSERT_EQ(cascade->References().Count(), 2);
  EXPECT_EQ(cascade->References().As<TMySQLConstraintCol>(1)->ColName, "code");
  EXPECT_EQ(cascade->References().As<TMySQLConstraintCol>(1)->ColPos, 2);
  EXPECT_EQ(Key(*child, "fk_null")->DeleteAction, TReferentialAction::raSetNull);

  // Routines keep their text with CR LF line ends; views their options and column lists.
  ASSERT_EQ(schema.Procedures().Count(), 2);
  auto* p1 = Find<TMySQLStoredProcedure>(schema.Procedures(), "p1");
  auto* p2 = Find<TMySQLStoredProcedure>(schema.Procedures(), "p2");
  EXPECT_TRUE(ContainsText(p1->Definition(), "BEGIN\r\n  SELECT x;\r\nEND"));
  EXPECT_FALSE(ContainsText(p1->Definition(), "\r\r"));
  EXPECT_TRUE(ContainsText(p2->Definition(), "BEGIN\r\n  SELECT 1;\r\nEND"));
  EXPECT_EQ(p2->ID(), p1->ID() + 1);
  EXPECT_TRUE(p1->HasExtDef());
  ASSERT_EQ(schema.Functions().Count(), 1);
  EXPECT_TRUE(ContainsText(schema.Functions().As<TMySQLUserFunction>(0)->Definition(),
                           "RETURN a + 1"));
  ASSERT_EQ(child->Triggers().Count(), 2);
  auto* before = Find<TMySQLTrigger>(child->Triggers(), "trg_bi");
  auto* after = Find<TMySQLTrigger>(child->Triggers(), "trg_au");
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(before->TriggerBefore);
  EXPECT_EQ(before->TriggerEvent, "INSERT");
  EXPECT_FALSE(after->TriggerBefore);
  EXPECT_EQ(after->TriggerEvent, "UPDATE");
  EXPECT_EQ(before->Definition(), "SET NEW.c = 1");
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
  connection->SnapshotName = (dir / "first.xml").string();
  ASSERT_EQ(SaveSnapshotFile(loaded.get(), *connection, dir.string(), ok),
            "Snapshot " + (dir / "first.xml").string() + " saved");
  TSnapshotConnection snapshot;
  snapshot.Filename = (dir / "first.xml").string();
  errors.clear();
  std::unique_ptr<TSchema> reloaded = LoadSide(snapshot, options);
  ASSERT_NE(reloaded, nullptr) << (errors.empty() ? "" : errors.front());
  connection->SnapshotName = (dir / "second.xml").string();
  ASSERT_TRUE(ContainsText(SaveSnapshotFile(reloaded.get(), *connection, dir.string(), ok),
                           "saved"));
  EXPECT_EQ(WithoutCreated(ReadFile(dir / "second.xml")),
            WithoutCreated(ReadFile(dir / "first.xml")));
}

TEST_F(MySQLLoadTest, OwnersNameEveryObjectAndChecksStillAttach) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, v INT, CONSTRAINT chk_v CHECK (v > 0))",
                    "CREATE TABLE r (id INT, CONSTRAINT fk_r FOREIGN KEY (id) REFERENCES t (id))",
                    "CREATE VIEW vw AS SELECT id FROM t",
                    "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.v = 1"});
  auto connection = database.Connection();
  TOptions options;
  options.SetOptionsType(TOptionsType::otMySQLComp);
  ASSERT_NE(options.LoadOptions(), nullptr);
  options.LoadOptions()->UseMySQLOwner = true;
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  loader.LoadOptions = &options;
  ASSERT_TRUE(loader.LoadSchema());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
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

TEST_F(MySQLLoadTest, RoutinesHiddenFromTheUserAreKeptWithAnAlert) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE t (id INT)", "CREATE PROCEDURE p_seen() SELECT 1",
                    "CREATE FUNCTION f_hidden() RETURNS INT DETERMINISTIC RETURN 1"});
  const std::string user = "orv_ro_" + std::to_string(::getpid());
  const std::string account = database.Admin().QuoteLiteral(user) + "@'127.0.0.1'";
  database.AtEnd("DROP USER IF EXISTS " + account);
  database.Exec("CREATE USER " + account + " IDENTIFIED BY 'ro-pass-1'");
  database.Exec("GRANT SELECT, EXECUTE ON " + database.Admin().QuoteIdentifier(database.Name) +
                ".* TO " + account);
  auto connection = database.Connection();
  connection->SetUserName(user);
  connection->SetPassword("ro-pass-1");
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  ASSERT_TRUE(loader.LoadSchema());
  auto& schema = dynamic_cast<TMySQLSchema&>(*loader.Schema());
  ASSERT_EQ(schema.Functions().Count(), 1);
  EXPECT_FALSE(schema.Functions().As<TMySQLUserFunction>(0)->HasExtDef());
  EXPECT_EQ(schema.Procedures().Count(), 1);
  bool alerted = false;
  for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i)
    alerted |= ContainsText(loader.SchemaAlerts()->Items(i)->Msg, "f_hidden");
  EXPECT_TRUE(alerted);
}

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
  ASSERT_GE(loader.SchemaAlerts()->Count(), 2);
  EXPECT_EQ(loader.SchemaAlerts()->Items(0)->AlertType, TErrorState::esFatal);
  EXPECT_FALSE(ContainsText(loader.SchemaAlerts()->Items(0)->Msg, "wrong-password-x"));
}

TEST(MySQLViewColumnList, TakesTheListBeforeAs) {
  EXPECT_EQ(ViewColumnList("CREATE ALGORITHM=UNDEFINED VIEW `v` (`x`,`y`) AS select 1,2"),
            "(`x`,`y`)");
  EXPECT_EQ(ViewColumnList("CREATE VIEW `v` AS select max(a) from t"), "");
}

} // namespace orv
