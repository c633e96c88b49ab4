// The display texts of single PostgreSQL objects: create and drop scripts, and the one-line
// comment shown in place of what cannot be scripted.

#include "script/postgres/pg_display_texts.h"

#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_view.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::Display;

// A missing object gives an empty text, not a comment, because there is no name to put into one.
TEST(PostgreSQLDisplayTextTest, NilObjectsGiveEmptyTexts) {
  EXPECT_EQ(DescribeObjectCreate(nullptr), "");
  EXPECT_EQ(DescribeObjectDrop(nullptr), "");
  EXPECT_EQ(DescribeSelectText(nullptr), "");
  EXPECT_EQ(DescribeTriggersText(nullptr), "");
}

// Shows how the object's class decides the form of the text: a column gives a bare clause, an
// index a full statement, and a class without support a comment.
TEST(PostgreSQLDisplayTextTest, ColumnsIndexesAndUnsupportedClasses) {
  // The quote inside the name tells the two spellings apart. SQL text doubles it and wraps the
  // name in quotes, while comments and raw column text show the name as it is.
  auto column = test::MakeColumn("a\"b", "integer", false);
  EXPECT_EQ(DescribeObjectCreate(column.get()), "\"a\"\"b\" integer NOT NULL");
  EXPECT_EQ(DescribeObjectDrop(column.get()),
            "-- PostgreSQL definition for a\"b is unavailable: a standalone drop is not available "
            "for this object type");
  EXPECT_EQ(DescribeSelectColumnText(column.get(), /*ARaw=*/true), "a\"b");
  EXPECT_EQ(DescribeSelectColumnText(column.get(), /*ARaw=*/false), "\"a\"\"b\"");
  TPostgreSQLModelIndex backed;
  backed.SetIndexName("pk");
  // An index that belongs to a constraint is shown exactly as stored, without a semicolon. The
  // plain index below is trimmed and ended with one.
  backed.ConstraintBacked = true;
  backed.Definition = "CREATE UNIQUE INDEX pk ON s.t USING btree (id)";
  EXPECT_EQ(DescribeObjectCreate(&backed), backed.Definition) << "shown as stored";
  TPostgreSQLModelIndex plain;
  plain.SetIndexName("i");
  plain.Definition = " CREATE INDEX i ON s.t (a) ";
  EXPECT_EQ(DescribeObjectCreate(&plain), "CREATE INDEX i ON s.t (a);");
  // This is the general column class, not the PostgreSQL one, so it is refused even though its
  // name can still be read for the comment.
  TColumn neutral;
  neutral.ColName = "n";
  EXPECT_EQ(DescribeObjectCreate(&neutral),
            "-- PostgreSQL definition for n is unavailable: this object type is not yet supported");
}

// Fixes the order of the parts: table, index, policy, row security, grant. The table has to come
// first because each later statement refers to it.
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
  // A permissive policy is PostgreSQL's default, and the expected statement carries no AS clause
  // for it.
  policy->Permissive = true;
  table->Policies().AddItem(std::move(policy));
  // Row security yields two statements. The force setting is written out even when unset, as NO
  // FORCE. The pair is joined by a single line break, while an empty line separates it from its
  // neighbours.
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
  // The drop names the table alone, since PostgreSQL removes its indexes, policies and grants
  // along with it.
  EXPECT_EQ(DescribeObjectDrop(table.get()), "DROP TABLE \"s\".\"t\";");
  EXPECT_EQ(DescribeSelectText(table.get()), "SELECT * FROM \"s\".\"t\";");
}

