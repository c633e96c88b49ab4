// The MariaDB round trip: for pairs of databases (the loader's fixture and mutated copies of it,
// both ways round) the script of the differences, run on a scratch copy of the target, leaves no
// difference; rebuilt tables keep their rows, and a pair's script is the same on every run.

#include "mysql_round_trip.h"

#include "script/mysql/mysql_quote.h"
#include "script/mysql/mysql_script_manager.h"
#include "model/base_schema.h"
#include "model/view.h"
#include "support/mysql_fixture_ddl.h"

#include "project/mysql_options.h"
#include "project/schema_option_families.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using TDdl = std::vector<std::string>;

// The loader's fixture database.
const TDdl& kFixture = kMySqlFixtureDdl;

// One case of the round trip, in which the script must turn Target into Source. The statements of
// each list are run in their order, so a table has to stand before the views, triggers and foreign
// keys that refer to it.
struct TPair {
  std::string Name;
  TDdl Source;
  TDdl Target;
  /// Run on the target after it is built (rows that must survive).
  TDdl TargetRows = {};
  /// Tables whose rows are checked before and after: "table:col,col".
  std::vector<std::string> KeptRows = {};
  /// Option changes of the pair's project.
  std::function<void(TOptions&)> Options = {};
};

// GoogleTest finds this function through the argument's namespace and prints the pair's name for a
// failed case instead of the bytes of the struct.
void PrintTo(const TPair& Pair, std::ostream* Out) { *Out << Pair.Name; }

class MySQLRoundTripTest : public ::testing::TestWithParam<TPair> {
protected:
  // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so the body may
  // dereference FServer without a check of its own.
  void SetUp() override {
    FServer = MariaDBTestServer();
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test "
                      "servers";
    // This has to come before a project is created or a schema is loaded. It also sets the script
    // clock to a fixed time, without which a time written into the script could differ between two
    // runs.
    InstallMySQLTestServices();
  }
  std::optional<TTestServer> FServer;
};

// Condenses the named columns of a table into one text made of the row count and the sum of the
// rows' CRC32 values. For "t:id,a" and the rows (1, 10, 5) and (2, 20, 6) the server sums the
// CRC32 of '1|10' and '2|20', and the result starts with "2|". A sum does not depend on the order
// in which rows are read, so a rebuilt table may return them in another order.
std::string Checksum(TMySQLTestDatabase& Database, const std::string& Spec) {
  // The first colon parts the spec and must be present. The table name is written plain and quoted
  // below, while the columns go into the SQL as they stand, so a column with special characters
  // has to be quoted in the spec itself, as in the HostileNames pair.
  const std::string table = Spec.substr(0, Spec.find(':'));
  const std::string columns = Spec.substr(Spec.find(':') + 1);
  // SUM over no rows is NULL; COALESCE turns that into 0, so an empty table gives "0|0".
  const std::vector<std::string> rows = QueryRows(
      Database, "SELECT COUNT(*), COALESCE(SUM(CRC32(CONCAT_WS('|', " + columns + "))), 0) FROM " +
                    MySQLQuoteIdent(table));
  return rows.empty() ? std::string() : rows[0];
}

