// The PostgreSQL statements about sequences, views and materialized views.

#include "script/postgres/pg_ddl_builders.h"

#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_view.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

using namespace PostgreSQL::DDL;
using test::Outcome;

// Calls each builder through Outcome, which yields either the returned SQL or, for a refusal, the
// exception's class name and message as one text. Good statements and refusals can therefore share
// one table and one comparison.
void RunCases(const std::vector<test::TBuilderCase>& Cases) {
  for (const test::TBuilderCase& c : Cases) {
    // The label is attached to a failure message, since the two compared texts alone do not say
    // which case they came from.
    SCOPED_TRACE(c.Label);
    // The builder runs here, not when the table is written, so it sees the models as they are at
    // this moment. EXPECT_EQ lets the remaining cases run after a mismatch.
    EXPECT_EQ(Outcome(c.Build), c.Expected);
  }
}

// Gives a sequence that passes every option check, so that a test can spoil one field and know
// which rule refused it. IsCycling, RoleOwner and the owning column are left unset, and several
// cases count on that: NO CYCLE in the expected texts and the blank-owner refusal both come from
// it.
void FillSequence(TPostgreSQLModelSequence& Sequence, const std::string& Kind) {
  Sequence.SetOwner("s");
  Sequence.SetName("q");
  // The padding and capitals are deliberate: the expected text is AS bigint, so the type must be
  // trimmed and lower-cased before it is checked and written.
  Sequence.SysType = " BIGINT ";
  Sequence.Increment = 5;
  // The lowest 64-bit value must come out in full as -9223372036854775808, and the start value of
  // -3 has to lie between it and the maximum of 1000.
  Sequence.Minimum = std::numeric_limits<int64_t>::min();
  Sequence.Maximum = 1000;
  Sequence.StartValue = -3;
  Sequence.CacheSize = 10;
  Sequence.OwnershipKind = Kind;
}

