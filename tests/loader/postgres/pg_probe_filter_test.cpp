// The catalog probe read from a fixture database on the test server, narrowed by object filters.

#include "loader/postgres/pg_db_catalog_reader.h"
#include "loader/postgres/pg_probe.h"

#include "pg_test_database.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {

namespace {

// Two schemas: "keep" with tables, keys, indexes, a view, routines, types, a trigger, a rule, a
// policy and grants; "gone" with one table that keep.child refers to. An event trigger and a
// role of the test's own complete it.
std::string FixtureSQL(const std::string& Role) {
  // Role goes into the grants unquoted, so it must be a plain identifier, and the role must exist
  // before the script runs. Statement order matters as well: keep.child refers to both other
  // tables, and the trigger, policy and grants need their objects in place.
  return R"sql(
create schema keep;
create schema gone;
create extension citext schema keep;
create table keep.parent (id integer primary key, secret text, note text);
create table gone.other (id integer primary key);
create table keep.child (
  id integer primary key,
  parent_id integer references keep.parent (id),
  other_id integer references gone.other (id),
  secret_code integer constraint child_secret_ck check (secret_code > 0));
create index child_secret_ix on keep.child (secret_code);
create index child_expr_ix on keep.child ((id + 1));
create view keep.v_parent as select id, note from keep.parent;
create materialized view keep.mv_parent as select id from keep.parent;
create function keep.f(a integer) returns integer language sql as 'select a';
create function keep.f(a text) returns text language sql as 'select a';
create procedure keep.p() language sql as 'select 1';
create aggregate keep.total(integer) (sfunc = int4pl, stype = integer);
create sequence keep.seq1;
create type keep.mood as enum ('calm', 'busy');
create domain keep.positive as integer check (value > 0);
create function keep.trg() returns trigger language plpgsql as 'begin return new; end';
create trigger child_trg before insert on keep.child for each row execute function keep.trg();
create rule parent_rule as on update to keep.parent do also notify parent_changed;
alter table keep.parent enable row level security;
create policy parent_pol on keep.parent using (true);
create function keep.evt() returns event_trigger language plpgsql as 'begin end';
create event trigger orv_evt on ddl_command_start execute function keep.evt();
grant usage on schema keep to )sql" +
         Role + R"sql(;
grant select, update on keep.parent to )sql" +
         Role + R"sql(;
grant select (note), select (secret) on keep.parent to )sql" +
         Role + R"sql(;
grant execute on function keep.f(integer) to )sql" +
         Role + R"sql(;
grant usage on type keep.mood to )sql" +
         Role + R"sql(;
grant select on gone.other to )sql" +
         Role + ";";
}

// Sorting makes the result independent of the order in which the catalog was read, so tests can
// compare it with a literal list. Duplicates are kept. Name may return anything that converts to
// std::string, such as a string literal.
template <class T, class TName>
std::vector<std::string> NamesOf(const std::vector<T>& List, TName Name) {
  std::vector<std::string> names;
  for (const T& entry : List)
    names.push_back(Name(entry));
  std::sort(names.begin(), names.end());
  return names;
}

// Relations are more than tables here: views, sequences and indexes are listed too, which is why
// gone.other_pkey turns up beside gone.other.
std::vector<std::string> RelationNames(const TPostgreSQLProbeResult& Result) {
  return NamesOf(Result.FRelations, [](const TPostgreSQLCatalogObject& r) {
    return r.SchemaName + "." + r.Name;
  });
}

// Names carry no schema, which is enough because the fixture's constraint names differ from one
// another.
std::vector<std::string> ConstraintNames(const TPostgreSQLProbeResult& Result) {
  return NamesOf(Result.FConstraints, [](const TPostgreSQLConstraint& c) { return c.Name; });
}

std::vector<std::string> IndexNames(const TPostgreSQLProbeResult& Result) {
  return NamesOf(Result.FIndexes, [](const TPostgreSQLIndexRow& i) { return i.Name; });
}

