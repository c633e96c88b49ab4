// The round trip on real schemas that Debian packages ship: each schema is loaded twice with
// the `mariadb` client, one copy is edited the way migrations do (a seeded generator, below),
// and for each direction orvmain compares the pair and saves the script through its On
// Completion step, from the live source and again from a snapshot of it that the same run
// saved. Each script goes through the `mariadb` client, DELIMITER lines and all; the target is
// loaded again and compared again: no difference may be left.

#include "mysql_client.h"
#include "mysql_round_trip.h"
#include "orvmain_runs.h"

#include "core/log_file.h"
#include "model/on_completion.h"
#include "loader/snapshot_load.h"
#include "model/snapshot_connection.h"
#include "script/mysql/mysql_quote.h"

#include "../../core/temp_folder.h"
#include "support/corpus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

struct TMySQLCorpusSchema {
  const char* Name;
  const char* Package;
  /// A file, or a folder whose files ending in Suffix are all loaded (First before the rest).
  const char* Path;
  const char* Suffix = nullptr;
  const char* First = nullptr;
  /// Files of the folder left out: modules that define another module's tables again (a
  /// server installs one of the two).
  std::vector<std::string> Except = {};
};

const TMySQLCorpusSchema kMySQLSchemas[] = {
    {"freeradius", "freeradius-config", "etc/freeradius/3.0/mods-config/sql/main/mysql/schema.sql"},
    {"ejabberd", "ejabberd", "usr/share/ejabberd/sql/mysql.sql"},
    {"kamailio", "kamailio-mysql-modules", "usr/share/kamailio/mysql", "-create.sql",
     "standard-create.sql",
     {"ims_dialog-create.sql", "ims_usrloc_pcscf-create.sql", "ims_usrloc_scscf-create.sql"}},
    {"rt4", "request-tracker4", "usr/share/request-tracker4/etc/schema.mysql"},
    {"zabbix", "zabbix-server-mysql", "usr/share/zabbix-server-mysql/schema.sql.gz"},
};

/// The schema's files in load order; empty when the corpus was not fetched.
std::vector<fs::path> SchemaFiles(const TMySQLCorpusSchema& Schema) {
  if (!Schema.Suffix) {
    auto file = CorpusFile(Schema.Package, Schema.Path);
    return file ? std::vector<fs::path>{*file} : std::vector<fs::path>{};
  }
  const char* dir = std::getenv("ORV_CORPUS_DIR");
  if (!dir || !*dir)
    return {};
  const fs::path folder = fs::path(dir) / Schema.Package / Schema.Path;
  std::error_code error;
  if (!fs::is_directory(folder, error))
    return {};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(Schema.Except.begin(), Schema.Except.end(), name) != Schema.Except.end())
      continue;
    if (name.size() > std::strlen(Schema.Suffix) &&
        name.compare(name.size() - std::strlen(Schema.Suffix), std::string::npos, Schema.Suffix) == 0)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [&](const fs::path& A, const fs::path& B) {
    const bool a_first = Schema.First && A.filename() == Schema.First;
    const bool b_first = Schema.First && B.filename() == Schema.First;
    return a_first != b_first ? a_first : A < B;
  });
  return files;
}

std::string Lit(const std::string& Text) { return MySQLLiteral(Text); }
std::string Id(const std::string& Name) { return MySQLQuoteIdent(Name); }

std::vector<std::string> Fields(const std::string& Row) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = Row.find('|', from);
    fields.push_back(Row.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos)
      return fields;
    from = bar + 1;
  }
}