// Each model differs from the filled one in the field its cases are about. Ownership kind decides
// which builders accept a sequence: an identity sequence is refused by create, alter, drop and
// OWNED BY, while an unknown kind stops create but not alter or drop.
TEST(PostgreSQLDDLSequenceTest, SequenceStatements) {
  TPostgreSQLModelSequence free_seq, owned, identity, odd_kind, numeric, zero, no_cache;
  FillSequence(free_seq, "none");
  free_seq.IsCycling = true;
  // A single quote needs no doubling inside a double-quoted identifier, so the owner is expected
  // as "a'b" unchanged.
  free_seq.RoleOwner = "a'b";
  FillSequence(owned, "owned");
  owned.OwnedTableOwner = "s";
  owned.OwnedTableName = "t";
  // A reserved word as column name works in OWNED BY only because the identifier is quoted.
  owned.OwnedColumnName = "select";
  FillSequence(identity, "identity");
  FillSequence(odd_kind, "shared");
  FillSequence(numeric, "none");
  numeric.SysType = "numeric";
  FillSequence(zero, "none");
  // This model goes through the alter builder while the bad cache size goes through create, so the
  // option checks are exercised from both statements.
  zero.Increment = 0;
  FillSequence(no_cache, "none");
  no_cache.CacheSize = 0;
  // Create and alter write the same option list in the same order. The cycle clause is left out
  // because it is the part that differs: each case adds CYCLE or NO CYCLE and the semicolon.
  const std::string options = " AS bigint INCREMENT BY 5 MINVALUE -9223372036854775808 MAXVALUE "
                              "1000 START WITH -3 CACHE 10";
  const auto none = TPostgreSQLCascade::pgcNoCascade;
  // The lambdas capture the local models by reference, so no model may be changed until RunCases
  // has returned. In the rename cases the model supplies the current name q and the string
  // argument the new one; that is why a missing model is reported as the target and a blank new
  // name as the source. Creating the owned sequence leaves its OWNED BY out, as that clause has a
  // statement of its own.
  RunCases({
      {"create cycling", [&] { return CreateSequenceSQL(&free_seq); },
       "CREATE SEQUENCE \"s\".\"q\"" + options + " CYCLE;"},
      {"create owned, no OWNED BY", [&] { return CreateSequenceSQL(&owned); },
       "CREATE SEQUENCE \"s\".\"q\"" + options + " NO CYCLE;"},
      {"create identity", [&] { return CreateSequenceSQL(&identity); },
       "EPostgreSQLDDL: PostgreSQL identity-owned sequence is created by its identity column"},
      {"create odd ownership", [&] { return CreateSequenceSQL(&odd_kind); },
       "EPostgreSQLDDL: Unsupported PostgreSQL sequence ownership: shared"},
      {"numeric type", [&] { return CreateSequenceSQL(&numeric); },
       "EPostgreSQLDDL: Unsupported PostgreSQL sequence type: numeric"},
      {"zero increment", [&] { return AlterSequenceSQL(&zero); },
       "EPostgreSQLDDL: PostgreSQL sequence increment cannot be zero"},
      {"zero cache", [&] { return CreateSequenceSQL(&no_cache); },
       "EPostgreSQLDDL: PostgreSQL sequence cache must be positive"},
      {"alter accepts an odd ownership", [&] { return AlterSequenceSQL(&odd_kind); },
       "ALTER SEQUENCE \"s\".\"q\"" + options + " NO CYCLE;"},
      {"alter identity", [&] { return AlterSequenceSQL(&identity); },
       "EPostgreSQLDDL: PostgreSQL identity-owned sequence is altered with its identity column"},
      {"drop odd ownership", [&] { return DropSequenceSQL(&odd_kind, none); }, "DROP SEQUENCE \"s\".\"q\";"},
      {"drop identity", [&] { return DropSequenceSQL(&identity, none); },
       "EPostgreSQLDDL: PostgreSQL identity-owned sequence is dropped with its identity column"},
      {"rename", [&] { return RenameSequenceSQL(&free_seq, "r"); },
       "ALTER SEQUENCE \"s\".\"q\" RENAME TO \"r\";"},
      {"rename missing", [] { return RenameSequenceSQL(nullptr, "r"); },
       "EPostgreSQLDDL: PostgreSQL target sequence cannot be nil"},
      {"rename to a blank name", [&] { return RenameSequenceSQL(&free_seq, " "); },
       "EPostgreSQLDDL: PostgreSQL source sequence name cannot be empty"},
      {"owned by none", [&] { return AlterSequenceOwnedBySQL(&free_seq); },
       "ALTER SEQUENCE \"s\".\"q\" OWNED BY NONE;"},
      {"owned by column", [&] { return AlterSequenceOwnedBySQL(&owned); },
       "ALTER SEQUENCE \"s\".\"q\" OWNED BY \"s\".\"t\".\"select\";"},
      {"owned by identity", [&] { return AlterSequenceOwnedBySQL(&identity); },
       "EPostgreSQLDDL: PostgreSQL identity sequence ownership is table-managed"},
      {"owner", [&] { return AlterSequenceOwnerSQL(&free_seq); },
       "ALTER SEQUENCE \"s\".\"q\" OWNER TO \"a'b\";"},
      {"owner blank", [&] { return AlterSequenceOwnerSQL(&owned); },
       "EPostgreSQLDDL: PostgreSQL sequence owner cannot be empty"},
      {"missing", [] { return CreateSequenceSQL(nullptr); },
       "EPostgreSQLDDL: PostgreSQL sequence cannot be nil"},
  });
  // The owning column's schema, table and column are checked in that order.
  owned.OwnedColumnName = "";
  // Only the column is blank here, so reaching this message means the schema s and the table t
  // were accepted first.
  EXPECT_EQ(Outcome([&] { return AlterSequenceOwnedBySQL(&owned); }),
            "EPostgreSQLDDL: PostgreSQL sequence owned-column name cannot be empty");
  // The column name stays blank from the step before. With two blank parts, the message naming the
  // table proves that the table is checked ahead of the column. A single space counts as blank
  // too.
  owned.OwnedTableName = " ";
  EXPECT_EQ(Outcome([&] { return AlterSequenceOwnedBySQL(&owned); }),
            "EPostgreSQLDDL: PostgreSQL sequence owned-table name cannot be empty");
  // Now all three parts are blank, and the schema must be the one reported.
  owned.OwnedTableOwner = "";
  EXPECT_EQ(Outcome([&] { return AlterSequenceOwnedBySQL(&owned); }),
            "EPostgreSQLDDL: PostgreSQL sequence owned-table schema cannot be empty");
}