// The grants to the test's role, as "kind schema.object(arguments).column privilege".
std::vector<std::string> GrantsTo(const TPostgreSQLProbeResult& Result, const std::string& Role) {
  // Empty arguments and an empty column leave out their part of the text, giving for example
  // "function keep.f(a integer) EXECUTE" or "column keep.parent.note SELECT". A grant on a schema
  // shows its name twice, as "schema keep.keep USAGE".
  std::vector<std::string> grants;
  for (const TPostgreSQLGrant& g : Result.FGrants)
    if (g.GranteeName == Role)
      grants.push_back(g.ObjectKind + " " + g.SchemaName + "." + g.ObjectName +
                       (g.IdentityArguments.empty() ? "" : "(" + g.IdentityArguments + ")") +
                       (g.ColumnName.empty() ? "" : "." + g.ColumnName) + " " +
                       g.PrivilegeName);
  std::sort(grants.begin(), grants.end());
  return grants;
}

bool Has(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// The list sizes of a result, to see what a filter took away.
std::vector<size_t> Sizes(const TPostgreSQLProbeResult& R) {
  // Both sides of a comparison come from this function, so a differing position points to the list
  // that changed. Equal sizes say nothing about equal contents.
  return {R.FSchemas.size(),     R.FRelations.size(),     R.FColumns.size(),
          R.FViews.size(),       R.FViewDependencies.size(), R.FConstraints.size(),
          R.FIndexes.size(),     R.FSequences.size(),     R.FRoutines.size(),
          R.FRules.size(),       R.FEventTriggers.size(), R.FTriggers.size(),
          R.FUserTypes.size(),   R.FExtensions.size(),    R.FPolicies.size(),
          R.FRoles.size(),       R.FGrants.size()};
}

// Creating and reading the database is slow, so it happens once for the suite. The tests then
// filter copies of that one reading in memory and don't go back to the server.
class PostgreSQLProbeFilterTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Without a server the static members stay empty, and ORV_REQUIRE_FIXTURE keeps the tests from
    // using them.
    const auto server = test::PostgresTestServer();
    if (!server)
      return;
    FDatabase = std::make_unique<test::TPgTestDatabase>(*server, "orv_pgfilter");
    // Roles belong to the whole PostgreSQL server and not to one database, so the name is derived
    // from the test database's name and the role needs its own removal at the end.
    FRole = FDatabase->Name() + "_r";
    FDatabase->ExecAdmin("create role " + FRole);
    FDatabase->Exec(FixtureSQL(FRole));
    TPostgreSQLDbCatalogReader reader(FDatabase->Settings(), nullptr);
    // The probe runs after the fixture script has finished, so this result is the unfiltered
    // baseline for the comparisons below.
    FFull = std::make_unique<TPostgreSQLProbeResult>(TPostgreSQLProbe(reader, nullptr).Execute());
  }
  static void TearDownTestSuite() {
    if (FDatabase) {
      FDatabase.reset();
      // The database and the privileges in it are gone: the role can go too.
      test::TPgTestDatabase::ExecOn(*test::PostgresTestServer(), "drop role if exists " + FRole);
    }
    // Static members outlive the suite, so the result is released here by hand, also when no
    // database was created.
    FFull.reset();
  }

  static TPostgreSQLProbeResult Filtered(const std::string& Included, const std::string& Objects,
                                         const std::string& Columns = "") {
    // Works on a copy because ApplyFilter changes the result in place, and FFull is shared by the
    // tests.
    TPostgreSQLProbeResult result = *FFull;
    // The excluded schemas are left empty: schemas are narrowed through the inclusion list here,
    // where an empty list lets them all through.
    result.ApplyFilter(TPostgreSQLObjectFilter::Create(Included, "", Objects, Columns));
    return result;
  }

  static inline std::unique_ptr<test::TPgTestDatabase> FDatabase;
  static inline std::string FRole;
  // Null until the setup has read the fixture. Tests must treat it as read-only, or the outcome
  // would depend on the order in which they run.
  static inline std::unique_ptr<TPostgreSQLProbeResult> FFull;
};

// This has to be a macro: ASSERT_NE leaves the function it stands in, so inside a helper it would
// end the helper and let the test go on to dereference a null FFull.
#define ORV_REQUIRE_FIXTURE()                                                                  \
  ORV_REQUIRE_POSTGRES(server);                                                                \
  (void)server;                                                                                \
  ASSERT_NE(FFull, nullptr)

