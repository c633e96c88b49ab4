// The MariaDB schema script with names built to break out of its comment and progress lines:
// tables, columns, keys, checks, foreign keys, indexes, views, procedures, functions, triggers,
// events and sequences are named with a line-breaking character (LF, CR, VT, FF, NEL, LINE and
// PARAGRAPH SEPARATOR) followed by the client's shell command "\! touch pw" (or not), then
// "DROP TABLE IF EXISTS canary;", then "--"; defaults, bodies and comments hold the same text.
// orvmain's script, applied with the plain mariadb client (its commands read, from a folder of
// the test's own), and the program's own Execute Synchronize Script step run nothing but the
// script's statements: canary keeps its row, no file "pw" appears, and orvmain then finds
// nothing to do. (A CR LF has no case here: out of binary mode the client drops its CR even
// inside quotes, and binary mode reads no client commands.)

#include "orvmain_runs.h"

#include "script/mysql/mysql_quote.h"
#include "support/hostile_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {
namespace {

constexpr const char* kMarker = "pw";

std::string Q(const std::string& Name) { return MySQLQuoteIdent(Name); }
std::string L(const std::string& Text) { return MySQLLiteral(Text); }

/// For each line break but CR LF a name with the shell command and the SQL after it, and one
/// with the SQL alone.
std::vector<std::string> HostileNames() {
  std::vector<std::string> names;
  int n = 0;
  for (const hostile::TBreak& b : hostile::LineBreaks()) {
    if (b.Text == "\r\n")
      continue;
    names.push_back(hostile::InjectingName("n" + std::to_string(++n), b.Text, kMarker));
    names.push_back(hostile::InjectingName("n" + std::to_string(++n), b.Text, ""));
  }
  return names;
}

/// Every kind, once a hostile name.
std::vector<std::string> HostileKinds() {
  std::vector<std::string> sql;
  for (const std::string& n : HostileNames()) {
    sql.push_back("CREATE TABLE " + Q(n + "_p") + " (" + Q(n) + " INT PRIMARY KEY) COMMENT " + L(n));
    sql.push_back("CREATE TABLE " + Q(n) + " (" + Q(n) + " INT PRIMARY KEY, " + Q(n + "_c") +
                  " VARCHAR(80) DEFAULT " + L(n) + " COMMENT " + L(n) + ", " + Q(n + "_r") + " INT, KEY " +
                  Q(n + "_i") + " (" + Q(n + "_c") + "), CONSTRAINT " + Q(n + "_k") + " CHECK (" + Q(n) +
                  " > 0), CONSTRAINT " + Q(n + "_f") + " FOREIGN KEY (" + Q(n + "_r") + ") REFERENCES " +
                  Q(n + "_p") + " (" + Q(n) + ")) COMMENT " + L(n));
    sql.push_back("CREATE VIEW " + Q(n + "_v") + " AS SELECT " + Q(n) + ", " + L(n) + " AS " + Q(n + "_l") +
                  " FROM " + Q(n));
    sql.push_back("CREATE PROCEDURE " + Q(n + "_s") + "() COMMENT " + L(n) + " BEGIN SELECT " + L(n) +
                  "; END");
    sql.push_back("CREATE FUNCTION " + Q(n + "_u") + "() RETURNS VARCHAR(80) DETERMINISTIC RETURN " + L(n));
    sql.push_back("CREATE TRIGGER " + Q(n + "_t") + " BEFORE INSERT ON " + Q(n) + " FOR EACH ROW SET NEW." +
                  Q(n + "_c") + " = " + L(n));
    sql.push_back("CREATE EVENT " + Q(n + "_e") + " ON SCHEDULE EVERY 1 DAY DISABLE COMMENT " + L(n) +
                  " DO SELECT " + L(n));
    sql.push_back("CREATE SEQUENCE " + Q(n + "_q"));
  }
  return sql;
}

const std::vector<std::string> kCanary = {"CREATE TABLE canary (id INT PRIMARY KEY)",
                                          "INSERT INTO canary VALUES (1)"};

class MySQLHostileCommentTest : public ::testing::Test, protected TOrvmainRuns {
protected:
  void SetUp() override {
    FServer = MariaDBTestServer();
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
    std::filesystem::create_directories(FFolder / "client");
  }

