// Names and bodies that break careless quoting: every object kind named with ], ", ', `, ;, \,
// --, /*, tab, a leading blank, reserved words and non-ASCII letters, with bodies, defaults and
// comments that hold the same and LF and CR. The script of the whole schema into an empty
// database, and of its removal, goes through the mariadb client and leaves no difference; the
// schema against itself has none to script.

#include "mysql_client.h"
#include "mysql_round_trip.h"

#include "script/mysql/mysql_quote.h"

#include "../../core/temp_folder.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

std::string Q(const std::string& Name) { return MySQLQuoteIdent(Name); }

// Names, bodies, literals and comments hold LF and a lone CR: the script keeps each byte for
// byte inside quotes, or the client creates or looks up another object. (A CR LF has a test of
// its own: the client keeps its CR only in binary mode.)
const std::string kSpecials = "]\"'`;\\--/*\t\n\r ";
const std::string kTable = "t" + kSpecials + " \xC3\xB1\xE2\x82\xAC x";
const std::string kOrder = " order";
const std::string kColumn = "c" + kSpecials + " \xC3\xA9";
const std::string kLead = " lead";

std::vector<std::string> HostileSchema() {
  return {
      "CREATE TABLE " + Q(kTable) + " (" + Q("id") + " INT PRIMARY KEY, " + Q(kColumn) +
          " VARCHAR(40) DEFAULT " + MySQLLiteral("d" + kSpecials) + " COMMENT " +
          MySQLLiteral("note " + kSpecials) + ", `select` INT DEFAULT 0, " + Q(kLead) +
          " INT, KEY " + Q("i`x;--/*\\ \t\r y") + " (" + Q(kColumn) + "), CONSTRAINT " +
          Q("ck'\"` ;") + " CHECK (`select` >= 0)) COMMENT " + MySQLLiteral("table " + kSpecials),
      "CREATE TABLE " + Q(kOrder) + " (" + Q("from") + " INT PRIMARY KEY, " + Q("ref") +
          " INT, CONSTRAINT " + Q("fk`'\n\\;") + " FOREIGN KEY (" + Q("ref") + ") REFERENCES " +
          Q(kTable) + " (" + Q("id") + "))",
      "CREATE VIEW " + Q(" v lead") + " AS SELECT " + Q(kColumn) + " AS " + Q("a;b") + " FROM " +
          Q(kTable),
      "CREATE VIEW " + Q("v" + kSpecials + "x") + " AS SELECT 'lit " + MySQLEscapeLiteral(kSpecials) +
          "' AS " + Q("l") + ", " + Q("from") + " FROM " + Q(kOrder),
      "CREATE PROCEDURE " + Q("p'`;\\--/* \t\n\r x") + "()\nBEGIN\n  SELECT 'a\\\\b;--/*' AS " +
          Q("x") + ", \"q\"\"d\" AS " + Q("y") + ";\n  SELECT COUNT(*) FROM " + Q(kTable) +
          ";\nEND",
      "CREATE FUNCTION " + Q("f`;\r\\") + "() RETURNS VARCHAR(20) DETERMINISTIC RETURN 'x\\\\y\\r\\nz'",
      // Raw line breaks inside a body's literal: a lone CR and LF.
      "CREATE FUNCTION " + Q("raw\rbreaks") + "() RETURNS VARCHAR(20) DETERMINISTIC RETURN " +
          "'a\rb\nc'",
      "CREATE TRIGGER " + Q("tr`'\r\\;") + " BEFORE INSERT ON " + Q(kTable) +
          " FOR EACH ROW SET NEW.`select` = LENGTH('a\\\\b')",
  };
}

class MySQLHostileNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = MariaDBTestServer();
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
  }

  /// The script from Source to Target, applied with the client; the differences left.
  void RoundTrip(TMySQLTestDatabase& Source, TMySQLTestDatabase& Target, const std::string& Name,
                 bool BinaryMode = false) {
    SCOPED_TRACE(Name);
    auto project = MySQLScriptProject();
    std::string differences;
    TScriptOutcome outcome = MakeScript(*project, Source, Target, &differences);
    ASSERT_TRUE(outcome.Succeeded) << outcome.Message;
    ASSERT_NE(differences, "");
    const std::filesystem::path file = FFolder / (Name + ".sql");
    WriteFileText(file, outcome.Script);
    const TClientRun run = RunMariaDBClient(*FServer, Target.Name, file, BinaryMode);
    ASSERT_TRUE(run.Ok()) << run.Errors << "\nscript:\n" << outcome.Script;
    auto check = MySQLScriptProject();
    std::string left;
    ASSERT_TRUE(MakeScript(*check, Source, Target, &left).Succeeded);
    EXPECT_EQ(left, "") << "before:\n" << differences << "\nscript:\n" << outcome.Script;
    FLastScript = outcome.Script;
  }

  std::string FLastScript;

  std::optional<TTestServer> FServer;
  TTempFolder FFolder;
};