/// The migration generator. The same seed on the same schema gives the same edits: every
/// choice is a draw of std::mt19937 (whose sequence the standard fixes) over lists sorted by
/// name, and an edit the server refuses (a column a foreign key needs, a key a foreign key
/// uses) is skipped without drawing again, so that the copies built for one pair agree.
///
/// Shared() makes, on both copies, the programmable objects that the edits change and drop
/// (the corpus schemas hold none). Edit() then draws Count table edits from these kinds:
/// column added (nullable, and NOT NULL with a default), dropped, retyped (wider), default
/// changed, nullability changed, column comment; index added, dropped, made unique; primary
/// key dropped (its addition is the other direction), foreign key added (with its column) and
/// dropped, CHECK constraint added; table added, dropped, comment and row format changed. And
/// then, once each: a view changed, dropped and added; a procedure, a function and a trigger
/// likewise; a grant to a role; a MariaDB sequence and an event, which the comparison does not
/// cover and everything else must converge around.
class TMigration {
public:
  TMigration(TMySQLTestDatabase& Db, uint32_t Seed, std::string Role)
      : FDb(Db), FRandom(Seed), FRole(std::move(Role)) {}

  void Shared() {
    const std::vector<std::string> tables = Tables();
    ASSERT_FALSE(tables.empty());
    FFirst = tables[0];
    FSecond = tables[tables.size() > 1 ? 1 : 0];
    const std::string col = Fields(Columns(FFirst)[0])[0];
    Run({"CREATE VIEW orv_v_list AS SELECT " + Id(col) + " FROM " + Id(FFirst),
         "CREATE VIEW orv_v_count AS SELECT COUNT(*) AS n FROM " + Id(FSecond),
         "CREATE PROCEDURE orv_p_touch(IN x INT)\nBEGIN\n  SELECT x;\n  SELECT COUNT(*) FROM " +
             Id(FFirst) + ";\nEND",
         "CREATE PROCEDURE orv_p_old() SELECT 1",
         "CREATE FUNCTION orv_f_twice(a INT) RETURNS INT DETERMINISTIC\nBEGIN\n  RETURN a * 2;\nEND",
         "CREATE TRIGGER orv_tr_ins BEFORE INSERT ON " + Id(FFirst) +
             " FOR EACH ROW SET @orv_last = 'it''s'",
         "CREATE TRIGGER orv_tr_del AFTER DELETE ON " + Id(FSecond) +
             " FOR EACH ROW SET @orv_deleted = 1"});
  }

  void Edit(int Count) {
    for (int i = 0; i < Count; ++i)
      EditTable(i);
    const std::string col = Fields(Columns(FFirst)[0])[0];
    Run({"CREATE OR REPLACE VIEW orv_v_list AS SELECT " + Id(col) + " FROM " + Id(FFirst) +
             " WHERE " + Id(col) + " IS NOT NULL",
         "DROP VIEW orv_v_count",
         "CREATE VIEW orv_v_new AS SELECT COUNT(*) AS n FROM " + Id(FFirst),
         "DROP PROCEDURE orv_p_touch",
         "CREATE PROCEDURE orv_p_touch(IN x INT)\nBEGIN\n  SELECT x + 1;\nEND",
         "DROP PROCEDURE orv_p_old",
         "CREATE PROCEDURE orv_p_new(OUT n INT) SELECT COUNT(*) INTO n FROM " + Id(FSecond),
         "DROP FUNCTION orv_f_twice",
         "CREATE FUNCTION orv_f_twice(a INT) RETURNS INT DETERMINISTIC RETURN a + a",
         "CREATE FUNCTION orv_f_new() RETURNS VARCHAR(10) DETERMINISTIC RETURN 'x;y'",
         "DROP TRIGGER orv_tr_ins",
         "CREATE TRIGGER orv_tr_ins BEFORE INSERT ON " + Id(FFirst) +
             " FOR EACH ROW SET @orv_last = 'changed'",
         "DROP TRIGGER orv_tr_del",
         "CREATE TRIGGER orv_tr_upd AFTER UPDATE ON " + Id(FSecond) +
             " FOR EACH ROW\nBEGIN\n  SET @orv_a = 1;\n  SET @orv_b = 2;\nEND",
         "GRANT SELECT ON " + Id(FDb.Name) + "." + Id(FFirst) + " TO " + Id(FRole),
         "CREATE SEQUENCE orv_seq START WITH 10",
         "CREATE EVENT orv_ev ON SCHEDULE EVERY 1 DAY DO SET @orv_e = 1"});
  }

private:
  void Run(const std::vector<std::string>& Statements) {
    for (const std::string& statement : Statements)
      FDb.Exec(statement);
  }
  /// An edit the server may refuse for a reason of the schema: skipped.
  void Try(const std::string& Statement) {
    try {
      FDb.Exec(Statement);
    } catch (const std::exception&) {
    }
  }
  uint32_t Draw(std::size_t Count) { return static_cast<uint32_t>(FRandom() % Count); }
  template <class T> const T& Pick(const std::vector<T>& Items) { return Items[Draw(Items.size())]; }

