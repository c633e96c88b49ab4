// The shared PostgreSQL statement helpers and the role, privilege and schema statements.

#include "script/postgres/pg_ddl_builders.h"

#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_objects.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::DDL;
using test::Outcome;

// Pins the exact SQL text, or the exact refusal, of the shared statement helpers and of the role,
// grant and schema builders. Tests fill model objects, then hand RunCases a table of label, lambda
// and expected string; Outcome runs the lambda and yields either its text or, as the expected
// values show, the exception's class name and message. The lambdas capture the test's locals by
// reference, so those objects must be filled before RunCases starts and live until it returns. The
// privilege table runs its own loop, since it compares bare messages without the class name.
void RunCases(const std::vector<test::TBuilderCase>& Cases) {
  for (const test::TBuilderCase& c : Cases) {
    // The trace lives until the end of this iteration, so a failed comparison is reported with the
    // label of its own row.
    SCOPED_TRACE(c.Label);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run shows all
    // the rows that changed.
    EXPECT_EQ(Outcome(c.Build), c.Expected);
  }
}

// Texts with a zero byte are built with an explicit length, because the std::string constructor
// for a plain C string stops at the first zero. "SELECT\0 1;" counts 10 characters with the zero,
// and "a\0b" counts 3. A wrong length would cut the text short or read beyond the literal.
TEST(PostgreSQLDDLCommonTest, HelpersQuoteCheckAndTerminate) {
  // Two exception classes are kept apart: a bad identifier raises EPostgreSQLIdentifier, blank or
  // zero-byte text raises EPostgreSQLDDL with the caller's label at the front. The RequireText
  // rows return "ok" only to fit the lambda's type; seeing it in a failure means that the check
  // let the text through. Termination trims first and then looks for the semicolon, so "SELECT 1;
  // " still ends in a single one.
  RunCases({
      {"literal doubles apostrophes only", [] { return QuoteLiteral("it's a\\b"); }, "'it''s a\\b'"},
      {"qualified name quotes both parts", [] { return QualifiedNameSQL("a\"b", "Mixed"); },
       "\"a\"\"b\".\"Mixed\""},
      {"qualified name with an empty schema",
       [] { return QualifiedNameSQL("", "t"); }, "EPostgreSQLIdentifier: PostgreSQL identifier cannot be empty"},
      {"qualified name with a zero byte", [] { return QualifiedNameSQL("s", std::string("a\0b", 3)); },
       "EPostgreSQLIdentifier: PostgreSQL identifier cannot contain a zero byte: \"a\\0b\""},
      {"require text blank", [] { RequireText(" \t", "PostgreSQL x"); return std::string("ok"); },
       "EPostgreSQLDDL: PostgreSQL x cannot be empty"},
      {"require text zero byte", [] { RequireText(std::string("a\0", 2), "PostgreSQL x"); return std::string("ok"); },
       "EPostgreSQLDDL: PostgreSQL x cannot contain a zero byte"},
      {"terminated adds a semicolon", [] { return TerminatedDefinitionSQL("  SELECT 1\r\n", "L"); }, "SELECT 1;"},
      {"terminated keeps one semicolon", [] { return TerminatedDefinitionSQL("SELECT 1;  ", "L"); }, "SELECT 1;"},
      {"terminated blank", [] { return TerminatedDefinitionSQL("\r\n", "PostgreSQL function f"); },
       "EPostgreSQLDDL: PostgreSQL function f definition cannot be empty"},
      {"terminated zero byte", [] { return TerminatedDefinitionSQL(std::string("SELECT\0 1;", 10), "L"); },
       "EPostgreSQLDDL: L definition contains a null character"},
  });
}