// Keeps the Materialized flag and RelationKind in agreement, because the builders refuse a view
// whose two fields disagree. Populated, Options and RoleOwner stay unset for the tests to fill in.
void FillView(TPostgreSQLModelView& View, bool Materialized) {
  View.SetOwner("s");
  View.SetName("v");
  View.Materialized = Materialized;
  View.RelationKind = Materialized ? "materialized-view" : "view";
  // The surrounding white space and the final semicolon must be removed before anything is
  // appended. Otherwise a materialized view would read SELECT 1 AS a; WITH NO DATA, with the
  // clause behind the end of the statement.
  View.SetDefinition(" SELECT 1 AS a;\n");
}

// Covers regular and materialized views side by side, since the flag changes the keyword in
// create, drop, rename and refresh, and decides which operations are allowed. Replacing in place
// and changing options are for regular views, refreshing is for materialized ones.
TEST(PostgreSQLDDLViewTest, ViewStatements) {
  TPostgreSQLModelView view, matview, populated, mismatch, mat_mismatch, blank, with_options, bad_options;
  FillView(view, false);
  view.RoleOwner = "o";
  FillView(matview, true);
  FillView(populated, true);
  // Populated selects WITH DATA; the otherwise equal matview has it unset and gets WITH NO DATA.
  populated.Populated = true;
  FillView(mismatch, false);
  // Only the kind is changed, so the flag now contradicts it. The reverse contradiction below has
  // a message of its own, which is why both directions are tried.
  mismatch.RelationKind = "materialized-view";
  FillView(mat_mismatch, true);
  mat_mismatch.RelationKind = "view";
  FillView(blank, false);
  blank.SetDefinition("  ");
  FillView(with_options, false);
  // Create and SET write these options with their values, whereas RESET takes the names alone:
  // security_barrier,check_option.
  with_options.Options = "security_barrier=true, check_option=local";
  FillView(bad_options, false);
  bad_options.Options = "fillfactor=70";
  RunCases({
      {"create with one final semicolon", [&] { return CreateViewSQL(&view); },
       "CREATE VIEW \"s\".\"v\" AS SELECT 1 AS a;"},
      {"create or replace", [&] { return CreateOrReplaceViewSQL(&with_options); },
       "CREATE OR REPLACE VIEW \"s\".\"v\" WITH (security_barrier=true, check_option=local) AS "
       "SELECT 1 AS a;"},
      {"materialized without data", [&] { return CreateViewSQL(&matview); },
       "CREATE MATERIALIZED VIEW \"s\".\"v\" AS SELECT 1 AS a WITH NO DATA;"},
      {"materialized with data", [&] { return CreateViewSQL(&populated); },
       "CREATE MATERIALIZED VIEW \"s\".\"v\" AS SELECT 1 AS a WITH DATA;"},
      {"replace materialized", [&] { return CreateOrReplaceViewSQL(&matview); },
       "EPostgreSQLDDL: PostgreSQL materialized views cannot be replaced in place"},
      {"view flag mismatch", [&] { return CreateViewSQL(&mismatch); },
       "EPostgreSQLDDL: PostgreSQL view flag does not match its relation kind"},
      {"materialized flag mismatch", [&] { return CreateViewSQL(&mat_mismatch); },
       "EPostgreSQLDDL: PostgreSQL materialized-view flag does not match its relation kind"},
      {"blank definition", [&] { return CreateViewSQL(&blank); },
       "EPostgreSQLDDL: PostgreSQL view definition cannot be empty"},
      {"missing", [] { return CreateViewSQL(nullptr); }, "EPostgreSQLDDL: PostgreSQL view cannot be nil"},
      {"drop materialized", [&] { return DropViewSQL(&matview, TPostgreSQLCascade::pgcCascade); },
       "DROP MATERIALIZED VIEW \"s\".\"v\" CASCADE;"},
      {"drop", [&] { return DropViewSQL(&view, TPostgreSQLCascade::pgcNoCascade); }, "DROP VIEW \"s\".\"v\";"},
      {"rename materialized", [&] { return RenameViewSQL(&matview, "w"); },
       "ALTER MATERIALIZED VIEW \"s\".\"v\" RENAME TO \"w\";"},
      {"rename missing", [] { return RenameViewSQL(nullptr, "w"); },
       "EPostgreSQLDDL: PostgreSQL target view cannot be nil"},
      {"rename to a blank name", [&] { return RenameViewSQL(&view, ""); },
       "EPostgreSQLDDL: PostgreSQL source view name cannot be empty"},
      {"refresh missing", [] { return RefreshMaterializedViewSQL(nullptr); },
       "EPostgreSQLDDL: PostgreSQL materialized view cannot be nil"},
      {"owner", [&] { return AlterViewOwnerSQL(&view); }, "ALTER VIEW \"s\".\"v\" OWNER TO \"o\";"},
      {"owner blank", [&] { return AlterViewOwnerSQL(&matview); },
       "EPostgreSQLDDL: PostgreSQL view owner cannot be empty"},
      {"refresh", [&] { return RefreshMaterializedViewSQL(&populated); },
       "REFRESH MATERIALIZED VIEW \"s\".\"v\" WITH DATA;"},
      {"refresh a view", [&] { return RefreshMaterializedViewSQL(&view); },
       "EPostgreSQLDDL: PostgreSQL refresh requires a materialized view"},
      {"set options", [&] { return SetViewOptionsSQL(&with_options); },
       "ALTER VIEW \"s\".\"v\" SET (security_barrier=true, check_option=local);"},
      {"set bad options", [&] { return SetViewOptionsSQL(&bad_options); },
       "EPostgreSQLDDL: Unsupported PostgreSQL regular-view option: fillfactor"},
      {"reset options", [&] { return ResetViewOptionsSQL(&with_options); },
       "ALTER VIEW \"s\".\"v\" RESET (security_barrier,check_option);"},
      {"reset empty options", [&] { return ResetViewOptionsSQL(&view); },
       "EPostgreSQLDDL: PostgreSQL view options cannot be empty"},
      {"options of a materialized view", [&] { return ResetViewOptionsSQL(&matview); },
       "EPostgreSQLDDL: PostgreSQL view-option changes require a regular view"},
  });
}