  std::vector<std::string> Tables() {
    return QueryRows(FDb, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                          "DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME");
  }
  /// name|data type|column type|nullable|default|key|extra|charset|collation|comment
  std::vector<std::string> Columns(const std::string& Table) {
    return QueryRows(FDb,
                     "SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, "
                     "COLUMN_KEY, EXTRA, CHARACTER_SET_NAME, COLLATION_NAME, COLUMN_COMMENT FROM "
                     "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " +
                         Lit(Table) + " ORDER BY ORDINAL_POSITION");
  }
  /// The column's definition as it stands, with its type and nullability replaced.
  static std::string ColumnDef(const std::vector<std::string>& C, const std::string& Type,
                               bool Nullable, const std::string& Comment) {
    std::string def = Id(C[0]) + " " + Type;
    if (C[7] != "<null>")
      def += " CHARACTER SET " + C[7] + " COLLATE " + C[8];
    def += Nullable ? " NULL" : " NOT NULL";
    if (C[4] != "<null>" && !(C[4] == "NULL" && !Nullable))
      def += " DEFAULT " + C[4];
    if (!Comment.empty())
      def += " COMMENT " + Lit(Comment);
    return def;
  }
  static bool Integer(const std::string& DataType) {
    return DataType == "int" || DataType == "bigint" || DataType == "smallint" ||
           DataType == "tinyint" || DataType == "mediumint";
  }
  static bool Keyable(const std::vector<std::string>& C) {
    if (Integer(C[1]) || C[1] == "date" || C[1] == "datetime")
      return true;
    return (C[1] == "varchar" || C[1] == "char") && C[2].size() < 13 &&
           std::stoi(C[2].substr(C[2].find('(') + 1)) <= 190;
  }
  /// The columns of the table that an edit may change: not the auto-increment column.
  std::vector<std::vector<std::string>> Plain(const std::string& Table) {
    std::vector<std::vector<std::string>> plain;
    for (const std::string& row : Columns(Table)) {
      std::vector<std::string> c = Fields(row);
      if (c[6].find("auto_increment") == std::string::npos)
        plain.push_back(std::move(c));
    }
    return plain;
  }
  bool Protected(const std::string& Table) const { return Table == FFirst || Table == FSecond; }

