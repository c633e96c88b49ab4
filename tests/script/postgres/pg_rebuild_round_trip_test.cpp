// A table rebuild proved on the server: a table with an identity column, a serial column, an
// inbound foreign key, views on it and on each other, a trigger, a check, an index, grants, an
// owner and 100,000 rows is rebuilt in one transaction; it keeps its rows, their checksum, its
// next identity value, its serial position and every dependant, and compares equal to the
// source. A rebuild that fails part-way leaves the table as it was.

#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_results.h"
#include "model/map_list.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_schema_model.h"
#include "project/option_classes.h"

#include "core/string_list.h"

#include "compare/compare_test_support.h"
#include "loader/postgres/pg_test_database.h"
#include "model/postgres/pg_libpq_reader.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

// Replaces each occurrence in a copy of the text. From must not be empty, because find would then
// match at every position and the loop would not end.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  // The search resumes after the inserted text, so a replacement that itself contains From is not
  // replaced again and the loop ends.
  for (size_t pos = Text.find(From); pos != std::string::npos; pos = Text.find(From, pos + To.size()))
    Text.replace(pos, From.size(), To);
  return Text;
}

// {S} the schema, {R} a role, {COLUMNS} the orders columns after the two keys.
const char* const kSchema = R"sql(
create schema {S};
grant usage on schema {S} to {R};
create table {S}.orders (id bigint generated always as identity primary key, no serial not null,
  {COLUMNS}, constraint orders_qty_check check (qty > 0));
create index orders_qty_ix on {S}.orders (qty);
create table {S}.lines (id integer primary key, order_id bigint constraint lines_order_fk references {S}.orders (id));
create view {S}.v1 as select id, qty from {S}.orders;
create view {S}.v2 as select id from {S}.v1;
grant select on {S}.v1 to {R};
create function {S}.trg() returns trigger language plpgsql as $$ begin return new; end $$;
create trigger orders_trg before update on {S}.orders for each row execute function {S}.trg();
grant select, insert on {S}.orders to {R};
alter table {S}.orders owner to {R};
)sql";

// Naming the columns lets the same insert serve either column order. qty runs from 1 to 7 (i = 6
// gives 7, i = 7 gives 1), so each row meets the check qty > 0. The lines point at ids 3 to 3000,
// all present among the 100,000 orders, which must therefore be inserted first.
const char* const kRows = R"sql(
insert into {S}.orders (qty, note) select (i % 7) + 1, 'n' || i from generate_series(1, 100000) i;
insert into {S}.lines select i, i * 3 from generate_series(1, 1000) i;
)sql";