TEST_F(MySQLHostileNamesTest, EveryObjectIsCreatedAndDroppedAndMatchesItself) {
  TMySQLTestDatabase hostile(*FServer, "_h");
  TMySQLTestDatabase empty(*FServer, "_e");
  TMySQLTestDatabase created(*FServer, "_c");
  hostile.ExecAll(HostileSchema());
  RoundTrip(hostile, created, "create");
  // The trigger that was created assigns the value the source's does: its backslash survived.
  created.Exec("INSERT INTO " + Q(kTable) + " (" + Q("id") + ") VALUES (1)");
  EXPECT_EQ(QueryRows(created, "SELECT `select` FROM " + Q(kTable)),
            std::vector<std::string>{"3"});
  // The function that was created returns its literal's line breaks as they were.
  const std::string call = "SELECT HEX(" + Q("raw\rbreaks") + "())";
  EXPECT_EQ(QueryRows(created, call), QueryRows(hostile, call));
  RoundTrip(empty, created, "drop");

  auto project = MySQLScriptProject();
  std::string differences;
  TScriptOutcome same = MakeScript(*project, hostile, hostile, &differences);
  ASSERT_TRUE(same.Succeeded) << same.Message;
  EXPECT_EQ(differences, "");
}

// A CR LF inside a quoted name or a body's literal reaches the script as it stands (a line
// split there would make it the script's own line end); the client, in binary mode, creates the
// very names and values of the source.
TEST_F(MySQLHostileNamesTest, CrLfInsideQuotesIsKeptByteForByte) {
  const std::string table = "crlf\r\nt", column = "c\r\nx", function = "fn\r\nz";
  TMySQLTestDatabase source(*FServer, "_s");
  TMySQLTestDatabase target(*FServer, "_t");
  source.ExecAll({
      "CREATE TABLE " + Q(table) + " (" + Q(column) + " INT PRIMARY KEY)",
      "CREATE VIEW " + Q("v\r\nw") + " AS SELECT " + Q(column) + " AS " + Q("a\r\nb") + " FROM " +
          Q(table),
      "CREATE FUNCTION " + Q(function) + "() RETURNS VARCHAR(20) DETERMINISTIC RETURN 'a\r\nb'",
  });
  RoundTrip(source, target, "crlf", true);
  for (const std::string& name : {table, column, function, std::string("v\r\nw")})
    EXPECT_NE(FLastScript.find(Q(name)), std::string::npos) << "script:\n" << FLastScript;
  EXPECT_NE(FLastScript.find("'a\r\nb'"), std::string::npos) << FLastScript;
  const std::string call = "SELECT HEX(" + Q(function) + "())";
  EXPECT_EQ(QueryRows(target, call), std::vector<std::string>{"610D0A62"});
}

// Key columns whose names hold a back-quote: a primary key, an index and a foreign key over
// them, and a check on one. The target has the checked column with another type (the check is
// found by the column's quoted name and made again around the change) and a back-quoted column
// the source lacks, with its own index, which goes before the column does.
TEST_F(MySQLHostileNamesTest, KeyColumnsWithBackQuotesAreCreatedChangedAndDropped) {
  const std::string key = "k`ey";
  const std::string ref = "r``ef`";
  const std::string checked = "c`x";
  const std::string extra = "d`rop";
  const auto schema = [&](const std::string& CheckedType, bool Extra) {
    return std::vector<std::string>{
        "CREATE TABLE " + Q("p`arent") + " (" + Q(key) + " INT PRIMARY KEY)",
        "CREATE TABLE " + Q("ch`ild") + " (" + Q("id`") + " INT, " + Q(ref) + " INT, " +
            Q(checked) + " " + CheckedType + ", " +
            (Extra ? Q(extra) + " INT, KEY " + Q("ix`d") + " (" + Q(extra) + "), "
                   : std::string()) +
            "PRIMARY KEY (" + Q("id`") + ", " + Q(ref) + "), KEY " + Q("ix`r") + " (" + Q(ref) +
            ", " + Q(checked) + "), CONSTRAINT " + Q("fk`r") + " FOREIGN KEY (" + Q(ref) +
            ") REFERENCES " + Q("p`arent") + " (" + Q(key) + "), CONSTRAINT " + Q("ck`x") +
            " CHECK (" + Q(checked) + " >= 0))"};
  };
  TMySQLTestDatabase source(*FServer, "_ks");
  TMySQLTestDatabase empty(*FServer, "_ke");
  TMySQLTestDatabase target(*FServer, "_kt");
  source.ExecAll(schema("INT", false));
  RoundTrip(source, empty, "keys_create");
  target.ExecAll(schema("SMALLINT", true));
  RoundTrip(source, target, "keys_change");
}

} // namespace
} // namespace orv::test