TEST_P(MySQLRoundTripTest, ScriptLeavesNoDifference) {
  const TPair& pair = GetParam();
  TMySQLTestDatabase source(*FServer, "_s");
  TMySQLTestDatabase target(*FServer, "_t");
  source.ExecAll(pair.Source);
  target.ExecAll(pair.Target);
  target.ExecAll(pair.TargetRows);
  // The checksums are taken after TargetRows are inserted and before a script runs, in the order
  // of KeptRows, because the last loop matches them by index.
  std::vector<std::string> before;
  for (const std::string& spec : pair.KeptRows)
    before.push_back(Checksum(target, spec));

  // Each MakeScript call gets a fresh project, since the call moves schemas into it and fills it
  // with compare results. The option changes are applied again each time, so that all three runs
  // compare by the same rules.
  const auto project_for = [&pair] {
    auto project = MySQLScriptProject();
    if (pair.Options)
      pair.Options(*project->Options());
    return project;
  };
  auto project = project_for();
  std::string differences;
  TScriptOutcome first = MakeScript(*project, source, target, &differences);
  ASSERT_TRUE(first.Succeeded) << first.Message;
  // A pair without a difference would pass the rest of the test with nothing scripted, so it
  // counts as a failure of the pair itself.
  EXPECT_FALSE(differences.empty()) << "the pair has no difference to script";
  // The second script has to be made before the first one is run. Both then see the same target,
  // and a difference between the texts can only come from the making of the script, for instance
  // from an order that varies.
  auto again = project_for();
  TScriptOutcome second = MakeScript(*again, source, target);
  ASSERT_TRUE(second.Succeeded) << second.Message;
  EXPECT_EQ(first.Script, second.Script) << "the script changed between two runs";

  // An assertion that stops the test, because comparing a target on which the script broke off
  // halfway would only add follow-up failures.
  const std::string failure = RunScript(target, first.Script);
  ASSERT_EQ(failure, "") << "differences:\n" << differences << "\nscript:\n" << first.Script;

  // The target is loaded again from the server, so the check sees what the script did there and
  // not what the model expected it to do.
  auto check = project_for();
  std::string left;
  TScriptOutcome after = MakeScript(*check, source, target, &left);
  EXPECT_EQ(left, "") << "before:\n" << differences << "\nscript:\n" << first.Script;
  for (std::size_t i = 0; i < pair.KeptRows.size(); ++i)
    EXPECT_EQ(Checksum(target, pair.KeptRows[i]), before[i]) << pair.KeptRows[i];
}

/// Two databases that differ; each becomes a pair both ways round.
struct TMutation {
  // The fields are filled by position in kMutations, so their order matters: name, the two DDL
  // lists, rows for each side, kept columns for each side, options, direction. A new field belongs
  // at the end with a default, or the existing entries shift.
  const char* Name;
  TDdl A, B;
  // Rows are inserted only while their side is the target. The forward run of "Columns" has B as
  // its target and uses RowsB, which fit the table with id, a and z; the run back uses RowsA with
  // five values per row.
  TDdl RowsA = {}, RowsB = {};
  // Only columns that exist under the same name before and after the script can be listed, because
  // the same spec is read both times. "Columns" therefore lists id and a, but neither b nor z.
  std::vector<std::string> KeptA = {}, KeptB = {};
  std::function<void(TOptions&)> Options = {};
  /// A raised auto-increment counter cannot be lowered again: such pairs run one way only.
  bool BothWays = true;
};

// Needed by the Engines pair, whose two tables differ in nothing but InnoDB and MyISAM. If the
// engine were ignored there would be no difference to script, and the test demands one.
void CompareEngines(TOptions& Options) {
  if (auto* table = dynamic_cast<TMySQLTableOptions*>(Options.GetTableOptions()))
    table->IgnoreEngine = false;
}

/// The DDL with texts replaced, each replacement in the first statement that holds it.
TDdl Mutate(TDdl Ddl, const std::vector<std::pair<std::string, std::string>>& Changes) {
  // The changes are applied one after the other, so a later one sees the text left by the earlier
  // ones. A text found in no statement changes nothing and is not reported, so a change of the
  // fixture's wording can silently disable an entry. Ddl is a copy, which leaves the caller's list
  // as it was.
  for (const auto& [from, to] : Changes)
    for (std::string& statement : Ddl)
      if (const std::size_t at = statement.find(from); at != std::string::npos) {
        statement.replace(at, from.size(), to);
        // Stops at the first statement that holds the text, and within it only the first
        // occurrence has been replaced. The search text must therefore be long enough to hit the
        // intended statement.
        break;
      }
  return Ddl;
}

