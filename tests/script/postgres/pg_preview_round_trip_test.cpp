// The clean preview script proved on the server: the loader's fixture is the source, a copy
// with one family of mutations is the target; the plan of the selected results runs in one
// transaction on the target, which then compares equal to the source. What the preview refuses
// ends in its message, and nothing is run.

#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_results.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/map_list.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_schema_model.h"
#include "project/option_classes.h"

#include "core/string_list.h"

#include "compare/compare_test_support.h"
#include "loader/postgres/pg_fixture_sql.h"
#include "loader/postgres/pg_test_database.h"
#include "model/postgres/pg_libpq_reader.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

// SQL text needs the quoted form made here. Include lists, map entries and the identities passed
// to Select use the bare name, so the two forms must not be mixed.
std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

// The search resumes after the inserted text, so To may contain From: replacing "a" by "aa" in
// "aa" gives "aaaa" and stops. From must not be empty, because an empty pattern matches at every
// position and the loop would not end.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t pos = Text.find(From); pos != std::string::npos; pos = Text.find(From, pos + To.size()))
    Text.replace(pos, From.size(), To);
  return Text;
}

// The cases fill this struct by position, and TargetSQL and SourceSQL are neighbours of the same
// type, so a swap compiles. TargetEdits suits differences that must exist from creation, such as
// an enum with fewer values, since PostgreSQL has no command to drop an enum value.
struct TPreviewCase {
  const char* Label;
  /// Text replacements in the fixture of the target (from, to), then SQL run on the target.
  std::vector<std::pair<std::string, std::string>> TargetEdits;
  // Appended to the already edited fixture, so TargetEdits do not touch this text. Tokens such as
  // {A} are replaced in both together.
  std::string TargetSQL;
  /// SQL run on the source after the fixture.
  std::string SourceSQL;
  /// Identities of the results to select ({A}, {B}, {N}, {X} replaced).
  std::vector<std::string> Select;
  /// Empty: the plan converges; else the refusal holds this text.
  std::string Refusal;
};