// A partition's constraints come as ADD CONSTRAINT statements (it is made without inline
// ones), then its keys and triggers, each behind an empty line; a grant shows alone as GRANT
// and drops as REVOKE; a table's trigger list is the triggers' texts behind empty lines.
TEST(PostgreSQLDisplayTextTest, PartitionKeysTriggersGrantsAndDrops) {
  auto parent = test::MakeTable("s", "p");
  auto table = test::MakeTable("s", "t");
  table->IsPartition = true;
  table->PartitionParentSchema = "s";
  table->PartitionParentName = "p";
  // The bound is copied behind the parent's name, giving PARTITION OF "s"."p" DEFAULT. No column
  // list is written.
  table->PartitionBound = "DEFAULT";
  // The unique constraint and the check live in separate lists, and the text takes the unique one
  // first, then the check, then the foreign key.
  table->Constraints().AddItem(test::MakeConstraint("u", TConstraintType::ctUnique, "UNIQUE (id)"));
  table->CheckConstraints().AddItem(test::MakeConstraint("k", TConstraintType::ctCheck, "CHECK (id > 0)"));
  auto key = std::make_unique<TPostgreSQLModelForeignKey>();
  key->KeyName = "fk";
  key->Definition = "FOREIGN KEY (id) REFERENCES s.p(id)";
  table->ForeignKeys().AddItem(std::move(key));
  for (const char* name : {"t1", "t2"}) {
    auto trigger = std::make_unique<TPostgreSQLModelTrigger>();
    trigger->SetName(name);
    // The stored definition has no final semicolon; the display text adds it.
    trigger->SetDefinition(std::string("CREATE TRIGGER ") + name + " AFTER INSERT ON s.t FOR EACH ROW EXECUTE FUNCTION s.f()");
    table->Triggers().AddItem(std::move(trigger));
  }
  const std::string create = DescribeObjectCreate(table.get());
  EXPECT_EQ(create,
            "CREATE TABLE \"s\".\"t\" PARTITION OF \"s\".\"p\" DEFAULT;\r\n\r\n"
            "ALTER TABLE \"s\".\"t\" ADD CONSTRAINT \"u\" UNIQUE (id);\r\n\r\n"
            "ALTER TABLE \"s\".\"t\" ADD CONSTRAINT \"k\" CHECK (id > 0);\r\n\r\n"
            "ALTER TABLE \"s\".\"t\" ADD CONSTRAINT \"fk\" FOREIGN KEY (id) REFERENCES s.p(id);\r\n\r\n"
            "CREATE TRIGGER t1 AFTER INSERT ON s.t FOR EACH ROW EXECUTE FUNCTION s.f();\r\n\r\n"
            "CREATE TRIGGER t2 AFTER INSERT ON s.t FOR EACH ROW EXECUTE FUNCTION s.f();");
  // This must equal the tail of the table's create text, with no line break after the last
  // trigger.
  EXPECT_EQ(DescribeTriggersText(table.get()),
            "CREATE TRIGGER t1 AFTER INSERT ON s.t FOR EACH ROW EXECUTE FUNCTION s.f();\r\n\r\n"
            "CREATE TRIGGER t2 AFTER INSERT ON s.t FOR EACH ROW EXECUTE FUNCTION s.f();");
  // An object that is not a table gives an empty text here, not a comment about a refusal.
  EXPECT_EQ(DescribeTriggersText(table->ForeignKeys().As<TPostgreSQLModelForeignKey>(0)), "") << "not a table";
  // Shown alone, the key is just its CONSTRAINT clause, with neither ALTER TABLE nor a semicolon.
  // The full statement appears only in the table's text above.
  EXPECT_EQ(DescribeObjectCreate(table->ForeignKeys().As<TPostgreSQLModelForeignKey>(0)),
            "CONSTRAINT \"fk\" FOREIGN KEY (id) REFERENCES s.p(id)");
  EXPECT_EQ(DescribeObjectDrop(table->ForeignKeys().As<TPostgreSQLModelForeignKey>(0)),
            "-- PostgreSQL definition for fk is unavailable: a standalone drop is not available for "
            "this object type");

  TPostgreSQLModelGrant grant;
  grant.ObjectKind = "table";
  grant.SchemaName = "s";
  grant.ObjectName = "t";
  grant.PrivilegeName = "SELECT";
  grant.User = "r";
  EXPECT_EQ(DescribeObjectCreate(&grant), "GRANT SELECT ON TABLE \"s\".\"t\" TO \"r\";");
  // The same grant fields serve both directions; only the verb and TO or FROM change.
  EXPECT_EQ(DescribeObjectDrop(&grant), "REVOKE SELECT ON TABLE \"s\".\"t\" FROM \"r\";");

  TPostgreSQLModelView view;
  view.SetOwner("s");
  view.SetName("v");
  view.RelationKind = "materialized-view";
  view.Materialized = true;
  TPostgreSQLModelSchema schema;
  schema.SetName("s");
  // No definition was set, so dropping a view must not depend on having one. The kind and the flag
  // agree, and the flag selects the MATERIALIZED keyword.
  EXPECT_EQ(DescribeObjectDrop(&view), "DROP MATERIALIZED VIEW \"s\".\"v\";");
  EXPECT_EQ(DescribeObjectDrop(&schema), "DROP SCHEMA \"s\";");
  EXPECT_EQ(DescribeObjectCreate(&schema), "CREATE SCHEMA \"s\";");
}

// When a builder refuses, nothing of a partly built script may show, just one comment with the
// object's name and the reason.
TEST(PostgreSQLDisplayTextTest, ARefusalShowsOnlyItsOneLineComment) {
  TPostgreSQLModelView view;
  view.SetOwner("s");
  view.SetName("v");
  // Materialized is left unset, so it contradicts the kind. The definition is valid, which leaves
  // the mismatch as the sole reason for the refusal.
  view.RelationKind = "materialized-view";
  view.SetDefinition("SELECT 1");
  EXPECT_EQ(DescribeObjectCreate(&view),
            "-- PostgreSQL definition for s.v is unavailable: PostgreSQL view flag does not match "
            "its relation kind");
  // A stored value that holds line breaks stays inside the comment.
  auto table = test::MakeTable("s", "x\r\nDROP TABLE y;");
  // Line breaks are placed in both the name and the reason, as either could end the SQL comment
  // early and turn the rest into a statement. They are written as codes instead: CR LF becomes
  // \000D\000A.
  table->Persistence = "temp\nDROP TABLE z;";
  const std::string comment = DescribeObjectCreate(table.get());
  EXPECT_EQ(comment, "-- PostgreSQL definition for s.x\\000D\\000ADROP TABLE y; is unavailable: PostgreSQL "
                     "table persistence is not supported by table DDL: temp\\000ADROP TABLE z;");
  EXPECT_EQ(comment.find('\n'), std::string::npos);
  // The odd persistence value is still set, yet the drop complains about the empty name, as it
  // does not look at persistence. The label keeps its dot: s. with nothing behind it.
  table->SetName("");
  EXPECT_EQ(DescribeObjectDrop(table.get()),
            "-- PostgreSQL definition for s. is unavailable: PostgreSQL identifier cannot be empty");
}

} // namespace
} // namespace orv
