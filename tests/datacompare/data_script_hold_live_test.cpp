// Data scripts that hold foreign keys, triggers and indexes around their rows, on the test
// servers. The fixture is built so that each held object would break the script if it stayed:
// a self-referencing key that the key-order inserts violate, a unique index that two swapped
// values collide in, and a trigger that rewrites every row it sees. The same script without the
// holds fails on a copy of the target; with them it runs, the data compares to zero
// differences and the reloaded target's schema equals the source's again. (A MariaDB script
// holds its keys without dropping them: see its case.)

#include "dc_live_support.h"

#include "datacompare/mysql_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"

#include "db/connection_factory.h"
#include "db/db_query.h"

#include "../compare/compare_test_support.h"
#include "../script/mysql/mysql_round_trip.h"

namespace orv {
namespace {

using O = TDC_ScriptOption;

// Options sit on the single table results, so the set is written to each result in turn. It
// replaces what was there instead of adding to it, which lets a test write several scripts from
// one project. A project without results is left as it is, so the tests call this after their
// compare.
void SetHolds(TDataCompareProject& Project, const TDC_ScriptOptions& Options) {
  for (int k = 0; k < Project.DataCompareResults()->Count(); ++k)
    static_cast<TDC_Result*>(Project.DataCompareResults()->Get(k))->Options = Options;
}
// With Hold false the empty set is assigned, which also clears the holds of an earlier call.
void HoldEverything(TDataCompareProject& Project, bool Hold) {
  SetHolds(Project, Hold ? TDC_ScriptOptions{O::dcsoNoFK, O::dcsoNoTrigger, O::dcsoNoIndexCon} : TDC_ScriptOptions{});
}

// Counts matches that do not overlap, because the search goes on behind the last match: "aa" in
// "aaa" counts 1, as the second search starts at position 2. What must not be empty, since the
// search moves forward by its length.
size_t Occurrences(const std::string& Text, const std::string& What) {
  size_t count = 0;
  for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + What.size()))
    ++count;
  return count;
}

// A file that cannot be opened reads as empty text, so callers first assert that the engine
// returned a script path. Binary mode keeps the bytes as they are on disk, which the check of the
// leading bytes relies on.
std::string ReadScript(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function and not a string.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // PostgreSQL and MySQL scripts are UTF-8 without a byte-order mark, as their clients read them.
  EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE")) << File;
  return bytes;
}

// An empty map is refused first, because the loop would then pass without having looked at a
// table.
void ExpectNoDataDifferences(const std::map<std::string, test::TTableCounts>& After, const std::string& Alerts) {
  ASSERT_FALSE(After.empty());
  for (const auto& [table, count] : After) {
    SCOPED_TRACE(table);
    EXPECT_EQ(0, count.InSource + count.InTarget + count.Different) << count << Alerts;
    // Zero differences prove nothing for a table whose compare did not finish, hence this check
    // beside the sum.
    EXPECT_TRUE(count.Completed);
  }
}

// Takes over the project and both schemas and hands them to the compare run. The schemas must be
// loaded after the script has run, or the comparison would show the state before it.
void ExpectNoSchemaDifferences(std::unique_ptr<TSchemaCompareProject> Project, std::unique_ptr<TSchema> Source,
                               std::unique_ptr<TSchema> Target) {
  ASSERT_TRUE(Source && Target);
  test::TCompareRun run(std::move(Source), std::move(Target), std::move(Project));
  // Set before the compare starts, so that the failure message below has a log to print.
  run.CompareOptions().LogResults = true;
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_FALSE(run.Results().HasDifference()) << run.LogText();
}

using C = test::TTableCounts;
// parent: 1 and 2 swap codes, 3 is new; child: 11 goes, 10 comes; node: both rows are new.
const std::map<std::string, C> kExpected{
    {"parent", C{0, 1, 0, 2, true}},
    {"child", C{0, 1, 1, 0, true}},
    {"node", C{0, 2, 0, 0, true}},
};

// ---- PostgreSQL ----

const char* const kPgTables =
    "create table parent (id integer primary key, code text not null, label text);"
    "create unique index parent_code on parent (code);"
    "create table child (id integer primary key, parent_id integer not null constraint child_parent "
    "references parent (id), note text constraint child_note unique, pcode text constraint child_pcode "
    "references parent (code));"
    "create table node (id integer primary key, up integer constraint node_up references node (id));"
    "create function stamp() returns trigger language plpgsql as $$ begin new.label := 'fired'; return new; end $$;";