  void EditTable(int N) {
    const std::vector<std::string> tables = Tables();
    const std::string table = Pick(tables);
    const std::string t = Id(table);
    const std::string n = std::to_string(N);
    const auto plain = Plain(table);
    switch (Draw(18)) {
    case 0:
      Try("ALTER TABLE " + t + " ADD COLUMN orv_add_" + n + " INT NULL");
      break;
    case 1:
      Try("ALTER TABLE " + t + " ADD COLUMN orv_flag_" + n + " VARCHAR(12) NOT NULL DEFAULT 'new'");
      break;
    case 2:
      if (!Protected(table) && plain.size() > 1)
        Try("ALTER TABLE " + t + " DROP COLUMN " + Id(Pick(plain)[0]));
      break;
    case 3:
      if (!plain.empty()) {
        const auto& c = Pick(plain);
        std::string type;
        if (c[1] == "varchar")
          type = "varchar(" + std::to_string(std::stoi(c[2].substr(8)) + 16) + ")";
        else if (c[1] == "int" || c[1] == "smallint" || c[1] == "tinyint")
          type = "bigint" + std::string(c[2].find("unsigned") != std::string::npos ? " unsigned" : "");
        if (!type.empty())
          Try("ALTER TABLE " + t + " MODIFY " + ColumnDef(c, type, c[3] == "YES", c[9]));
      }
      break;
    case 4:
      if (!plain.empty()) {
        const auto& c = Pick(plain);
        if (Integer(c[1]))
          Try("ALTER TABLE " + t + " ALTER COLUMN " + Id(c[0]) + " SET DEFAULT 7");
        else if (c[1] == "varchar" || c[1] == "char")
          Try("ALTER TABLE " + t + " ALTER COLUMN " + Id(c[0]) + " SET DEFAULT 'orv'");
      }
      break;
    case 5:
      if (!plain.empty()) {
        const auto& c = Pick(plain);
        if (c[5] != "PRI")
          Try("ALTER TABLE " + t + " MODIFY " + ColumnDef(c, c[2], c[3] != "YES", c[9]));
      }
      break;
    case 6:
      if (!plain.empty()) {
        const auto& c = Pick(plain);
        Try("ALTER TABLE " + t + " MODIFY " + ColumnDef(c, c[2], c[3] == "YES", "orv note " + n));
      }
      break;
    case 7: {
      std::vector<std::vector<std::string>> keyable;
      for (const auto& c : plain)
        if (Keyable(c))
          keyable.push_back(c);
      if (!keyable.empty())
        Try("CREATE INDEX orv_ix_" + n + " ON " + t + " (" + Id(Pick(keyable)[0]) + ")");
      break;
    }
    case 8: {
      const auto indexes = Indexes(table, "INDEX_NAME <> 'PRIMARY'");
      if (!indexes.empty())
        Try("ALTER TABLE " + t + " DROP INDEX " + Id(Fields(Pick(indexes))[0]));
      break;
    }
    case 9: {
      const auto indexes = Indexes(table, "INDEX_NAME <> 'PRIMARY' AND NON_UNIQUE = 1 AND "
                                          "INDEX_TYPE = 'BTREE'");
      if (!indexes.empty()) {
        const auto index = Fields(Pick(indexes));
        Try("ALTER TABLE " + t + " DROP INDEX " + Id(index[0]) + ", ADD UNIQUE INDEX " +
            Id(index[0]) + " (" + index[1] + ")");
      }
      break;
    }
    case 10:
      Try("ALTER TABLE " + t + " DROP PRIMARY KEY");
      break;
    case 11: {
      const std::string parent = Pick(tables);
      const auto key = QueryRows(
          FDb, "SELECT c.COLUMN_NAME, c.COLUMN_TYPE FROM information_schema.COLUMNS c WHERE "
               "c.TABLE_SCHEMA = DATABASE() AND c.TABLE_NAME = " + Lit(parent) +
               " AND c.COLUMN_KEY = 'PRI' AND (SELECT COUNT(*) FROM information_schema.STATISTICS s "
               "WHERE s.TABLE_SCHEMA = DATABASE() AND s.TABLE_NAME = c.TABLE_NAME AND "
               "s.INDEX_NAME = 'PRIMARY') = 1");
      if (!key.empty()) {
        const auto k = Fields(key[0]);
        Try("ALTER TABLE " + t + " ADD COLUMN orv_ref_" + n + " " + k[1] + " NULL, ADD CONSTRAINT "
            "orv_fk_" + n + " FOREIGN KEY (orv_ref_" + n + ") REFERENCES " + Id(parent) + " (" +
            Id(k[0]) + ")");
      }
      break;
    }
    case 12: {
      const auto keys = QueryRows(FDb, "SELECT CONSTRAINT_NAME FROM "
                                       "information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                                       "CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = " +
                                           Lit(table) + " ORDER BY CONSTRAINT_NAME");
      if (!keys.empty())
        Try("ALTER TABLE " + t + " DROP FOREIGN KEY " + Id(Pick(keys)));
      break;
    }
    case 13:
      for (const auto& c : plain)
        if (Integer(c[1])) {
          Try("ALTER TABLE " + t + " ADD CONSTRAINT orv_ck_" + n + " CHECK (" + Id(c[0]) + " >= 0)");
          break;
        }
      break;
    case 14:
      Try("CREATE TABLE orv_new_" + n + " (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name "
          "VARCHAR(40) NOT NULL DEFAULT '', note TEXT, created DATETIME NULL, KEY orv_new_" + n +
          "_name (name)) ENGINE=InnoDB COMMENT='added by a migration'");
      break;
    case 15:
      if (!Protected(table))
        Try("DROP TABLE " + t);
      break;
    case 16:
      Try("ALTER TABLE " + t + " COMMENT = " + Lit("orv note " + n));
      break;
    case 17:
      Try("ALTER TABLE " + t + " ROW_FORMAT = " + (N % 2 ? "COMPACT" : "REDUNDANT"));
      break;
    }
  }
  /// name|column list with prefixes, one row per index.
  std::vector<std::string> Indexes(const std::string& Table, const std::string& Where) {
    return QueryRows(FDb, "SELECT INDEX_NAME, GROUP_CONCAT(CONCAT('`', REPLACE(COLUMN_NAME, '`', "
                          "'``'), '`', IF(SUB_PART IS NULL, '', CONCAT('(', SUB_PART, ')'))) ORDER BY "
                          "SEQ_IN_INDEX) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                          "DATABASE() AND TABLE_NAME = " + Lit(Table) + " AND " + Where +
                              " GROUP BY INDEX_NAME ORDER BY INDEX_NAME");
  }