// Covers many kinds of change in one database: columns, a table comment, a key, foreign keys, a
// partition bound, a view's filter, a procedure's body, a trigger and a character set. The entry
// with an empty replacement removes a whole constraint together with the comma before it, so that
// the statement remains valid SQL.
const TDdl kMutatedFixture = Mutate(
    kFixture, {{" c_long LONGTEXT,", " c_new INT DEFAULT 3,"},
               {"c_dec DECIMAL(10,2) DEFAULT 0", "c_dec DECIMAL(12,2) DEFAULT 1"},
               {"c_char CHAR(3) DEFAULT 'abc'", "c_char CHAR(5) DEFAULT 'abcde'"},
               {"COMMENT='kinds table'", "COMMENT='kinds table, changed'"},
               {"KEY k (c_quote(10) DESC)", "KEY k (c_quote(12))"},
               {"ON DELETE CASCADE ON UPDATE RESTRICT", "ON DELETE RESTRICT ON UPDATE CASCADE"},
               {",\n CONSTRAINT fk_upd FOREIGN KEY (c) REFERENCES kinds (id) ON UPDATE SET NULL", ""},
               {"VALUES LESS THAN (2000)", "VALUES LESS THAN (1000)"},
               {"WHERE id > 0", "WHERE id > 5"},
               {"SELECT x;", "SELECT x, x;"},
               {"SET NEW.c = 1", "SET NEW.c = 2"},
               {"CHARSET=latin1 COLLATE=latin1_swedish_ci", "CHARSET=utf8mb4 COLLATE=utf8mb4_bin"}});

// Used where the same columns stand in another order. Without this option a column order that
// differs is not printed by ResultText and counts as no difference.
void PreserveOrder(TOptions& Options) {
  Options.GetTableOptions()->PreserveColumnOrder = true;
}

// Used by the Rename pair, where the source has new_name in the place of the target's old_name.
// The pair checks only id and v, since the renamed column has no name that is valid both before
// and after the script.
void AutoMap(TOptions& Options) { Options.GetScriptOptions()->AllowAutoMap = true; }