// One test holds the lock and the two roles for its whole duration, while the source and target
// databases are made anew for each case in RunCase. Roles belong to the server and not to a
// database, which is why they are created here and cut out of the fixture SQL.
class PostgreSQLPreviewRoundTripTest : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = test::PostgresTestServer();
    // The skip leaves SetUp at once, so FAdmin stays empty. TearDown still runs after a skip and
    // relies on that to know there is nothing to undo.
    if (!FServer)
      GTEST_SKIP() << "no PostgreSQL test server: run through scripts/test to start the test servers";
    RegisterModelClasses();
    RegisterOptionClasses();
    RegisterPostgreSQLLoader();
    FAdmin.emplace(*FServer);
    // A session-level lock: the call waits while another session in the same database holds this
    // key, and FAdmin then keeps it until TearDown. The number must be the same in the unlock
    // call.
    FAdmin->Execute("select pg_catalog.pg_advisory_lock(7412019)");
    // The process id keeps role and schema names of different processes apart on one server. With
    // process id 4321 the reader role is orv_pv_4321_reader.
    FPrefix = "orv_pv_" + std::to_string(::getpid()) + "_";
    // Filled before the roles are created, so TearDown knows the names even if the creation
    // throws. It drops them in this order, the member before the role it belongs to.
    FRoles = {FPrefix + "writer", FPrefix + "reader"};
    // The reader must come first, because the writer is created as its member.
    FAdmin->Execute("create role " + Q(FPrefix + "reader") + "; create role " + Q(FPrefix + "writer") +
                    " in role " + Q(FPrefix + "reader"));
  }

  void TearDown() override {
    if (!FAdmin)
      return;
    // The databases are let go before the roles: PostgreSQL refuses to drop a role while
    // privileges in some database still refer to it.
    FSource.reset();
    FTarget.reset();
    // An exception becomes a test failure instead of leaving TearDown. It also skips the remaining
    // statements, including the unlock; PostgreSQL frees a session-level lock by itself when the
    // session ends.
    try {
      for (const std::string& role : FRoles)
        FAdmin->Execute("drop role if exists " + Q(role));
      FAdmin->Execute("select pg_catalog.pg_advisory_unlock(7412019)");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }

  /// The fixture's tokens replaced by quoted names.
  std::string Names(std::string Text, const std::string& ASchemaA, const std::string& ASchemaB) const {
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // other braces follow it. The closing brace is part of each token, so no token is a prefix of
    // another and the order of replacement does not matter.
    for (const auto& [token, name] :
         {std::pair{"{A}", ASchemaA}, {"{B}", ASchemaB}, {"{N}", FPrefix + "n"}, {"{X}", FPrefix + "x"},
          {"{RR}", FPrefix + "reader"}, {"{RW}", FPrefix + "writer"}, {"{E}", FPrefix + "evt"}})
      Text = ReplaceAll(Text, token, Q(name));
    return Text;
  }

  /// The fixture without its roles, which the suite creates once.
  static std::string FixtureWithoutRoles() {
    // The two statements are matched by their exact text, line break included. If the fixture's
    // wording changes, ReplaceAll silently finds nothing, and the fixture then fails on the server
    // because SetUp has already created those roles.
    std::string sql = test::kFixture;
    sql = ReplaceAll(sql, "create role {RR};\n", "");
    sql = ReplaceAll(sql, "create role {RW} in role {RR};\n", "");
    return sql;
  }

  // Opens a new session with the settings of the test server, on a copy in which only the database
  // differs. FAdmin stays connected to its own database. FServer must hold a value.
  test::TLibpqCatalogReader Session(const test::TPgTestDatabase& Database) const {
    test::TTestServer server = *FServer;
    server.Database = Database.Name();
    return test::TLibpqCatalogReader(server);
  }

  // Reads the named schemas, given as bare names separated by commas, into a model the caller
  // owns. A failed connection or load is recorded as a test failure and gives null; a schema of
  // another type gives null without a message, so the caller has to check the result.
  std::unique_ptr<TPostgreSQLSchemaModel> Load(const test::TPgTestDatabase& Database,
                                               const std::string& Schemas) const {
    TPGConnection connection;
    connection.SetServerName(FServer->Host);
    connection.Port = FServer->Port;
    connection.SetUserName(FServer->User);
    connection.SetPassword(FServer->Password);
    connection.SetDatabase(Database.Name());
    connection.SetSchemaToInclude(Schemas);
    TPostgreSQLPhysicalConnect connect;
    if (!connect.OpenConnection(&connection)) {
      ADD_FAILURE() << connect.ErrorMsg();
      return nullptr;
    }
    TPostgreSQLLoad load(&connect, nullptr);
    if (!load.LoadSchema()) {
      ADD_FAILURE() << load.ErrorMsg();
      return nullptr;
    }
    std::unique_ptr<TSchema> schema = load.TakeSchema();
    // The cast comes before the release: if it fails, the schema pointer is still the owner and
    // frees the object. After release the typed pointer takes over the same object.
    auto* model = dynamic_cast<TPostgreSQLSchemaModel*>(schema.get());
    if (!model)
      return nullptr;
    schema.release();
    return std::unique_ptr<TPostgreSQLSchemaModel>(model);
  }

  // Takes over both models and keeps them in the returned run, so raw pointers to them are usable
  // only while that run lives. An empty Map leaves the project's map list untouched.
  static std::unique_ptr<test::TCompareRun> Compare(std::unique_ptr<TSchema> Source,
                                                    std::unique_ptr<TSchema> Target,
                                                    const std::vector<std::pair<std::string, std::string>>& Map) {
    auto project = test::MakePgProject();
    if (!Map.empty()) {
      project->MapList()->SetActive(true);
      for (const auto& [from, to] : Map) {
        TMapItem* item = project->MapList()->Add();
        item->SetSourceName(from);
        item->SetTargetName(to);
      }
    }
    auto run = std::make_unique<test::TCompareRun>(std::move(Source), std::move(Target), std::move(project));
    // Permissions are switched on both in the run's options and in the project's, so that missing
    // or extra grants count as differences. The grant cases depend on this.
    run->CompareOptions().IgnorePermissions = false;
    run->Project->Options()->IgnorePermissions = false;
    run->CompareOptions().LogResults = true;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // returns the run.
    EXPECT_TRUE(run->Engine->CompareSchemas()) << run->Engine->ErrorMsg();
    return run;
  }


  /// Selects exactly the top-level results whose source or target identity is listed; returns how
  /// many.
  static int Select(TCompareResults& Results, const std::set<std::string>& Identities) {
    // Overwrites the selection of every top-level result, so whatever was selected before and is
    // not listed becomes unselected.
    int selected = 0;
    for (TObject* item : Results.ResultGroups())
      if (auto* group = dynamic_cast<TCompareResultGroup*>(item))
        for (TObject* sub : group->Results())
          if (auto* result = dynamic_cast<TCompareResult*>(sub)) {
            // The source side supplies the name when there is one. The target's name is used just
            // for results without a source, such as an object to be dropped. A result with both
            // sides is therefore counted once.
            const auto* object = dynamic_cast<const TBaseObject*>(result->Source() ? result->Source()
                                                                                   : result->Target());
            const bool listed = object && Identities.count(object->DisplayName()) > 0;
            result->SetSelected(listed);
            selected += listed ? 1 : 0;
          }
    return selected;
  }

  // Statements are sent one at a time so that a failure can be reported with the text of the
  // statement that caused it.
  static void RunInTransaction(test::TLibpqCatalogReader& Session, const TPostgreSQLScriptPlan& Plan) {
    Session.Execute("begin");
    for (int32_t idx = 0; idx < Plan.Count(); ++idx) {
      try {
        Session.Execute(Plan.GetStatement(idx).SQL());
      } catch (const std::exception& e) {
        // An error leaves the transaction aborted, and PostgreSQL rejects further work until it is
        // rolled back. The rollback also undoes the statements that had already succeeded.
        Session.Execute("rollback");
        throw std::runtime_error(std::string(e.what()) + "\nin statement:\n" + Plan.GetStatement(idx).SQL());
      }
    }
    Session.Execute("commit");
  }

  /// Builds both databases, compares, selects, plans; runs the plan and compares again, or
  /// checks the refusal. ASchemaA/B name the fixture's schemas in source and target.
  void RunCase(const TPreviewCase& Case, const std::string& SourceA, const std::string& TargetA,
               const std::vector<std::pair<std::string, std::string>>& Map = {},
               const std::optional<std::string>& Base = std::nullopt) {
    const std::string base = Base ? *Base : FixtureWithoutRoles();
    // Many cases run inside one test, so the label is attached to each failure to tell them apart.
    SCOPED_TRACE(Case.Label);
    // Schema B has the same name on both sides; only schema A can differ, through SourceA and
    // TargetA.
    const std::string b = FPrefix + "b";
    // emplace destroys the previous case's database object before it builds the new one, so
    // changes from one case do not reach the next.
    FSource.emplace(*FServer, "orv_pv_src");
    FTarget.emplace(*FServer, "orv_pv_tgt");
    Session(*FSource).Execute(Names(base, SourceA, b) + Names(Case.SourceSQL, SourceA, b));
    std::string target_sql = base;
    for (const auto& [from, to] : Case.TargetEdits) {
      // An edit that matches nothing would leave the target without the intended difference. The
      // search runs on text that still has its tokens, so the edits are written with {A} and {B}
      // and not with real names.
      ASSERT_NE(target_sql.find(from), std::string::npos) << from;
      target_sql = ReplaceAll(target_sql, from, to);
    }
    Session(*FTarget).Execute(Names(target_sql, TargetA, b) + Names(Case.TargetSQL, TargetA, b));
    // These two schemas do not exist in most cases. They are listed anyway so that the case that
    // creates {N} in the source and {X} in the target has both loaded.
    const std::string extra = "," + FPrefix + "n," + FPrefix + "x";
    const std::string source_include = SourceA + "," + b + extra;
    const std::string target_include = TargetA + "," + b + extra;

    std::unique_ptr<TPostgreSQLSchemaModel> source = Load(*FSource, source_include);
    std::unique_ptr<TPostgreSQLSchemaModel> target = Load(*FTarget, target_include);
    ASSERT_TRUE(source && target);
    // Taken before the models are moved into the run. Moving a unique_ptr does not move the
    // object, so the pointers stay good while run is alive.
    const TPostgreSQLSchemaModel* source_model = source.get();
    const TPostgreSQLSchemaModel* target_model = target.get();
    std::unique_ptr<test::TCompareRun> run = Compare(std::move(source), std::move(target), Map);
    // Unlike Names, this inserts bare names, as display names and refusal messages have them.
    auto expand = [&](const std::string& AText, const std::string& ASchemaA) {
      return ReplaceAll(ReplaceAll(ReplaceAll(ReplaceAll(AText, "{A}", ASchemaA), "{B}", b), "{N}", FPrefix + "n"),
                        "{X}", FPrefix + "x");
    };
    // Both spellings go in: for {A}.t in a mapped case, the dev name finds a result that has a
    // source and the prod name one that exists just in the target. With equal schema names the set
    // merges them.
    std::set<std::string> identities;
    for (const std::string& name : Case.Select) {
      identities.insert(expand(name, SourceA));
      identities.insert(expand(name, TargetA));
    }
    // Fails when fewer results were selected than names listed, for example after a misspelt
    // identity. More are allowed, because a name can match more than one result.
    ASSERT_GE(Select(run->Results(), identities), static_cast<int>(Case.Select.size())) << run->LogText();

    const TMapList* map = Map.empty() ? nullptr : run->Project->MapList();
    std::unique_ptr<TPostgreSQLScriptPlan> plan;
    // A refusal arrives as an exception while the plan is built. An expected one ends the case
    // here, before any session for running the plan is opened; an unexpected one fails with the
    // comparison log.
    try {
      plan = TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(source_model, target_model, &run->Results(), map);
    } catch (const std::exception& e) {
      if (!Case.Refusal.empty()) {
        EXPECT_NE(std::string(e.what()).find(expand(Case.Refusal, SourceA)), std::string::npos) << e.what();
        return;
      }
      FAIL() << e.what() << "\n" << run->LogText();
    }
    ASSERT_TRUE(Case.Refusal.empty()) << "expected refusal: " << Case.Refusal << "\n" << plan->AsSQL();
    // The text is the same on every run and starts with the header.
    const std::string script =
        PostgreSQL::ScriptManagerAdapter::BuildCleanScript(source_model, target_model, &run->Results(), map);
    EXPECT_EQ(script, PostgreSQL::ScriptManagerAdapter::BuildCleanScript(source_model, target_model,
                                                                         &run->Results(), map));
    // rfind with start position 0 can match only at the very beginning, so this is a starts-with
    // test. The header line ends in a carriage return and a line feed.
    EXPECT_EQ(script.rfind("-- SQL Larch clean PostgreSQL preview\r\n", 0), 0u);
    if (!Map.empty()) {
      EXPECT_EQ(plan->AsSQL().find(Q(SourceA)), std::string::npos) << plan->AsSQL();
    }

    test::TLibpqCatalogReader session = Session(*FTarget);
    // A failed plan stops the case here, since comparing a rolled back target would add nothing.
    ASSERT_NO_THROW(RunInTransaction(session, *plan)) << plan->AsSQL();
    // Both databases are loaded again, so the comparison sees what the server has stored and not
    // the models the plan was made from.
    std::unique_ptr<test::TCompareRun> after =
        Compare(Load(*FSource, source_include), Load(*FTarget, target_include), Map);
    // This looks at the whole comparison and not just at the selected results. A converging case
    // must therefore select everything in which its two databases differ.
    EXPECT_FALSE(after->Results().HasDifference()) << after->LogText() << "\nplan:\n" << plan->AsSQL();
  }

  // Empty when no test server is available; Session and Load use it without checking.
  std::optional<test::TTestServer> FServer;
  std::optional<test::TPgTestDatabase> FSource;
  std::optional<test::TPgTestDatabase> FTarget;
  // This session must stay open for the whole test, because the advisory lock belongs to it.
  std::optional<test::TLibpqCatalogReader> FAdmin;
  std::string FPrefix;
  std::vector<std::string> FRoles;
};

