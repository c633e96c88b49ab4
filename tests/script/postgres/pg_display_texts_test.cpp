// The display texts of single PostgreSQL objects: create and drop scripts, and the one-line
// comment shown in place of what cannot be scripted.

#include "script/postgres/pg_display_texts.h"

#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_view.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::Display;

TEST(PostgreSQLDisplayTextTest, NilObjectsGiveEmptyTexts) {
  EXPECT_EQ(DescribeObjectCreate(nullptr), "");
  EXPECT_EQ(DescribeObjectDrop(nullptr), "");
  EXPECT_EQ(DescribeSelectText(nullptr), "");
  EXPECT_EQ(DescribeTriggersText(nullptr), "");
}

TEST(PostgreSQLDisplayTextTest, ColumnsIndexesAndUnsupportedClasses) {
  auto column = test::MakeColumn("a\"b", "integer", false);
  EXPECT_EQ(DescribeObjectCreate(column.get()), "\"a\"\"b\" integer NOT NULL");
  EXPECT_EQ(DescribeObjectDrop(column.get()),
            "-- PostgreSQL definition for a\"b is unavailable: a standalone drop is not available "
            "for this object type");
  EXPECT_EQ(DescribeSelectColumnText(column.get(), /*ARaw=*/true), "a\"b");
  EXPECT_EQ(DescribeSelectColumnText(column.get(), /*ARaw=*/false), "\"a\"\"b\"");
  TPostgreSQLModelIndex backed;
  backed.SetIndexName("pk");
  backed.ConstraintBacked = true;
  backed.Definition = "CREATE UNIQUE INDEX pk ON s.t USING btree (id)";
  EXPECT_EQ(DescribeObjectCreate(&backed), backed.Definition) << "shown as stored";
  TPostgreSQLModelIndex plain;
  plain.SetIndexName("i");
  plain.Definition = " CREATE INDEX i ON s.t (a) ";
  EXPECT_EQ(DescribeObjectCreate(&plain), "CREATE INDEX i ON s.t (a);");
  TColumn neutral;
  neutral.ColName = "n";
  EXPECT_EQ(DescribeObjectCreate(&neutral),
            "-- PostgreSQL definition for n is unavailable: this object type is not yet supported");
}

TEST(PostgreSQLDisplayTextTest, TableWithEverythingThatBelongsToIt) {
  auto table = test::MakeTable("s", "t");
  table->Columns().AddItem(test::MakeColumn("id", "integer", false));
  auto index = std::make_unique<TPostgreSQLModelIndex>();
  index->Definition = "CREATE INDEX i ON s.t (id)";
  table->Indexes().AddItem(std::move(index));
  auto policy = std::make_unique<TPostgreSQLModelPolicy>();
  policy->SetName("p");
  policy->RelationSchema = "s";
  policy->RelationName = "t";
  policy->CommandName = "SELECT";
  policy->Permissive = true;
  table->Policies().AddItem(std::move(policy));
  table->RowSecurity = true;
  auto grant = std::make_unique<TPostgreSQLModelGrant>();
  grant->ObjectKind = "table";
  grant->SchemaName = "s";
  grant->ObjectName = "t";
  grant->PrivilegeName = "SELECT";
  grant->User = "r";
  table->Permissions().AddItem(std::move(grant));
  EXPECT_EQ(DescribeObjectCreate(table.get()),
            "CREATE TABLE \"s\".\"t\" (\r\n  \"id\" integer NOT NULL\r\n);\r\n\r\n"
            "CREATE INDEX i ON s.t (id);\r\n\r\n"
            "CREATE POLICY \"p\" ON \"s\".\"t\" FOR SELECT;\r\n\r\n"
            "ALTER TABLE \"s\".\"t\" ENABLE ROW LEVEL SECURITY;\r\n"
            "ALTER TABLE \"s\".\"t\" NO FORCE ROW LEVEL SECURITY;\r\n\r\n"
            "GRANT SELECT ON TABLE \"s\".\"t\" TO \"r\";");
  EXPECT_EQ(DescribeObjectDrop(table.get()), "DROP TABLE \"s\".\"t\";");
  EXPECT_EQ(DescribeSelectText(table.get()), "SELECT * FROM \"s\".\"t\";");
}

TEST(PostgreSQLDisplayTextTest, ARefusalShowsOnlyItsOneLineComment) {
  TPostgreSQLModelView view;
  view.SetOwner("s");
  view.SetName("v");
  view.RelationKind = "materialized-view";
  view.SetDefinition("SELECT 1");
  EXPECT_EQ(DescribeObjectCreate(&view),
            "-- PostgreSQL definition for s.v is unavailable: PostgreSQL view flag does not match "
            "its relation kind");
  // A stored value that holds line breaks stays inside the comment.
  auto table = test::MakeTable("s", "x\r\nDROP TABLE y;");
  table->Persistence = "temp\nDROP TABLE z;";
  const std::string comment = DescribeObjectCreate(table.get());
  EXPECT_EQ(comment, "-- PostgreSQL definition for s.x  DROP TABLE y; is unavailable: PostgreSQL "
                     "table persistence is not supported by table DDL: temp DROP TABLE z;");
  EXPECT_EQ(comment.find('\n'), std::string::npos);
  table->SetName("");
  EXPECT_EQ(DescribeObjectDrop(table.get()),
            "-- PostgreSQL definition for s. is unavailable: PostgreSQL identifier cannot be empty");
}

} // namespace
} // namespace orv
