// The create plan of a loaded PostgreSQL database, run in one transaction on an empty
// database, rebuilds it: the new database loads the same. Its drop plan, run likewise, empties
// it. Once with a fixture of every object kind, once with hostile names in every kind.

#include "script/postgres/pg_create_plan.h"
#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_drop_plan.h"

#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "project/option_classes.h"

#include "core/string_list.h"

#include "compare/compare_test_support.h"
#include "loader/postgres/pg_fixture_sql.h"
#include "loader/postgres/pg_test_database.h"
#include "model/postgres/pg_libpq_reader.h"
#include "pg_model_fingerprint.h"
#include "support/test_servers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using P = TPostgreSQLScriptPhase;

std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t pos = Text.find(From); pos != std::string::npos; pos = Text.find(From, pos + To.size()))
    Text.replace(pos, From.size(), To);
  return Text;
}

// The loader's fixture of every object kind, with a CHECK on the partitioned parent, which its
// partition inherits.
const std::string kFixture = std::string(test::kFixture) +
                             "alter table {B}.events add constraint events_id_check check (id > 0);\n";

// One schema per hostile name, each holding every object kind the plans write, named with it.
// {S} is the schema, {N} the name as a quoted identifier, {N_x} the name with a suffix, {R} a
// role named with it.
const char* const kHostileFixture = R"sql(
create schema {S};
create type {S}.{N_t} as enum ('a', 'b');
create domain {S}.{N_d} as integer check (value > 0);
create table {S}.{N} ({N} integer constraint {N_pk} primary key, other {S}.{N_d},
  constraint {N} check ({N} > 0));
alter table {S}.{N} add constraint {N_f} foreign key (other) references {S}.{N} ({N});
create index {N_i} on {S}.{N} (other);
create sequence {S}.{N_s} owned by {S}.{N}.{N};
create view {S}.{N_v} as select {N} from {S}.{N};
create materialized view {S}.{N_m} as select {N} from {S}.{N};
create function {S}.{N}(integer, integer) returns integer language sql as 'select $1 + $2';
create procedure {S}.{N_p}(integer) language sql as 'select $1';
create aggregate {S}.{N_a}(integer) (sfunc = {S}.{N}, stype = integer);
create function {S}.{N_tf}() returns trigger language plpgsql as $$ begin return new; end $$;
create function {S}.{N_ef}() returns event_trigger language plpgsql as $$ begin end $$;
create trigger {N} before update on {S}.{N} for each row execute function {S}.{N_tf}();
create trigger {N} instead of insert on {S}.{N_v} for each row execute function {S}.{N_tf}();
create rule {N} as on delete to {S}.{N} do instead nothing;
create event trigger {N} on sql_drop execute function {S}.{N_ef}();
alter event trigger {N} disable;
alter table {S}.{N} enable row level security;
create policy {N} on {S}.{N} for select to {R} using (true);
grant usage on schema {S} to {R};
grant select ({N}) on {S}.{N} to {R};
grant select on {S}.{N_v} to {R};
grant usage on type {S}.{N_t} to {R};
grant execute on function {S}.{N}(integer, integer) to {R};
)sql";

const std::vector<std::string> kHostileNames = {"a\"b", "a'b", "a\\b", "MixedCase", "select", "é"};