// Kept apart from the tables so that a test can create it after the fixture rows.
const char* const kPgTrigger =
    "create trigger parent_stamp before insert or update on parent for each row execute function stamp();";
// Row 10 of child needs parent 3 and its code 'c', both missing in the target, and takes the note
// 'n1' that row 11 still holds there. In node, row 1 points at row 2, so inserting in key order
// puts the reference in before the row it names.
const char* const kPgSourceRows =
    "insert into parent values (1, 'a', 'one'), (2, 'b', 'two'), (3, 'c', 'three');"
    "insert into child values (10, 3, 'n1', 'c');"
    "insert into node values (2, null), (1, 2);";
// The codes of 1 and 2 are the reverse of the source's. Updating row 1 to 'a' first meets row 2,
// which still has 'a', in parent_code. Row 11 of child also references code 'b' while that code
// changes hands.
const char* const kPgTargetRows =
    "insert into parent values (1, 'b', 'one'), (2, 'a', 'two');"
    "insert into child values (11, 1, 'n1', 'b');";

class PgDataScriptHoldLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPostgreSQLLoader();
    RegisterOptionClasses();
    InstallDatacompareServices();
  }

  // Sets up a project as far as the mapping of its tables, ready for Compare. The ASSERTs leave
  // this helper and not the test that called it.
  void MapProject(TDataCompareProject& Project, const test::TTestServer& Server, const std::string& Source,
                  const std::string& Target) {
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TPGConnection");
    Project.CreateOptions();
    Project.SetSourceDataSchema(test::LoadPgSchema(Server, Source));
    Project.SetTargetDataSchema(test::LoadPgSchema(Server, Target));
    ASSERT_TRUE(Project.SourceDataSchema() && Project.TargetDataSchema());
    TDC_DataMapper mapper(&Project);
    ASSERT_TRUE(mapper.Map(false));
  }

  std::map<std::string, C> Compare(TDataCompareProject& Project, const test::TPgTestDatabase& Source,
                                   const test::TPgTestDatabase& Target, std::string* Alerts) {
    return test::RunCompare(Project,
                            std::make_unique<TPGDataReader>(Source.Connect(Source.Name()), db::TDbConnectParams{}),
                            std::make_unique<TPGDataReader>(Target.Connect(Target.Name()), db::TDbConnectParams{}),
                            Folder.Path(), Alerts);
  }

  // Returns the errors of the run. A failed connection comes back as one entry too, so an empty
  // list means that the script was run and reported nothing.
  std::vector<std::string> Run(const test::TTestServer& Server, const std::string& Database,
                               const std::string& Script) {
    // Declared before the physical connection, which is opened from its raw pointer, and therefore
    // destroyed after it.
    auto model = test::PgModelConnection(Server, Database);
    TPostgreSQLPhysicalConnect connect;
    if (!connect.OpenConnection(model.get()))
      return {connect.ErrorMsg()};
    return test::RunScriptFile(connect, Script);
  }

  test::TTempFolder Folder;
};

