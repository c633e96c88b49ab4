// Against the test MariaDB: every view translated into MySQL from SQL Server and from Oracle
// (the golden texts of the fixture folders) is created in a scratch database.

#include "../loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TranslateMariaDBTest, EveryTranslatedViewIsCreated) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  database.ExecAll({"CREATE TABLE items (id int PRIMARY KEY, name varchar(50), qty int)",
                    "CREATE TABLE people (first_name varchar(30), last_name varchar(30))",
                    "INSERT INTO items VALUES (1, 'a', 3), (2, NULL, 7), (3, 'c', 9)"});
  const char* root = std::getenv("ORV_FIXTURES");
  const fs::path base = fs::path(root ? root : "tests/fixtures") / "sqltext" / "translate";
  int created = 0;
  for (const char* folder : {"ss_my", "or_my"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(base / folder)) {
      if (entry.path().extension() != ".expected")
        continue;
      const std::string text = ReadText(entry.path());
      if (text.find("VIEW") == std::string::npos)
        continue;
      SCOPED_TRACE(entry.path().string());
      EXPECT_NO_THROW(database.Exec(text)) << text;
      ++created;
    }
  }
  EXPECT_GT(created, 0);
}

} // namespace
} // namespace orv