// Fixture that works at two levels: FAdmin holds a server-wide lock and the role for the whole
// test, while the source and target databases are created in the test body. A test builds both
// databases, records the target's state, plans and runs the rebuild there, then reads the state
// back through fresh sessions.
class PostgreSQLRebuildRoundTripTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Without a server the skip leaves SetUp here, so FAdmin stays empty; TearDown relies on that.
    FServer = test::PostgresTestServer();
    if (!FServer)
      GTEST_SKIP() << "no PostgreSQL test server: run through scripts/test to start the test servers";
    RegisterModelClasses();
    RegisterOptionClasses();
    RegisterPostgreSQLLoader();
    FAdmin.emplace(*FServer);
    // A session-level lock, held by FAdmin until TearDown. Another session asking for the same key
    // waits here, so tests that take it run one after another on a shared server.
    FAdmin->Execute("select pg_catalog.pg_advisory_lock(7412019)");
    // Roles belong to the whole server, not to one database, so the process id keeps the names of
    // two runs apart: process 4242 gets the role orv_rb_4242_reader and the schema orv_rb_4242_s.
    FPrefix = "orv_rb_" + std::to_string(::getpid()) + "_";
    FRole = FPrefix + "reader";
    FAdmin->Execute("create role " + Q(FRole));
    FSchema = FPrefix + "s";
  }

  void TearDown() override {
    // GoogleTest calls TearDown after a skipped SetUp too; there is then no session and no role to
    // clean up.
    if (!FAdmin)
      return;
    // PostgreSQL refuses to drop a role while objects in any database depend on it. The role owns
    // orders and holds grants in both databases, so these are let go before the drop below.
    FSource.reset();
    FTarget.reset();
    try {
      FAdmin->Execute("drop role if exists " + Q(FRole));
      FAdmin->Execute("select pg_catalog.pg_advisory_unlock(7412019)");
    } catch (const std::exception& e) {
      // A failed cleanup is recorded as a test failure instead of leaving TearDown as an
      // exception.
      ADD_FAILURE() << e.what();
    }
  }

  // Fills the placeholders of an SQL template. The columns go in first, so a {S} or {R} inside
  // them is filled by the later steps. Templates without {COLUMNS} pass an empty string.
  std::string Names(std::string Text, const std::string& Columns) const {
    Text = ReplaceAll(Text, "{COLUMNS}", Columns);
    Text = ReplaceAll(Text, "{S}", Q(FSchema));
    return ReplaceAll(Text, "{R}", Q(FRole));
  }

  // Opens a new session on each call. The server settings are copied so that changing the database
  // name leaves FServer, and with it the later calls, untouched.
  test::TLibpqCatalogReader Session(const test::TPgTestDatabase& Database) const {
    test::TTestServer server = *FServer;
    server.Database = Database.Name();
    return test::TLibpqCatalogReader(server);
  }

  // Reads one schema from the live database into a new model owned by the caller; an empty ASchema
  // means FSchema. Failing to connect or to load records a test failure and gives null, so callers
  // that use the model directly check it first.
  std::unique_ptr<TPostgreSQLSchemaModel> Load(const test::TPgTestDatabase& Database,
                                               const std::string& ASchema = "") const {
    TPGConnection connection;
    connection.SetServerName(FServer->Host);
    connection.Port = FServer->Port;
    connection.SetUserName(FServer->User);
    connection.SetPassword(FServer->Password);
    connection.SetDatabase(Database.Name());
    connection.SetSchemaToInclude(ASchema.empty() ? FSchema : ASchema);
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
    if (!model)
      return nullptr;
    // Ownership moves only after the cast has succeeded; before that, schema still frees the
    // object on the early return.
    schema.release();
    return std::unique_ptr<TPostgreSQLSchemaModel>(model);
  }

  // Compares two models and returns the run that now owns them, so pointers into either model last
  // as long as the run. With AFrom given, the schema AFrom is mapped to ATo; otherwise the map
  // list is left alone and the schemas carry the same name on both sides.
  static std::unique_ptr<test::TCompareRun> Compare(std::unique_ptr<TSchema> Source, std::unique_ptr<TSchema> Target,
                                                    const std::string& AFrom = "", const std::string& ATo = "") {
    auto project = test::MakePgProject();
    if (!AFrom.empty()) {
      project->MapList()->SetActive(true);
      TMapItem* item = project->MapList()->Add();
      item->SetSourceName(AFrom);
      item->SetTargetName(ATo);
    }
    auto run = std::make_unique<test::TCompareRun>(std::move(Source), std::move(Target), std::move(project));
    // Permissions count as differences here, in the engine's options and in the project's.
    // Otherwise a grant lost in the rebuild would not show in the final comparison.
    run->CompareOptions().IgnorePermissions = false;
    run->Project->Options()->IgnorePermissions = false;
    // In most of these tests the two tables differ in nothing but column order, so the comparison
    // has to respect that order for a rebuild to be asked for.
    run->TableOptions().PreserveColumnOrder = true;
    run->CompareOptions().LogResults = true;
    // A non-fatal check, since GoogleTest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(run->Engine->CompareSchemas()) << run->Engine->ErrorMsg();
    return run;
  }


  /// Selects the orders table alone; AForce marks it for a rebuild by hand.
  TCompareResult* SelectOrders(TCompareResults& Results, bool AForce) const {
    TCompareResult* orders = nullptr;
    for (TObject* item : Results.ResultGroups())
      if (auto* group = dynamic_cast<TCompareResultGroup*>(item))
        for (TObject* sub : group->Results())
          if (auto* result = dynamic_cast<TCompareResult*>(sub)) {
            // An object that exists only in the target has no source, so its name is read from the
            // target side.
            const auto* object = dynamic_cast<const TBaseObject*>(result->Source() ? result->Source() : result->Target());
            const bool is_orders = object && object->DisplayName() == FSchema + ".orders";
            // Sets the flag on each result, clearing it on all but orders, so no other selection
            // reaches the plan. The returned pointer belongs to Results and is null when orders
            // was not found.
            result->SetSelected(is_orders);
            if (is_orders)
              orders = result;
          }
    // Two equal tables give no reason for a rebuild, so the forced case sets both the recreate
    // flag and a modified status by hand.
    if (orders && AForce) {
      orders->ForceTableRecreate = true;
      orders->SetStatus(TObjectStatus::osModified);
    }
    return orders;
  }

  /// Row count, checksum by column name ordered by key, the serial's position, the inbound key,
  /// the views, the trigger, the grants and the owner, as one text.
  std::string State(const test::TPgTestDatabase& Database) const {
    test::TLibpqCatalogReader session = Session(Database);
    const std::string s = Q(FSchema);
    // The checksum names its columns, so their physical order does not affect it: the first row
    // contributes "1|1|2|n1" whether qty or note comes first. The parts are joined with ||, where
    // one null makes the whole text null; that happens for an empty orders table, and the result
    // reads "<null>".
    const std::string sql = Names(
        "select (select count(*) from {S}.orders)::text || ' ' || "
        "(select md5(string_agg(format('%s|%s|%s|%s', id, no, qty, note), ',' order by id)) from {S}.orders) || ' ' || "
        "(select last_value::text from {S}.orders_no_seq) || ' ' || "
        "(select count(*) from pg_constraint where conname = 'lines_order_fk')::text || ' ' || "
        "(select string_agg(viewname, ',' order by viewname) from pg_views where schemaname = $1) || ' ' || "
        "(select count(*) from pg_trigger where tgname = 'orders_trg')::text || ' ' || "
        "has_table_privilege($2, $1 || '.orders', 'INSERT')::text || ' ' || "
        "has_table_privilege($2, $1 || '.v1', 'SELECT')::text || ' ' || "
        "(select tableowner from pg_tables where schemaname = $1 and tablename = 'orders')",
        "");
    // The names go in unquoted, because here they are compared with catalog values rather than
    // parsed as SQL. The privilege functions do parse theirs, which works because the names are
    // plain lower case.
    const TPostgreSQLCatalogResult rows = session.Run(sql, {FSchema, FRole});
    return rows.Rows.empty() ? std::string() : rows.Rows[0][0].value_or("<null>");
  }

  /// The identity value the next insert gets, without keeping the row.
  std::string NextIdentity(const test::TPgTestDatabase& Database) const {
    // The rollback removes the row but not the sequence steps, as PostgreSQL sequences are not
    // transactional. A second call would give the next number, and the serial that State reads
    // moves on as well, so State must be compared before this is called.
    test::TLibpqCatalogReader session = Session(Database);
    session.Execute("begin");
    const TPostgreSQLCatalogResult rows =
        session.Run(Names("insert into {S}.orders (qty) values (1) returning id::text", ""), {});
    session.Execute("rollback");
    return rows.Rows.empty() ? std::string() : rows.Rows[0][0].value_or("");
  }

  // Runs the plan in order as one transaction. On an error it rolls back first, leaving the
  // session usable, then throws a runtime_error with the server's message and the failing
  // statement; the part-way failure test looks for the constraint name in that text.
  static void RunInTransaction(test::TLibpqCatalogReader& Session, const TPostgreSQLScriptPlan& Plan) {
    Session.Execute("begin");
    for (int32_t idx = 0; idx < Plan.Count(); ++idx) {
      try {
        Session.Execute(Plan.GetStatement(idx).SQL());
      } catch (const std::exception& e) {
        Session.Execute("rollback");
        throw std::runtime_error(std::string(e.what()) + "\nin statement:\n" + Plan.GetStatement(idx).SQL());
      }
    }
    Session.Execute("commit");
  }

  /// Source and target built from the schema text with their own orders columns; rows in the
  /// target.
  void Build(const std::string& SourceColumns, const std::string& TargetColumns, const std::string& SourceExtra = "",
             const std::string& BothExtra = "") {
    FSource.emplace(*FServer, "orv_rb_src");
    FTarget.emplace(*FServer, "orv_rb_tgt");
    // The extras follow the schema they refer to, and SourceExtra reaches the source alone, which
    // is how a test makes the two sides differ.
    Session(*FSource).Execute(Names(kSchema, SourceColumns) + Names(BothExtra, "") + Names(SourceExtra, ""));
    // BothExtra runs before the rows, so anything the rows refer to, such as the kinds table, is
    // already filled when they arrive.
    Session(*FTarget).Execute(Names(kSchema, TargetColumns) + Names(BothExtra, "") + Names(kRows, ""));
  }

  /// The preview of the orders table's rebuild.
  std::unique_ptr<TPostgreSQLScriptPlan> RebuildPlan(bool AForce, std::unique_ptr<test::TCompareRun>& ARun,
                                                     const std::function<void(TPostgreSQLSchemaModel&)>& AEditSource = {}) {
    std::unique_ptr<TPostgreSQLSchemaModel> source = Load(*FSource);
    std::unique_ptr<TPostgreSQLSchemaModel> target = Load(*FTarget);
    if (!source || !target)
      return nullptr;
    // The edit changes the loaded model alone, before the comparison sees it; the source database
    // stays as built.
    if (AEditSource)
      AEditSource(*source);
    // Plain pointers are kept because Compare takes ownership. They stay valid through ARun, which
    // the caller holds.
    const TPostgreSQLSchemaModel* source_model = source.get();
    const TPostgreSQLSchemaModel* target_model = target.get();
    ARun = Compare(std::move(source), std::move(target));
    TCompareResult* orders = SelectOrders(ARun->Results(), AForce);
    EXPECT_NE(orders, nullptr);
    // Without force, the comparison itself must have decided on the rebuild; otherwise the test
    // would pass over an ordinary alteration.
    if (orders && !AForce) {
      EXPECT_TRUE(orders->ForceTableRecreate) << ARun->LogText();
    }
    return TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(source_model, target_model, &ARun->Results(), nullptr);
  }

  // Shared body of the tests where the rebuild succeeds. AForce is for tables that already match;
  // AEditSource changes the source model used for the plan, and BothExtra adds objects to both
  // databases.
  void ExpectRebuildKeepsEverything(bool AForce, const std::string& SourceColumns, const std::string& TargetColumns,
                                    const std::function<void(TPostgreSQLSchemaModel&)>& AEditSource = {},
                                    const std::string& BothExtra = "") {
    Build(SourceColumns, TargetColumns, "", BothExtra);
    const std::string before = State(*FTarget);
    std::unique_ptr<test::TCompareRun> run;
    std::unique_ptr<TPostgreSQLScriptPlan> plan;
    ASSERT_NO_THROW(plan = RebuildPlan(AForce, run, AEditSource));
    ASSERT_NE(plan, nullptr);
    for (int32_t idx = 0; idx < plan->Count(); ++idx)
      ASSERT_EQ(plan->GetStatement(idx).Phase(), TPostgreSQLScriptPhase::pgspReviewedScript);
    test::TLibpqCatalogReader session = Session(*FTarget);
    ASSERT_NO_THROW(RunInTransaction(session, *plan)) << plan->AsSQL();
    EXPECT_EQ(State(*FTarget), before) << plan->AsSQL();
    // Ids 1 to 100000 are taken, so the replacement's identity has to continue at 100001 rather
    // than restart. This comes after the State check because it advances the sequences.
    EXPECT_EQ(NextIdentity(*FTarget), "100001");
    // Both sides are loaded again from the server, without AEditSource, so the result is measured
    // against the real source and not the edited model.
    std::unique_ptr<test::TCompareRun> after = Compare(Load(*FSource), Load(*FTarget));
    EXPECT_FALSE(after->Results().HasDifference()) << after->LogText() << "\nplan:\n" << plan->AsSQL();
  }

  // Optional members, because they are filled at different times: the server and FAdmin in SetUp,
  // the databases in the test body. TearDown empties the databases while FAdmin is still
  // connected.
  std::optional<test::TTestServer> FServer;
  std::optional<test::TPgTestDatabase> FSource;
  std::optional<test::TPgTestDatabase> FTarget;
  std::optional<test::TLibpqCatalogReader> FAdmin;
  std::string FPrefix, FRole, FSchema;
};