// Read the target changes backwards: they make the state the plan has to undo. In the first case
// the target drops column v, so the plan must add it; in the second the target gains column extra,
// so the plan must drop it.
const std::vector<TPreviewCase> kConvergingCases = {
    {"column added at the end", {}, "alter table {A}.scratch drop column v;", "", {"{A}.scratch"}, ""},
    {"column dropped", {}, "alter table {A}.scratch add column extra integer;", "", {"{A}.scratch"}, ""},
    {"column renamed", {}, "alter table {A}.scratch rename column v to w;", "", {"{A}.scratch"}, ""},
    {"column retyped under views on views",
     {{"email text not null unique", "email varchar(200) not null unique"}},
     "",
     "",
     {"{A}.customers"},
     ""},
    // The restored view brings its rules back; a rule selected as new must not come twice.
    {"column retyped under a view with a new rule",
     {{"email text not null unique", "email varchar(200) not null unique"}},
     "",
     "create rule v_orders_ins as on insert to {A}.v_orders do instead nothing;",
     {"{A}.customers", "{A}.v_orders.v_orders_ins"},
     ""},
    {"new default and NOT NULL", {}, "alter table {A}.orders alter column qty drop default, alter column qty drop not null;",
     "", {"{A}.orders"}, ""},
    {"keys and checks added", {},
     "alter table {B}.links drop constraint links_fk; alter table {A}.customers drop constraint "
     "customers_email_check; alter table {A}.customers drop constraint customers_email_key; alter "
     "table {A}.orders drop constraint orders_pkey;",
     "",
     {"{A}.customers", "{B}.links", "{A}.orders"},
     ""},
    {"keys and checks dropped", {},
     "alter table {A}.scratch add constraint scratch_k_check check (k > 0); alter table {A}.scratch "
     "add constraint scratch_pk primary key (k); alter table {A}.scratch add constraint scratch_v_key "
     "unique (v); alter table {A}.scratch add constraint scratch_fk foreign key (k) references "
     "{A}.customers (id);",
     "",
     {"{A}.scratch"},
     ""},
    {"indexes added, dropped and changed", {},
     "drop index {A}.orders_cust_incl; create index scratch_v on {A}.scratch (v); drop index "
     "{A}.orders_lower_expr; create index orders_lower_expr on {A}.orders (lower(price::text), qty) "
     "where qty > 1;",
     "",
     {"{A}.orders", "{A}.scratch"},
     ""},
    {"view on a view changed", {}, "create or replace view {B}.v_v as select id from {A}.v_orders where id > 0;",
     "", {"{B}.v_v"}, ""},
    {"new view on a view", {}, "drop view {B}.v_v;", "", {"{B}.v_v"}, ""},
    // A view that loses a column cannot be replaced in place: it is dropped and made again, and
    // the rule DROP VIEW took along comes back with it.
    {"view losing a column is rebuilt with its rule", {},
     "drop view {B}.v_v; create view {B}.v_v as select id, email from {A}.v_orders; create rule v_v_ins as "
     "on insert to {B}.v_v do instead nothing;",
     "create rule v_v_ins as on insert to {B}.v_v do instead nothing;",
     {"{B}.v_v"},
     ""},

    {"view dropped with its reader", {},
     "create view {A}.extra1 as select id from {A}.orders; create view {A}.extra2 as select id from "
     "{A}.extra1;",
     "",
     {"{A}.extra1", "{A}.extra2"},
     ""},
    {"materialized view changed", {},
     "drop materialized view {A}.mv_totals; create materialized view {A}.mv_totals as select "
     "customer_id, sum(total) + 0 as total from {A}.orders group by customer_id; create unique index "
     "mv_totals_key on {A}.mv_totals (customer_id); grant select on {A}.mv_totals to {RR};",
     "",
     {"{A}.mv_totals"},
     ""},
    {"function and procedure bodies", {},
     "create or replace function {A}.add(a integer, b integer) returns integer language sql immutable "
     "as 'select a + b + 0'; create or replace procedure {A}.reset(n integer) language plpgsql as $$ "
     "begin perform n + 1; end $$;",
     "",
     {"{A}.add(a integer, b integer)", "{A}.reset(IN n integer)"},
     ""},
    {"trigger changed", {},
     "drop trigger orders_touch on {A}.orders; create trigger orders_touch after update on {A}.orders "
     "for each row execute function {A}.trg_fn();",
     "",
     {"{A}.orders"},
     ""},
    {"policy and row security", {},
     "alter table {A}.customers disable row level security; drop policy customers_own on "
     "{A}.customers; create policy customers_own on {A}.customers for select to {RR} using (mood = "
     "'sad');",
     "",
     {"{A}.customers"},
     ""},
    {"enum value added alone", {{"enum ('happy', 'sad')", "enum ('happy')"}}, "", "", {"{A}.mood"}, ""},
    // One value goes before an existing one, the other at the end.
    {"enum values added before and after", {{"enum ('happy', 'sad')", "enum ('happy')"}}, "",
     "alter type {A}.mood add value 'calm' before 'happy';", {"{A}.mood"}, ""},
    {"composite attributes dropped, renamed, retyped and appended",
     {{"create type {A}.pair as (x integer, y text);", "create type {A}.pair as (x integer, y_old text, old integer);"}},
     "",
     "alter type {A}.pair alter attribute x type bigint, add attribute extra date;",
     {"{A}.pair"},
     ""},
    {"domain default, NOT NULL and CHECK", {},
     "alter domain {A}.posint drop not null; alter domain {A}.posint set default 5; alter domain "
     "{A}.posint drop constraint posint_check; alter domain {A}.posint add constraint posint_check "
     "check (value > 1);",
     "",
     {"{A}.posint"},
     ""},
    {"sequence settings", {}, "alter sequence {A}.free_seq increment by 7 cache 3;", "", {"{A}.free_seq"}, ""},
    {"new objects with grants", {}, "drop sequence {A}.free_seq; drop procedure {A}.reset(integer);", "",
     {"{A}.free_seq", "{A}.reset(IN n integer)"}, ""},
    {"partition added and one dropped", {},
     "drop table {B}.events_2024; create table {B}.events_2023 partition of {B}.events for values from "
     "('2023-01-01') to ('2024-01-01');",
     "",
     {"{B}.events_2024", "{B}.events_2023"},
     ""},
    {"table dropped with a kept table's foreign key into it", {},
     "create table {A}.extra_t (id integer primary key); alter table {B}.links add constraint "
     "links_extra_fk foreign key (a) references {A}.extra_t (id);",
     "",
     {"{A}.extra_t", "{B}.links"},
     ""},
    // The type goes after the columns that used it, which the same plan drops or retypes.
    {"type dropped with the column that used it", {},
     "create type {A}.extra_mood as enum ('x', 'y'); alter table {A}.scratch add column em {A}.extra_mood;",
     "", {"{A}.scratch", "{A}.extra_mood"}, ""},
    {"type dropped with a column retyped away from it", {},
     "create domain {A}.extra_text as text; alter table {A}.scratch alter column v type {A}.extra_text;",
     "", {"{A}.scratch", "{A}.extra_text"}, ""},
    // The ownership phase grants what the target lacks and revokes what the source lacks.
    {"grant the source has and the target lacks", {}, "revoke select on {A}.customers from {RR};", "",
     {"{A}.customers"}, ""},
    {"grant the target has and the source lacks", {}, "grant delete on {A}.scratch to {RR};", "", {"{A}.scratch"},
     ""},
    {"schema added and one dropped", {}, "create schema {X};", "create schema {N}; create table {N}.t (id integer);",
     {"{N}", "{N}.t", "{X}"}, ""},
};