// Checks the parsing behind RESET directly: the text is split at commas, each part must be
// name=value, and the names are joined by a comma without a space. Values are validated although
// they do not appear in the result. For example, " security_invoker = false " gives
// security_invoker, with the blanks around both halves dropped.
TEST(PostgreSQLDDLViewTest, ViewOptionNames) {
  struct TCase {
    const char* Options;
    const char* Expected;
  };
  // Names and values are matched without regard to case, so SECURITY_BARRIER repeats
  // security_barrier and is refused as a duplicate. A trailing comma leaves an empty last part,
  // which is refused as an option with no text; hence the message that ends right after its colon.
  const TCase cases[] = {
      {"security_barrier=TRUE, check_option=Local", "security_barrier,check_option"},
      {" security_invoker = false ", "security_invoker"},
      {"check_option=cascaded", "check_option"},
      {"fillfactor=70", "EPostgreSQLDDL: Unsupported PostgreSQL regular-view option: fillfactor"},
      {"security_barrier=yes",
       "EPostgreSQLDDL: Unsupported PostgreSQL boolean view option value: security_barrier=yes"},
      {"check_option=none", "EPostgreSQLDDL: Unsupported PostgreSQL check_option value: check_option=none"},
      {"security_barrier=true,SECURITY_BARRIER=false",
       "EPostgreSQLDDL: Duplicate PostgreSQL regular-view option: security_barrier"},
      {"security_barrier", "EPostgreSQLDDL: Unsupported PostgreSQL view option: security_barrier"},
      {"=true", "EPostgreSQLDDL: Unsupported PostgreSQL view option: =true"},
      {"security_barrier=true,", "EPostgreSQLDDL: Unsupported PostgreSQL view option: "},
      {"  ", "EPostgreSQLDDL: PostgreSQL view options cannot be empty"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Options);
    EXPECT_EQ(Outcome([&] { return ViewOptionNamesSQL(c.Options); }), c.Expected);
  }
}

} // namespace
} // namespace orv