TEST_F(PostgreSQLRebuildRoundTripTest, ColumnOrderChangeRebuildsAndKeepsEverything) {
  ExpectRebuildKeepsEverything(/*AForce=*/false, "note text, qty integer not null", "qty integer not null, note text");
}

TEST_F(PostgreSQLRebuildRoundTripTest, ForcedRecreateWithoutChangeKeepsEverything) {
  ExpectRebuildKeepsEverything(/*AForce=*/true, "qty integer not null, note text", "qty integer not null, note text");
}

// The table's own foreign key, its policy, its rule and its row security go with the old table
// and come back on the replacement.
TEST_F(PostgreSQLRebuildRoundTripTest, OwnKeyPolicyRuleAndRowSecurityComeBack) {
  // kinds holds 1 to 7, exactly the values qty takes, so the 100,000 rows satisfy the foreign key
  // when they are inserted and again when it is restored.
  ExpectRebuildKeepsEverything(/*AForce=*/false, "note text, qty integer not null", "qty integer not null, note text",
                               {}, R"sql(
create table {S}.kinds (qty integer primary key);
insert into {S}.kinds select generate_series(1, 7);
alter table {S}.orders add constraint orders_kind_fk foreign key (qty) references {S}.kinds (qty);
alter table {S}.orders enable row level security;
create policy orders_read on {S}.orders for select to {R} using (qty > 0);
create rule orders_notify as on insert to {S}.orders do also notify orv_rebuild;
)sql");
}