  TMySQLTestDatabase& FDb;
  std::mt19937 FRandom;
  std::string FRole;
  std::string FFirst, FSecond;
};

constexpr uint32_t kSeed = 20260102;
constexpr int kEdits = 24;

struct TCorpusCase {
  const TMySQLCorpusSchema* Schema;
  bool Forward; // the edited copy is the target
  /// The project preserves the column order: every table whose columns moved is rebuilt,
  /// with its table options (row format, comment, engine) carried over.
  bool PreserveOrder = false;
};

void PrintTo(const TCorpusCase& Case, std::ostream* Out) {
  *Out << Case.Schema->Name << (Case.Forward ? " forward" : " back")
       << (Case.PreserveOrder ? " preserving the column order" : "");
}

class MySQLCorpusRoundTripTest : public ::testing::TestWithParam<TCorpusCase>,
                                 protected TOrvmainRuns {
protected:
  void SetUp() override {
    FServer = MariaDBTestServer();
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    FFiles = SchemaFiles(*GetParam().Schema);
    if (FFiles.empty())
      GTEST_SKIP() << "corpus package " << GetParam().Schema->Package
                   << " not found: run through scripts/test, which fetches it (scripts/corpus)";
    InstallMySQLTestServices();
    FRole = "orv_role_" + std::to_string(::getpid()) + "_" + GetParam().Schema->Name +
            (GetParam().Forward ? "_f" : "_b") + (GetParam().PreserveOrder ? "_p" : "");
    if (GetParam().PreserveOrder)
      FOptions = [](TOptions& Options) { Options.GetTableOptions()->PreserveColumnOrder = true; };
  }

  /// Loads the schema with the client, then the shared objects, and the edits when Edited.
  void Build(TMySQLTestDatabase& Db, bool Edited) {
    for (const fs::path& file : FFiles) {
      fs::path plain = file;
      if (file.extension() == ".gz") {
        plain = FFolder / (file.stem().string());
        WriteFileText(plain, ReadCorpusFile(file));
      }
      const TClientRun run = RunMariaDBClient(*FServer, Db.Name, plain);
      ASSERT_TRUE(run.Ok()) << file << ": " << run.Errors;
    }
    Db.Exec("CREATE ROLE IF NOT EXISTS " + Id(FRole));
    Db.AtEnd("DROP ROLE IF EXISTS " + Id(FRole));
    TMigration migration(Db, kSeed, FRole);
    ASSERT_NO_FATAL_FAILURE(migration.Shared());
    if (Edited) {
      ASSERT_NO_FATAL_FAILURE(migration.Edit(kEdits));
    }
  }

  /// The differences left between the source and the target, as text.
  std::string Left(TMySQLTestDatabase& Source, TMySQLTestDatabase& Target) {
    auto project = MySQLScriptProject();
    if (FOptions)
      FOptions(*project->Options());
    std::string left;
    TScriptOutcome outcome = MakeScript(*project, Source, Target, &left);
    EXPECT_TRUE(outcome.Succeeded) << outcome.Message;
    return left;
  }

  std::optional<TTestServer> FServer;
  std::vector<fs::path> FFiles;
  std::string FRole;
};