// CREATE ROLE is expected to spell out each attribute, on or off, followed by one GRANT statement
// per membership on its own CRLF-separated line.
TEST(PostgreSQLDDLRoleTest, CreateAndDropRoles) {
  TPostgreSQLModelRole app;
  // Only login, limit and membership are set here, so the NOSUPERUSER, INHERIT and similar words
  // in the expected text also pin the model's defaults.
  app.SetName("app");
  app.CanLogin = true;
  app.ConnectionLimit = 5;
  app.MemberOf = "readers";
  TPostgreSQLModelRole all_on;
  all_on.SetName("a\"b");
  // With these flags on and inheritance off below, each attribute word is the opposite of the one
  // a default role gets, so a swapped or forgotten flag shows up in the text.
  all_on.CanLogin = all_on.SuperUser = all_on.CreateDB = all_on.CreateRole = true;
  all_on.Replication = all_on.BypassRLS = true;
  all_on.InheritPrivileges = false;
  // The apostrophes check that the date goes through literal quoting: 'x' must come out as ''x''
  // inside the outer quotes.
  all_on.ValidUntil = "2030-01-01 'x'";
  // Splitting at the commas gives " a ", "  ", " b" and an empty last piece. After trimming, the
  // blank pieces are skipped, which leaves two GRANT statements, for a and b.
  all_on.MemberOf = " a ,  , b,";
  TPostgreSQLModelRole blank_valid;
  blank_valid.SetName("r");
  // Blank text counts as no expiry, so the statement must end after CONNECTION LIMIT -1 without a
  // VALID UNTIL clause.
  blank_valid.ValidUntil = "  ";
  TPostgreSQLModelRole blank_name;
  // Spaces alone are refused as an empty name, although a name with spaces around other text is
  // accepted.
  blank_name.SetName("  ");
  // The name and the valid-until text are written as stored; only member pieces are trimmed.
  TPostgreSQLModelRole padded;
  padded.SetName(" x ");
  padded.ValidUntil = " infinity ";
  // The membership shows that the padded name is used unchanged in the second statement too: GRANT
  // "r" TO " x ".
  padded.MemberOf = "r";
  // A null role is reported with the same message as a blank name, not as a missing argument. A
  // role without a set limit is expected to write CONNECTION LIMIT -1 rather than leave the clause
  // out.
  RunCases({
      {"name and valid-until as stored", [&] { return CreateRoleSQL(&padded); },
       "CREATE ROLE \" x \" WITH NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT NOREPLICATION "
       "NOBYPASSRLS CONNECTION LIMIT -1 VALID UNTIL ' infinity ';\r\nGRANT \"r\" TO \" x \";"},
      {"login role with a membership", [&] { return CreateRoleSQL(&app); },
       "CREATE ROLE \"app\" WITH LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT NOREPLICATION "
       "NOBYPASSRLS CONNECTION LIMIT 5;\r\nGRANT \"readers\" TO \"app\";"},
      {"every attribute on, blank member pieces skipped", [&] { return CreateRoleSQL(&all_on); },
       "CREATE ROLE \"a\"\"b\" WITH LOGIN SUPERUSER CREATEDB CREATEROLE NOINHERIT REPLICATION "
       "BYPASSRLS CONNECTION LIMIT -1 VALID UNTIL '2030-01-01 ''x''';\r\n"
       "GRANT \"a\" TO \"a\"\"b\";\r\nGRANT \"b\" TO \"a\"\"b\";"},
      {"blank valid-until has no clause", [&] { return CreateRoleSQL(&blank_valid); },
       "CREATE ROLE \"r\" WITH NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT NOREPLICATION "
       "NOBYPASSRLS CONNECTION LIMIT -1;"},
      {"missing role", [] { return CreateRoleSQL(nullptr); },
       "EPostgreSQLDDL: PostgreSQL role name cannot be empty"},
      {"blank role name", [&] { return CreateRoleSQL(&blank_name); },
       "EPostgreSQLDDL: PostgreSQL role name cannot be empty"},
      {"drop", [&] { return DropRoleSQL(&all_on); }, "DROP ROLE \"a\"\"b\";"},
      {"drop blank", [&] { return DropRoleSQL(&blank_name); },
       "EPostgreSQLDDL: PostgreSQL role name cannot be empty"},
  });
}