// Guards the tests below, many of which check that something is absent. That means little unless
// the unfiltered result had it.
TEST_F(PostgreSQLProbeFilterTest, TheFixtureIsReadCompletely) {
  ORV_REQUIRE_FIXTURE();
  const auto relations = RelationNames(*FFull);
  for (const char* name : {"keep.parent", "keep.child", "gone.other", "keep.v_parent",
                           "keep.mv_parent", "keep.seq1", "keep.child_secret_ix"})
    EXPECT_TRUE(Has(relations, name)) << name;
  EXPECT_TRUE(FFull->FViewDependenciesLoaded);
  EXPECT_FALSE(FFull->FViewDependencies.empty());
  EXPECT_EQ(FFull->FEventTriggers.size(), 1u);
  EXPECT_EQ(FFull->FPolicies.size(), 1u);
  // The rules that PostgreSQL keeps for views are not counted, so parent_rule is the one entry
  // despite the two views.
  EXPECT_EQ(FFull->FRules.size(), 1u);
  // Likewise the internal triggers behind the foreign keys don't appear, which leaves child_trg.
  EXPECT_EQ(FFull->FTriggers.size(), 1u);
  // Six grant statements give eight entries, one for each privilege and column: schema usage,
  // select and update on keep.parent, select on note and on secret, execute on f(integer), usage
  // on mood, and select on gone.other.
  EXPECT_EQ(GrantsTo(*FFull, FRole).size(), 8u);
}

TEST_F(PostgreSQLProbeFilterTest, AnInactiveFilterChangesNothing) {
  ORV_REQUIRE_FIXTURE();
  TPostgreSQLProbeResult result = *FFull;
  // A blank inclusion list counts as no list. Were it read as a list without names, it would shut
  // out all schemas.
  result.ApplyFilter(TPostgreSQLObjectFilter::Create(" ", "", "", ""));
  EXPECT_EQ(Sizes(result), Sizes(*FFull));
}

// A filter that names every schema keeps everything: nothing is lost by merely being active.
TEST_F(PostgreSQLProbeFilterTest, AFilterThatKeepsAllLosesNothing) {
  ORV_REQUIRE_FIXTURE();
  // The names are joined unquoted, as in "gone,keep", which works as long as no schema name
  // contains a comma.
  std::string schemas;
  for (const TPostgreSQLSchema& s : FFull->FSchemas)
    schemas += (schemas.empty() ? "" : ",") + s.Name;
  EXPECT_EQ(Sizes(Filtered(schemas, "")), Sizes(*FFull));
}

TEST_F(PostgreSQLProbeFilterTest, AnExcludedSchemaTakesItsObjectsAndTheGrantsOnThem) {
  ORV_REQUIRE_FIXTURE();
  const TPostgreSQLProbeResult result = Filtered("gone", "");
  // The primary key's index is a relation of its own and stays with its table.
  EXPECT_EQ(RelationNames(result), (std::vector<std::string>{"gone.other", "gone.other_pkey"}));
  EXPECT_TRUE(result.FViews.empty());
  EXPECT_TRUE(result.FSequences.empty());
  EXPECT_TRUE(result.FRoutines.empty());
  EXPECT_TRUE(result.FUserTypes.empty());
  EXPECT_TRUE(result.FRules.empty());
  EXPECT_TRUE(result.FTriggers.empty());
  EXPECT_TRUE(result.FPolicies.empty());
  EXPECT_EQ(ConstraintNames(result), std::vector<std::string>{"other_pkey"});
  // Of the eight grants one is left. The usage grant on schema keep goes together with the schema.
  EXPECT_EQ(GrantsTo(result, FRole), std::vector<std::string>{"table gone.other SELECT"});
  // Objects outside any schema stay unless a token names them.
  EXPECT_EQ(result.FRoles.size(), FFull->FRoles.size());
  EXPECT_EQ(result.FExtensions.size(), FFull->FExtensions.size());
  // The event trigger stays even though its function keep.evt was filtered out with the routines.
  EXPECT_EQ(result.FEventTriggers.size(), 1u);
}

