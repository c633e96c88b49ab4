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
  const auto value = [&](const std::string &Sql) {
    std::unique_ptr<db::TDbQuery> query = db.Admin().CreateQuery();
    query->SetSQL(Sql);
    query->Open();
    std::string text = query->Eof() ? "(no row)" : query->AsString(0);
    query->Close();
    return text;
  };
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

} // namespace
} // namespace orv