// Backslashes are escaped twice, once for C++ and once for MySQL: '\\\\' in the code reaches the
// server as '\\' and is stored as one backslash. Inside backquotes MySQL does not unescape, so
// '\\' in the code is already one backslash in a name. "Fixture" has an empty B: forward creates
// the whole fixture, and the run back drops it. "AutoIncrementAndComments" writes {} for the
// options only to reach the last field.
const TMutation kMutations[] = {
    {"Columns",
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b VARCHAR(20) DEFAULT 'x', "
      "c INT COMMENT 'it''s a \\\\ note', d DATE NOT NULL DEFAULT '2020-01-01')"},
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, z INT)"},
     {"INSERT INTO t VALUES (1, 10, 'p', 3, '2021-01-01'), (2, 20, 'q', 4, '2021-02-02')"},
     {"INSERT INTO t VALUES (1, 10, 5), (2, 20, 6)"},
     {"t:id,a"},
     {"t:id,a"}},
    {"ColumnTypes",
     {"CREATE TABLE t (id INT PRIMARY KEY, a BIGINT, b VARCHAR(40) NOT NULL DEFAULT 'q', "
      "c DECIMAL(12,3), d INT DEFAULT 5, e TEXT CHARACTER SET latin1, "
      "f TIMESTAMP NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP)"},
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b VARCHAR(20), c DECIMAL(10,2), d INT, "
      "e TEXT CHARACTER SET utf8mb4, f TIMESTAMP NULL DEFAULT NULL)"},
     {"INSERT INTO t (id, a, b, c, d, e) VALUES (1, 7, 'x', 1.5, 2, 'e')"},
     {"INSERT INTO t (id, a, b, c, d, e) VALUES (1, 7, 'x', 1.5, 2, 'e')"},
     {"t:id,a"},
     {"t:id,a"}},
    {"ColumnOrderAndRename",
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b INT, renamed_col INT)"},
     {"CREATE TABLE t (id INT PRIMARY KEY, b INT, a INT, old_col INT)"},
     {"INSERT INTO t VALUES (1, 2, 3, 4)"},
     {"INSERT INTO t VALUES (1, 3, 2, 4)"},
     {"t:id,a,b"},
     {"t:id,a,b"},
     PreserveOrder},
    {"Rename",
     {"CREATE TABLE t (id INT PRIMARY KEY, new_name INT, v VARCHAR(10))"},
     {"CREATE TABLE t (id INT PRIMARY KEY, old_name INT, v VARCHAR(10))"},
     {"INSERT INTO t VALUES (1, 2, 'a')"},
     {"INSERT INTO t VALUES (1, 2, 'a')"},
     {"t:id,v"},
     {"t:id,v"},
     AutoMap},
    {"TableCharset",
     {"CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(10)) CHARSET latin1"},
     {"CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(10)) CHARSET utf8mb4"},
     {"INSERT INTO t VALUES (1, 'abc'), (2, 'de')"},
     {"INSERT INTO t VALUES (1, 'abc'), (2, 'de')"},
     {"t:id,s"},
     {"t:id,s"}},
    {"Keys",
     {"CREATE TABLE t (id INT NOT NULL, a INT, b VARCHAR(50), c INT, PRIMARY KEY (id), "
      "UNIQUE KEY ua (a), KEY kb (b(10)), KEY kd (c DESC), FULLTEXT KEY ft (b))"},
     {"CREATE TABLE t (id INT NOT NULL, a INT, b VARCHAR(50), c INT, UNIQUE KEY ua (a, c), "
      "KEY kb (b), KEY kx (a))"},
     {"INSERT INTO t VALUES (1, 1, 'one', 1), (2, 2, 'two', 2)"},
     {"INSERT INTO t VALUES (1, 1, 'one', 1), (2, 2, 'two', 2)"},
     {"t:id,a,b,c"},
     {"t:id,a,b,c"}},
    {"ForeignKeys",
     {"CREATE TABLE p (id INT PRIMARY KEY, k INT, UNIQUE KEY uk (k))",
      "CREATE TABLE c (id INT PRIMARY KEY, p1 INT, p2 INT, p3 INT, p4 INT, "
      "CONSTRAINT f1 FOREIGN KEY (p1) REFERENCES p (id) ON DELETE CASCADE ON UPDATE CASCADE, "
      "CONSTRAINT f2 FOREIGN KEY (p2) REFERENCES p (id) ON DELETE SET NULL ON UPDATE RESTRICT, "
      "CONSTRAINT f3 FOREIGN KEY (p3) REFERENCES p (k) ON DELETE NO ACTION, "
      "CONSTRAINT f4 FOREIGN KEY (p4) REFERENCES p (id))"},
     {"CREATE TABLE p (id INT PRIMARY KEY, k INT, UNIQUE KEY uk (k))",
      "CREATE TABLE c (id INT PRIMARY KEY, p1 INT, p2 INT, p3 INT, p4 INT, "
      "CONSTRAINT f1 FOREIGN KEY (p1) REFERENCES p (id), "
      "CONSTRAINT f2 FOREIGN KEY (p2) REFERENCES p (id) ON DELETE CASCADE, "
      "CONSTRAINT f5 FOREIGN KEY (p3) REFERENCES p (id) ON UPDATE SET NULL)"}},
    {"Partitions",
     {"CREATE TABLE r (id INT NOT NULL, v INT) PARTITION BY RANGE (id) "
      "(PARTITION p0 VALUES LESS THAN (10), PARTITION p1 VALUES LESS THAN (20), "
      "PARTITION p2 VALUES LESS THAN MAXVALUE)",
      "CREATE TABLE l (id INT NOT NULL) PARTITION BY LIST (id) "
      "(PARTITION a VALUES IN (1,2), PARTITION b VALUES IN (3))",
      "CREATE TABLE h (id INT NOT NULL) PARTITION BY HASH (id) PARTITIONS 4",
      "CREATE TABLE rc (a INT NOT NULL, b INT NOT NULL) PARTITION BY RANGE COLUMNS (a, b) "
      "(PARTITION x VALUES LESS THAN (5, 5), PARTITION y VALUES LESS THAN (MAXVALUE, MAXVALUE))",
      "CREATE TABLE s (id INT NOT NULL, y INT NOT NULL) PARTITION BY RANGE (y) "
      "SUBPARTITION BY HASH (id) SUBPARTITIONS 2 "
      "(PARTITION q0 VALUES LESS THAN (2000), PARTITION q1 VALUES LESS THAN MAXVALUE)"},
     {"CREATE TABLE r (id INT NOT NULL, v INT)", "CREATE TABLE l (id INT NOT NULL)",
      "CREATE TABLE h (id INT NOT NULL) PARTITION BY HASH (id) PARTITIONS 2",
      "CREATE TABLE rc (a INT NOT NULL, b INT NOT NULL)",
      "CREATE TABLE s (id INT NOT NULL, y INT NOT NULL)"},
     {"INSERT INTO r VALUES (1, 1), (15, 2), (99, 3)", "INSERT INTO l VALUES (1), (3)"},
     {"INSERT INTO r VALUES (1, 1), (15, 2), (99, 3)", "INSERT INTO l VALUES (1), (3)"},
     {"r:id,v", "l:id"},
     {"r:id,v", "l:id"}},
    {"ViewsRoutinesTriggers",
     {"CREATE TABLE t (id INT PRIMARY KEY, v INT)",
      "CREATE VIEW v1 AS SELECT id, v FROM t WHERE v > 0",
      "CREATE VIEW v2 AS SELECT id FROM v1 WITH CASCADED CHECK OPTION",
      "CREATE PROCEDURE p1(IN x INT)\r\nBEGIN\r\n  SELECT x + 1;\r\nEND",
      "CREATE FUNCTION f1(a INT) RETURNS INT DETERMINISTIC\r\nBEGIN\r\n  RETURN a * 3;\r\nEND",
      "CREATE TRIGGER tr1 BEFORE INSERT ON t FOR EACH ROW SET NEW.v = 1",
      "CREATE TRIGGER tr2 AFTER UPDATE ON t FOR EACH ROW SET @y = 2"},
     {"CREATE TABLE t (id INT PRIMARY KEY, v INT)", "CREATE VIEW v1 AS SELECT id, v FROM t",
      "CREATE VIEW v2 AS SELECT id FROM v1",
      "CREATE PROCEDURE p1(IN x INT)\r\nBEGIN\r\n  SELECT x;\r\nEND",
      "CREATE FUNCTION f1(a INT) RETURNS INT DETERMINISTIC RETURN a",
      "CREATE PROCEDURE p_old() SELECT 1",
      "CREATE TRIGGER tr1 BEFORE INSERT ON t FOR EACH ROW SET NEW.v = 2",
      "CREATE TRIGGER tr3 BEFORE UPDATE ON t FOR EACH ROW SET @z = 3"},
     {"INSERT INTO t VALUES (1, 1)"},
     {"INSERT INTO t VALUES (1, 1)"},
     {"t:id,v"},
     {"t:id,v"}},
    {"AutoIncrementAndComments",
     {"CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, a INT COMMENT 'col''s \\\\ x', "
      "KEY ka (a) COMMENT 'index ''c'' \\\\') AUTO_INCREMENT=500 COMMENT='table ''c'' \\\\ y'"},
     {"CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, a INT, KEY ka (a)) AUTO_INCREMENT=100"},
     {},
     {"INSERT INTO t (a) VALUES (1), (2)"},
     {},
     {"t:id,a"},
     {},
     /*BothWays=*/false},
    {"Comments",
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT COMMENT 'col''s \\\\ x', "
      "KEY ka (a) COMMENT 'index ''c'' \\\\') COMMENT='table ''c'' \\\\ y'"},
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, KEY ka (a))"},
     {"INSERT INTO t VALUES (1, 1)"},
     {"INSERT INTO t VALUES (1, 1)"},
     {"t:id,a"},
     {"t:id,a"}},
    {"Engines",
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT) ENGINE=InnoDB"},
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT) ENGINE=MyISAM"},
     {"INSERT INTO t VALUES (1, 2), (3, 4)"},
     {"INSERT INTO t VALUES (1, 2), (3, 4)"},
     {"t:id,a"},
     {"t:id,a"},
     CompareEngines},
    {"HostileNames",
     {"CREATE TABLE `ta``b'l\\e x` (`co``l'\\ 1` INT PRIMARY KEY, "
      "`d e` VARCHAR(20) DEFAULT 'it''s \\\\' COMMENT 'c''o\\\\m', KEY `i``x' \\ y` (`d e`))",
      "CREATE VIEW `v``i'e\\w x` AS SELECT `co``l'\\ 1` FROM `ta``b'l\\e x`",
      "CREATE PROCEDURE `p``r'o\\c x`() SELECT 1"},
     {"CREATE TABLE `ta``b'l\\e x` (`co``l'\\ 1` INT PRIMARY KEY, `d e` VARCHAR(10))"},
     {"INSERT INTO `ta``b'l\\e x` VALUES (1, 'a'), (2, 'b')"},
     {"INSERT INTO `ta``b'l\\e x` VALUES (1, 'a'), (2, 'b')"},
     {"ta`b'l\\e x:`co``l'\\ 1`"},
     {"ta`b'l\\e x:`co``l'\\ 1`"}},
    // A rebuilt table takes its triggers with it: the rebuild writes the source's, and a
    // changed or new trigger of that table is not created a second time.
    {"RebuiltTableKeepsItsTriggersOnce",
     {"CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(10)) CHARSET latin1",
      "CREATE TRIGGER tr_keep BEFORE INSERT ON t FOR EACH ROW SET @k = 1",
      "CREATE TRIGGER tr_changed BEFORE UPDATE ON t FOR EACH ROW SET @c = 1",
      "CREATE TRIGGER tr_new AFTER DELETE ON t FOR EACH ROW SET @n = 1"},
     {"CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(10)) CHARSET utf8mb4",
      "CREATE TRIGGER tr_keep BEFORE INSERT ON t FOR EACH ROW SET @k = 1",
      "CREATE TRIGGER tr_changed BEFORE UPDATE ON t FOR EACH ROW SET @c = 2",
      "CREATE TRIGGER tr_gone AFTER INSERT ON t FOR EACH ROW SET @g = 1"},
     {"INSERT INTO t VALUES (1, 'a')"},
     {"INSERT INTO t VALUES (1, 'a')"},
     {"t:id,s"},
     {"t:id,s"}},
    {"Fixture", kFixture, {}},
    {"MutatedFixture", kFixture, kMutatedFixture,
     {"INSERT INTO parent VALUES (1, 'a'), (2, 'b')",
      "INSERT INTO aria_t VALUES (1, 'x'), (2, 'y')"},
     {"INSERT INTO parent VALUES (1, 'a'), (2, 'b')",
      "INSERT INTO aria_t VALUES (1, 'x'), (2, 'y')"},
     {"parent:id,code", "aria_t:id,name"},
     {"parent:id,code", "aria_t:id,name"}},
};