// A failed ASSERT leaves only RunCase, so the later cases still run. Schema A has one name on both
// sides and no map is passed.
TEST_F(PostgreSQLPreviewRoundTripTest, EachFamilyOfChangesConverges) {
  for (const TPreviewCase& c : kConvergingCases)
    RunCase(c, FPrefix + "a", FPrefix + "a");
}

TEST_F(PostgreSQLPreviewRoundTripTest, RefusedChangesNameTheObjectAndRunNothing) {
  // The refusal text is searched for as a part of the message, after its tokens became bare names.
  // Dropping k here is refused while dropping v in the converging cases is not, because v can be
  // appended again and k cannot.
  const std::vector<TPreviewCase> cases = {
      {"column inserted before existing ones", {}, "alter table {A}.scratch drop column k;", "",
       {"{A}.scratch"}, "can only add columns at the end of table {A}.scratch"},
      {"enum value removed", {{"enum ('happy', 'sad')", "enum ('happy', 'sad', 'angry')"}}, "", "",
       {"{A}.mood"}, "cannot remove, relabel, or reorder values: {A}.mood"},
      {"enum values reordered", {{"enum ('happy', 'sad')", "enum ('sad', 'happy')"}}, "", "", {"{A}.mood"},
       "cannot remove, relabel, or reorder values: {A}.mood"},
      {"domain base type changed", {{"domain {A}.posint as integer", "domain {A}.posint as bigint"}}, "", "",
       {"{A}.posint"}, "cannot alter its base type: {A}.posint"},
      {"type dropped under a kept column", {},
       "create type {A}.extra_mood as enum ('x'); alter table {A}.scratch add column em {A}.extra_mood;", "",
       {"{A}.extra_mood"}, "Drop or alter column {A}.scratch.em before dropping type {A}.extra_mood"},
      {"partition bound changed", {{"for values from ('2024-01-01') to ('2025-01-01')",
                                    "for values from ('2024-01-01') to ('2026-01-01')"}},
       "", "", {"{B}.events_2024"}, "{B}.events_2024"},
  };
  for (const TPreviewCase& c : cases)
    RunCase(c, FPrefix + "a", FPrefix + "a");
}