/// The script with the target database's name taken out: the two runs have targets of their
/// own, and the header names the time of the run.
std::string Body(std::string Script, const std::string& Target) {
  for (std::size_t at; (at = Script.find(Target)) != std::string::npos;)
    Script.replace(at, Target.size(), "<target>");
  const std::size_t generated = Script.find("-- Generated by");
  if (generated != std::string::npos)
    Script.erase(generated, Script.find('\n', generated) - generated);
  return Script;
}

TEST_P(MySQLCorpusRoundTripTest, Converges) {
  const bool forward = GetParam().Forward;
  TMySQLTestDatabase source(*FServer, "_s");
  TMySQLTestDatabase live_target(*FServer, "_l");
  TMySQLTestDatabase snap_target(*FServer, "_n");
  ASSERT_NO_FATAL_FAILURE(Build(source, !forward));
  ASSERT_NO_FATAL_FAILURE(Build(live_target, forward));
  ASSERT_NO_FATAL_FAILURE(Build(snap_target, forward));

  const fs::path snapshot = FFolder / "source-snapshot.xml";
  const fs::path live_script = FFolder / "live.sql";
  const fs::path snap_script = FFolder / "snapshot.sql";
  // Differences were found, whether or not On Completion steps ran: 5.
  EXPECT_EQ(RunProject(SaveProject("CorpusLive", source.Connection().get(), live_target,
                                   {{TCompAction::caSaveSrcSnap, snapshot}, {TCompAction::caSyncSave, live_script}})),
            5);
  ASSERT_TRUE(fs::exists(snapshot)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  ASSERT_TRUE(fs::exists(live_script)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  TSnapshotConnection from_snapshot;
  from_snapshot.Filename = snapshot.string();
  EXPECT_EQ(RunProject(SaveProject("CorpusSnapshot", &from_snapshot, snap_target,
                                   {{TCompAction::caSyncSave, snap_script}})),
            5);
  ASSERT_TRUE(fs::exists(snap_script)) << ReadFileText(FFolder / "orv" / "stderr.txt");

  const std::string live_text = ReadFileText(live_script);
  const std::string snap_text = ReadFileText(snap_script);
  EXPECT_EQ(Body(live_text, live_target.Name), Body(snap_text, snap_target.Name)) << "a snapshot source scripts other text";

  // The client takes a delimiter line only as the word, a blank and the delimiter.
  for (const std::string* text : {&live_text, &snap_text}) {
    std::size_t at = 0;
    while ((at = text->find("DELIMITER", at)) != std::string::npos) {
      const std::size_t end = text->find_first_of("\r\n", at);
      const std::string line = text->substr(at, end - at);
      if (at == 0 || (*text)[at - 1] == '\n') {
        EXPECT_TRUE(line == "DELIMITER $$" || line == "DELIMITER ;") << "delimiter line: " << line;
      }
      at = end;
    }
  }

  const std::pair<TMySQLTestDatabase*, fs::path> runs[] = {{&live_target, live_script},
                                                           {&snap_target, snap_script}};
  for (const auto& [target, script] : runs) {
    SCOPED_TRACE(script.filename().string());
    const TClientRun applied = RunMariaDBClient(*FServer, target->Name, script);
    ASSERT_TRUE(applied.Ok()) << applied.Errors << "\nscript:\n" << ReadFileText(script);
    EXPECT_EQ(Left(source, *target), "") << "script:\n" << ReadFileText(script);
  }
}

std::vector<TCorpusCase> AllCases() {
  std::vector<TCorpusCase> cases;
  for (const TMySQLCorpusSchema& schema : kMySQLSchemas)
    for (bool forward : {true, false})
      cases.push_back({&schema, forward});
  // Rebuilds of every moved column's table: two schemas, both ways.
  for (const TMySQLCorpusSchema* schema : {&kMySQLSchemas[0], &kMySQLSchemas[3]})
    for (bool forward : {true, false})
      cases.push_back({schema, forward, true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Corpus, MySQLCorpusRoundTripTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TCorpusCase>& Info) {
                           return std::string(Info.param.Schema->Name) +
                                  (Info.param.Forward ? "Forward" : "Back") +
                                  (Info.param.PreserveOrder ? "PreservingColumnOrder" : "");
                         });

// The shipped example as a new user meets it: a database built from the example's target
// snapshot (by the program's own script of it into an empty database), the example project's
// script (the one `scripts/run` writes) applied with the client, and the database then holds
// the example's source: orvmain finds no difference.
class MySQLExampleScriptTest : public ::testing::Test, protected TOrvmainRuns {};

TEST_F(MySQLExampleScriptTest, TheExampleScriptConvergesOnADatabaseOfItsTarget) {
  ORV_REQUIRE_MARIADB(server);
  InstallMySQLTestServices();
  TMySQLTestDatabase db(server, "_x");
  const fs::path build = FFolder / "build.sql";
  TSnapshotConnection target_snapshot;
  target_snapshot.Filename = fs::absolute("examples/target.xml").string();
  RunProject(SaveProject("BuildExampleTarget", &target_snapshot, db,
                         {{TCompAction::caSyncSave, build}}));
  ASSERT_TRUE(fs::exists(build)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  TClientRun built = RunMariaDBClient(server, db.Name, build);
  ASSERT_TRUE(built.Ok()) << built.Errors << "\n" << ReadFileText(build);
  EXPECT_EQ(RunProject(SaveExampleCheck("CheckExampleTarget", target_snapshot.Filename, db)), 0)
      << "the database does not hold the example's target\n"
      << SnapshotDifferences(target_snapshot.Filename, db);

  // The example project itself, with its script written into the test's folder.
  std::string example = ReadFileText("examples/Example.xlp");
  const fs::path script = FFolder / "example-sync.sql";
  for (const auto& [from, to] :
       std::vector<std::pair<std::string, std::string>>{
           {"<ItemName>out/example-sync.sql</ItemName>", "<ItemName>" + script.string() + "</ItemName>"},
           {"<ItemName>out/example-report.html</ItemName>",
            "<ItemName>" + (FFolder / "example-report.html").string() + "</ItemName>"},
           {"<Filename>examples/", "<Filename>" + fs::absolute("examples").string() + "/"}}) {
    for (std::size_t at = example.find(from); at != std::string::npos; at = example.find(from, at + to.size()))
      example.replace(at, from.size(), to);
  }
  WriteFileText(FFolder / "Example.xlp", example);
  RunProject((FFolder / "Example.xlp").string());
  ASSERT_TRUE(fs::exists(script)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  // The example's target database is called shop; here it is the test's own.
  std::string text = ReadFileText(script);
  const std::string use = "USE `shop`;";
  ASSERT_NE(text.find(use), std::string::npos) << text;
  text.replace(text.find(use), use.size(), "USE " + MySQLQuoteIdent(db.Name) + ";");
  WriteFileText(script, text);
  const TClientRun applied = RunMariaDBClient(server, db.Name, script);
  ASSERT_TRUE(applied.Ok()) << applied.Errors << "\n" << text;

  TSnapshotConnection source_snapshot;
  source_snapshot.Filename = fs::absolute("examples/source.xml").string();
  EXPECT_EQ(RunProject(SaveExampleCheck("CheckExampleSource", source_snapshot.Filename, db)), 0)
      << "differences left after the example's script:\n"
      << SnapshotDifferences(source_snapshot.Filename, db) << "\nscript:\n" << text;
}

// A snapshot whose view has lost its definition: the unattended run writes the rest of the
// script, names the view where its statement would stand, and does not end as a clean run.
class MySQLIncompleteScriptTest : public ::testing::Test, protected TOrvmainRuns {};

TEST_F(MySQLIncompleteScriptTest, AViewWithoutADefinitionIsNamedAndTheRestIsWritten) {
  ORV_REQUIRE_MARIADB(server);
  InstallMySQLTestServices();
  TMySQLTestDatabase db(server, "_i");
  std::string snapshot = ReadFileText("examples/source.xml");
  for (const std::string element : {"Definition", "OriginalDefinition"}) {
    const std::string open = "<" + element + ">", close = "</" + element + ">";
    const std::size_t from = snapshot.find(open);
    ASSERT_NE(from, std::string::npos) << element;
    const std::size_t to = snapshot.find(close, from);
    snapshot.erase(from + open.size(), to - from - open.size());
  }
  const fs::path source = FFolder / "no-view-body.xml";
  WriteFileText(source, snapshot);
  TSnapshotConnection from_snapshot;
  from_snapshot.Filename = source.string();
  const fs::path script = FFolder / "incomplete.sql";
  const int status = RunOrvmain(
      FFolder / "orv",
      {"/Q:2", SaveProject("Incomplete", &from_snapshot, db, {{TCompAction::caSyncSave, script}})});
  EXPECT_NE(status, 0) << ReadFileText(FFolder / "orv" / "stderr.txt");
  ASSERT_TRUE(fs::exists(script)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  const std::string text = ReadFileText(script);
  EXPECT_NE(text.find("CREATE TABLE `orders`"), std::string::npos) << text;
  EXPECT_NE(text.find("-- ** ERROR ** View big_orders has no definition"), std::string::npos) << text;
  EXPECT_EQ(text.find("CREATE VIEW `big_orders`"), std::string::npos) << text;

  // The console and the log name the view and say that the script is incomplete; the run
  // still ends as one that found differences.
  EXPECT_EQ(status, 5);
  const std::string console = ReadFileText(FFolder / "orv" / "stderr.txt");
  const std::string left_out = "Project \"Incomplete\": script alert: View big_orders has no definition: it "
                               "is left out and the script is incomplete";
  const std::string incomplete = "Project \"Incomplete\": the sync script is incomplete (1 critical alert)";
  for (const std::string& line : {left_out, incomplete}) {
    EXPECT_NE(console.find(line), std::string::npos) << console;
    EXPECT_NE(ProjectLog("Incomplete").find(line), std::string::npos) << ProjectLog("Incomplete");
  }

  // Deployed by the command line itself (/R): the script runs without an error, the console
  // and the log say what it left out, and the view still missing keeps the run from 0.
  const std::string deployed = SaveProject("IncompleteDeployed", &from_snapshot, db, {});
  EXPECT_EQ(RunOrvmain(FFolder / "orv", {"/Q:2", "/R", deployed}), 5)
      << ReadFileText(FFolder / "orv" / "stderr.txt");
  const std::string deploy_console = ReadFileText(FFolder / "orv" / "stderr.txt");
  const std::string deploy_log = ProjectLog("IncompleteDeployed");
  EXPECT_NE(deploy_log.find("Deployment script completed with 0 error(s)"), std::string::npos) << deploy_log;
  for (std::string line : {left_out, incomplete}) {
    line.replace(line.find("Incomplete"), std::string("Incomplete").size(), "IncompleteDeployed");
    EXPECT_NE(deploy_console.find(line), std::string::npos) << deploy_console;
    EXPECT_NE(deploy_log.find(line), std::string::npos) << deploy_log;
  }
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                          "TABLE_NAME = 'orders'"),
            std::vector<std::string>{"1"})
      << "the rest of the script ran";
}

} // namespace
} // namespace orv::test