class PostgreSQLRoundTripTest : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = test::PostgresTestServer();
    if (!FServer)
      GTEST_SKIP() << "no PostgreSQL test server: run through scripts/test to start the test "
                      "servers";
    RegisterModelClasses();
    RegisterOptionClasses();
    RegisterPostgreSQLLoader();
    FSource.emplace(*FServer, "orv_rt_src");
    FTarget.emplace(*FServer, "orv_rt_tgt");
    FAdmin.emplace(*FServer);
    // Roles are cluster-wide and other tests read them: one such fixture at a time.
    FAdmin->Execute("select pg_catalog.pg_advisory_lock(7412019)");
    FPrefix = "orv_rt_" + std::to_string(::getpid()) + "_";
  }

  void TearDown() override {
    if (!FAdmin)
      return;
    // The databases go with their objects; roles stay unless dropped here.
    FSource.reset();
    FTarget.reset();
    try {
      for (const std::string& role : FRoles)
        FAdmin->Execute("drop role if exists " + Q(role));
      FAdmin->Execute("select pg_catalog.pg_advisory_unlock(7412019)");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }

  test::TLibpqCatalogReader Session(const test::TPgTestDatabase& Database) const {
    test::TTestServer server = *FServer;
    server.Database = Database.Name();
    return test::TLibpqCatalogReader(server);
  }

  /// A live load of Schemas (an include list) from Database.
  std::unique_ptr<TPostgreSQLSchemaModel> Load(const test::TPgTestDatabase& Database,
                                               const std::string& Schemas) {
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
    auto* model = dynamic_cast<TPostgreSQLSchemaModel*>(schema.get());
    if (!model) {
      ADD_FAILURE() << "the load gave no PostgreSQL model";
      return nullptr;
    }
    schema.release();
    return std::unique_ptr<TPostgreSQLSchemaModel>(model);
  }

  /// Runs the plan's statements in one transaction, with Extra right after the last statement
  /// of phase After; a failing statement is named and rolls everything back.
  void RunPlan(const test::TPgTestDatabase& Database, const TPostgreSQLScriptPlan& Plan, P After,
               const std::vector<std::string>& Extra) {
    test::TLibpqCatalogReader session = Session(Database);
    session.Execute("begin");
    bool extra_done = Extra.empty();
    auto run = [&](const std::string& SQL) {
      try {
        session.Execute(SQL);
      } catch (const std::exception& e) {
        session.Execute("rollback");
        throw std::runtime_error(std::string(e.what()) + "\nin statement:\n" + SQL);
      }
    };
    for (int32_t statement_idx = 0; statement_idx < Plan.Count(); ++statement_idx) {
      const TPostgreSQLScriptStatement& statement = Plan.GetStatement(statement_idx);
      if (!extra_done && statement.Phase() > After) {
        for (const std::string& sql : Extra)
          run(sql);
        extra_done = true;
      }
      run(statement.SQL());
    }
    for (const std::string& sql : extra_done ? std::vector<std::string>{} : Extra)
      run(sql);
    session.Execute("commit");
  }

  static void ExpectNoDifferences(std::unique_ptr<TSchema> Source, std::unique_ptr<TSchema> Target) {
    ASSERT_TRUE(Source && Target);
    test::TCompareRun run(std::move(Source), std::move(Target));
    run.CompareOptions().IgnorePermissions = false;
    run.Project->Options()->IgnorePermissions = false;
    run.CompareOptions().LogResults = true;
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    EXPECT_FALSE(run.Results().HasDifference()) << run.LogText();
  }

  /// Loads Source, creates it in the empty target, reloads and compares, then drops it all
  /// from the target and checks that nothing is left.
  void RoundTrip(const std::vector<std::string>& SchemaNames, const std::string& IncludeList) {
    std::unique_ptr<TPostgreSQLSchemaModel> source = Load(*FSource, IncludeList);
    ASSERT_NE(source, nullptr);
    FSourcePrint = test::ModelFingerprint(*source);
    TStringList names;
    for (const std::string& name : SchemaNames)
      names.Add(name);
    const auto create = PostgreSQL::ScriptPlan::BuildSchemaCreatePlan(source.get(), nullptr, nullptr, &names);
    // No plan creates extensions: they are installed once the schemas are there.
    std::vector<std::string> extensions;
    for (TObject* item : source->Extensions())
      extensions.push_back(PostgreSQL::DDL::CreateExtensionSQL(static_cast<TPostgreSQLModelExtension*>(item)));
    ASSERT_NO_THROW(RunPlan(*FTarget, *create, P::pgspSchemas, extensions)) << create->AsSQL();

    std::unique_ptr<TPostgreSQLSchemaModel> rebuilt = Load(*FTarget, IncludeList);
    ASSERT_NE(rebuilt, nullptr);
    // What the loader gives per kind, line by line, for a readable difference...
    EXPECT_EQ(test::ModelFingerprint(*rebuilt), test::ModelFingerprint(*source));

    const auto drop = PostgreSQL::ScriptPlan::BuildSchemaDropPlan(rebuilt.get());
    // ...and the comparison engine's verdict, grants included: zero differences.
    ExpectNoDifferences(std::move(source), Load(*FTarget, IncludeList));
    std::vector<std::string> extension_drops;
    for (TObject* item : rebuilt->Extensions())
      extension_drops.push_back(PostgreSQL::DDL::DropExtensionSQL(
          static_cast<TPostgreSQLModelExtension*>(item), TPostgreSQLCascade::pgcNoCascade));
    ASSERT_NO_THROW(RunPlan(*FTarget, *drop, P::pgspDropTypes, extension_drops)) << drop->AsSQL();
    std::unique_ptr<TPostgreSQLSchemaModel> emptied = Load(*FTarget, IncludeList);
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(test::ObjectCount(*emptied), 0) << ::testing::PrintToString(test::ModelFingerprint(*emptied));
  }

  std::optional<test::TTestServer> FServer;
  std::optional<test::TPgTestDatabase> FSource;
  std::optional<test::TPgTestDatabase> FTarget;
  std::optional<test::TLibpqCatalogReader> FAdmin;
  std::string FPrefix;
  std::vector<std::string> FRoles;
  std::vector<std::string> FSourcePrint;
};

