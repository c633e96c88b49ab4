// The PostgreSQL display script manager: the main script of one object's create, drop and
// drop-then-create texts, and the describes the views ask for.

#include "script/postgres/pg_display_script_manager.h"

#include "script/script_registry.h"

#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Copies the list into a vector so that a whole script is compared at once, including its length
// and its empty separator entries.
std::vector<std::string> Entries(TStringList& List) {
  std::vector<std::string> entries;
  for (int entry_idx = 0; entry_idx < List.Count(); ++entry_idx)
    entries.push_back(List.Strings(entry_idx));
  return entries;
}

// One manager is used for all three script kinds. Each expected list holds just the latest script,
// so a Describe call must replace the entries left by the one before it.
TEST(PostgreSQLDisplayScriptManagerTest, ScriptsOfOneObject) {
  TPostgreSQLSchemaModel source, target;
  TPostgreSQLDisplayScriptManager manager(&source, &target, nullptr, false);
  auto table = test::MakeTable("s", "t");
  table->Columns().AddItem(test::MakeColumn("id", "integer", false));
  // The whole statement is a single entry, with its CRLF line breaks inside.
  const std::string create = "CREATE TABLE \"s\".\"t\" (\r\n  \"id\" integer NOT NULL\r\n);";
  manager.DescribeScriptAsCreate(table.get());
  EXPECT_EQ(Entries(manager.Script()), std::vector<std::string>{create});
  manager.DescribeScriptAsDrop(table.get());
  EXPECT_EQ(Entries(manager.Script()), std::vector<std::string>{"DROP TABLE \"s\".\"t\";"});
  auto old_table = test::MakeTable("s", "old");
  // The first argument is the object to create and the second the one to drop. Different names
  // make a mix-up visible: old is dropped, an empty entry separates, then t is created.
  manager.DescribeScriptAsDropCreate(table.get(), old_table.get());
  EXPECT_EQ(Entries(manager.Script()),
            (std::vector<std::string>{"DROP TABLE \"s\".\"old\";", "", create}));
  EXPECT_EQ(manager.DescribeTable(table.get()), create);
  EXPECT_EQ(manager.Describe(table.get()), create);
  EXPECT_EQ(manager.DescribeSelect(table.get()), "SELECT * FROM \"s\".\"t\";");
  // The table keeps ownership of the column, so this reference is good only while the table and
  // its list entry exist.
  TPostgreSQLModelColumn& column = *table->Columns().As<TPostgreSQLModelColumn>(0);
  EXPECT_EQ(manager.DescribeDataType(&column), "integer");
  EXPECT_EQ(manager.DescribeColumn(&column), "\"id\" integer NOT NULL");
  EXPECT_EQ(manager.DescribeSelectColumn(&column, /*Raw=*/false), "\"id\"");
  // A table has no data type, and the answer is a fixed text, not an exception.
  EXPECT_EQ(manager.DescribeDataType(table.get()), "Unknown Data Type");
}

TEST(PostgreSQLDisplayScriptManagerTest, RefusalsAreCommentsExceptWhereTheyMustReachTheCaller) {
  TPostgreSQLSchemaModel source;
  TPostgreSQLDisplayScriptManager manager(&source, nullptr, nullptr, false);
  TPostgreSQLModelView view;
  view.SetOwner("s");
  view.SetName("v");
  view.RelationKind = "view";
  // The view has no definition. The script shows the refusal as an SQL comment, while the two
  // calls below let their exceptions through.
  manager.DescribeScriptAsCreate(&view);
  EXPECT_EQ(Entries(manager.Script()),
            std::vector<std::string>{
                "-- PostgreSQL definition for s.v is unavailable: PostgreSQL view definition cannot be empty"});
  auto table = test::MakeTable("s", "");
  // The empty table name cannot be quoted as an identifier.
  EXPECT_THROW(manager.DescribeSelect(table.get()), EPostgreSQLIdentifier);
  auto trigger = std::make_unique<TPostgreSQLModelTrigger>();
  trigger->SetName("trg");
  table->Triggers().AddItem(std::move(trigger));
  // The trigger has a name but no definition.
  EXPECT_THROW(manager.DescribeTriggers(table.get()), EPostgreSQLDDL);
}

TEST(PostgreSQLDisplayScriptManagerTest, IsTheManagerOfPostgreSQLSchemas) {
  // Registration comes first because CreateManager finds the class through the registry.
  RegisterPostgreSQLDisplayScriptManager();
  TPostgreSQLSchemaModel source;
  std::unique_ptr<TScriptManager> manager =
      ScriptRegistry().CreateManager(TLoadType::ltPostgres, &source, nullptr, nullptr, false);
  // A null manager also casts to null, so this covers both a failed lookup and a wrong class.
  EXPECT_NE(dynamic_cast<TPostgreSQLDisplayScriptManager*>(manager.get()), nullptr);
}

} // namespace
} // namespace orv