// A project mapping schema dev (source) to prod (target) gets a script that names prod
// throughout, and the target converges.
TEST_F(PostgreSQLPreviewRoundTripTest, MappedSchemaScriptNamesTheTargetSchema) {
  // A small fixture of its own replaces the shared one. The column note stands last in the table,
  // so the plan can bring it back by appending it.
  const std::string base =
      "create schema {A}; create table {A}.t (id integer primary key, name text not null, note text);\n"
      "create index t_name on {A}.t (name); create view {A}.tv as select id, name from {A}.t;\n"
      "create sequence {A}.s increment by 2;\n";
  // The plan has to add note, create t_name again, set the increment from 5 back to 2 and take the
  // condition out of the view. The index has no entry of its own in the selection; it comes with
  // its table.
  const TPreviewCase c{"mapped",
                       {},
                       "alter table {A}.t drop column note; drop index {A}.t_name; alter sequence {A}.s "
                       "increment by 5; create or replace view {A}.tv as select id, name from {A}.t where id > 0;",
                       "",
                       {"{A}.t", "{A}.s", "{A}.tv"},
                       ""};
  // An entry without a source name is ignored.
  RunCase(c, FPrefix + "dev", FPrefix + "prod", {{FPrefix + "dev", FPrefix + "prod"}, {"", "ignored"}}, base);
}

// Grants and user-typed columns of a mapped schema compare in one set of names: the owner
// mapping (target names back to source names) and the schema mapping (source names forward)
// used to both apply, so every grant differed in its schema.
TEST_F(PostgreSQLPreviewRoundTripTest, MappedSchemaGrantsAndUserTypesConverge) {
  // Column m has a type from the mapped schema and the table carries a grant, so both sides name
  // dev or prod in more than the table itself.
  const std::string base =
      "create schema {A}; create type {A}.mood as enum ('calm', 'busy');\n"
      "create table {A}.t (id integer primary key, name text not null, m {A}.mood, note text);\n"
      "grant select on {A}.t to {RR};\n";
  // Only note really differs. If the grant or the type of m were compared under unmapped names, a
  // difference would remain after the plan and the last check in RunCase would fail.
  const TPreviewCase c{"mapped grants and user types",
                       {},
                       "alter table {A}.t drop column note;",
                       "",
                       {"{A}.t"},
                       ""};
  RunCase(c, FPrefix + "dev", FPrefix + "prod", {{FPrefix + "dev", FPrefix + "prod"}}, base);
}

} // namespace
} // namespace orv
