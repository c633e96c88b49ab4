// The loader's definition fill: a loaded view, routine and trigger carry the normalised text
// that the comparison reads, and a view's text no longer names its own database.

#include "mysql_round_trip.h"

#include "model/mysql/mysql_definitions.h"
#include "model/base_schema.h"
#include "model/table.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

TEST(MySQLDefinitionFillTest, LoadedDefinitionsGetTheirMappedText) {
  ORV_REQUIRE_MARIADB(server);
  InstallMySQLTestServices();
  TMySQLTestDatabase database(server);
  // The table comes first because the view selects from it and the trigger is attached to it.
  database.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY)",
                    "CREATE VIEW v AS SELECT id FROM t WHERE id > 1 WITH LOCAL CHECK OPTION",
                    "CREATE PROCEDURE p()\r\nBEGIN\r\n  SELECT 1;\r\nEND",
                    "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.id = 1"});
  auto project = MySQLScriptProject();
  std::unique_ptr<TSchema> schema = LoadMySQL(database, *project->Options());
  // Fatal, since the next line dereferences the schema.
  ASSERT_NE(schema, nullptr);
  auto& base = static_cast<TBaseSchema&>(*schema);
  ASSERT_EQ(base.Views().Count(), 1);
  const auto* view = base.Views().As<TMySQLView>(0);
  // rfind from position 0 can match only at the start, so this is a prefix test: a DEFINER clause
  // between CREATE and VIEW would fail it.
  EXPECT_EQ(view->MappedDef.rfind("CREATE VIEW `v` AS", 0), 0u) << view->MappedDef;
  // MariaDB stores a view's tables qualified by database; a name left in would make equal views in
  // two databases differ.
  EXPECT_EQ(view->MappedDef.find(database.Name), std::string::npos) << view->MappedDef;
  // The semicolon in the searched text ties the check option to a statement's end.
  EXPECT_NE(view->MappedDef.find("WITH LOCAL CHECK OPTION;"), std::string::npos)
      << view->MappedDef;
  const auto* procedure = base.Procedures().As<TMySQLStoredProcedure>(0);
  EXPECT_NE(procedure->MappedDef.find("PROCEDURE `p`()"), std::string::npos) << procedure->MappedDef;
  const auto* table = base.Tables().As<TBaseTable>(0);
  ASSERT_EQ(table->Triggers().Count(), 1);
  // Compared whole: the mapped text is the body alone, without the trigger's name, timing or
  // table.
  EXPECT_EQ(table->Triggers().As<TMySQLTrigger>(0)->MappedDef, "SET NEW.id = 1");
}

} // namespace
} // namespace orv::test