TEST_F(PostgreSQLProbeFilterTest, AForeignKeyToAnExcludedSchemaIsDropped) {
  ORV_REQUIRE_FIXTURE();
  const auto all = ConstraintNames(*FFull);
  // Asserted first, so that its absence below can be put down to the filter. The name is the one
  // PostgreSQL forms from table and column.
  ASSERT_TRUE(Has(all, "child_other_id_fkey"));
  // The key belongs to keep.child, which stays, but points at gone.other, which does not. A
  // foreign key needs both ends to survive.
  const auto kept = ConstraintNames(Filtered("keep", ""));
  EXPECT_FALSE(Has(kept, "child_other_id_fkey"));
  EXPECT_TRUE(Has(kept, "child_parent_id_fkey"));
  EXPECT_TRUE(Has(kept, "child_secret_ck"));
}

TEST_F(PostgreSQLProbeFilterTest, AnExcludedColumnTakesTheKeysIndexesAndGrantsThatCoverIt) {
  ORV_REQUIRE_FIXTURE();
  const TPostgreSQLProbeResult result = Filtered("", "", "secret%");
  // rfind with position 0 tries the start of the string alone, so npos means the name doesn't
  // begin with "secret". The pattern covers both keep.parent.secret and keep.child.secret_code.
  for (const TPostgreSQLColumn& c : result.FColumns)
    EXPECT_EQ(c.Name.rfind("secret", 0), std::string::npos) << c.Name;
  EXPECT_FALSE(Has(ConstraintNames(result), "child_secret_ck"));
  // The primary key covers id, which the pattern doesn't match, so losing one column must not cost
  // the table its other constraints.
  EXPECT_TRUE(Has(ConstraintNames(result), "child_pkey"));
  EXPECT_FALSE(Has(IndexNames(result), "child_secret_ix"));
  // An index made only of an expression covers no column and stays.
  EXPECT_TRUE(Has(IndexNames(result), "child_expr_ix"));
  const auto grants = GrantsTo(result, FRole);
  // Column grants are judged by their own column: note keeps its grant although secret, in the
  // same table, loses its own.
  EXPECT_TRUE(Has(grants, "column keep.parent.note SELECT"));
  EXPECT_FALSE(Has(grants, "column keep.parent.secret SELECT"));
}

TEST_F(PostgreSQLProbeFilterTest, AGrantOnAFunctionGoesWithThatOverloadOnly) {
  ORV_REQUIRE_FIXTURE();
  // Filtered() can't be used here, because the routine has to be removed before the filter runs.
  TPostgreSQLProbeResult result = *FFull;
  // Take away f(integer) but keep f(text): the grant names the arguments, not just the name.
  std::erase_if(result.FRoutines, [](const TPostgreSQLRoutine& r) {
    // The identity arguments include the parameter name, hence "a integer" and not "integer".
    return r.Name == "f" && r.IdentityArguments == "a integer";
  });
  ASSERT_TRUE(Has(GrantsTo(*FFull, FRole), "function keep.f(a integer) EXECUTE"));
  // Naming "keep" makes the filter active without excluding either overload, so the grant can be
  // lost only because its routine is no longer in the list.
  result.ApplyFilter(TPostgreSQLObjectFilter::Create("keep", "", "", ""));
  EXPECT_FALSE(Has(GrantsTo(result, FRole), "function keep.f(a integer) EXECUTE"));
  EXPECT_TRUE(Has(GrantsTo(result, FRole), "type keep.mood USAGE"));
  EXPECT_TRUE(Has(GrantsTo(result, FRole), "schema keep.keep USAGE"));
}

TEST_F(PostgreSQLProbeFilterTest, APermissionTokenRemovesThatPrivilegeOnly) {
  ORV_REQUIRE_FIXTURE();
  // Four of the eight grants are SELECT: on keep.parent, on its two columns and on gone.other. The
  // other four remain, among them UPDATE on the same table.
  const auto grants = GrantsTo(Filtered("", "<permission>SELECT"), FRole);
  EXPECT_EQ(grants, (std::vector<std::string>{"function keep.f(a integer) EXECUTE",
                                              "schema keep.keep USAGE",
                                              "table keep.parent UPDATE", "type keep.mood USAGE"}));
}