/// The lines of Print that hold Text.
size_t LinesWith(const std::vector<std::string>& Print, const std::string& Text) {
  return static_cast<size_t>(std::count_if(Print.begin(), Print.end(), [&](const std::string& line) {
    return line.find(Text) != std::string::npos;
  }));
}

TEST_F(PostgreSQLRoundTripTest, EveryObjectKindIsCreatedAndDroppedAgain) {
  const std::string a = FPrefix + "a", b = FPrefix + "b", rr = FPrefix + "reader",
                    rw = FPrefix + "writer", e = FPrefix + "evt";
  FRoles = {rw, rr};
  std::string sql = kFixture;
  for (const auto& [token, name] :
       {std::pair{"{A}", a}, {"{B}", b}, {"{RR}", rr}, {"{RW}", rw}, {"{E}", e}})
    sql = ReplaceAll(sql, token, Q(name));
  Session(*FSource).Execute(sql);
  test::TLibpqCatalogReader source = Session(*FSource);
  const TPostgreSQLCatalogResult available = source.Run(
      "select name from pg_catalog.pg_available_extensions where name in ('citext', 'hstore', "
      "'ltree', 'cube', 'seg') order by name limit 1",
      {});
  if (!available.Rows.empty()) {
    const std::string extension = available.Rows[0][0].value_or("");
    source.Execute("create extension " + Q(extension) + " schema " + Q(a) + ";" + "alter table " +
                   Q(a) + ".customers add column nick " + Q(a) + "." + Q(extension));
  }
  RoundTrip({a, b}, a + "," + b);
  // What the round trip had to carry over: grants, a view's trigger, the parent's CHECK once.
  EXPECT_EQ(LinesWith(FSourcePrint, " trigger v_orders_instead "), 1u);
  EXPECT_GE(LinesWith(FSourcePrint, " grant "), 10u);
  EXPECT_EQ(LinesWith(FSourcePrint, "events_id_check"), 1u);
  EXPECT_EQ(LinesWith(FSourcePrint, "event trigger " + e), 1u);
}

