// SQL Server and Oracle routines and triggers translated into MySQL are
// accepted by a real MariaDB: each routine fixture of those directions, its
// owner dbo dropped, is created on a scratch database that holds the tables the
// bodies use, then called or fired.

#include "mapping/map_parser.h"

#include "core/string_list.h"
#include "db/db_query.h"
#include "loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path &Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The translation may hold several CREATE TRIGGER statements, separated by
// blank lines.
std::vector<std::string> Statements(const std::string &Text) {
  std::vector<std::string> out;
  const std::string separator = "\r\n\r\n\r\nCREATE TRIGGER ";
  size_t start = 0;
  for (;;) {
    const size_t at = Text.find(separator, start);
    out.push_back(Text.substr(start, at == std::string::npos ? std::string::npos
                                                             : at - start));
    if (at == std::string::npos)
      return out;
    start = at + 3 * 2; // the next statement begins at its CREATE
  }
}

// The first column of the first row of a query, "(no row)" when it has none.
std::string FirstValue(test::TMySQLTestDatabase &Db, const std::string &Sql) {
  std::unique_ptr<db::TDbQuery> query = Db.Admin().CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  std::string text = query->Eof() ? "(no row)" : query->AsString(0);
  query->Close();
  return text;
}

TEST(TranslateRoutineLiveTest, SqlServerRoutinesCreateOnMariaDB) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase db(server);
  db.ExecAll({"CREATE TABLE t (id INT)", "CREATE TABLE stock (id INT, n INT)",
              "CREATE TABLE log (id INT)",
              "CREATE TABLE audit (id INT, note VARCHAR(20))",
              "CREATE TABLE orders (id INT, qty INT)",
              "CREATE TABLE emp (sal DECIMAL(10,2))"});
  const char *root = std::getenv("ORV_FIXTURES");
  const fs::path base =
      fs::path(root ? root : "tests/fixtures") / "sqltext" / "translate";
  TStringList owners;
  owners.Add("dbo");
  int created = 0;
  for (const auto &[folder, from] :
       {std::pair{"ss_my", TProcessStyle::psSQLServer},
        std::pair{"or_my", TProcessStyle::psOracle}})
    for (const fs::directory_entry &entry :
         fs::directory_iterator(base / folder)) {
      const std::string stem = entry.path().stem().string();
      if (entry.path().extension() != ".sql" || stem.rfind("view_", 0) == 0)
        continue;
      SCOPED_TRACE(entry.path().string());
      TMapParser parser;
      const std::string text =
          parser.CvtSrcToTgtDef(ReadText(entry.path()), from,
                                TProcessStyle::psMySQL, nullptr, &owners);
      for (const std::string &statement : Statements(text)) {
        try {
          db.Exec(statement);
          ++created;
        } catch (const std::exception &e) {
          ADD_FAILURE() << e.what() << "\n" << statement;
        }
      }
    }
  EXPECT_GE(created, 9);

  // What the bodies do: calls answer, and the triggers keep stock, log and
  // audit.
  const auto value = [&](const std::string &Sql) { return FirstValue(db, Sql); };
  EXPECT_EQ(value("SELECT f(2, 'abc')"), "5");
  EXPECT_NE(value("SELECT g()"), "(no row)");
  db.ExecAll({"INSERT INTO stock VALUES (1, 0)",
              "INSERT INTO orders VALUES (1, 5)",
              "UPDATE orders SET qty = 2 WHERE id = 1",
              "DELETE FROM orders WHERE id = 1"});
  EXPECT_EQ(value("SELECT n FROM stock WHERE id = 1"), "7");
  EXPECT_EQ(value("SELECT COUNT(*) FROM log WHERE id = 1"), "2");
  EXPECT_EQ(value("SELECT note FROM audit WHERE id = 1"), "gone");
  db.ExecAll({"INSERT INTO emp VALUES (100)", "CALL raise_all(10)"});
  EXPECT_EQ(value("SELECT sal FROM emp"), "110.00");
}

// SQL Server statements need no terminator: routines written without one (a ";" only inside
// a string and a comment) are created, called and fired on MariaDB, and do what their source
// says, statement by statement.
TEST(TranslateRoutineLiveTest, BodiesWithoutStatementEndsRunOnMariaDB) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase db(server);
  db.ExecAll({"CREATE TABLE log (id INT)", "CREATE TABLE audit (id INT, note VARCHAR(20))",
              "CREATE TABLE orders (id INT, qty INT)", "CREATE TABLE stock (id INT, n INT)",
              "INSERT INTO stock VALUES (1, 0)"});
  const char *sources[] = {
      "CREATE PROCEDURE dbo.fill_log @n int AS\r\n"
      "SET NOCOUNT ON\r\n"
      "DECLARE @i INT = 0 -- counter; from 0\r\n"
      "WHILE @i < @n\r\n"
      "BEGIN\r\n"
      "  SET @i = @i + 1\r\n"
      "  IF @i % 2 = 0\r\n"
      "    INSERT INTO log (id)\r\n"
      "    VALUES (@i)\r\n"
      "  ELSE\r\n"
      "  BEGIN\r\n"
      "    INSERT INTO audit (id, note) VALUES (@i, 'odd;')\r\n"
      "    UPDATE audit SET note = N'odd' WHERE id = @i\r\n"
      "  END\r\n"
      "END\r\n"
      "IF @n > 3 INSERT INTO log (id) VALUES (100) INSERT INTO log (id) VALUES (200)\r\n"
      "IF EXISTS (SELECT 1 FROM log WHERE id = 2) DELETE FROM log WHERE id = 2",
      "CREATE FUNCTION dbo.clamp(@v int) RETURNS int AS\r\n"
      "BEGIN\r\n"
      "  DECLARE @r int\r\n"
      "  SET @r = @v\r\n"
      "  IF @r > 10 SET @r = 10\r\n"
      "  RETURN @r\r\n"
      "END",
      "CREATE TRIGGER trg_orders ON orders AFTER INSERT AS\r\n"
      "INSERT INTO audit (id, note) SELECT i.id, 'order' FROM inserted i\r\n"
      "UPDATE stock SET n = n + 1 WHERE id = 1",
  };
  TStringList owners;
  owners.Add("dbo");
  for (const char *source : sources) {
    SCOPED_TRACE(source);
    TMapParser parser;
    const std::string text = parser.CvtSrcToTgtDef(source, TProcessStyle::psSQLServer,
                                                   TProcessStyle::psMySQL, nullptr, &owners);
    try {
      db.Exec(text);
    } catch (const std::exception &e) {
      ADD_FAILURE() << e.what() << "\n" << text;
    }
  }
  const auto value = [&](const std::string &Sql) { return FirstValue(db, Sql); };
  db.ExecAll({"CALL fill_log(5)", "CALL fill_log(1)", "INSERT INTO orders VALUES (7, 2)"});
  // Even ids went to the log, odd ones to the audit; 100 only when @n > 3, 200 every time.
  EXPECT_EQ(value("SELECT GROUP_CONCAT(id ORDER BY id) FROM log"), "4,100,200,200");
  EXPECT_EQ(value("SELECT GROUP_CONCAT(CONCAT(id, note) ORDER BY id, note) FROM audit"),
            "1odd,1odd,3odd,5odd,7order");
  EXPECT_EQ(value("SELECT CONCAT(clamp(42), ',', clamp(3))"), "10,3");
  EXPECT_EQ(value("SELECT n FROM stock WHERE id = 1"), "1");
}

} // namespace
} // namespace orv