// Turns each mutation into one or two pairs and crosses the sides so that the target's own rows
// and kept columns go along. "Keys" becomes KeysForward, which makes B like A and uses RowsB and
// KeptB, and KeysBack, which makes A like B and uses RowsA and KeptA. The 16 mutations give 31
// pairs, as AutoIncrementAndComments runs forward only.
std::vector<TPair> AllPairs() {
  std::vector<TPair> pairs;
  for (const TMutation& m : kMutations) {
    pairs.push_back({std::string(m.Name) + "Forward", m.A, m.B, m.RowsB, m.KeptB, m.Options});
    if (m.BothWays)
      pairs.push_back({std::string(m.Name) + "Back", m.B, m.A, m.RowsA, m.KeptA, m.Options});
  }
  return pairs;
}

// A single-script run carries every object's statements between the start and end texts.
TEST(MySQLSingleScriptTest, SingleScriptCarriesEveryStatement) {
  // The macro introduces the name server, from which both scratch databases are built.
  ORV_REQUIRE_MARIADB(server);
  InstallMySQLTestServices();
  TMySQLTestDatabase source(server, "_s");
  TMySQLTestDatabase target(server, "_t");
  source.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, a INT, b VARCHAR(5))",
                  "CREATE VIEW v AS SELECT id FROM t"});
  // The target lacks two columns and the view and has a table too many, so the script must contain
  // an alter, a create and a drop. The find calls below look for one trace of each.
  target.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY)", "CREATE TABLE gone (id INT)"});
  auto project = MySQLScriptProject();
  TScriptOutcome single = MakeScript(*project, source, target, nullptr, /*SingleScript=*/true);
  ASSERT_TRUE(single.Succeeded) << single.Message;
  EXPECT_NE(single.Script.find("SET SESSION SQL_MODE = '';"), std::string::npos) << single.Script;
  EXPECT_NE(single.Script.find("ADD COLUMN"), std::string::npos) << single.Script;
  EXPECT_NE(single.Script.find("DROP TABLE `gone`"), std::string::npos) << single.Script;
  EXPECT_NE(single.Script.find("CREATE VIEW `v`"), std::string::npos) << single.Script;
  ASSERT_EQ(RunScript(target, single.Script), "") << single.Script;
  auto check = MySQLScriptProject();
  std::string left;
  // Success is asserted first, because left is also empty when the load or the compare fails.
  ASSERT_TRUE(MakeScript(*check, source, target, &left).Succeeded);
  EXPECT_EQ(left, "");
}

