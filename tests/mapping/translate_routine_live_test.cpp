// SQL Server routines and triggers translated into MySQL are accepted by a real MariaDB: each
// routine fixture of the SQL Server to MySQL direction, its owner dbo dropped, is created on a
// scratch database that holds the tables the bodies use.

#include "mapping/map_parser.h"

#include "core/string_list.h"
#include "loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The translation may hold several CREATE TRIGGER statements, separated by blank lines.
std::vector<std::string> Statements(const std::string& Text) {
  std::vector<std::string> out;
  const std::string separator = "\r\n\r\n\r\nCREATE TRIGGER ";
  size_t start = 0;
  for (;;) {
    const size_t at = Text.find(separator, start);
    out.push_back(Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
      return out;
    start = at + 3 * 2; // the next statement begins at its CREATE
  }
}

TEST(TranslateRoutineLiveTest, SqlServerRoutinesCreateOnMariaDB) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase db(server);
  db.ExecAll({"CREATE TABLE t (id INT)", "CREATE TABLE stock (id INT, n INT)",
              "CREATE TABLE log (id INT)", "CREATE TABLE audit (id INT, note VARCHAR(20))",
              "CREATE TABLE orders (id INT, qty INT)"});
  const char* root = std::getenv("ORV_FIXTURES");
  const fs::path folder = fs::path(root ? root : "tests/fixtures") / "sqltext" / "translate" / "ss_my";
  TStringList owners;
  owners.Add("dbo");
  int created = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".sql" || stem.rfind("view_", 0) == 0)
      continue;
    SCOPED_TRACE(entry.path().string());
    TMapParser parser;
    const std::string text = parser.CvtSrcToTgtDef(ReadText(entry.path()),
                                                   TProcessStyle::psSQLServer,
                                                   TProcessStyle::psMySQL, nullptr, &owners);
    for (const std::string& statement : Statements(text)) {
      try {
        db.Exec(statement);
        ++created;
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << statement;
      }
    }
  }
  EXPECT_GE(created, 8);
}

} // namespace
} // namespace orv