// Three databases are needed: the plain script is expected to fail and may leave its database half
// changed, so it runs on control, and target is still in its first state when the held script
// comes.
TEST_F(PgDataScriptHoldLiveTest, HeldKeysTriggersAndIndexesLetTheScriptRunAndComeBack) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dc3_hold_src");
  test::TPgTestDatabase target(server, "orv_dc3_hold_tgt");
  test::TPgTestDatabase control(server, "orv_dc3_hold_ctl");
  // The trigger comes last. Created before the rows, it would turn the labels of the fixture
  // itself into 'fired', and the expected counts would no longer hold.
  source.Exec(std::string(kPgTables) + kPgSourceRows + kPgTrigger);
  for (auto* database : {&target, &control})
    database->Exec(std::string(kPgTables) + kPgTargetRows + kPgTrigger);

  TDataCompareProject project;
  MapProject(project, server, source.Name(), target.Name());
  std::string alerts;
  EXPECT_EQ(kExpected, Compare(project, source, target, &alerts)) << alerts;

  // Without the holds the rows cannot go in: the fixture shows what each hold is for.
  TPostgreSQL_Data_MakeScriptEngine plain(nullptr);
  // Clears the options explicitly, so the plain script does not depend on what a result starts
  // with.
  HoldEverything(project, false);
  const std::string plain_script = test::WriteDataScript(plain, project, Folder / "plain.sql", &alerts);
  ASSERT_FALSE(plain_script.empty()) << alerts;
  EXPECT_FALSE(Run(server, control.Name(), plain_script).empty()) << ReadScript(plain_script);

  // Indexes alone: the unique index that a key left in place references stays.
  TPostgreSQL_Data_MakeScriptEngine indexes_only(nullptr);
  // The foreign key child_pcode references parent (code) and depends on the index parent_code,
  // which PostgreSQL will not drop while the key exists. With the keys not held, that index has to
  // stay and an alert names the key. No key references child_note, so it can go.
  SetHolds(project, {O::dcsoNoIndexCon});
  const std::string indexes_script = test::WriteDataScript(indexes_only, project, Folder / "indexes.sql", &alerts);
  ASSERT_FALSE(indexes_script.empty()) << alerts;
  const std::string indexes_text = ReadScript(indexes_script);
  EXPECT_EQ(std::string::npos, indexes_text.find("\"parent_code\"")) << indexes_text;
  EXPECT_NE(std::string::npos, indexes_text.find("DROP CONSTRAINT \"child_note\"")) << indexes_text;
  EXPECT_NE(std::string::npos, alerts.find("child_pcode, which is not held")) << alerts;

  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  HoldEverything(project, true);
  const std::string script = test::WriteDataScript(engine, project, Folder / "held.sql", &alerts);
  ASSERT_FALSE(script.empty()) << alerts;
  const std::string text = ReadScript(script);
  // Looks for the statements without regard to their order; the run on the target proves the
  // order. Dropping parent_code works there because child_pcode is held as well. The trigger is
  // switched off and on, not dropped.
  for (const char* expected :
       {"ALTER TABLE \"public\".\"child\" DROP CONSTRAINT \"child_parent\";",
        "ALTER TABLE \"public\".\"node\" DROP CONSTRAINT \"node_up\";",
        "ALTER TABLE \"public\".\"parent\" DISABLE TRIGGER \"parent_stamp\";",
        "DROP INDEX \"public\".\"parent_code\";", "ALTER TABLE \"public\".\"child\" DROP CONSTRAINT \"child_note\";",
        "ALTER TABLE \"public\".\"parent\" ENABLE TRIGGER \"parent_stamp\";"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
  // This is the name PostgreSQL gives to the unnamed primary key of parent.
  EXPECT_EQ(std::string::npos, text.find("parent_pkey")) << "the primary key stays for the key conditions";
  const std::vector<std::string> errors = Run(server, target.Name(), script);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors) << "\n" << text;

  // A new project reads both schemas again and starts without the results of the first compare.
  TDataCompareProject again;
  MapProject(again, server, source.Name(), target.Name());
  // This also shows that the trigger stayed silent: had it fired for new row 3, its label would be
  // 'fired' and not 'three'.
  ExpectNoDataDifferences(Compare(again, source, target, &alerts), alerts);
  ExpectNoSchemaDifferences(test::MakePgProject(), test::LoadPgSchema(server, source.Name()),
                            test::LoadPgSchema(server, target.Name()));
}

// ---- MariaDB ----