// Gives the first entry of class T with exactly this name, or null when there is none. Entries for
// which As gives null are passed over. The list keeps the object, so the pointer must not outlive
// the schema it was found in.
template <class T> T* Named(TBaseList& List, const std::string& Name) {
  for (int i = 0; i < List.Count(); ++i)
    if (auto* object = List.As<T>(i); object && object->GetName() == Name)
      return object;
  return nullptr;
}

// The display operations of the manager: drop-create of a view and the create of a
// procedure on its own run on the server and leave the target's objects as the source's.
TEST(MySQLSingleScriptTest, DropCreateAndProcedureCreateRunOnTheServer) {
  ORV_REQUIRE_MARIADB(server);
  InstallMySQLTestServices();
  TMySQLTestDatabase source(server, "_s");
  TMySQLTestDatabase target(server, "_t");
  source.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, a INT)",
                  "CREATE VIEW v AS SELECT id, a FROM t",
                  "CREATE PROCEDURE p(IN x INT) BEGIN SELECT x; END"});
  target.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, a INT)", "CREATE VIEW v AS SELECT id FROM t"});
  auto project = MySQLScriptProject();
  std::unique_ptr<TSchema> from = LoadMySQL(source, *project->Options());
  std::unique_ptr<TSchema> to = LoadMySQL(target, *project->Options());
  // Both schemas are dereferenced next, so a failed load has to end the test here. The casts to
  // references that follow would throw std::bad_cast if a loader gave another schema class.
  ASSERT_TRUE(from && to);
  auto& src = dynamic_cast<TBaseSchema&>(*from);
  auto& tgt = dynamic_cast<TBaseSchema&>(*to);
  TBaseView* source_view = Named<TBaseView>(src.Views(), "v");
  TBaseView* target_view = Named<TBaseView>(tgt.Views(), "v");
  TBaseObject* procedure = Named<TBaseObject>(src.Procedures(), "p");
  ASSERT_TRUE(source_view && target_view && procedure);

  // The manager gets plain pointers while from and to keep the schemas; they are declared before
  // it and so are destroyed after it.
  TMySQLScriptManager manager(from.get(), to.get(), nullptr, false);
  manager.SetOptions(project->Options());
  manager.DescribeScriptAsDropCreate(source_view, target_view);
  std::string text = manager.AllScriptsAsText();
  // The view already exists on the target, so a CREATE ahead of the DROP would fail on the server.
  // A missing DROP VIEW fails here too, since find then gives npos, the largest value.
  ASSERT_LT(text.find("DROP VIEW"), text.find("CREATE")) << text;
  EXPECT_FALSE(manager.OverrideClear);
  ASSERT_EQ(RunScript(target, text), "") << text;
  // The source's view has the columns id and a, the target's old one had only id, so a count of 2
  // shows that the view was really replaced.
  EXPECT_EQ(QueryRows(target, "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                              "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'v'"),
            std::vector<std::string>{"2"});

  // A procedure is created whatever its parent; its text replaces the view's.
  manager.DescribeScriptAsCreate(procedure, nullptr, true);
  text = manager.AllScriptsAsText();
  // Had the view's text stayed in the manager, running the script would drop and create the view
  // again along with the procedure.
  EXPECT_EQ(text.find("VIEW"), std::string::npos) << text;
  ASSERT_EQ(RunScript(target, text), "") << text;
  EXPECT_EQ(QueryRows(target, "SELECT ROUTINE_TYPE FROM information_schema.ROUTINES WHERE "
                              "ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'p'"),
            std::vector<std::string>{"PROCEDURE"});
}

// GoogleTest allows only letters, digits and underscores in these names and requires each to be
// unique, so a mutation's Name must follow that rule. The suffix added by AllPairs keeps the two
// directions apart.
INSTANTIATE_TEST_SUITE_P(Pairs, MySQLRoundTripTest, ::testing::ValuesIn(AllPairs()),
                         [](const ::testing::TestParamInfo<TPair>& Info) {
                           return std::string(Info.param.Name);
                         });

} // namespace
} // namespace orv::test