// A source that does not say who owns the table (a snapshot saved without owners): the rebuilt
// table keeps the target's owner, so its serial sequence, owned by that role, can be linked again.
TEST_F(PostgreSQLRebuildRoundTripTest, SourceWithoutTableOwnerKeepsTheTargetOwner) {
  ExpectRebuildKeepsEverything(/*AForce=*/false, "note text, qty integer not null", "qty integer not null, note text",
                               [](TPostgreSQLSchemaModel& Source) {
                                 for (TObject* item : Source.Tables())
                                   if (auto* table = dynamic_cast<TPostgreSQLModelTable*>(item))
                                     table->RoleOwner.clear();
                               });
}

TEST_F(PostgreSQLRebuildRoundTripTest, FailurePartWayRollsEverythingBack) {
  // The source's check rejects copied rows: the rebuild fails when the check is restored.
  Build("note text, qty integer not null", "qty integer not null, note text",
        "alter table {S}.orders add constraint orders_small check (qty < 3);");
  // Only the source has the check qty < 3. The target's second row already breaks it: i = 2 gives
  // qty 3.
  const std::string before = State(*FTarget);
  std::unique_ptr<test::TCompareRun> run;
  std::unique_ptr<TPostgreSQLScriptPlan> plan;
  ASSERT_NO_THROW(plan = RebuildPlan(false, run));
  ASSERT_NE(plan, nullptr);
  test::TLibpqCatalogReader session = Session(*FTarget);
  // Caught by hand rather than with EXPECT_THROW so the message can be examined: the failure must
  // come from orders_small and not from some other statement.
  try {
    RunInTransaction(session, *plan);
    ADD_FAILURE() << "the rebuild ran although a copied row breaks a restored check";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("orders_small"), std::string::npos) << e.what();
  }
  EXPECT_EQ(State(*FTarget), before);
  // Outside a transaction the first statement, LOCK TABLE, fails at once and nothing changes.
  EXPECT_THROW(session.Execute(plan->GetStatement(0).SQL()), std::exception);
  EXPECT_EQ(State(*FTarget), before);
  // The failed attempt must not have used up an identity value of the original table either.
  EXPECT_EQ(NextIdentity(*FTarget), "100001");
}