std::vector<std::string> MyTables() {
  // One statement per entry, run one after the other; parent comes before child, which references
  // it. InnoDB needs an index on the referencing column, and both foreign keys find a named one
  // here.
  return {
      "CREATE TABLE parent (id INT PRIMARY KEY, code VARCHAR(10) NOT NULL, label VARCHAR(20), "
      "UNIQUE KEY parent_code (code)) ENGINE=InnoDB",
      "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT NOT NULL, note VARCHAR(10), "
      "KEY child_parent_ix (parent_id), CONSTRAINT child_parent FOREIGN KEY (parent_id) REFERENCES parent (id)) "
      "ENGINE=InnoDB",
      "CREATE TABLE node (id INT PRIMARY KEY, up INT, KEY node_up_ix (up), "
      "CONSTRAINT node_up FOREIGN KEY (up) REFERENCES node (id)) ENGINE=InnoDB",
  };
}
// Two triggers, one for inserts and one for updates. The counts in the test rest on this number:
// another trigger here changes them.
std::vector<std::string> MyTriggers() {
  return {"CREATE TRIGGER parent_stamp BEFORE INSERT ON parent FOR EACH ROW SET NEW.label = 'fired'",
          "CREATE TRIGGER parent_restamp BEFORE UPDATE ON parent FOR EACH ROW SET NEW.label = 'fired'"};
}
// InnoDB checks foreign keys row by row, so node 2 must stand before node 1, which references it.
// A script that inserts in key order meets them the other way round.
std::vector<std::string> MySourceRows() {
  return {"INSERT INTO parent VALUES (1, 'a', 'one'), (2, 'b', 'two'), (3, 'c', 'three')",
          "INSERT INTO child VALUES (10, 3, 'n1')", "INSERT INTO node VALUES (2, NULL), (1, 2)"};
}
std::vector<std::string> MyTargetRows() {
  return {"INSERT INTO parent VALUES (1, 'b', 'one'), (2, 'a', 'two')", "INSERT INTO child VALUES (11, 1, 'n1')"};
}

class MySQLDataScriptHoldLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::InstallMySQLTestServices();
    InstallDatacompareServices();
  }

  void MapProject(TDataCompareProject& Project, test::TMySQLTestDatabase& Source, test::TMySQLTestDatabase& Target) {
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    // The options must exist before the schemas are loaded, because both loads dereference them.
    Project.CreateOptions();
    auto source = Source.Connection();
    auto target = Target.Connection();
    Project.SetSourceDataSchema(test::LoadMySchema(*source, *Project.Options()));
    Project.SetTargetDataSchema(test::LoadMySchema(*target, *Project.Options()));
    ASSERT_TRUE(Project.SourceDataSchema() && Project.TargetDataSchema());
    TDC_DataMapper mapper(&Project);
    ASSERT_TRUE(mapper.Map(false));
  }

  // The server's parameters are completed with the database name, so a reader works in one
  // database over a connection of its own.
  std::unique_ptr<TSqlDataReader> Reader(const test::TTestServer& Server, const std::string& Database) {
    db::TDbConnectParams params = test::MariaDBParams(Server);
    params.Database = Database;
    return std::make_unique<TMySQLDataReader>(db::CreateConnection(db::TDbProvider::dpMySQL), params);
  }

  std::map<std::string, C> Compare(TDataCompareProject& Project, const test::TTestServer& Server,
                                   test::TMySQLTestDatabase& Source, test::TMySQLTestDatabase& Target,
                                   std::string* Alerts) {
    return test::RunCompare(Project, Reader(Server, Source.Name), Reader(Server, Target.Name), Folder.Path(), Alerts);
  }

  // As in the PostgreSQL fixture, a failed connection is returned as an error, and the model is
  // declared first so that it outlives the connection opened from it.
  std::vector<std::string> Run(test::TMySQLTestDatabase& Database, const std::string& Script) {
    auto model = Database.Connection();
    TMySQLPhysicalConnect connect;
    if (!connect.OpenConnection(model.get()))
      return {connect.ErrorMsg()};
    return test::RunScriptFile(connect, Script);
  }

  test::TTempFolder Folder;
};