// Fills the fields that the grant tests share and leaves Column and IdentityArguments for the
// caller, since only some kinds use them. Rows that pass 204 expect WITH GRANT OPTION on the
// GRANT, while rows left at the default of 205 expect no such clause.
void FillGrant(TPostgreSQLModelGrant& grant, const std::string& Kind, const std::string& Privilege,
               const std::string& Grantee, int32_t Protect = 205) {
  grant.ObjectKind = Kind;
  grant.SchemaName = "s";
  // The name is set for schema grants as well; their expected text, ON SCHEMA "s", shows that the
  // builder takes SchemaName and ignores this field.
  grant.ObjectName = "o";
  grant.PrivilegeName = Privilege;
  grant.User = Grantee;
  grant.ProtectType = Protect;
}

// Each grant object covers one object kind or one refusal. The refusals keep the rest of the grant
// valid, except where the order of two checks is itself the point.
TEST(PostgreSQLDDLGrantTest, GrantsAndRevokesPerObjectKind) {
  TPostgreSQLModelGrant matview;
  // Three rules meet here: the privilege is trimmed and upper-cased, a materialized view is
  // addressed as TABLE, and public in any case becomes the bare keyword PUBLIC instead of a quoted
  // role name.
  FillGrant(matview, "materialized-view", " select ", " Public ");
  TPostgreSQLModelGrant function;
  // The same object is used for GRANT and REVOKE, so the two rows differ only in the builder: the
  // grant option appears in the first and must be absent from the second.
  FillGrant(function, "function", "EXECUTE", "app", 204);
  // Arguments are written as stored between the parentheses, without identifier quoting, because
  // they hold types as well as names.
  function.IdentityArguments = "a integer, b text";
  TPostgreSQLModelGrant column;
  // Inside a quoted identifier an apostrophe is ordinary, so " a'b " is trimmed to "a'b" and
  // nothing is doubled.
  FillGrant(column, "column", "update", " a'b ");
  // A double quote does need doubling, which gives UPDATE ("c""1"), with the column list after the
  // privilege and the table after ON.
  column.Column = "c\"1";
  TPostgreSQLModelGrant schema;
  FillGrant(schema, "schema", "CREATE", "r");
  TPostgreSQLModelGrant sequence;
  FillGrant(sequence, "sequence", "usage", "r", 204);
  TPostgreSQLModelGrant type;
  FillGrant(type, "type", "USAGE", "r");
  TPostgreSQLModelGrant procedure;
  FillGrant(procedure, "procedure", "execute", "r");
  procedure.IdentityArguments = "n integer";
  TPostgreSQLModelGrant table_usage;
  // USAGE is accepted for sequences, schemas and types, so this refusal comes from the kind and
  // not from an unknown word. The message keeps the stored lower-case spelling.
  FillGrant(table_usage, "table", "usage", "r");
  TPostgreSQLModelGrant two_words;
  // Both words are valid table privileges alone; the text is compared as a whole and never split.
  FillGrant(two_words, "table", "SELECT INSERT", "r");
  TPostgreSQLModelGrant empty_privilege;
  FillGrant(empty_privilege, "view", "  ", "r");
  TPostgreSQLModelGrant table_column;
  FillGrant(table_column, "table", "SELECT", "r");
  // A column on a table grant must be refused, because leaving it out of the text would widen the
  // privilege to the whole table.
  table_column.Column = "c";
  TPostgreSQLModelGrant unknown_kind;
  // Both the kind and the privilege are wrong here. Expecting the kind's message fixes the order
  // of the two checks.
  FillGrant(unknown_kind, "database", "", "r");
  TPostgreSQLModelGrant wrong_case_kind;
  // Privileges match in any case but kinds do not: "TABLE" is refused where "table" works.
  FillGrant(wrong_case_kind, "TABLE", "SELECT", "r");
  RunCases({
      {"materialized view on table, PUBLIC keyword", [&] { return GrantSQL(&matview); },
       "GRANT SELECT ON TABLE \"s\".\"o\" TO PUBLIC;"},
      {"function with grant option", [&] { return GrantSQL(&function); },
       "GRANT EXECUTE ON FUNCTION \"s\".\"o\"(a integer, b text) TO \"app\" WITH GRANT OPTION;"},
      {"revoke never writes grant option", [&] { return RevokeSQL(&function); },
       "REVOKE EXECUTE ON FUNCTION \"s\".\"o\"(a integer, b text) FROM \"app\";"},
      {"column grant, grantee trimmed", [&] { return GrantSQL(&column); },
       "GRANT UPDATE (\"c\"\"1\") ON TABLE \"s\".\"o\" TO \"a'b\";"},
      {"schema", [&] { return GrantSQL(&schema); }, "GRANT CREATE ON SCHEMA \"s\" TO \"r\";"},
      {"sequence", [&] { return GrantSQL(&sequence); },
       "GRANT USAGE ON SEQUENCE \"s\".\"o\" TO \"r\" WITH GRANT OPTION;"},
      {"type", [&] { return RevokeSQL(&type); }, "REVOKE USAGE ON TYPE \"s\".\"o\" FROM \"r\";"},
      {"procedure", [&] { return GrantSQL(&procedure); },
       "GRANT EXECUTE ON PROCEDURE \"s\".\"o\"(n integer) TO \"r\";"},
      {"usage on a table", [&] { return GrantSQL(&table_usage); },
       "EPostgreSQLDDL: Unsupported PostgreSQL table privilege: usage"},
      {"two words are no privilege", [&] { return GrantSQL(&two_words); },
       "EPostgreSQLDDL: Unsupported PostgreSQL table privilege: SELECT INSERT"},
      {"empty privilege", [&] { return GrantSQL(&empty_privilege); },
       "EPostgreSQLDDL: PostgreSQL grant privilege cannot be empty"},
      {"column named on a table grant", [&] { return GrantSQL(&table_column); },
       "EPostgreSQLDDL: PostgreSQL column privilege requires a column grant"},
      {"kind refused before its privilege", [&] { return GrantSQL(&unknown_kind); },
       "EPostgreSQLDDL: Unsupported PostgreSQL grant object kind: database"},
      {"kinds compare exactly", [&] { return RevokeSQL(&wrong_case_kind); },
       "EPostgreSQLDDL: Unsupported PostgreSQL grant object kind: TABLE"},
      {"missing grant", [] { return GrantSQL(nullptr); },
       "EPostgreSQLDDL: PostgreSQL grant cannot be nil"},
      {"empty grantee", [] { return GranteeSQL("  "); },
       "EPostgreSQLIdentifier: PostgreSQL identifier cannot be empty"},
  });
}