TEST_F(PostgreSQLRoundTripTest, HostileNamesInEveryObjectKind) {
  std::string include;
  std::vector<std::string> schemas;
  for (const std::string& name : kHostileNames) {
    const std::string role = FPrefix + name;
    FRoles.push_back(role);
    TPostgreSQLModelRole model_role;
    model_role.SetName(role);
    Session(*FSource).Execute(PostgreSQL::DDL::CreateRoleSQL(&model_role));
  }
  for (const std::string& name : kHostileNames) {
    std::string sql = kHostileFixture;
    for (const char* suffix : {"_t", "_d", "_pk", "_f", "_i", "_s", "_v", "_m", "_p", "_a", "_tf", "_ef"})
      sql = ReplaceAll(sql, std::string("{N") + suffix + "}", Q(name + suffix));
    sql = ReplaceAll(sql, "{S}", Q(name));
    sql = ReplaceAll(sql, "{N}", Q(name));
    sql = ReplaceAll(sql, "{R}", Q(FPrefix + name));
    Session(*FSource).Execute(sql);
    schemas.push_back(name);
    if (!include.empty())
      include += ",";
    include += "'" + ReplaceAll(name, "'", "''") + "'";
  }
  RoundTrip(schemas, include);
  for (const std::string& name : kHostileNames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LinesWith(FSourcePrint, "schema " + name + " owner="), 1u);
    EXPECT_EQ(LinesWith(FSourcePrint, "table " + name + "." + name + " kind="), 1u);
    EXPECT_EQ(LinesWith(FSourcePrint, "event trigger " + name + " "), 1u);
    EXPECT_EQ(LinesWith(FSourcePrint, "view " + name + "." + name + "_v trigger " + name + " "), 1u);
    EXPECT_EQ(LinesWith(FSourcePrint, " policy " + name + " "), 1u);
  }
}

// Roles are created and dropped through their builders; the catalog holds the names as given.
TEST_F(PostgreSQLRoundTripTest, RolesWithHostileNames) {
  std::vector<std::string> created;
  std::string previous;
  for (const std::string& name : kHostileNames) {
    TPostgreSQLModelRole role;
    role.SetName(FPrefix + name);
    role.CanLogin = true;
    role.ConnectionLimit = 3;
    role.ValidUntil = "2099-01-01";
    role.MemberOf = previous;
    FRoles.insert(FRoles.begin(), role.GetName());
    FAdmin->Execute(PostgreSQL::DDL::CreateRoleSQL(&role));
    created.push_back(role.GetName());
    previous = role.GetName();
  }
  const TPostgreSQLCatalogResult rows = FAdmin->Run(
      "select r.rolname, r.rolcanlogin::text, r.rolconnlimit::text, coalesce((select "
      "string_agg(m.rolname, ',') from pg_auth_members am join pg_roles m on m.oid = am.roleid "
      "where am.member = r.oid), '') from pg_roles r where r.rolname like $1 order by r.oid",
      {FPrefix + "%"});
  std::vector<std::string> found;
  for (const auto& row : rows.Rows) {
    found.push_back(row[0].value_or(""));
    EXPECT_EQ(row[1].value_or(""), "true");
    EXPECT_EQ(row[2].value_or(""), "3");
  }
  EXPECT_THAT(found, ::testing::UnorderedElementsAreArray(created));
  EXPECT_EQ(rows.Rows.back()[3].value_or(""), created[created.size() - 2]);
  for (auto name = created.rbegin(); name != created.rend(); ++name) {
    TPostgreSQLModelRole role;
    role.SetName(*name);
    FAdmin->Execute(PostgreSQL::DDL::DropRoleSQL(&role));
  }
  EXPECT_TRUE(FAdmin->Run("select 1 from pg_roles where rolname like $1", {FPrefix + "%"}).Rows.empty());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A partition's CHECK inherited from its parent comes with PARTITION OF: the partition does not
// hold it as its own, so the create plan does not add it a second time.
TEST_F(PostgreSQLRoundTripTest, PartitionsInheritedCheckIsCreatedOnlyWithItsParent) {
  const std::string s = FPrefix + "p";
  Session(*FSource).Execute("create schema " + Q(s) + "; create table " + Q(s) +
                            ".parent (id integer check (id > 0), k integer not null) partition by "
                            "list (k); create table " + Q(s) + ".child partition of " + Q(s) +
                            ".parent for values in (1);");
  std::unique_ptr<TPostgreSQLSchemaModel> source = Load(*FSource, s);
  ASSERT_NE(source, nullptr);
  for (TObject* item : source->Tables()) {
    auto* table = static_cast<TPostgreSQLModelTable*>(item);
    SCOPED_TRACE(table->GetName());
    EXPECT_EQ(table->CheckConstraints().Count(), table->IsPartition ? 0 : 1);
  }
  RoundTrip({s}, s);
}

} // namespace
} // namespace orv