// Every kind token as people write it, singular or plural, removes its family and nothing else.
TEST_F(PostgreSQLProbeFilterTest, KindTokensRemoveTheirFamily) {
  ORV_REQUIRE_FIXTURE();
  using TCount = size_t (*)(const TPostgreSQLProbeResult&);
  // The lambdas capture nothing and so convert to the plain function pointer TCount. Some tokens
  // reach further than their words: "{Materialized-Views}" empties the whole view list, and
  // "{Foreign-Keys}" removes primary keys and checks too, since the kinds are normalised to "view"
  // and "constraint".
  const std::vector<std::pair<const char*, TCount>> cases = {
      {"{Indexes}", [](const TPostgreSQLProbeResult& R) { return R.FIndexes.size(); }},
      {"{index}", [](const TPostgreSQLProbeResult& R) { return R.FIndexes.size(); }},
      {"{Policies}", [](const TPostgreSQLProbeResult& R) { return R.FPolicies.size(); }},
      {"{Views}", [](const TPostgreSQLProbeResult& R) { return R.FViews.size(); }},
      {"{Materialized-Views}", [](const TPostgreSQLProbeResult& R) { return R.FViews.size(); }},
      {"{Foreign-Keys}", [](const TPostgreSQLProbeResult& R) { return R.FConstraints.size(); }},
      {"{Sequences}", [](const TPostgreSQLProbeResult& R) { return R.FSequences.size(); }},
      {"{Triggers}", [](const TPostgreSQLProbeResult& R) { return R.FTriggers.size(); }},
      {"{Event-Triggers}", [](const TPostgreSQLProbeResult& R) { return R.FEventTriggers.size(); }},
      {"{DDL-Triggers}", [](const TPostgreSQLProbeResult& R) { return R.FEventTriggers.size(); }},
      {"{Rules}", [](const TPostgreSQLProbeResult& R) { return R.FRules.size(); }},
      {"{Types}", [](const TPostgreSQLProbeResult& R) { return R.FUserTypes.size(); }},
      {"{Roles}", [](const TPostgreSQLProbeResult& R) { return R.FRoles.size(); }},
      {"{Extensions}", [](const TPostgreSQLProbeResult& R) { return R.FExtensions.size(); }},
      {"{Permissions}", [](const TPostgreSQLProbeResult& R) { return R.FGrants.size(); }},
  };
  for (const auto& [token, count] : cases) {
    SCOPED_TRACE(token);
    // A list that was empty from the start would pass the check for zero without the filter doing
    // anything.
    ASSERT_GT(count(*FFull), 0u);
    const TPostgreSQLProbeResult result = Filtered("", token);
    EXPECT_EQ(count(result), 0u);
    EXPECT_EQ(result.FSchemas.size(), FFull->FSchemas.size());
  }
  // Routines by their kind: a procedure token leaves functions and aggregates.
  const auto kinds = [](const TPostgreSQLProbeResult& R) {
    return NamesOf(R.FRoutines, [](const TPostgreSQLRoutine& r) {
      // Whatever is neither a procedure nor an aggregate counts as a function, trigger functions
      // included.
      return r.IsProcedure() ? "procedure" : r.IsAggregate() ? "aggregate" : "function";
    });
  };
  EXPECT_FALSE(Has(kinds(Filtered("", "{Procedures}")), "procedure"));
  EXPECT_TRUE(Has(kinds(Filtered("", "{Procedures}")), "function"));
  EXPECT_FALSE(Has(kinds(Filtered("", "{Aggregates}")), "aggregate"));
  EXPECT_TRUE(Has(kinds(Filtered("", "{Aggregates}")), "procedure"));
  // A kind of type names that kind only.
  const auto types = Filtered("", "{Enums}").FUserTypes;
  // The fixture has two types of its own, the enum mood and the domain positive. Removing enums
  // leaves the domain, and the count of one also shows that the citext extension's type is not
  // listed.
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].Name, "positive");
  // A table token takes the table's children with it.
  const TPostgreSQLProbeResult no_parent = Filtered("", "<table>par%");
  EXPECT_FALSE(Has(RelationNames(no_parent), "keep.parent"));
  EXPECT_TRUE(no_parent.FPolicies.empty());
  EXPECT_TRUE(no_parent.FRules.empty());
  EXPECT_FALSE(Has(ConstraintNames(no_parent), "child_parent_id_fkey"));
}

} // namespace

} // namespace orv