// Source schema dev mapped to prod: the rebuild's statements name prod throughout and run.
TEST_F(PostgreSQLRebuildRoundTripTest, MappedRebuildNamesTheTargetSchemaAndConverges) {
  // This test uses its own two schemas instead of FSchema, so it fills the template with
  // ReplaceAll directly and passes the schema names to Load.
  const std::string dev = FPrefix + "dev", prod = FPrefix + "prod";
  const char* const sql = R"sql(
create schema {S};
create table {S}.t (id integer generated always as identity primary key, {COLUMNS});
create view {S}.tv as select id, b from {S}.t;
)sql";
  FSource.emplace(*FServer, "orv_rb_src");
  FTarget.emplace(*FServer, "orv_rb_tgt");
  Session(*FSource).Execute(ReplaceAll(ReplaceAll(sql, "{S}", Q(dev)), "{COLUMNS}", "b text, a integer"));
  // Each row ties its columns together, as in a = 7, b = 'x7', so the later count can tell whether
  // values landed in the right columns.
  Session(*FTarget).Execute(ReplaceAll(ReplaceAll(sql, "{S}", Q(prod)), "{COLUMNS}", "a integer, b text") +
                            "insert into " + Q(prod) + ".t (a, b) select i, 'x' || i from generate_series(1, 50) i;");
  std::unique_ptr<TPostgreSQLSchemaModel> source = Load(*FSource, dev);
  std::unique_ptr<TPostgreSQLSchemaModel> target = Load(*FTarget, prod);
  ASSERT_TRUE(source && target);
  const TPostgreSQLSchemaModel* source_model = source.get();
  const TPostgreSQLSchemaModel* target_model = target.get();
  std::unique_ptr<test::TCompareRun> run = Compare(std::move(source), std::move(target), dev, prod);
  TCompareResult* table = nullptr;
  for (TObject* item : run->Results().ResultGroups())
    for (TObject* sub : static_cast<TCompareResultGroup*>(item)->Results()) {
      auto* result = static_cast<TCompareResult*>(sub);
      // Matched by the source name, since under the mapping the source side still says dev.
      // Results without a source are passed over and deselected.
      const bool is_table = result->Source() && result->Source()->DisplayName() == dev + ".t";
      result->SetSelected(is_table);
      if (is_table)
        table = result;
    }
  ASSERT_NE(table, nullptr) << run->LogText();
  ASSERT_TRUE(table->ForceTableRecreate) << run->LogText();
  std::unique_ptr<TPostgreSQLScriptPlan> plan;
  // The map list goes to the plan builder as well as to the comparison; the plan is built from the
  // source model, whose names are dev.
  ASSERT_NO_THROW(plan = TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(source_model, target_model, &run->Results(),
                                                                            run->Project->MapList()));
  EXPECT_EQ(plan->AsSQL().find(Q(dev)), std::string::npos) << plan->AsSQL();
  EXPECT_EQ(plan->GetStatement(0).RootObjectName(), prod + ".t");
  test::TLibpqCatalogReader session = Session(*FTarget);
  ASSERT_NO_THROW(RunInTransaction(session, *plan)) << plan->AsSQL();
  // Counts only rows where b still matches a, so 50 shows that no row was lost and no value was
  // put under the wrong column.
  EXPECT_EQ(session.Run("select count(*)::text from " + Q(prod) + ".t where b = 'x' || a", {}).Rows[0][0].value_or(""),
            "50");
  // The mapping is given again; without it dev and prod would not be paired.
  std::unique_ptr<test::TCompareRun> after = Compare(Load(*FSource, dev), Load(*FTarget, prod), dev, prod);
  EXPECT_FALSE(after->Results().HasDifference()) << after->LogText() << "\nplan:\n" << plan->AsSQL();
}

} // namespace
} // namespace orv