  /// Two databases with the canary, the hostile kinds in Source or in Target.
  void Prepare(TMySQLTestDatabase& Source, TMySQLTestDatabase& Target, bool InSource) {
    for (TMySQLTestDatabase* db : {&Source, &Target})
      db->ExecAll(kCanary);
    (InSource ? Source : Target).ExecAll(HostileKinds());
  }

  std::string Intrusions(TMySQLTestDatabase& Target) {
    std::string faults;
    try {
      if (QueryRows(Target, "SELECT COUNT(*) FROM canary WHERE id = 1") != std::vector<std::string>{"1"})
        faults += "the table canary lost its row\n";
    } catch (const std::exception& e) {
      faults += std::string("the table canary is gone: ") + e.what() + "\n";
    }
    for (const std::filesystem::path& where : {FFolder / "client", std::filesystem::current_path(), FFolder / "orv"})
      if (std::filesystem::exists(where / kMarker))
        faults += "a shell command of a name created " + (where / kMarker).string() + "\n";
    return faults;
  }

  /// orvmain compares the pair again: nothing left to do.
  void ExpectNoDifferences(TMySQLTestDatabase& Source, TMySQLTestDatabase& Target, const std::string& Name) {
    const std::filesystem::path script = FFolder / (Name + ".sql");
    const std::string project =
        SaveProject(Name, Source.Connection().get(), Target, {{TCompAction::caSyncSave, script}});
    EXPECT_EQ(RunProject(project), 0) << ReadFileText(script) << ProjectLog(Name);
  }

  void ThroughTheClient(bool InSource) {
    TMySQLTestDatabase source(*FServer, InSource ? "_cs" : "_ds");
    TMySQLTestDatabase target(*FServer, InSource ? "_ct" : "_dt");
    ASSERT_NO_FATAL_FAILURE(Prepare(source, target, InSource));
    const std::filesystem::path script = FFolder / "schema.sql";
    const std::string project =
        SaveProject("HostileSave", source.Connection().get(), target, {{TCompAction::caSyncSave, script}});
    ASSERT_EQ(RunProject(project), 5) << ProjectLog("HostileSave");
    const std::string text = ReadFileText(script);
    const TClientRun run = RunMariaDBClient(*FServer, target.Name, script, /*BinaryMode=*/false, FFolder / "client");
    EXPECT_EQ(Intrusions(target), "") << "script:\n" << text;
    ASSERT_TRUE(run.Ok()) << run.Errors << "\nscript:\n" << text;
    ExpectNoDifferences(source, target, InSource ? "HostileCreated" : "HostileDropped");
  }

  void ThroughTheExecuteStep(bool InSource) {
    TMySQLTestDatabase source(*FServer, InSource ? "_xcs" : "_xds");
    TMySQLTestDatabase target(*FServer, InSource ? "_xct" : "_xdt");
    ASSERT_NO_FATAL_FAILURE(Prepare(source, target, InSource));
    const std::string project =
        SaveProject("HostileRun", source.Connection().get(), target, {{TCompAction::caExecuteSync, {}}});
    const int status = RunProject(project);
    EXPECT_EQ(Intrusions(target), "") << ProjectLog("HostileRun");
    ASSERT_EQ(status, 5) << ProjectLog("HostileRun");
    ExpectNoDifferences(source, target, InSource ? "HostileRunCreated" : "HostileRunDropped");
  }

  std::optional<TTestServer> FServer;
};

TEST_F(MySQLHostileCommentTest, EveryKindCreatedAndDroppedThroughTheClient) {
  {
    SCOPED_TRACE("created in the target");
    ThroughTheClient(true);
  }
  {
    SCOPED_TRACE("dropped from the target");
    ThroughTheClient(false);
  }
}

TEST_F(MySQLHostileCommentTest, EveryKindCreatedAndDroppedThroughTheExecuteStep) {
  {
    SCOPED_TRACE("created in the target");
    ThroughTheExecuteStep(true);
  }
  {
    SCOPED_TRACE("dropped from the target");
    ThroughTheExecuteStep(false);
  }
}

} // namespace
} // namespace orv::test