// Each object kind takes exactly the privileges PostgreSQL grants on it: one that another kind
// allows is refused with the kind and the privilege as stored.
TEST(PostgreSQLDDLGrantTest, EachKindAllowsItsOwnPrivilegesOnly) {
  // Expected holds the upper-case privilege for an accepted row and the full message for a refused
  // one, without the exception class that Outcome would put in front.
  struct TCase {
    const char* Kind;
    const char* Privilege;
    const char* Expected;
  };
  // Accepted rows mix upper, lower and mixed case, so "Truncate" must come back as "TRUNCATE",
  // while refused rows must repeat the privilege exactly as given.
  const TCase cases[] = {
      {"table", "maintain", "MAINTAIN"},
      {"table", "Truncate", "TRUNCATE"},
      {"table", "TRIGGER", "TRIGGER"},
      {"table", "EXECUTE", "Unsupported PostgreSQL table privilege: EXECUTE"},
      {"view", "DELETE", "DELETE"},
      {"view", "CREATE", "Unsupported PostgreSQL view privilege: CREATE"},
      {"materialized-view", "REFERENCES", "REFERENCES"},
      {"column", "REFERENCES", "REFERENCES"},
      {"column", "DELETE", "Unsupported PostgreSQL column privilege: DELETE"},
      {"column", "TRUNCATE", "Unsupported PostgreSQL column privilege: TRUNCATE"},
      {"sequence", "SELECT", "SELECT"},
      {"sequence", "INSERT", "Unsupported PostgreSQL sequence privilege: INSERT"},
      {"schema", "usage", "USAGE"},
      {"schema", "SELECT", "Unsupported PostgreSQL schema privilege: SELECT"},
      {"function", "USAGE", "Unsupported PostgreSQL function privilege: USAGE"},
      {"procedure", "SELECT", "Unsupported PostgreSQL procedure privilege: SELECT"},
      {"type", "EXECUTE", "Unsupported PostgreSQL type privilege: EXECUTE"},
      {"type", "USAGE", "USAGE"},
      {"database", "CONNECT", "Unsupported PostgreSQL database privilege: CONNECT"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + c.Privilege);
    // A new grant for each row keeps the column set for one kind from reaching the next row.
    TPostgreSQLModelGrant grant;
    FillGrant(grant, c.Kind, c.Privilege, "r");
    // Converting to std::string compares the text; == on two C strings would compare addresses.
    // Only column rows get a column name, because a grant on another kind may be refused for
    // having one.
    if (std::string(c.Kind) == "column")
      grant.Column = "c";
    std::string outcome;
    // Only EPostgreSQLDDL is turned into an outcome. An exception of another type leaves the loop
    // and fails the test, so a change of exception class cannot pass unseen.
    try {
      outcome = GrantPrivilegeSQL(grant);
    } catch (const EPostgreSQLDDL& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.Expected);
  }
}