TEST_F(MySQLDataScriptHoldLiveTest, HeldKeysTriggersAndIndexesLetTheScriptRunAndComeBack) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_hs");
  test::TMySQLTestDatabase target(server, "_ht");
  test::TMySQLTestDatabase control(server, "_hc");
  // Tables, rows, then triggers: the inserts of the fixture must not be stamped.
  source.ExecAll(MyTables());
  source.ExecAll(MySourceRows());
  source.ExecAll(MyTriggers());
  for (auto* database : {&target, &control}) {
    database->ExecAll(MyTables());
    database->ExecAll(MyTargetRows());
    database->ExecAll(MyTriggers());
  }

  TDataCompareProject project;
  MapProject(project, source, target);
  std::string alerts;
  EXPECT_EQ(kExpected, Compare(project, server, source, target, &alerts)) << alerts;

  TMySQL_Data_MakeScriptEngine plain(nullptr);
  HoldEverything(project, false);
  const std::string plain_script = test::WriteDataScript(plain, project, Folder / "plain.sql", &alerts);
  ASSERT_FALSE(plain_script.empty()) << alerts;
  EXPECT_FALSE(Run(control, plain_script).empty()) << ReadScript(plain_script);

  // MariaDB commits each DDL statement at once: a key or index the script dropped would be
  // gone for good when it stopped. So the holds drop none: the keys stay, unchecked by the
  // session while the rows change; the two parents that swap their codes move (deleted and
  // inserted again) instead of colliding in the unique index; the triggers, which MariaDB
  // cannot switch off, are replaced by themselves guarded for the script's own session, after
  // the checks and outside the rows' one transaction, and replaced back after its COMMIT.
  const auto keys = [&](test::TMySQLTestDatabase& Database) {
    std::string text;
    for (const char* table : {"parent", "child", "node"}) {
      std::unique_ptr<db::TDbQuery> query = Database.Admin().CreateQuery();
      query->SetSQL(std::string("SHOW CREATE TABLE ") + table);
      query->Open();
      text += query->AsString(1) + "\n";
      query->Close();
    }
    return text;
  };
  // Must be read before the script runs on the target.
  const std::string keys_before = keys(target);
  TMySQL_Data_MakeScriptEngine engine(nullptr);
  HoldEverything(project, true);
  const std::string script = test::WriteDataScript(engine, project, Folder / "held.sql", &alerts);
  ASSERT_FALSE(script.empty()) << alerts;
  const std::string text = ReadScript(script);
  // Parent 1 exists on both sides and would normally be updated; its DELETE shows that the row is
  // moved. The last statement puts back the session's setting from the variable in which it was
  // saved.
  for (const char* expected : {"SET SESSION foreign_key_checks = 0;", "SET @larch_data_deployment = 1;",
                               "DELETE from `parent` WHERE `id`=1;",
                               "SET SESSION foreign_key_checks = @larch_foreign_key_checks;"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
  for (const char* dropped : {"DROP FOREIGN KEY", "DROP INDEX", "ADD CONSTRAINT", "CREATE INDEX", "CREATE UNIQUE",
                              "DROP TRIGGER"})
    EXPECT_EQ(std::string::npos, text.find(dropped)) << dropped << "\n" << text;
  // With exactly one START TRANSACTION and one COMMIT, the position checks below speak for the
  // whole script.
  EXPECT_EQ(1u, Occurrences(text, "START TRANSACTION;")) << text;
  EXPECT_EQ(1u, Occurrences(text, "COMMIT;")) << text;
  // Two triggers, each replaced once by its guarded form and once by its own again: 2 x 2 = 4.
  EXPECT_EQ(4u, Occurrences(text, "CREATE OR REPLACE DEFINER=")) << text;
  // Just the two guarded forms contain the test. User variables belong to a session, so in other
  // sessions this one is NULL and the trigger still does its work there.
  EXPECT_EQ(2u, Occurrences(text, "IF @larch_data_deployment IS NULL THEN")) << text;
  // The last guard stands before the transaction, so both do. CREATE OR REPLACE TRIGGER commits
  // implicitly and would end a transaction it stood in.
  EXPECT_LT(text.rfind("IF @larch_data_deployment IS NULL THEN"), text.find("START TRANSACTION;"))
      << "the replacements commit: none inside it";
  EXPECT_LT(text.find("COMMIT;"), text.rfind("CREATE OR REPLACE DEFINER=")) << text;
  const std::vector<std::string> errors = Run(target, script);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors) << "\n" << text;
  EXPECT_EQ(keys_before, keys(target));

  TDataCompareProject again;
  MapProject(again, source, target);
  // A trigger that had fired during the script would show here as a label that differs from the
  // source's.
  ExpectNoDataDifferences(Compare(again, server, source, target, &alerts), alerts);
  auto schema_project = test::MySQLScriptProject();
  std::unique_ptr<TSchema> source_schema = test::LoadMySQL(source, *schema_project->Options());
  std::unique_ptr<TSchema> target_schema = test::LoadMySQL(target, *schema_project->Options());
  // Both schemas are loaded into variables beforehand because the loads read the options of
  // schema_project, which is moved away here. The order in which arguments are evaluated is not
  // fixed, so loading them inside this call could find the pointer already empty.
  ExpectNoSchemaDifferences(std::move(schema_project), std::move(source_schema), std::move(target_schema));
}

} // namespace
} // namespace orv