TEST(PostgreSQLDDLSchemaTest, SchemaStatements) {
  // In a rename the first argument is the schema to alter, called the target in messages, and the
  // second supplies the new name, called the source. With (" ", "") both are blank and the target
  // is reported first; the owner statement likewise checks the schema before the owner. Creating
  // with an empty name gives the identifier error instead, without naming the part.
  RunCases({
      {"create", [] { return CreateSchemaSQL("a\"b"); }, "CREATE SCHEMA \"a\"\"b\";"},
      {"create empty", [] { return CreateSchemaSQL(""); },
       "EPostgreSQLIdentifier: PostgreSQL identifier cannot be empty"},
      {"drop", [] { return DropSchemaSQL("s", TPostgreSQLCascade::pgcNoCascade); }, "DROP SCHEMA \"s\";"},
      {"drop cascade", [] { return DropSchemaSQL("s", TPostgreSQLCascade::pgcCascade); },
       "DROP SCHEMA \"s\" CASCADE;"},
      {"rename", [] { return RenameSchemaSQL("old", "New"); },
       "ALTER SCHEMA \"old\" RENAME TO \"New\";"},
      {"rename blank target before the source", [] { return RenameSchemaSQL(" ", ""); },
       "EPostgreSQLDDL: PostgreSQL target schema name cannot be empty"},
      {"rename blank source", [] { return RenameSchemaSQL("s", ""); },
       "EPostgreSQLDDL: PostgreSQL source schema name cannot be empty"},
      {"owner", [] { return AlterSchemaOwnerSQL("s", "é"); },
       "ALTER SCHEMA \"s\" OWNER TO \"é\";"},
      {"owner blank", [] { return AlterSchemaOwnerSQL("s", ""); },
       "EPostgreSQLDDL: PostgreSQL schema owner cannot be empty"},
      {"owner blank schema before the owner", [] { return AlterSchemaOwnerSQL(" ", ""); },
       "EPostgreSQLDDL: PostgreSQL schema name cannot be empty"},
  });
}

} // namespace
} // namespace orv
